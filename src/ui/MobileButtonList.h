#pragma once

#include "ui/MobileButton.h"
#include "ui/ScrollView.h"

#include <memory>
#include <vector>

namespace tessaru {

// A scroll view that stacks MobileButtons top to bottom at the list's width and routes their tap,
// long-tap and swipe events to the hooks below. Layout is deferred to the next render.
class MobileButtonList : public ScrollView {
public:
    MobileButtonList();
    ~MobileButtonList() override;

    // Adds the button at the end (a button already in the list moves there).
    void addItem(const std::shared_ptr<MobileButton>& button);
    // Stops listening, takes the button out and disposes it; the list is not laid out again.
    void removeItem(const MobileButton* button);
    void removeAllItems();
    [[nodiscard]] const std::vector<std::shared_ptr<MobileButton>>& getItems() const { return items; }

    void dispose() override;
    void requestRedrawList();

protected:
    void redrawWidth() override;
    void redrawHeight() override;
    // Empty hooks for subclasses; the button is the one that sent the event.
    virtual void onItemClick(MobileButton& button) { (void)button; }
    virtual void onItemLongClick(MobileButton& button) { (void)button; }
    virtual void onItemSwipeHorizontal(MobileButton& button) { (void)button; }

    std::vector<std::shared_ptr<MobileButton>> items;

private:
    void redrawList();
    void forward(const Event& event, void (MobileButtonList::*hook)(MobileButton&));
};

} // namespace tessaru
