/*
 * Walks the display tree from the root down, converting one point from each parent's content space
 * into the node's own, and drops a whole subtree once a node is hidden, is a mask or clips the
 * point away. pickIn chooses the target and uses hits for subtrees that can only count towards
 * their container. Both try children from last to first, before the node's own content in pickIn
 * and after it in hits.
 */
#include "display/HitTester.h"

#include "display/DisplayObject.h"
#include "display/DisplayObjectContainer.h"

#include <ranges>

namespace tessaru {

namespace {
// The point in the node's content space, or nothing when the node clips it away.
bool toContent(const DisplayObject& node, QPointF inParent, QPointF& out) {
    bool invertible = false;
    const QTransform inv = node.contentTransform().inverted(&invertible);
    // A node scaled to zero has no inverse and so covers no point.
    if (!invertible)
        return false;
    out = inv.map(inParent);
    if (node.scrollRect() && !node.scrollRect()->contains(out))
        return false;
    if (const auto& mask = node.mask()) {
        // The mask may have a different parent, so the point travels through global coordinates
        // into the mask's own space.
        const QPointF global = node.localToGlobal(out);
        if (!mask->maskArea().contains(mask->globalToLocal(global)))
            return false;
    }
    return true;
}
} // namespace

bool HitTester::hits(const DisplayObject& node, QPointF inParent, bool shape) {
    if (!node.m_visible || node.m_maskOwner)
        return false;
    QPointF p;
    if (!toContent(node, inParent, p))
        return false;
    if (node.hitTestContent(p, shape))
        return true;
    if (const auto* children = node.childList())
        for (const auto& child : std::views::reverse(*children))
            if (hits(*child, p, shape))
                return true;
    return false;
}

DisplayObject* HitTester::pick(const DisplayObject& root, QPointF stagePoint) {
    return pickIn(root, stagePoint);
}

DisplayObject* HitTester::pickIn(const DisplayObject& node, QPointF inParent) {
    if (!node.m_visible || node.m_maskOwner || !node.m_asContainer)
        return nullptr;
    QPointF p;
    if (!toContent(node, inParent, p))
        return nullptr;
    auto* self = const_cast<DisplayObject*>(&node);
    const auto* container = node.m_asContainer;
    const bool enabled = node.m_mouseEnabled;
    const auto& children = container->m_children;
    for (const auto& last : std::views::reverse(children)) {
        const DisplayObject& child = *last;
        // A hit anywhere below counts for this container; with m_mouseEnabled off as well, nothing
        // in the subtree becomes a target.
        if (!container->m_mouseChildren) {
            if (enabled && hits(child, p, true))
                return self;
            continue;
        }
        // An interactive child that yields no target does not block the search: the siblings
        // beneath it are still tried, then this node's own content.
        if (child.isInteractive()) {
            if (DisplayObject* t = pickIn(child, p))
                return t;
        } else if (enabled && hits(child, p, true)) {
            return self;
        }
    }
    if (enabled && node.hitTestContent(p, true))
        return self;
    return nullptr;
}

} // namespace tessaru
