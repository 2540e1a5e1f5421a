/*
 * Runs one button box at a time through the base overlay: showBox() hands the box over,
 * redrawElement() sizes it, and a click travels from the box's event through onButtonClicked() to
 * the owner's own event name. The pressed value is kept here, so the owner can read it while
 * handling either event.
 */
#include "pages/ButtonBoxViewer.h"

#include "foundation/AppUtils.h"

#include <cmath>

namespace tessaru {

double ButtonBoxViewer::SIDE_MARGIN() {
    return std::round(20 * AppUtils::getScreenDensityScale());
}

ButtonBoxViewer::ButtonBoxViewer(const DisplayObject* backgroundContainer, const char* clickedEvent,
                                 const char* closedEvent)
    : PageViewerOverlay(backgroundContainer), m_clickedEvent(QString::fromLatin1(clickedEvent)),
      m_closedEvent(QString::fromLatin1(closedEvent)) {
    setCoverColor(0x000000);
}

void ButtonBoxViewer::showBox(const std::shared_ptr<OverlayButtonBox>& box) {
    _clickedButtonValue = QVariant();
    box->addEventListener(OverlayButtonBox::EVENT_BUTTON_CLICKED, this, [this](const Event&) { onButtonClicked(); });
    const bool wasClosed = prepareShow();
    addElement(box);
    showElement(box);
    finishShow(wasClosed);
}

void ButtonBoxViewer::redrawElement(PageViewerOverlayElement& element) {
    const double margin = SIDE_MARGIN();
    // The margin comes off both sides, hence twice from each dimension.
    static_cast<OverlayButtonBox&>(element).setArea(margin, margin, _width - 2 * margin, _height - 2 * margin);
}

void ButtonBoxViewer::onButtonClicked() {
    const auto box = std::static_pointer_cast<OverlayButtonBox>(currentElement());
    if (!box)
        return;
    // Stored before the dispatch, so that a listener can already read it.
    _clickedButtonValue = box->getClickedButtonValue();
    dispatchEvent(m_clickedEvent);
    if (box->autoClose())
        close();
}

void ButtonBoxViewer::onClosed() {
    dispatchEvent(m_closedEvent);
}

} // namespace tessaru
