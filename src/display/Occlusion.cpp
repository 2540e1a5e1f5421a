#include "display/Occlusion.h"

#include "display/DisplayObject.h"
#include "display/Renderer.h"

#include <cmath>
#include <ranges>

namespace tessaru {

namespace {

constexpr double kEpsilon = 1e-6;

bool isWhole(double v) {
    return std::abs(v - std::round(v)) < kEpsilon;
}

// The device pixels that a rectangle mapped by `m` (no rotation) paints completely. At whole-pixel
// places and unscaled, exactly its pixels; otherwise one pixel in from the pixels it touches on
// every side, which resampled and antialiased edges may leave partly covered.
QRect fullyCoveredPixels(const QRectF& local, const QTransform& m) {
    const QRectF r = m.mapRect(local);
    const bool exact = m.type() <= QTransform::TxTranslate && isWhole(m.dx()) && isWhole(m.dy()) &&
                       isWhole(local.x()) && isWhole(local.y()) && isWhole(local.width()) && isWhole(local.height());
    if (exact)
        return r.toRect();
    const int left = static_cast<int>(std::ceil(r.left() - kEpsilon)) + 1;
    const int top = static_cast<int>(std::ceil(r.top() - kEpsilon)) + 1;
    const int right = static_cast<int>(std::floor(r.right() + kEpsilon)) - 1;
    const int bottom = static_cast<int>(std::floor(r.bottom() + kEpsilon)) - 1;
    if (right <= left || bottom <= top)
        return {};
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

} // namespace

class OcclusionSearch {
public:
    OcclusionSearch(const QRect& area, Occlusion& result) : m_area(area), m_result(result) {}

    // `clip` is the device area the ancestors' scroll rectangles leave (whole pixels).
    void visit(const DisplayObject& node, const QTransform& parentToDevice, QRect clip) {
        if (!node.m_visible || node.m_maskOwner || node.m_alpha < 1.0)
            return;
        const QTransform m = node.contentTransform() * parentToDevice;
        // Rasterized, masked or rotated subtrees are painted as a whole or resampled: not looked into.
        if (m.type() > QTransform::TxScale || node.m_mask || node.needsLayer(m, node.m_alpha))
            return;
        const QRectF local = Renderer::renderBounds(node, m);
        if (local.isNull() || !m.mapRect(local).intersects(QRectF(m_area)))
            return;
        if (node.m_scrollRect) {
            clip = clip.intersected(fullyCoveredPixels(*node.m_scrollRect, m));
            if (clip.isEmpty())
                return;
        }
        visitContent(node, m, clip);
    }

    // The node's own content and its children, `m` mapping its content space to the device.
    void visitContent(const DisplayObject& node, const QTransform& m, const QRect& clip) {
        if (m.type() > QTransform::TxScale)
            return;
        const QRectF opaque = node.opaqueContentRect();
        if (!opaque.isEmpty()) {
            const QRect pixels = fullyCoveredPixels(opaque, m).intersected(clip).intersected(m_area);
            if (!pixels.isEmpty()) {
                m_result.covered += pixels;
                m_opaque.push_back({&node, pixels});
                if (pixels.contains(m_area))
                    m_result.occluder = &node;
            }
        }
        if (const auto* children = node.childList())
            for (const auto& child : *children)
                visit(*child, m, clip);
    }

    // Content wholly under opaque content painted after it.
    void findHiddenContent() {
        QRegion later;
        for (const Opaque& opaque : std::views::reverse(m_opaque)) {
            if (QRegion(opaque.pixels).subtracted(later).isEmpty())
                m_result.hiddenContent.push_back(opaque.node);
            later += opaque.pixels;
        }
    }

private:
    struct Opaque {
        const DisplayObject* node;
        QRect pixels;
    };
    QRect m_area;
    Occlusion& m_result;
    std::vector<Opaque> m_opaque;
};

namespace {
template <typename Visit> Occlusion search(const QRect& area, Visit visit) {
    Occlusion result;
    OcclusionSearch search(area, result);
    if (!area.isEmpty())
        visit(search);
    search.findHiddenContent();
    return result;
}
} // namespace

Occlusion Occlusion::find(const DisplayObject& root, const QTransform& rootToDevice, const QRect& area) {
    return search(area, [&](OcclusionSearch& s) { s.visit(root, rootToDevice, area); });
}

Occlusion Occlusion::findInSubtree(const DisplayObject& node, const QTransform& contentToDevice, const QRect& area) {
    return search(area, [&](OcclusionSearch& s) { s.visitContent(node, contentToDevice, area); });
}

} // namespace tessaru
