#pragma once

#include <QRect>
#include <QRegion>

#include <memory>
#include <vector>

namespace tessaru {

class DisplayObject;

// Collects the stage area that must be repainted. A node that changes for the first time since the
// last paint adds the area it was painted in (its old device bounds) at once and is queued; at
// paint time the queued nodes add the area they cover now (nothing once they left the stage). Only the union, clipped
// to the stage, is repainted.
class DamageTracker {
public:
    explicit DamageTracker(QRect stageRect) : m_stageRect(stageRect) {}

    void setStageRect(QRect rect);
    // Called by a node on the stage before it changes.
    void nodeChanging(DisplayObject& node);
    void addRect(const QRect& deviceRect);
    void addAll();
    // Adds the current bounds of the queued nodes and returns the whole damaged region, then
    // starts empty.
    QRegion take();
    [[nodiscard]] bool hasDamage() const { return !m_region.isEmpty() || !m_queued.empty(); }

private:
    QRect m_stageRect;
    QRegion m_region;
    std::vector<std::weak_ptr<DisplayObject>> m_queued;
};

} // namespace tessaru
