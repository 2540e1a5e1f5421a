#pragma once

#include <QPointF>

namespace tessaru {

class DisplayObject;

// Finds what the pointer hits. Invisible nodes and masks are never hit, alpha does not matter,
// scroll rectangles and masks clip. Vector fills are hit by shape (even–odd), bitmaps, text lines
// and SVG pictures by their box.
class HitTester {
public:
    HitTester() = delete;

    // The pointer target under a stage point: the topmost interactive, mouseEnabled node whose
    // ancestors all let their children be targets; a hit on a non-interactive leaf, or inside a
    // container with mouseChildren off, targets the container. Null when nothing takes it.
    [[nodiscard]] static DisplayObject* pick(const DisplayObject& root, QPointF stagePoint);
    // Whether `node`'s subtree covers the point given in the node's parent content space.
    [[nodiscard]] static bool hits(const DisplayObject& node, QPointF inParent, bool shape);

private:
    static DisplayObject* pickIn(const DisplayObject& node, QPointF inParent);
};

} // namespace tessaru
