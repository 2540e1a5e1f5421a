#pragma once

#include <QRect>
#include <QRectF>
#include <QTransform>

#include <cstdint>
#include <optional>
#include <vector>

class QElapsedTimer;
class QImage;
class QPainter;

namespace tessaru {

class DisplayObject;
struct Occlusion;

// Paints display trees with QPainter: transforms, alpha, visibility, scroll rectangles, masks,
// colour transforms, filters and cached rasterizations (see DisplayObject::cacheAsBitmap).
class Renderer {
public:
    Renderer() = delete;

    // Draws `node`'s content and subtree into `target`, `matrix` mapping the node's content space
    // to the target's pixels. The node's own transform, alpha, visibility, filters and colour
    // transform are ignored (its scroll rectangle applies); its descendants are drawn as on screen.
    // This is the one way to draw a subtree into a bitmap (snapshots, lifted elements, blurs).
    // With a `background` (ARGB), the area that opaque content does not cover is first filled with it.
    static void drawSubtree(QImage& target, const DisplayObject& node, const QTransform& matrix,
                            std::optional<QRect> clip = std::nullopt,
                            std::optional<uint32_t> background = std::nullopt);

    // Paints a whole stage tree (root drawn with `rootToDevice`) limited to `clip`, leaving out
    // what `occlusion` (found for that clip) says is hidden.
    static void paintRoot(QPainter& painter, const DisplayObject& root, const QTransform& rootToDevice,
                          const QRect& clip, const Occlusion* occlusion = nullptr);

    // Rasterizes up to `budget` cached nodes that are not on screen yet but near it (off the edge
    // by less than the size of the area that clips them), so that nodes sliding in arrive with
    // their pixels ready instead of all being rasterized in the frame they appear.
    static void prepareLayers(const DisplayObject& root, const QRect& stageRect, int budget);
    // Lets go of the rasterizations of shown content that lies farther from the screen than
    // prepareLayers reaches (content scrolled a screen or more away), so that scrolling through a
    // long view holds only what is near the screen. Hidden subtrees keep what they keep.
    static void releaseFarLayers(const DisplayObject& root, const QRect& stageRect);
    // Rasterizes up to `budget` out-of-date cached nodes below `node`, deepest first (`toDevice`
    // maps the node's content space to device pixels), whether or not `node` itself shows now: for a
    // subtree about to appear (an opening layer), so that its first frame finds its pixels ready.
    // Returns the budget left.
    static int prepareSubtree(const DisplayObject& node, const QTransform& toDevice, int budget);
    // prepareSubtree one node at a time while another part as long as the longest so far fits
    // before `timer` reaches `budgetNs` (always at least one); true once nothing below `node` is
    // left out of date.
    static bool prepareSubtreeWithin(const DisplayObject& node, const QTransform& toDevice, const QElapsedTimer& timer,
                                     int64_t budgetNs);
    // Whether `node`'s own layer is rasterized for `toDevice` (its linear part).
    [[nodiscard]] static bool layerIsCurrent(const DisplayObject& node, const QTransform& toDevice);
    // Rasterizes `node`'s own layer unless it is current, whether or not the node needs one now (a
    // group about to fade), so that the frame that first composites it finds it ready.
    static void prepareLayer(const DisplayObject& node, const QTransform& toDevice);
    // Bytes of the rasterizations held in `node`'s subtree.
    [[nodiscard]] static qsizetype layerBytes(const DisplayObject& node);
    // Layers rasterized since start (for tests and benchmarks).
    [[nodiscard]] static uint64_t layersBuilt() { return s_layersBuilt; }

    // Where `node` (on a stage) is painted now, in stage pixels: its subtree with filters, clipped by
    // its ancestors' scroll rectangles, rounded outwards with a margin for antialiasing. Empty when
    // it or an ancestor is invisible. Nodes inside a filtered ancestor report that ancestor's area.
    [[nodiscard]] static QRect paintedDeviceBounds(const DisplayObject& node);

    // The subtree's extent in its content space including filters, for the given linear
    // content-to-device transform (translation ignored).
    [[nodiscard]] static QRectF renderBounds(const DisplayObject& node, const QTransform& toDevice);

private:
    static inline uint64_t s_layersBuilt = 0;

    // What one paint carries down the tree.
    struct PaintState {
        // With an occluder, until it is reached: only its ancestors are entered, and their own content
        // is left out. Reaching it clears this for the rest of the paint.
        const DisplayObject* paintFrom{nullptr};
        // Nodes whose own content is covered by content painted after it.
        const std::vector<const DisplayObject*>* hiddenContent{nullptr};
        // Within a subtree that shows its rasterized parts only: cached nodes without a current
        // rasterization are left out.
        bool rasterizedOnly{false};
        // Above 0 while a node's layer is painted: what it holds is drawn into it directly rather than
        // cached a second time (see paintNode).
        int layerDepth{0};
    };

    static void paintNode(QPainter& painter, const DisplayObject& node, const QTransform& parentToDevice,
                          double parentAlpha, const QRectF& clip, PaintState& state);
    // Draws the node's content and children at `m` (content space to device) without a layer.
    static void paintDirect(QPainter& painter, const DisplayObject& node, const QTransform& m, double alpha,
                            QRectF clip, bool ownClipping, PaintState& state);
    static void paintLayer(QPainter& painter, const DisplayObject& node, const QTransform& m, double alpha,
                           PaintState& state);
    // Paints the node's layer afresh; `state` is the paint's it happens in (a fresh one outside a paint).
    static void rebuildLayer(const DisplayObject& node, const QTransform& linear, PaintState& state);
    static void rebuildLayer(const DisplayObject& node, const QTransform& linear) {
        PaintState outside;
        rebuildLayer(node, linear, outside);
    }
    // `inLayer`: an ancestor below the subtree's root is drawn into a layer of its own.
    static void prepareCaches(const DisplayObject& node, const QTransform& toDevice, int& budget, bool inLayer);
    static void prepareIn(const DisplayObject& node, const QTransform& parentToDevice, const QRectF& reach,
                          int& budget);
    static void releaseOutside(const DisplayObject& node, const QTransform& parentToDevice, const QRectF& reach);
};

} // namespace tessaru
