/*
 * Maps one number, set by the layer or tweened as "visibility", to an element's visible flag,
 * opacity and group compositing, and frees its children's layers during a fade-out.
 */
#include "pages/PageViewerOverlayElement.h"

#include "display/Renderer.h"
#include "ui/RenderUtils.h"

namespace tessaru {

PageViewerOverlayElement::PageViewerOverlayElement() = default;

PageViewerOverlayElement::~PageViewerOverlayElement() {
    RenderUtils::removeFunctions(this);
}

void PageViewerOverlayElement::setVisibility(double value) {
    if (value == _visibility)
        return;
    _visibility = value;
    // At 0.5 the element is one translucent group, at 1 grouping ends; at 0 it is just hidden,
    // keeping its last alpha and grouping.
    if (value > 0.0) {
        setVisible(true);
        setAlpha(value);
        setCompositeAsGroup(value < 1.0);
    } else {
        setVisible(false);
    }
}

void PageViewerOverlayElement::releasePartsOnceGrouped() {
    // Until the group image is current it still has to be composited from the children's layers;
    // the flag lets later fade updates return early.
    if (m_partsReleased || !compositeAsGroup() || !Renderer::layerIsCurrent(*this, concatenatedTransform()))
        return;
    m_partsReleased = true;
    for (const auto& child : children())
        child->releaseLayers();
}

double PageViewerOverlayElement::tweenValue(const QString& name) const {
    if (name == QLatin1String("visibility"))
        return _visibility;
    return Sprite::tweenValue(name);
}

void PageViewerOverlayElement::setTweenValue(const QString& name, double value) {
    if (name == QLatin1String("visibility"))
        setVisibility(value);
    else
        Sprite::setTweenValue(name, value);
}

} // namespace tessaru
