#pragma once

#include <QRect>
#include <QRegion>
#include <QTransform>

#include <vector>

namespace tessaru {

class DisplayObject;

// What a paint of one device area can leave out. Opaque content (see
// DisplayObject::opaqueContentRect) painted at full alpha, without a layer, mask or rotation in
// its way, hides everything painted before it: the last such node whose pixels cover the whole
// area is the occluder, and painting starts there. `covered` is the part of the area that opaque
// content paints over, where the stage's background fill would never show; `hiddenContent` lists
// the nodes whose own opaque content later opaque content covers within the area (their children
// are still painted).
struct Occlusion {
    const DisplayObject* occluder{nullptr};
    QRegion covered;
    std::vector<const DisplayObject*> hiddenContent;

    [[nodiscard]] static Occlusion find(const DisplayObject& root, const QTransform& rootToDevice, const QRect& area);
    // For a drawing of `node`'s content and subtree alone, its own transform, alpha and
    // visibility left out (Renderer::drawSubtree).
    [[nodiscard]] static Occlusion findInSubtree(const DisplayObject& node, const QTransform& contentToDevice,
                                                 const QRect& area);
};

} // namespace tessaru
