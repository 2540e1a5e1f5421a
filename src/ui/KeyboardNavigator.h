#pragma once

#include "display/DisplayObject.h"
#include "ui/RoundedBox.h"

#include <functional>
#include <memory>
#include <vector>

namespace tessaru {

class ScrollView;
class Stage;

// Keyboard use of the interface on a stage. Tab and Shift+Tab move the keyboard focus through
// the controls the pointer could reach now (buttons, check boxes, option buttons, form buttons,
// text boxes), in display order; the focused button shows a focus ring, and Enter or Space
// taps it (or, when none is focused or in reach, the default control: the button a tip waits for).
// A text box takes the focus for typing, and Tab moves on from it (ending the editing).
// The arrows, Page Up and Page Down, Home and End, and Space where no button has the focus,
// scroll the scroll view under the pointer, else the one holding the focus, else the largest
// one in view. A press of the pointer hides the ring. Keys others used (a focused text box,
// a listener that prevented the default) are left alone.
class KeyboardNavigator {
public:
    // Scroll distances in density units.
    static constexpr double ARROW_STEP = 40.0;
    // A page is this share of the view's height.
    static constexpr double PAGE_SHARE = 0.9;
    static constexpr uint32_t RING_COLOR = 0x2F7FE0;

    explicit KeyboardNavigator(Stage& stage);
    KeyboardNavigator(const KeyboardNavigator&) = delete;
    KeyboardNavigator& operator=(const KeyboardNavigator&) = delete;
    ~KeyboardNavigator();

    // The control with the keyboard focus (a button, or a text box being edited), or null.
    [[nodiscard]] DisplayObject* focused() const;
    // The ring around the focused button (null when none shows).
    [[nodiscard]] const std::shared_ptr<RoundedBox>& ring() const { return m_ring; }

    // Moves the focus to the next (or previous) reachable control; false when there is none.
    bool moveFocus(bool backwards);
    // Taps the focused button at its centre, as a finger would, else the default control; false
    // when neither is there and in reach.
    bool activate();
    // Taps `node` at its centre, as a finger would, when the pointer could reach it now (nothing
    // covers it); false otherwise. The keyboard focus stays where it is.
    bool tap(DisplayObject& node);
    // What Enter and Space tap when no focused control takes them (null, or a provider giving null,
    // for none). The provider is asked at each key.
    void setDefaultControl(std::function<DisplayObject*()> provider) { m_defaultControl = std::move(provider); }
    // Controls inside a node for which `isLast` holds come after all the others, each group in
    // display order (a page's own controls before its footer's Back and Next).
    void setLastInOrder(std::function<bool(const DisplayObject&)> isLast) { m_isLast = std::move(isLast); }
    // Scrolls for a navigation key; false when the key is not one or no view can scroll.
    bool scroll(int key, Qt::KeyboardModifiers modifiers);
    // Takes the focus and the ring away.
    void clear();

    // The controls the keys reach now, in order.
    [[nodiscard]] std::vector<DisplayObject*> reachableControls() const;

private:
    void onKey();
    void setFocused(DisplayObject* node);
    void showRing(DisplayObject& node);
    void hideRing();
    [[nodiscard]] bool isReachable(const DisplayObject& node) const;
    [[nodiscard]] ScrollView* scrollTarget() const;

    Stage* m_stage;
    std::weak_ptr<DisplayObject> m_focused;
    std::shared_ptr<RoundedBox> m_ring;
    std::function<DisplayObject*()> m_defaultControl;
    std::function<bool(const DisplayObject&)> m_isLast;
    bool m_tapping{false};
};

} // namespace tessaru
