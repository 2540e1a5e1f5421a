/*
 * Keeps the buttons in `items`, which sets their order from top to bottom, and listens to them
 * with the list's own address as owner key. Adding a button or resizing the list queues redrawList
 * through RenderUtils, so several changes before one render cost a single layout. Button events
 * pass through forward, which calls the matching virtual hook. Removing a button also disposes it,
 * after which it ignores input.
 */
#include "ui/MobileButtonList.h"

#include "ui/RenderUtils.h"

#include <algorithm>
#include <cmath>

namespace tessaru {

MobileButtonList::MobileButtonList() {
    requestRedrawList();
}

MobileButtonList::~MobileButtonList() {
    // Buttons are shared and may outlive the list, while their listeners capture `this`.
    for (const auto& item : items)
        item->removeEventListeners(this);
}

void MobileButtonList::addItem(const std::shared_ptr<MobileButton>& button) {
    if (!button)
        return;
    // A button already in the list moves to its end, as addChild moves a child to the top.
    std::erase(items, button);
    addChildScroll(button);
    items.push_back(button);
    button->addEventListener(MobileButton::EVENT_TOUCH_CLICK, this,
                             [this](const Event& e) { forward(e, &MobileButtonList::onItemClick); });
    button->addEventListener(MobileButton::EVENT_TOUCH_LONG_CLICK, this,
                             [this](const Event& e) { forward(e, &MobileButtonList::onItemLongClick); });
    button->addEventListener(MobileButton::EVENT_TOUCH_SWIPE_HORIZONTAL, this,
                             [this](const Event& e) { forward(e, &MobileButtonList::onItemSwipeHorizontal); });
    requestRedrawList();
}

void MobileButtonList::removeItem(const MobileButton* button) {
    const auto found =
        std::find_if(items.begin(), items.end(), [button](const auto& item) { return item.get() == button; });
    if (found == items.end())
        return;
    // Keep the button alive until it is disposed and out of the list.
    const std::shared_ptr<MobileButton> item = *found;
    item->removeEventListeners(this);
    // The owner may have taken the button out of the list's content already.
    if (item->parent() == contentContainer.get())
        removeChildScroll(item.get());
    item->dispose();
    // Searched afresh, since `found` would be invalid had a call above changed the vector.
    items.erase(std::find(items.begin(), items.end(), item));
}

void MobileButtonList::removeAllItems() {
    while (!items.empty())
        removeItem(items.front().get());
}

void MobileButtonList::dispose() {
    // Runs first because removal still works on the scroll content.
    removeAllItems();
    ScrollView::dispose();
}

void MobileButtonList::requestRedrawList() {
    RenderUtils::addFunction(this, &MobileButtonList::redrawList);
}

void MobileButtonList::redrawWidth() {
    ScrollView::redrawWidth();
    requestRedrawList();
}

void MobileButtonList::redrawHeight() {
    ScrollView::redrawHeight();
    requestRedrawList();
}

void MobileButtonList::redrawList() {
    double y = 0.0;
    for (const auto& item : items) {
        item->setX(0.0);
        item->setY(y);
        // The width goes in before the height is read, as a button may change its height with its
        // width.
        item->setWidth(_width);
        y += item->height();
    }
    // Heights of 40 and 40.5 give y = 0 and 40 and a content height of 81.
    setContentHeight(std::ceil(y));
}

// The call through the member pointer is still virtual, so a subclass's override of the hook runs.
void MobileButtonList::forward(const Event& event, void (MobileButtonList::*hook)(MobileButton&)) {
    if (auto* button = dynamic_cast<MobileButton*>(event.target))
        (this->*hook)(*button);
}

} // namespace tessaru
