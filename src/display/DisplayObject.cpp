/*
 * Keeps a display node's placement, appearance and place in the tree, and makes sure that a change
 * reaches the screen. Setters that alter the picture call changed() before they store the new
 * value, so the damage tracker can still record the area the node used to cover. changed() then
 * marks the cached layers and bounds of the ancestors as stale. Bounds are gathered from the
 * children upwards in local space, while points and rectangles travel to other spaces through the
 * product of the contentTransform() of the node and its ancestors.
 */
#include "display/DisplayObject.h"

#include "display/DisplayObjectContainer.h"
#include "display/HitTester.h"
#include "display/LayerPool.h"
#include "display/Stage.h"

#include <cmath>
#include <limits>

namespace tessaru {

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
} // namespace

DisplayObject::DisplayObject() = default;

// The mask may outlive this node through another shared pointer, so its raw back pointer is
// cleared here. The opposite case needs no care: an owner holds its mask by shared pointer, so a
// mask in use is not destroyed.
DisplayObject::~DisplayObject() {
    Stage::removeListenersOfOwner(this);
    if (m_mask)
        m_mask->m_maskOwner = nullptr;
    LayerPool::release(std::move(m_layer));
}

void DisplayObject::removeFromParent() {
    if (m_parent)
        m_parent->removeChild(this);
}

void DisplayObject::setX(double x) {
    // Non-finite values are dropped, so a NaN from mouseX() off the stage or from a failed
    // globalToLocal() cannot get into the transform.
    if (x == m_x || !std::isfinite(x))
        return;
    changed(ChangeGeometry);
    m_x = x;
}

void DisplayObject::setY(double y) {
    if (y == m_y || !std::isfinite(y))
        return;
    changed(ChangeGeometry);
    m_y = y;
}

void DisplayObject::setPosition(double x, double y) {
    setX(x);
    setY(y);
}

void DisplayObject::setScaleX(double s) {
    if (s == m_scaleX || !std::isfinite(s))
        return;
    changed(ChangeGeometry);
    m_scaleX = s;
}

void DisplayObject::setScaleY(double s) {
    if (s == m_scaleY || !std::isfinite(s))
        return;
    changed(ChangeGeometry);
    m_scaleY = s;
}

void DisplayObject::setScale(double s) {
    setScaleX(s);
    setScaleY(s);
}

void DisplayObject::setRotation(double degrees) {
    if (degrees == m_rotation || !std::isfinite(degrees))
        return;
    changed(ChangeGeometry);
    m_rotation = degrees;
}

// Measured in the parent's space, so scale and rotation count: a 100 × 20 node turned by 90
// degrees has a width of 20.
double DisplayObject::width() const {
    return getBounds(m_parent).width();
}

double DisplayObject::height() const {
    return getBounds(m_parent).height();
}

// Works from the unscaled local bounds, so repeated calls do not build up: with a natural width of
// 100, setWidth(150) gives a scale of 1.5 whatever it was before. An empty node keeps its scale,
// which avoids a division by zero.
void DisplayObject::setWidth(double w) {
    const double natural = subtreeBounds(true).width();
    if (natural > 0 && std::isfinite(w))
        setScaleX(w / natural);
}

void DisplayObject::setHeight(double h) {
    const double natural = subtreeBounds(true).height();
    if (natural > 0 && std::isfinite(h))
        setScaleY(h / natural);
}

void DisplayObject::setAlpha(double a) {
    if (a == m_alpha || std::isnan(a))
        return;
    // Flagged as geometry, so the node's own layer stays valid during a fade while the layers of
    // its ancestors are redrawn.
    changed(ChangeGeometry);
    m_alpha = a;
}

void DisplayObject::setVisible(bool v) {
    if (v == m_visible)
        return;
    changed(ChangeGeometry);
    m_visible = v;
    // Hidden content (a closed overlay, a page parked beside the screen) does not keep its pixels.
    if (!v && !m_keepsLayersWhenHidden)
        releaseLayers();
}

// Gives the pixels of the whole subtree back to the pool. The keep-when-hidden flag is checked by
// setVisible() on the node being hidden, not here, so descendants lose their layers whatever their
// own flag says.
void DisplayObject::releaseLayers() const {
    if (!m_layer.isNull()) {
        LayerPool::release(std::move(m_layer));
        m_layer = QImage();
    }
    m_layerValid = false;
    if (const auto* children = childList())
        for (const auto& child : *children)
            child->releaseLayers();
}

void DisplayObject::setScrollRect(const std::optional<QRectF>& rect) {
    if (rect == m_scrollRect)
        return;
    // Both flags are needed: the rectangle shifts the content through contentTransform() and also
    // cuts what is visible of it.
    changed(ChangeGeometry | ChangeAppearance);
    m_scrollRect = rect;
}

// A mask serves one owner at a time. Taking it from another node first clears that node's mask,
// which also resets the back pointer.
void DisplayObject::setMask(std::shared_ptr<DisplayObject> mask) {
    if (mask == m_mask || mask.get() == this)
        return;
    changed(ChangeAppearance);
    if (m_mask)
        m_mask->m_maskOwner = nullptr;
    if (mask) {
        if (mask->m_maskOwner)
            mask->m_maskOwner->setMask(nullptr);
        // Must come before m_maskOwner is set: from then on changed() forwards to the owner and
        // returns, and the area the mask covered as an ordinary node would not be recorded.
        mask->changed(ChangeGeometry);
        mask->m_maskOwner = this;
    }
    m_mask = std::move(mask);
}

void DisplayObject::setColorTransform(const ColorTransform& ct) {
    if (ct == m_colorTransform)
        return;
    changed(ChangeAppearance);
    m_colorTransform = ct;
}

// Has no equality test, as the filter structs define no comparison; setting the same list again
// still causes a repaint.
void DisplayObject::setFilters(FilterList filters) {
    changed(ChangeAppearance);
    m_filters = std::move(filters);
}

void DisplayObject::setCacheAsBitmap(bool on) {
    if (on == m_cacheAsBitmap)
        return;
    changed(ChangeAppearance);
    m_cacheAsBitmap = on;
    if (!on)
        releaseOwnLayer();
}

void DisplayObject::setCompositeAsGroup(bool on) {
    if (on == m_compositeAsGroup)
        return;
    // While opaque, a group looks the same as its children drawn one by one: nothing to repaint.
    if (m_alpha < 1.0)
        changed(ChangeAppearance);
    m_compositeAsGroup = on;
    // A group image is as large as the whole subtree: it goes once the fade that wanted it ends.
    if (!on)
        releaseOwnLayer();
}

void DisplayObject::setShowsRasterizedOnly(bool on) {
    if (on == m_rasterizedOnly)
        return;
    changed(ChangeAppearance);
    m_rasterizedOnly = on;
}

// Call it after the flag has been stored, since needsLayer() reads the current flags. The layer
// stays if another reason for it remains, such as filters on a node whose cacheAsBitmap was just
// turned off.
void DisplayObject::releaseOwnLayer() {
    if (m_layer.isNull() || needsLayer(m_layerKey, m_alpha))
        return;
    LayerPool::release(std::move(m_layer));
    m_layer = QImage();
    m_layerValid = false;
}

void DisplayObject::setMouseEnabled(bool on) {
    m_mouseEnabled = on;
}

void DisplayObject::setUseHandCursor(bool on) {
    m_useHandCursor = on;
}

double DisplayObject::mouseX() const {
    return m_stage ? globalToLocal(m_stage->pointerPosition()).x() : kNaN;
}

double DisplayObject::mouseY() const {
    return m_stage ? globalToLocal(m_stage->pointerPosition()).y() : kNaN;
}

// QTransform applies the last call first: a point is scaled, then rotated, then moved. With x =
// 10, a rotation of 90 and a scale of 2, the local point (5, 0) becomes (10, 0), then (0, 10),
// then (10, 10).
QTransform DisplayObject::transform() const {
    QTransform t;
    t.translate(m_x, m_y);
    t.rotate(m_rotation);
    t.scale(m_scaleX, m_scaleY);
    return t;
}

// Moves the top left corner of the scroll rectangle to the node's origin before the node's own
// transform: with a rectangle at x = 50, content at 50 appears at 0.
QTransform DisplayObject::contentTransform() const {
    QTransform t = transform();
    if (m_scrollRect)
        t = QTransform::fromTranslate(-m_scrollRect->x(), -m_scrollRect->y()) * t;
    return t;
}

QTransform DisplayObject::concatenatedTransform() const {
    QTransform m = contentTransform();
    for (const DisplayObject* p = m_parent; p; p = p->m_parent)
        m = m * p->contentTransform();
    return m;
}

QPointF DisplayObject::localToGlobal(QPointF p) const {
    return concatenatedTransform().map(p);
}

// A scale of 0 on the node or an ancestor leaves no inverse; the result is then NaN in both
// coordinates.
QPointF DisplayObject::globalToLocal(QPointF p) const {
    bool invertible = false;
    const QTransform inv = concatenatedTransform().inverted(&invertible);
    return invertible ? inv.map(p) : QPointF(kNaN, kNaN);
}

// The result is in content coordinates, before the scroll shift. Visibility and masks are not
// consulted, so hidden children count too. Children with null bounds are skipped.
QRectF DisplayObject::subtreeBounds(bool withStrokes) const {
    QRectF b = contentBounds(withStrokes);
    if (const auto* children = childList()) {
        for (const auto& child : *children) {
            const QRectF cb = child->subtreeBounds(withStrokes);
            if (!cb.isNull())
                b = b.isNull() ? child->contentTransform().mapRect(cb)
                               : b.united(child->contentTransform().mapRect(cb));
        }
    }
    // Content from 0 to 300 with a rectangle at 50 and 100 wide is cut to 50 to 150;
    // contentTransform() later maps that to 0 to 100.
    if (m_scrollRect)
        b = b.intersected(*m_scrollRect);
    return b;
}

namespace {
// Goes through root coordinates: up from the node, then down into `space` by its inverse. A null
// `space` stays at the root, and one that cannot be inverted gives an empty rectangle. mapRect()
// returns the upright box around a rotated one.
QRectF boundsIn(const DisplayObject& node, const DisplayObject* space, bool withStrokes, QRectF local) {
    (void)withStrokes;
    if (space == &node)
        return local;
    QTransform m = node.concatenatedTransform();
    if (space) {
        bool invertible = false;
        const QTransform inv = space->concatenatedTransform().inverted(&invertible);
        if (!invertible)
            return {};
        m = m * inv;
    }
    return m.mapRect(local);
}
} // namespace

QRectF DisplayObject::getBounds(const DisplayObject* space) const {
    return boundsIn(*this, space, true, subtreeBounds(true));
}

QRectF DisplayObject::getRect(const DisplayObject* space) const {
    return boundsIn(*this, space, false, subtreeBounds(false));
}

// HitTester takes the point in the parent's space; a node without a parent uses the global point
// as it is.
bool DisplayObject::hitTestPoint(QPointF global, bool shape) const {
    const QPointF inParent = m_parent ? m_parent->globalToLocal(global) : global;
    return HitTester::hits(*this, inParent, shape);
}

double DisplayObject::tweenValue(const QString& name) const {
    if (name == QLatin1String("x"))
        return m_x;
    if (name == QLatin1String("y"))
        return m_y;
    if (name == QLatin1String("alpha"))
        return m_alpha;
    if (name == QLatin1String("scaleX"))
        return m_scaleX;
    if (name == QLatin1String("scaleY"))
        return m_scaleY;
    if (name == QLatin1String("rotation"))
        return m_rotation;
    if (name == QLatin1String("width"))
        return width();
    if (name == QLatin1String("height"))
        return height();
    // An unknown name reads as NaN, and setTweenValue() ignores such a name.
    return kNaN;
}

void DisplayObject::setTweenValue(const QString& name, double value) {
    if (name == QLatin1String("x"))
        setX(value);
    else if (name == QLatin1String("y"))
        setY(value);
    else if (name == QLatin1String("alpha"))
        setAlpha(value);
    else if (name == QLatin1String("scaleX"))
        setScaleX(value);
    else if (name == QLatin1String("scaleY"))
        setScaleY(value);
    else if (name == QLatin1String("rotation"))
        setRotation(value);
    else if (name == QLatin1String("width"))
        setWidth(value);
    else if (name == QLatin1String("height"))
        setHeight(value);
}

void DisplayObject::invalidateContent() {
    changed(ChangeAppearance);
}

void DisplayObject::changed(unsigned flags) {
    // A mask shows only through its owner, so the owner is what must be repainted and have its
    // layer redone.
    if (m_maskOwner) {
        m_maskOwner->changed(ChangeAppearance);
        return;
    }
    if (m_stage)
        m_stage->damage().nodeChanging(*this);
    ++m_contentVersion;
    // A pure geometry change keeps this node's own layer: moving a child inside a cached container
    // reuses the child's pixels and redraws the container's.
    if (flags & ChangeAppearance) {
        m_renderBoundsValid = false;
        m_layerValid = false;
    }
    // What this node covers is part of every ancestor's content.
    for (DisplayObject* p = m_parent; p; p = p->m_parent) {
        p->m_renderBoundsValid = false;
        p->m_layerValid = false;
        ++p->m_contentVersion;
    }
}

bool DisplayObject::needsLayer(const QTransform& toDevice, double alpha) const {
    return hasExplicitLayer(alpha) || prefersRasterCache(toDevice);
}

bool DisplayObject::hasExplicitLayer(double alpha) const {
    if (m_cacheAsBitmap || !m_filters.empty() || !m_colorTransform.isIdentity())
        return true;
    // Fading overlapping children one by one would let them show through each other: two at alpha
    // 0.5 cover 0.75 where they overlap, but 0.5 as a group. Without children there is nothing to
    // flatten.
    if (m_compositeAsGroup && alpha < 1.0) {
        const auto* children = childList();
        return children && !children->empty();
    }
    return false;
}

const std::vector<std::shared_ptr<DisplayObject>>* DisplayObject::childList() const {
    return m_asContainer ? &m_asContainer->m_children : nullptr;
}

// Sets the stage on the whole subtree and lists the nodes, parents before children. The epoch
// rises with each call, so an entry whose number no longer matches its node belongs to an earlier
// move. Nodes not owned by a shared pointer are left out of the list, but their children are still
// visited.
void DisplayObject::setStageRecursive(Stage* stage, std::vector<Attached>& nodes) {
    m_stage = stage;
    ++m_attachEpoch;
    if (auto self = weak_from_this().lock())
        nodes.push_back({std::move(self), m_attachEpoch});
    if (const auto* children = childList())
        for (const auto& child : *children)
            child->setStageRecursive(stage, nodes);
}

} // namespace tessaru
