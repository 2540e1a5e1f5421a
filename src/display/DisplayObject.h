#pragma once

#include "display/BitmapFilter.h"
#include "foundation/ColorTransform.h"
#include "foundation/EventDispatcher.h"
#include "foundation/TweenTarget.h"

#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace tessaru {

class DisplayObjectContainer;
class Stage;

// A node of the display tree. Nodes live in std::shared_ptr (create them with std::make_shared);
// a container owns its children and a child knows its parent by a raw pointer. One stage unit is
// one device pixel. Setters store the value and mark the node changed; the stage repaints the
// changed area once per frame (nothing is painted from a setter).
//
// Tweenable properties (TweenTarget): "x", "y", "scaleX", "scaleY", "rotation", "alpha", "width",
// "height"; subclasses add theirs by overriding tweenValue/setTweenValue and calling the base.
class DisplayObject : public EventDispatcher, public TweenTarget, public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject();
    ~DisplayObject() override;

    [[nodiscard]] const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    // Tree.
    [[nodiscard]] DisplayObjectContainer* parent() const { return m_parent; }
    // The stage of the displayed tree this node belongs to, or null.
    [[nodiscard]] Stage* stage() const { return m_stage; }
    [[nodiscard]] bool isOnStage() const { return m_stage != nullptr; }
    void removeFromParent();

    // Transform: position, scale and rotation (degrees, clockwise) about the node's origin.
    [[nodiscard]] double x() const { return m_x; }
    [[nodiscard]] double y() const { return m_y; }
    void setX(double x);
    void setY(double y);
    void setPosition(double x, double y);
    [[nodiscard]] double scaleX() const { return m_scaleX; }
    [[nodiscard]] double scaleY() const { return m_scaleY; }
    void setScaleX(double s);
    void setScaleY(double s);
    void setScale(double s);
    [[nodiscard]] double rotation() const { return m_rotation; }
    void setRotation(double degrees);

    // Width and height of the node's bounds in its parent's space; setting one changes the scale so
    // the bounds get that size. Sized nodes of the interface kit override both with a logical size.
    [[nodiscard]] virtual double width() const;
    [[nodiscard]] virtual double height() const;
    virtual void setWidth(double w);
    virtual void setHeight(double h);

    // Opacity 0…1 (multiplied down the tree); an invisible node is neither painted nor hit.
    [[nodiscard]] double alpha() const { return m_alpha; }
    void setAlpha(double a);
    [[nodiscard]] bool visible() const { return m_visible; }
    void setVisible(bool v);
    // Hiding a node frees the rasterizations of its subtree unless it keeps them (content hidden
    // for a moment behind an image of itself, to show again without rasterizing it all at once).
    [[nodiscard]] bool keepsLayersWhenHidden() const { return m_keepsLayersWhenHidden; }
    void setKeepsLayersWhenHidden(bool on) { m_keepsLayersWhenHidden = on; }
    // Frees the rasterizations of the subtree (they are made again when next painted or prepared).
    void releaseLayers() const;

    // The node shows the part (x, y, width, height) of its local space at its origin and clips the
    // rest: its content is shifted by (-x, -y). Null: no clipping.
    [[nodiscard]] const std::optional<QRectF>& scrollRect() const { return m_scrollRect; }
    void setScrollRect(const std::optional<QRectF>& rect);

    // The shape of `mask` (its vector fills, in its own place in the tree) clips this node; the
    // mask node itself is not painted. Null removes the mask.
    [[nodiscard]] const std::shared_ptr<DisplayObject>& mask() const { return m_mask; }
    void setMask(std::shared_ptr<DisplayObject> mask);

    [[nodiscard]] const ColorTransform& colorTransform() const { return m_colorTransform; }
    void setColorTransform(const ColorTransform& ct);
    [[nodiscard]] const FilterList& filters() const { return m_filters; }
    void setFilters(FilterList filters);

    // The subtree is rasterized once at device resolution and the image reused while only this
    // node's position, alpha or visibility change. Nodes with filters or a colour transform are
    // always rasterized this way.
    [[nodiscard]] bool cacheAsBitmap() const { return m_cacheAsBitmap; }
    void setCacheAsBitmap(bool on);
    // While alpha < 1 the subtree is composited as one layer before the alpha applies, so
    // overlapping children do not show through each other.
    [[nodiscard]] bool compositeAsGroup() const { return m_compositeAsGroup; }
    void setCompositeAsGroup(bool on);
    // While set, the subtree shows what is drawn directly and the cached parts already rasterized;
    // the others appear once it is cleared (a page sliding in while it is being prepared).
    [[nodiscard]] bool showsRasterizedOnly() const { return m_rasterizedOnly; }
    void setShowsRasterizedOnly(bool on);

    // Counts the changes of this node and of everything under it: a drawing of the subtree made
    // at one count still shows it while the count stays the same.
    [[nodiscard]] uint64_t contentVersion() const { return m_contentVersion; }

    // Pointer input: whether this node can be the target of pointer events (containers also have
    // mouseChildren), and whether the hand cursor shows over it and its descendants.
    [[nodiscard]] bool mouseEnabled() const { return m_mouseEnabled; }
    void setMouseEnabled(bool on);
    [[nodiscard]] bool useHandCursor() const { return m_useHandCursor; }
    void setUseHandCursor(bool on);
    // The pointer's position in this node's space (NaN when the node is not on a stage).
    [[nodiscard]] double mouseX() const;
    [[nodiscard]] double mouseY() const;

    // Geometry. The local transform maps this node's space into its parent's.
    [[nodiscard]] QTransform transform() const;
    // From the content space (scrolled by the scroll rectangle) to the parent's content space.
    [[nodiscard]] QTransform contentTransform() const;
    // Local space to stage space, including ancestors' scroll rectangles.
    [[nodiscard]] QTransform concatenatedTransform() const;
    [[nodiscard]] QPointF localToGlobal(QPointF p) const;
    [[nodiscard]] QPointF globalToLocal(QPointF p) const;
    // Bounds of the subtree in `space`'s coordinates (null: stage space), with strokes; getRect
    // without them. Filters are not included.
    [[nodiscard]] QRectF getBounds(const DisplayObject* space) const;
    [[nodiscard]] QRectF getRect(const DisplayObject* space) const;
    // Whether the subtree covers the stage point (shape = false: its bounding box).
    [[nodiscard]] bool hitTestPoint(QPointF global, bool shape = true) const;

    [[nodiscard]] double tweenValue(const QString& name) const override;
    void setTweenValue(const QString& name, double value) override;

    // The area this node clips to when it is used as another node's mask (its own fills).
    [[nodiscard]] virtual QPainterPath maskArea() const { return {}; }

protected:
    // Runs each time the node joins a tree rooted at a stage, before ADDED_TO_STAGE is dispatched;
    // onRemovedFromStage when it leaves one. Parents run before their children.
    virtual void onAddedToStage() {}
    virtual void onRemovedFromStage() {}

    // What the node itself draws, in its local space (children are drawn above it).
    virtual void paintContent(QPainter& painter) const { (void)painter; }
    [[nodiscard]] virtual QRectF contentBounds(bool withStrokes) const {
        (void)withStrokes;
        return {};
    }
    // The area the content's pixels may touch (antialiasing, glyph overhang); contentBounds(true)
    // unless a subclass knows better.
    [[nodiscard]] virtual QRectF inkBounds() const { return contentBounds(true); }
    // A rectangle of the local space that the content paints with fully opaque pixels, hiding what
    // lies below it (painting can start there); empty unless a subclass knows.
    [[nodiscard]] virtual QRectF opaqueContentRect() const { return {}; }
    [[nodiscard]] virtual bool hitTestContent(QPointF local, bool shape) const {
        (void)local;
        (void)shape;
        return false;
    }
    // Whether the node may be a pointer target (containers); others pass hits to their parent.
    [[nodiscard]] virtual bool isInteractive() const { return false; }
    // Whether painting the content directly is costly enough to keep its rasterization (given
    // the local-to-device transform) when nothing else asks for a cache.
    [[nodiscard]] virtual bool prefersRasterCache(const QTransform& toDevice) const {
        (void)toDevice;
        return false;
    }
    // Subclasses call this whenever what paintContent draws, or its bounds, change.
    void invalidateContent();

private:
    friend class DisplayObjectContainer;
    friend class Graphics;
    friend class Renderer;
    friend class OcclusionSearch;
    friend class HitTester;
    friend class Stage;
    friend class DamageTracker;
    friend class PointerInput;

    enum ChangeFlags : unsigned {
        ChangeGeometry = 1,  // position, alpha, visibility: what the node covers, not its pixels
        ChangeAppearance = 2 // what the node's own rasterization looks like
    };
    void changed(unsigned flags);
    struct Attached {
        std::shared_ptr<DisplayObject> node;
        uint64_t epoch;
    };
    // Sets the stage on the subtree and lists its nodes (parents first) for the stage hooks.
    void setStageRecursive(Stage* stage, std::vector<Attached>& nodes);
    [[nodiscard]] const std::vector<std::shared_ptr<DisplayObject>>* childList() const;
    [[nodiscard]] QRectF subtreeBounds(bool withStrokes) const;
    // Whether the node is painted through its own rasterization (cache, filters, colour transform,
    // group alpha, or a costly leaf).
    [[nodiscard]] bool needsLayer(const QTransform& toDevice, double alpha) const;
    // Layers asked for (cache, filters, colour transform, group alpha), as opposed to leaf caches.
    [[nodiscard]] bool hasExplicitLayer(double alpha) const;
    // Frees this node's own rasterization when nothing asks for it any more.
    void releaseOwnLayer();

    QString m_name;
    DisplayObjectContainer* m_parent{nullptr};
    DisplayObjectContainer* m_asContainer{nullptr};
    uint64_t m_attachEpoch{0};
    uint64_t m_contentVersion{0};
    Stage* m_stage{nullptr};
    double m_x{0.0};
    double m_y{0.0};
    double m_scaleX{1.0};
    double m_scaleY{1.0};
    double m_rotation{0.0};
    double m_alpha{1.0};
    bool m_visible{true};
    bool m_keepsLayersWhenHidden{false};
    bool m_mouseEnabled{true};
    bool m_useHandCursor{false};
    bool m_cacheAsBitmap{false};
    bool m_compositeAsGroup{false};
    bool m_rasterizedOnly{false};
    std::optional<QRectF> m_scrollRect;
    std::shared_ptr<DisplayObject> m_mask;
    DisplayObject* m_maskOwner{nullptr};
    ColorTransform m_colorTransform;
    FilterList m_filters;

    // Render bookkeeping (owned by Renderer and the stage's damage tracking).
    mutable bool m_renderBoundsValid{false};
    mutable QRectF m_renderBounds;
    mutable QTransform m_renderBoundsKey;
    bool m_damageQueued{false};
    mutable bool m_layerValid{false};
    mutable QImage m_layer;
    mutable QTransform m_layerKey;
    mutable QPoint m_layerOffset;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

} // namespace tessaru
