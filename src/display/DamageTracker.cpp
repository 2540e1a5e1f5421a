/*
 * Turns node changes into one region for the next paint. nodeChanging() must run before the
 * change, while the old bounds can still be found; take() runs at paint time, adds the new bounds
 * and empties the queue.
 */
#include "display/DamageTracker.h"

#include "display/DisplayObject.h"
#include "display/Renderer.h"

namespace tessaru {

void DamageTracker::setStageRect(QRect rect) {
    m_stageRect = rect;
    addAll();
}

void DamageTracker::nodeChanging(DisplayObject& node) {
    // Further changes before the next paint add nothing: only the area last painted and the final
    // one matter.
    if (node.m_damageQueued)
        return;
    if (!node.m_parent) {
        // The stage itself (its own transform or colour).
        addAll();
        return;
    }
    addRect(Renderer::paintedDeviceBounds(node));
    node.m_damageQueued = true;
    m_queued.push_back(node.weak_from_this());
}

void DamageTracker::addRect(const QRect& deviceRect) {
    const QRect r = deviceRect.intersected(m_stageRect);
    if (!r.isEmpty())
        m_region += r;
}

void DamageTracker::addAll() {
    m_region = QRegion(m_stageRect);
}

QRegion DamageTracker::take() {
    for (const auto& weak : m_queued) {
        // The queue does not keep nodes alive; one destroyed meanwhile is skipped.
        if (auto node = weak.lock()) {
            node->m_damageQueued = false;
            if (node->m_stage)
                addRect(Renderer::paintedDeviceBounds(*node));
        }
    }
    m_queued.clear();
    QRegion out;
    out.swap(m_region);
    return out;
}

} // namespace tessaru
