/*
 * Paints a display tree recursively, each node either straight through the painter or from a
 * cached image of its subtree, its layer. paintNode decides which: paintDirect draws content and
 * then children, while paintLayer rebuilds the layer if it is out of date and composites it. A
 * layer is keyed by the linear part of the node's transform, so moving a node reuses its pixels
 * and scaling or rotating it does not. The prepare functions build layers ahead of painting within
 * a budget, and releaseFarLayers drops distant ones. Bounds and layers are stored in the nodes
 * themselves, even though these are passed as const.
 */
#include "display/Renderer.h"

#include "display/DisplayObjectContainer.h"
#include "display/FilterRenderer.h"
#include "display/Graphics.h"
#include "display/LayerPool.h"
#include "display/Occlusion.h"
#include "foundation/Console.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <ranges>

namespace tessaru {

namespace {
// Layers are limited to this many pixels a side (larger ones are clipped).
constexpr int kMaxLayerSide = 8192;

QTransform linearPart(const QTransform& m) {
    return QTransform(m.m11(), m.m12(), m.m21(), m.m22(), 0, 0);
}

// The comparison is exact: the smallest change of scale or rotation counts as a different key and
// makes a layer out of date.
bool sameLinear(const QTransform& a, const QTransform& b) {
    return a.m11() == b.m11() && a.m12() == b.m12() && a.m21() == b.m21() && a.m22() == b.m22();
}

QRectF unite(const QRectF& a, const QRectF& b) {
    if (a.isNull())
        return b;
    if (b.isNull())
        return a;
    return a.united(b);
}

bool isAncestor(const DisplayObject& node, const DisplayObject& of) {
    for (const DisplayObject* p = of.parent(); p; p = p->parent())
        if (p == &node)
            return true;
    return false;
}

constexpr QPainter::RenderHints kHints = QPainter::Antialiasing | QPainter::TextAntialiasing;
} // namespace

// The result is cached in the node for one linear part at a time. Only that part is compared, so
// any other change that affects the extent has to clear m_renderBoundsValid. The node's own
// visibility and alpha are not looked at; callers test them.
QRectF Renderer::renderBounds(const DisplayObject& node, const QTransform& toDevice) {
    const QTransform linear = linearPart(toDevice);
    if (node.m_renderBoundsValid && sameLinear(node.m_renderBoundsKey, linear))
        return node.m_renderBounds;
    QRectF b = node.inkBounds();
    if (const auto* children = node.childList()) {
        for (const auto& child : *children) {
            if (!child->m_visible || child->m_alpha <= 0 || child->m_maskOwner)
                continue;
            const QTransform ct = child->contentTransform();
            const QRectF cb = renderBounds(*child, ct * linear);
            if (!cb.isNull())
                b = unite(b, ct.mapRect(cb));
        }
    }
    if (node.m_scrollRect && !b.isNull())
        b = b.intersected(*node.m_scrollRect);
    // Filter padding is in device pixels, so the bounds go to device space, grow there and come
    // back. At scale 2 with a padding of 4, a box from 0 to 10 becomes 0 to 20, then -4 to 24, and
    // returns as -2 to 12. It comes after the scroll rectangle, so a filter may spill past that
    // rectangle.
    if (!node.m_filters.empty() && !b.isNull()) {
        const QMargins pad = FilterRenderer::padding(node.m_filters);
        bool invertible = false;
        const QTransform inv = linear.inverted(&invertible);
        if (invertible)
            b = inv.mapRect(linear.mapRect(b).adjusted(-pad.left(), -pad.top(), pad.right(), pad.bottom()));
    }
    node.m_renderBounds = b;
    node.m_renderBoundsKey = linear;
    node.m_renderBoundsValid = true;
    return b;
}

QRect Renderer::paintedDeviceBounds(const DisplayObject& node) {
    if (!node.m_stage)
        return {};
    // A change inside a filtered node changes that node's whole filtered output.
    const DisplayObject* target = &node;
    // The loop runs on to the root, so the outermost filtered ancestor wins. From there on only
    // that ancestor and its parents are tested for visibility, and a hidden node inside it still
    // reports the ancestor's area.
    for (const DisplayObject* p = node.m_parent; p; p = p->m_parent)
        if (!p->m_filters.empty())
            target = p;
    std::vector<const DisplayObject*> chain;
    for (const DisplayObject* n = target; n; n = n->m_parent) {
        if (!n->m_visible || n->m_alpha <= 0)
            return {};
        chain.push_back(n);
    }
    QTransform m;
    // Large enough to stand for no clip at all until a scroll rectangle narrows it.
    QRectF clip(-1e9, -1e9, 2e9, 2e9);
    for (const DisplayObject* node : std::views::reverse(chain)) {
        m = node->contentTransform() * m;
        // The target's own scroll rectangle is already part of its renderBounds, where it was
        // applied before the filter padding; clipping by it here would cut that padding off.
        if (node != target && node->m_scrollRect)
            clip = clip.intersected(m.mapRect(*node->m_scrollRect));
    }
    const QRectF local = renderBounds(*target, m);
    if (local.isNull())
        return {};
    const QRectF device = m.mapRect(local).intersected(clip);
    if (device.isEmpty())
        return {};
    // Device x from 10.3 to 20.6 is first aligned to 10 to 21 and then widened to 8 to 23.
    return device.toAlignedRect().adjusted(-2, -2, 2, 2);
}

void Renderer::drawSubtree(QImage& target, const DisplayObject& node, const QTransform& matrix,
                           std::optional<QRect> clip, std::optional<uint32_t> background) {
    if (target.isNull())
        return;
    QPainter painter(&target);
    painter.setRenderHints(kHints);
    QRect area = target.rect();
    if (clip) {
        area = area.intersected(*clip);
        painter.setClipRect(*clip);
    }
    const Occlusion occlusion = Occlusion::findInSubtree(node, matrix, area);
    if (background) {
        // Source mode replaces the pixels, alpha included, so a translucent background does not
        // blend with what the image held before.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& open : QRegion(area).subtracted(occlusion.covered))
            painter.fillRect(open, QColor::fromRgba(*background));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    // The node itself is drawn directly, not reached through paintNode.
    PaintState state;
    // Only paintNode clears paintFrom. If it still named this node, each child would be taken for
    // something painted before the occluder and be skipped.
    state.paintFrom = occlusion.occluder == &node ? nullptr : occlusion.occluder;
    state.hiddenContent = occlusion.hiddenContent.empty() ? nullptr : &occlusion.hiddenContent;
    paintDirect(painter, node, matrix, 1.0, QRectF(area), false, state);
}

// `clip` serves to skip nodes that lie outside it and is not set on the painter. A node that is
// partly inside is drawn whole unless the caller has clipped the painter.
void Renderer::paintRoot(QPainter& painter, const DisplayObject& root, const QTransform& rootToDevice,
                         const QRect& clip, const Occlusion* occlusion) {
    painter.setRenderHints(kHints);
    PaintState state;
    if (occlusion) {
        state.paintFrom = occlusion->occluder;
        state.hiddenContent = occlusion->hiddenContent.empty() ? nullptr : &occlusion->hiddenContent;
    }
    paintNode(painter, root, rootToDevice, 1.0, QRectF(clip), state);
}

void Renderer::paintNode(QPainter& painter, const DisplayObject& node, const QTransform& parentToDevice,
                         double parentAlpha, const QRectF& clip, PaintState& state) {
    if (!node.m_visible || node.m_maskOwner)
        return;
    const double alpha = parentAlpha * std::clamp(node.m_alpha, 0.0, 1.0);
    if (alpha <= 0)
        return;
    // The state is shared by reference, so once the occluder is reached, all that follows in paint
    // order is painted, including later siblings of its ancestors.
    if (state.paintFrom) {
        if (state.paintFrom == &node)
            state.paintFrom = nullptr;
        else if (!isAncestor(node, *state.paintFrom))
            return; // painted before the occluder, which hides it
    }
    const QTransform m = node.contentTransform() * parentToDevice;
    const QRectF local = renderBounds(node, m);
    if (local.isNull() || !m.mapRect(local).intersects(clip))
        return;
    // Inside a layer, content that merely prefers a cache of its own (text, resampled pictures) is
    // drawn into it directly: the layer holds its pixels, and a second copy would only cost memory.
    // Layers asked for (filters, groups, cacheAsBitmap) are kept, and so is one already made.
    const bool layered = state.layerDepth > 0 ? node.hasExplicitLayer(node.m_alpha) || layerIsCurrent(node, m)
                                              : node.needsLayer(m, node.m_alpha);
    // Siblings share the state, so the flag is put back afterwards; otherwise one node's
    // m_rasterizedOnly would also hold for the nodes painted after it.
    const bool outerRasterizedOnly = state.rasterizedOnly;
    state.rasterizedOnly = outerRasterizedOnly || node.m_rasterizedOnly;
    // The layer decision used the node's own alpha, while drawing uses the product along the path:
    // 0.5 inside 0.5 is drawn at 0.25.
    if (!layered)
        paintDirect(painter, node, m, alpha, clip, true, state);
    else if (!state.rasterizedOnly || layerIsCurrent(node, m))
        paintLayer(painter, node, m, alpha, state);
    state.rasterizedOnly = outerRasterizedOnly;
}

void Renderer::paintDirect(QPainter& painter, const DisplayObject& node, const QTransform& m, double alpha, QRectF clip,
                           bool ownClipping, PaintState& state) {
    const bool clips = ownClipping && (node.m_scrollRect || node.m_mask);
    if (clips) {
        painter.save();
        if (node.m_scrollRect) {
            // The painter reads a clip in its current coordinates, so the transform has to be set
            // before the clip.
            painter.setTransform(m);
            painter.setClipRect(*node.m_scrollRect, Qt::IntersectClip);
            clip = clip.intersected(m.mapRect(*node.m_scrollRect));
        }
        if (node.m_mask) {
            bool invertible = false;
            const QTransform fromNode = node.concatenatedTransform().inverted(&invertible);
            if (invertible) {
                // Goes from the mask to the common root, back into the node's space and on to the
                // device. With the mask at x 30, the node at x 10 and `m` moving by 5, the mask
                // lands at 25. Going through `m` keeps this right inside a layer, where `m` leads
                // to layer pixels.
                const QTransform toDevice = node.m_mask->concatenatedTransform() * fromNode * m;
                const QPainterPath area = node.m_mask->maskArea();
                // A rectangle that is at most scaled and moved stays a rectangle, so a plain clip
                // rectangle is enough, and it also narrows `clip` to skip more children. Other
                // shapes need a clip path and leave `clip` as it is.
                if (toDevice.type() <= QTransform::TxScale && Graphics::isSingleRect(area)) {
                    const QRectF r = toDevice.mapRect(area.boundingRect());
                    painter.setTransform(QTransform());
                    painter.setClipRect(r, Qt::IntersectClip);
                    clip = clip.intersected(r);
                } else {
                    painter.setTransform(toDevice);
                    painter.setClipPath(area, Qt::IntersectClip);
                }
            }
        }
    }
    // Set again even without a change of node, since the clipping above may have left another
    // transform on the painter.
    painter.setTransform(m);
    painter.setOpacity(alpha);
    // While paintFrom is set, this node is an ancestor of the occluder, and its own content lies
    // beneath it.
    if (!state.paintFrom &&
        !(state.hiddenContent && std::ranges::find(*state.hiddenContent, &node) != state.hiddenContent->end()))
        node.paintContent(painter);
    if (const auto* children = node.childList()) {
        for (const auto& child : *children)
            paintNode(painter, *child, m, alpha, clip, state);
    }
    if (clips)
        painter.restore();
}

void Renderer::paintLayer(QPainter& painter, const DisplayObject& node, const QTransform& m, double alpha,
                          PaintState& state) {
    const QTransform linear = linearPart(m);
    if (!node.m_layerValid || !sameLinear(node.m_layerKey, linear))
        rebuildLayer(node, linear, state);
    // A node with nothing to show has a valid layer without an image.
    if (node.m_layer.isNull())
        return;
    // Cached pixels are placed on whole device pixels so that moving never resamples them.
    const QPoint origin(static_cast<int>(std::lround(m.dx())), static_cast<int>(std::lround(m.dy())));
    painter.setTransform(QTransform());
    painter.setOpacity(alpha);
    // The offset runs from the node's origin to the layer's top left corner: with dx 12.6 rounded
    // to 13 and an offset of -3, the image starts at 10. Opacity is applied here to the finished
    // image, so overlapping children fade as one.
    painter.drawImage(origin + node.m_layerOffset, node.m_layer);
}

void Renderer::prepareLayers(const DisplayObject& root, const QRect& stageRect, int budget) {
    // One stage size is added on each side: an 800 × 600 stage at the origin reaches from -800 to
    // 1600 across and from -600 to 1200 down.
    const QRectF reach =
        QRectF(stageRect).adjusted(-stageRect.width(), -stageRect.height(), stageRect.width(), stageRect.height());
    prepareIn(root, QTransform(), reach, budget);
}

void Renderer::prepareIn(const DisplayObject& node, const QTransform& parentToDevice, const QRectF& reach,
                         int& budget) {
    if (budget <= 0 || !node.m_visible || node.m_maskOwner || node.m_alpha <= 0)
        return;
    const QTransform m = node.contentTransform() * parentToDevice;
    const QRectF local = renderBounds(node, m);
    if (local.isNull() || !m.mapRect(local).intersects(reach))
        return;
    // Only layers asked for are made ahead (pieces, filtered captions); leaf caches of content that
    // merely lies near the screen (a neighbouring page's text and pictures) wait until it shows.
    const bool layered = node.hasExplicitLayer(node.m_alpha);
    if (node.needsLayer(m, node.m_alpha) && !layered)
        return;
    // A current layer already holds its subtree's pixels, so nothing below it is visited.
    if (layered && node.m_layerValid && sameLinear(node.m_layerKey, linearPart(m)))
        return;
    // Nested rasterizations first (one per frame), so that a node's work is spread over frames.
    QRectF inner = reach;
    // Inside a clipping node, nearness is measured by that node's size. A clip 300 wide at x 100
    // lets content from -200 to 700 through, as far as the outer reach allows.
    if (node.m_scrollRect) {
        const QRectF clip = m.mapRect(*node.m_scrollRect);
        inner = inner.intersected(clip.adjusted(-clip.width(), -clip.height(), clip.width(), clip.height()));
    }
    if (const auto* children = node.childList())
        for (const auto& child : *children)
            prepareIn(*child, m, inner, budget);
    // Tested again because the children share the budget. If they used it up, this node's layer
    // waits for a later call.
    if (layered && budget > 0) {
        rebuildLayer(node, linearPart(m));
        --budget;
    }
}

void Renderer::releaseFarLayers(const DisplayObject& root, const QRect& stageRect) {
    // Has to match the reach of prepareLayers; with a smaller one, layers just made ahead would be
    // dropped and built again.
    const QRectF reach =
        QRectF(stageRect).adjusted(-stageRect.width(), -stageRect.height(), stageRect.width(), stageRect.height());
    releaseOutside(root, QTransform(), reach);
}

void Renderer::releaseOutside(const DisplayObject& node, const QTransform& parentToDevice, const QRectF& reach) {
    // Returning here leaves the layers of hidden subtrees and masks alone, ready for when they
    // show again.
    if (!node.m_visible || node.m_maskOwner)
        return;
    const QTransform m = node.contentTransform() * parentToDevice;
    const QRectF local = renderBounds(node, m);
    if (!local.isNull() && !m.mapRect(local).intersects(reach)) {
        node.releaseLayers();
        return;
    }
    // The same reach as prepareIn: a clipping node limits it to one of its own sizes around it.
    QRectF inner = reach;
    if (node.m_scrollRect) {
        const QRectF clip = m.mapRect(*node.m_scrollRect);
        inner = inner.intersected(clip.adjusted(-clip.width(), -clip.height(), clip.width(), clip.height()));
    }
    if (const auto* children = node.childList())
        for (const auto& child : *children)
            releaseOutside(*child, m, inner);
}

int Renderer::prepareSubtree(const DisplayObject& node, const QTransform& toDevice, int budget) {
    const QTransform linear = linearPart(toDevice);
    if (const auto* children = node.childList())
        for (const auto& child : *children)
            prepareCaches(*child, child->contentTransform() * linear, budget, false);
    return budget;
}

bool Renderer::prepareSubtreeWithin(const DisplayObject& node, const QTransform& toDevice, const QElapsedTimer& timer,
                                    int64_t budgetNs) {
    // A part is not begun when one as long as the longest so far would not fit; the first always
    // is, so that every call makes progress.
    int64_t longest = 0;
    for (int64_t before = timer.nsecsElapsed();;) {
        // With a budget of 1, anything but 0 coming back means that no out-of-date layer was
        // found.
        if (prepareSubtree(node, toDevice, 1) != 0)
            return true;
        const int64_t after = timer.nsecsElapsed();
        longest = std::max(longest, after - before);
        // With a budget of 10 ms, a timer starting at 0 and parts of 4 ms, the second part begins
        // since 4 + 4 is below 10, and the third does not since 8 + 4 is above it. The result is
        // false even if the last part finished the work; the next call then finds nothing to do
        // and returns true.
        if (after + longest >= budgetNs)
            return false;
        before = after;
    }
}

bool Renderer::layerIsCurrent(const DisplayObject& node, const QTransform& toDevice) {
    return node.m_layerValid && sameLinear(node.m_layerKey, linearPart(toDevice));
}

void Renderer::prepareLayer(const DisplayObject& node, const QTransform& toDevice) {
    if (!layerIsCurrent(node, toDevice))
        rebuildLayer(node, linearPart(toDevice));
}

qsizetype Renderer::layerBytes(const DisplayObject& node) {
    qsizetype bytes = node.m_layer.sizeInBytes();
    if (const auto* children = node.childList())
        for (const auto& child : *children)
            bytes += layerBytes(*child);
    return bytes;
}

// Unlike in prepareIn, `toDevice` already includes the node's own content transform, and position
// plays no part. The budget is shared by reference across the whole walk.
void Renderer::prepareCaches(const DisplayObject& node, const QTransform& toDevice, int& budget, bool inLayer) {
    if (budget <= 0 || !node.m_visible || node.m_maskOwner || node.m_alpha <= 0)
        return;
    // As when painting: inside a layer, only the layers asked for are kept (see paintNode).
    const bool layered = inLayer ? node.hasExplicitLayer(node.m_alpha) : node.needsLayer(toDevice, node.m_alpha);
    // Children come first so that a parent's layer can be composed from their finished ones.
    if (const auto* children = node.childList())
        for (const auto& child : *children)
            prepareCaches(*child, child->contentTransform() * toDevice, budget, inLayer || layered);
    if (budget > 0 && layered && (!node.m_layerValid || !sameLinear(node.m_layerKey, linearPart(toDevice)))) {
        rebuildLayer(node, linearPart(toDevice));
        --budget;
    }
}

void Renderer::rebuildLayer(const DisplayObject& node, const QTransform& linear, PaintState& state) {
    ++s_layersBuilt;
    // Marked valid before the early returns below, so an empty node counts as current and is not
    // rebuilt at each paint.
    node.m_layerKey = linear;
    node.m_layerValid = true;
    const QRectF local = renderBounds(node, linear);
    QRect r = local.isNull() ? QRect() : linear.mapRect(local).toAlignedRect();
    if (r.isEmpty()) {
        LayerPool::release(std::move(node.m_layer));
        node.m_layer = QImage();
        return;
    }
    if (r.width() > kMaxLayerSide || r.height() > kMaxLayerSide) {
        warn("Layer of", r.width(), "x", r.height(), "pixels clipped to", kMaxLayerSide);
        // The top left corner stays, so the right and bottom are cut: 10000 × 500 becomes 8192 ×
        // 500.
        r.setSize(r.size().boundedTo(QSize(kMaxLayerSide, kMaxLayerSide)));
    }
    // Images come in the pool's rounded sizes, so a small change of extent can keep the present
    // one. The image may therefore be larger than `r`.
    if (node.m_layer.size() != LayerPool::roundedSize(r.size())) {
        LayerPool::release(std::move(node.m_layer));
        node.m_layer = LayerPool::acquire(r.size());
    }
    if (node.m_layer.isNull())
        return;
    // A reused image still holds its earlier pixels.
    node.m_layer.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the colour transform and filters work on the
        // same image.
        QPainter lp(&node.m_layer);
        lp.setRenderHints(kHints);
        // Moves the top left of `r` to pixel (0, 0): with `r` starting at (-3, -5), everything
        // shifts by (3, 5).
        const QTransform toLayer = linear * QTransform::fromTranslate(-r.x(), -r.y());
        ++state.layerDepth;
        // Painted at full opacity because paintLayer applies the alpha; passing it here too would
        // fade the node twice. The scroll rectangle and mask do become part of the layer.
        paintDirect(lp, node, toLayer, 1.0, QRectF(0, 0, node.m_layer.width(), node.m_layer.height()), true, state);
        --state.layerDepth;
    }
    if (!node.m_colorTransform.isIdentity())
        FilterRenderer::applyColorTransform(node.m_layer, node.m_colorTransform);
    // Filters run in list order on the colour-transformed pixels, each taking the result of the
    // one before.
    for (const auto& f : node.m_filters)
        FilterRenderer::apply(node.m_layer, f);
    node.m_layerOffset = r.topLeft();
}

} // namespace tessaru
