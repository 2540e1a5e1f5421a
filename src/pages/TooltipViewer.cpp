/*
 * Runs a tooltip from showing to closing. showTooltip() remembers the element weakly, drops the
 * previous picture and hands a new balloon to the base layer; redrawVisibility() then has the
 * element drawn into a still image and the balloons anchored to it. The image and its rectangle
 * belong together: the rectangle tells whether the image still fits, and discardFocusedImage()
 * resets both. Presses from the balloon or through pressButton() meet in onClickedBalloonButton(),
 * which either closes the layer or only reports the press.
 */
#include "pages/TooltipViewer.h"

#include "display/DisplayEvents.h"
#include "foundation/AppUtils.h"
#include "ui/RenderUtils.h"

#include <cmath>

namespace tessaru {

double TooltipViewer::POSITION_MARGIN() {
    return std::round(0 * AppUtils::getScreenDensityScale());
}

double TooltipViewer::BALLOON_SIDE_MARGIN() {
    return std::round(20 * AppUtils::getScreenDensityScale());
}

TooltipViewer::TooltipViewer(const DisplayObject* backgroundContainer) : PageViewerOverlay(backgroundContainer) {
    setCoverColor(COVER_COLOR);
    // The lifted element is what the tip talks about (the image is picked as its container): a tap
    // on it is reported.
    underElementContainer()->addEventListener(MouseEvent::MOUSE_DOWN, this, [this](const Event&) {
        if (m_focusedDisplayObjectBitmap && isVisible() && !isHiding())
            dispatchEvent(QString::fromLatin1(EVENT_CLICKED_FOCUS));
    });
}

void TooltipViewer::showTooltip(const QString& message, const QString& buttonCaption, bool autoClose,
                                const DisplayObjectPtr& focusedElement, const QString& position) {
    m_focusedDisplayObject = focusedElement;
    m_cancelled = false;
    // Needed even when the new tip is about the same element: with the old image and rectangle
    // kept, redrawFocusedDisplayObject() would return early and the new balloon would never get
    // its anchor.
    discardFocusedImage();
    RenderUtils::addFunction(this, &TooltipViewer::redrawVisibility);

    auto balloon = std::make_shared<TooltipBalloon>(position, message, buttonCaption, autoClose);
    balloon->addEventListener(TooltipBalloon::EVENT_BUTTON_CLICKED, this,
                              [this](const Event&) { onClickedBalloonButton(); });
    const bool wasClosed = prepareShow();
    addElement(balloon);
    showElement(balloon);
    finishShow(wasClosed);
}

void TooltipViewer::pressButton() {
    if (waitingButton())
        onClickedBalloonButton();
}

void TooltipViewer::onClickedBalloonButton() {
    const auto balloon = std::static_pointer_cast<TooltipBalloon>(currentElement());
    if (!balloon)
        return;
    // An auto-closing balloon sends no EVENT_CLICKED_BUTTON, so its owner hears of it through
    // EVENT_CLOSED. Otherwise the layer stays open here and closing is left to the listener.
    if (balloon->autoClose())
        close();
    else
        dispatchEvent(QString::fromLatin1(EVENT_CLICKED_BUTTON));
}

DisplayObject* TooltipViewer::waitingButton() const {
    if (!isVisible() || isHiding())
        return nullptr;
    const auto balloon = std::static_pointer_cast<TooltipBalloon>(currentElement());
    return balloon ? balloon->button().get() : nullptr;
}

void TooltipViewer::cancel() {
    // Set before the base call, so that whatever that call triggers already finds wasCancelled()
    // true.
    m_cancelled = true;
    PageViewerOverlay::cancel();
}

void TooltipViewer::onClosed() {
    dispatchEvent(QString::fromLatin1(EVENT_CLOSED));
}

void TooltipViewer::redrawElement(PageViewerOverlayElement& element) {
    const double margin = BALLOON_SIDE_MARGIN();
    // The cast relies on showTooltip() adding nothing but TooltipBalloon elements. With a margin
    // of 40, a 1080 x 2340 layer gives an area from (40, 40) to (1040, 2300).
    static_cast<TooltipBalloon&>(element).setArea(margin, margin, _width - margin, _height - margin);
}

void TooltipViewer::redrawVisibility() {
    PageViewerOverlay::redrawVisibility();
    // The lifted image and the balloons' places are made as the layer starts to open, so that
    // they are ready before it fades in.
    if (isVisible())
        redrawFocusedDisplayObject();
    else
        discardFocusedImage();
}

void TooltipViewer::discardFocusedImage() {
    if (m_focusedDisplayObjectBitmap) {
        if (const auto& data = m_focusedDisplayObjectBitmap->bitmapData())
            data->dispose();
        m_focusedDisplayObjectBitmap->removeFromParent();
        m_focusedDisplayObjectBitmap.reset();
    }
    m_focusedDisplayObjectRectangle.reset();
}

void TooltipViewer::redrawFocusedDisplayObject() {
    const auto element = m_focusedDisplayObject.lock();
    const DisplayObject* viewer = backgroundContainer();
    if (!element || !viewer) {
        discardFocusedImage();
        return;
    }
    const QRectF b = element->getBounds(viewer).adjusted(-FOCUS_MARGIN, -FOCUS_MARGIN, FOCUS_MARGIN, FOCUS_MARGIN);
    // Repeated redraws cost nothing while the element stays put; one that moves or changes size
    // gives another rectangle and so a new image.
    if (m_focusedDisplayObjectBitmap && m_focusedDisplayObjectRectangle == b)
        return;
    discardFocusedImage();

    const double left = std::floor(b.x());
    const double top = std::floor(b.y());
    // The fraction cut off by floor is added back before rounding up. With x 10.6 and width 50.5
    // the right edge is at 61.1: from 10 that takes 52 pixels, where rounding the width alone
    // would give 51 and clip the edge.
    const int w = static_cast<int>(std::ceil(b.width() + (b.x() - left)));
    const int h = static_cast<int>(std::ceil(b.height() + (b.y() - top)));
    if (w > 0 && h > 0) {
        auto data = std::make_shared<BitmapData>(w, h, true, 0);
        // The element as it sits in the viewer (its transform included), moved to the image's corner,
        // so its fractional position is kept and nothing is resampled.
        const QTransform toViewer = element->concatenatedTransform() * viewer->concatenatedTransform().inverted();
        data->draw(*element, toViewer * QTransform::fromTranslate(-left, -top));
        m_focusedDisplayObjectBitmap =
            underElementContainer()->addChild(std::make_shared<Bitmap>(std::move(data), false));
        m_focusedDisplayObjectBitmap->setPosition(left, top);
    }
    m_focusedDisplayObjectRectangle = b;
    // Uses the element's own rectangle without FOCUS_MARGIN, so that the arrow points at the
    // element and not at the border around its image.
    anchorBalloons(element->getRect(viewer));
}

// For a rectangle at (100, 200) of 60 x 40 and a zero margin, "below" anchors at (130, 240) and
// "right" at (160, 220). Any other position matches no branch and leaves the balloon's anchor as
// it was.
void TooltipViewer::anchorBalloons(const QRectF& r) {
    const double m = POSITION_MARGIN();
    for (const auto& element : elements()) {
        auto& balloon = static_cast<TooltipBalloon&>(*element);
        const QString& position = balloon.position();
        if (position == QLatin1String(POSITION_BELOW))
            balloon.setAnchor(r.x() + r.width() * 0.5, r.y() + r.height() + m);
        else if (position == QLatin1String(POSITION_ABOVE))
            balloon.setAnchor(r.x() + r.width() * 0.5, r.y() - m);
        else if (position == QLatin1String(POSITION_LEFT))
            balloon.setAnchor(r.x() - m, r.y() + r.height() * 0.5);
        else if (position == QLatin1String(POSITION_RIGHT))
            balloon.setAnchor(r.x() + r.width() + m, r.y() + r.height() * 0.5);
    }
}

} // namespace tessaru
