/*
 * Runs a stage's frame cycle: each frame ticks the timers, dispatches a requested RENDER event,
 * then repaints only the damaged region. Changes reach painting through the damage tracker, which
 * is emptied when its region is taken, so whoever takes the region has to paint it. The pixels go
 * either into the stage's own image or, with that turned off, into one the host passes in. Key
 * input goes to the focused target before any listener, and living stages are kept in a shared
 * list in creation order.
 */
#include "display/Stage.h"

#include "display/LayerPool.h"

#include "display/DisplayEvents.h"
#include "display/InputFocusTarget.h"
#include "display/Occlusion.h"
#include "display/Renderer.h"
#include "foundation/FrameTicker.h"

#include <QPainter>

#include <algorithm>

namespace tessaru {

namespace {
// Above this many separate rectangles one clipped pass over their bounding area is cheaper.
constexpr int kMaxSeparateRects = 12;

std::vector<Stage*>& stages() {
    static std::vector<Stage*> list;
    return list;
}
} // namespace

Stage::Stage(int width, int height)
    : m_size(std::max(1, width), std::max(1, height)), m_damage(QRect(QPoint(0, 0), m_size)), m_pointer(*this) {
    m_stage = this;
    makeOwnFrame();
    m_damage.addAll();
    stages().push_back(this);
}

// The focus is dropped directly, so the target gets no focusOut from a dying stage. Children go
// while the stage is still listed, so removeListenersOfOwner still reaches it.
Stage::~Stage() {
    m_focus = nullptr;
    removeChildren();
    std::erase(stages(), this);
}

Stage* Stage::current() {
    return stages().empty() ? nullptr : stages().back();
}

void Stage::resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == stageWidth() && height == stageHeight())
        return;
    // The size is set before makeOwnFrame reads it, and RESIZE comes last so that listeners find
    // the new size, buffer and damage in place.
    m_size = QSize(width, height);
    makeOwnFrame();
    m_damage.setStageRect(QRect(0, 0, width, height));
    dispatchEvent(StageEvent::RESIZE);
}

void Stage::setColor(uint32_t rgb) {
    rgb &= 0xFFFFFFu;
    if (rgb == m_color)
        return;
    m_color = rgb;
    repaintAll();
}

void Stage::invalidate() {
    if (m_inRender)
        m_renderRequestedDuringRender = true;
    else
        m_renderRequested = true;
}

bool Stage::frame() {
    // Listeners run by the tick may call invalidate() or cause damage; in this order both are
    // served within the same frame.
    FrameTicker::tick();
    dispatchRender();
    return paint();
}

void Stage::setPaintsOwnFrame(bool own) {
    if (own == m_ownFrame)
        return;
    m_ownFrame = own;
    makeOwnFrame();
    repaintAll();
}

void Stage::makeOwnFrame() {
    // The old image is let go first, so that two full-size buffers need not exist at once.
    m_frame = QImage();
    if (!m_ownFrame)
        return;
    m_frame = LayerPool::allocateImage(m_size, QImage::Format_RGB32, LayerPool::Placement::Skewed);
    m_frame.fill(QColor::fromRgb(m_color | 0xFF000000u));
}

int64_t Stage::nextFrameMs() const {
    if (m_renderRequested || m_renderRequestedDuringRender || m_damage.hasDamage() || m_pointer.isDown())
        return FrameTicker::NOW;
    return FrameTicker::nextWakeMs();
}

void Stage::dispatchRender() {
    if (!m_renderRequested)
        return;
    m_renderRequested = false;
    m_inRender = true;
    dispatchEvent(StageEvent::RENDER);
    m_inRender = false;
    // A listener that invalidates during every RENDER thus gets one event per frame instead of an
    // endless loop.
    if (m_renderRequestedDuringRender) {
        m_renderRequestedDuringRender = false;
        m_renderRequested = true;
    }
}

void Stage::repaintAll() {
    m_damage.addAll();
}

bool Stage::paint() {
    // The short circuit matters: while the host paints, the damage is not taken here and stays for
    // its takeDamage().
    return m_ownFrame && paintRegion(m_frame, takeDamage());
}

QRegion Stage::takeDamage() {
    return m_damage.take();
}

bool Stage::paintRegion(QImage& target, const QRegion& region) {
    if (target.size() != m_size) {
        // The region was already taken from the tracker, so the whole stage is marked again or the
        // change would be lost.
        if (!region.isEmpty())
            repaintAll();
        return false;
    }
    m_lastPainted = region;
    m_lastPaintedPixels = 0;
    if (region.isEmpty())
        return false;
    QPainter painter(&target);
    const QColor background = QColor::fromRgb(m_color | 0xFF000000u);
    auto paintArea = [&](const QRect& area) {
        // Opaque content hides the background and whatever it is painted over.
        const Occlusion occlusion = Occlusion::find(*this, QTransform(), area);
        // Source mode replaces the old pixels with the background instead of blending over them.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& open : QRegion(area).subtracted(occlusion.covered))
            painter.fillRect(open, background);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        Renderer::paintRoot(painter, *this, QTransform(), area, &occlusion);
    };
    // Up to 12 rectangles get a pass each; 13 share one pass over their bounding area, with the
    // clip protecting the pixels between them. Pixel counts cover the region only: 13 separate
    // 10x10 rectangles add 1300.
    if (region.rectCount() <= kMaxSeparateRects) {
        for (const QRect& r : region) {
            painter.save();
            painter.setClipRect(r);
            paintArea(r);
            painter.restore();
            m_lastPaintedPixels += static_cast<int64_t>(r.width()) * r.height();
        }
    } else {
        painter.setClipRegion(region);
        paintArea(region.boundingRect());
        for (const QRect& r : region)
            m_lastPaintedPixels += static_cast<int64_t>(r.width()) * r.height();
    }
    painter.end();
    // While something moves, get the next node that will come into view ready, and let go of
    // what has moved far out of view.
    const QRect stageRect(QPoint(0, 0), m_size);
    Renderer::prepareLayers(*this, stageRect, 1);
    Renderer::releaseFarLayers(*this, stageRect);
    m_totalPaintedPixels += m_lastPaintedPixels;
    ++m_paintCount;
    if (m_pointer.hasPointer())
        m_pointer.refreshHover();
    return true;
}

bool Stage::keyDown(int keyCode, const QString& text, Qt::KeyboardModifiers modifiers) {
    m_keyCode = keyCode;
    m_keyText = text;
    m_keyModifiers = modifiers;
    // Reset for each key, so that an earlier preventDefault() does not count for this one.
    m_defaultPrevented = false;
    if (m_focus && m_focus->inputKeyPress(keyCode, text, modifiers))
        return true;
    dispatchEvent(StageEvent::KEY_DOWN);
    return m_defaultPrevented;
}

void Stage::keyUp(int keyCode) {
    m_keyCode = keyCode;
    m_keyText.clear();
    m_keyModifiers = {};
    m_defaultPrevented = false;
    dispatchEvent(StageEvent::KEY_UP);
}

void Stage::setActive(bool active) {
    if (active == m_active)
        return;
    m_active = active;
    dispatchEvent(active ? StageEvent::ACTIVATE : StageEvent::DEACTIVATE);
}

void Stage::setFocus(InputFocusTarget* target) {
    if (target == m_focus)
        return;
    InputFocusTarget* old = m_focus;
    m_focus = target;
    if (old)
        old->focusOut();
    // focusOut may itself move the focus. If it switches to a third target, that one has already
    // had its focusIn, and `target` must not get one.
    if (target && m_focus == target)
        target->focusIn();
}

void Stage::clearFocus(const InputFocusTarget* target) {
    if (target && m_focus == target)
        setFocus(nullptr);
}

void Stage::inputMethodCommit(const QString& commit, const QString& preedit, int replaceStart, int replaceLength) {
    if (m_focus)
        m_focus->inputMethodCommit(commit, preedit, replaceStart, replaceLength);
}

void Stage::removeListenersOfOwner(const void* owner) {
    for (Stage* s : stages())
        if (s != owner)
            s->removeEventListeners(owner);
}

} // namespace tessaru
