/*
 * Runs a bar with up to two buttons: it builds and replaces them, passes their clicks on as events
 * of its own, fades their state and answers a press on the greyed right one with a tip. New
 * buttons and size changes both end in placeButtons(), so sizes and buttons can be set in either
 * order. The background goes another way: a size change only queues takeBackground(), which
 * fetches the picture when the render queue runs it.
 */
#include "pages/PageFooter.h"

#include "pages/PageServices.h"
#include "pages/PageViewer.h"
#include "pages/StretchedImages.h"
#include "pages/TooltipViewer.h"

#include "display/DisplayEvents.h"
#include "display/Stage.h"
#include "foundation/StringList.h"
#include "foundation/ZTween.h"
#include "ui/ImageLibrary.h"
#include "ui/RenderUtils.h"
#include "ui/SymbolLibrary.h"

#include <cmath>

namespace tessaru {

PageFooter::PageFooter() {
    m_background = addChild(std::make_shared<Bitmap>());
    // A disabled button takes no pointer: its press comes to the bar.
    addEventListener(MouseEvent::MOUSE_DOWN, this, [this](const Event&) { onPress(); });
}

void PageFooter::onPress() {
    PageViewer* viewer = PageViewer::getInstance();
    const Stage* on = stage();
    // A button fading in after a choice is not greyed any more.
    const bool greyed = m_rightWillBeEnabled ? !*m_rightWillBeEnabled : m_buttonRight && m_buttonRight->enabled() < 1;
    if (!m_buttonRight || !greyed || m_rightDisabledReason.isEmpty() || viewer == nullptr || on == nullptr ||
        m_buttonRight->visibility() == 0.0 || !m_buttonRight->visible())
        return;
    // The press may have landed anywhere on the bar, so the button is hit-tested by hand. Its
    // bounds are asked for in the stage's coordinates because the pointer position is given in
    // them.
    if (!m_buttonRight->getBounds(on).contains(on->pointerPosition()))
        return;
    viewer->showTooltip(m_rightDisabledReason, StringList::getList().getString(QStringLiteral("generic/button-ok")),
                        true, m_buttonRight, QString::fromLatin1(TooltipViewer::POSITION_ABOVE));
}

// buttonLeft() and buttonRight() hand out shared pointers, so a button can outlive the footer. Its
// click listener captures `this` and has to go first.
PageFooter::~PageFooter() {
    removeEventListeners(this);
    removeButton(m_buttonLeft);
    removeButton(m_buttonRight);
}

void PageFooter::setButtonLeft(const QString& icon, const QString& caption) {
    setButton(m_buttonLeft, icon, caption, false, EVENT_CLICK_BUTTON_LEFT);
}

void PageFooter::setButtonRight(const QString& icon, const QString& caption) {
    setButton(m_buttonRight, icon, caption, true, EVENT_CLICK_BUTTON_RIGHT);
}

void PageFooter::setButton(std::shared_ptr<IconTextButton>& slot, const QString& icon, const QString& caption,
                           bool iconRight, const char* event) {
    // The old button gives up its listener and its place among the children before the slot is
    // overwritten; afterwards nothing here would still point to it.
    removeButton(slot);
    slot = addChild(std::make_shared<IconTextButton>(SymbolLibrary::create(icon), caption, iconRight));
    const QString type = QString::fromLatin1(event);
    slot->addEventListener(MouseEvent::CLICK, this, [this, type](const Event&) { dispatchEvent(type); });
    placeButtons();
}

// An empty slot returns at once, so the destructor can follow dispose() without doing the work
// twice.
void PageFooter::removeButton(std::shared_ptr<IconTextButton>& slot) {
    if (!slot)
        return;
    slot->removeEventListeners(this);
    slot->dispose();
    slot->removeFromParent();
    slot.reset();
}

void PageFooter::setButtonState(const std::shared_ptr<IconTextButton>& button, const char* property, double value,
                                bool immediate) {
    if (!button)
        return;
    // The running fade is removed before the values are compared. If a fade to 0 has just begun
    // and the value is still 1, a request for 1 finds them equal and returns; with the old fade
    // left in place the button would still go to 0. Caught at 0.4 instead, the button fades from
    // there to 1.
    ZTween::remove(button.get(), property);
    const QString name = QString::fromLatin1(property);
    if (button->tweenValue(name) == value)
        return;
    if (immediate)
        button->setTweenValue(name, value);
    else
        ZTween::add(button.get(), {{name, value}}, {.time = TIME_BUTTON_STATE});
}

void PageFooter::enableButtonLeft(bool immediate) {
    setButtonState(m_buttonLeft, "enabled", 1, immediate);
}
void PageFooter::disableButtonLeft(bool immediate) {
    setButtonState(m_buttonLeft, "enabled", 0, immediate);
}
void PageFooter::enableButtonRight(bool immediate) {
    m_rightWillBeEnabled = true;
    setButtonState(m_buttonRight, "enabled", 1, immediate);
}
void PageFooter::disableButtonRight(bool immediate) {
    m_rightWillBeEnabled = false;
    setButtonState(m_buttonRight, "enabled", 0, immediate);
}
void PageFooter::hideButtonLeft(bool immediate) {
    setButtonState(m_buttonLeft, "visibility", 0, immediate);
}
void PageFooter::hideButtonRight(bool immediate) {
    setButtonState(m_buttonRight, "visibility", 0, immediate);
}

void PageFooter::redrawBackground() {
    // At the next render notification, once the width and the height are both set.
    RenderUtils::addFunction(this, &PageFooter::takeBackground);
}

void PageFooter::takeBackground() {
    // A redraw queued before dispose() may run after it, when there is no background. Sizes are
    // rounded up so that the picture covers the last part of a pixel: 100.2 asks for 101.
    if (m_background)
        m_background->setBitmapData(StretchedImages::get(ImageLibrary::BACKGROUND_FOOTER,
                                                         static_cast<int>(std::ceil(_width)),
                                                         static_cast<int>(std::ceil(_height))));
}

void PageFooter::redrawWidth() {
    redrawBackground();
    placeButtons();
}

void PageFooter::redrawHeight() {
    redrawBackground();
    placeButtons();
}

void PageFooter::placeButtons() {
    // A bar 150 high with a bottom padding of 30 gives buttons 120 high.
    const double buttonHeight = _height - PageServices::paddingBottom();
    if (m_buttonLeft) {
        m_buttonLeft->setHeight(buttonHeight);
        m_buttonLeft->setX(0);
    }
    if (m_buttonRight) {
        m_buttonRight->setHeight(buttonHeight);
        // The button measures its content on its width layout, which otherwise first runs when it
        // reaches the stage; a footer laid out off stage asks for it here.
        if (!m_buttonRight->isOnStage())
            m_buttonRight->setWidth(0);
        // The width is read only after the layout above: a 200 wide button in a 640 wide bar
        // starts at 440.
        m_buttonRight->setX(_width - m_buttonRight->width());
    }
}

void PageFooter::dispose() {
    removeButton(m_buttonLeft);
    removeButton(m_buttonRight);
    if (m_background) {
        m_background->setBitmapData(nullptr);
        m_background->removeFromParent();
        m_background.reset();
    }
}

} // namespace tessaru
