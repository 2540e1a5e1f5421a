#include "EventRecorder.h"

#include "display/DisplayEvents.h"
#include "display/Stage.h"
#include "platform/HeadlessHost.h"
#include "ui/CheckBox.h"
#include "ui/EmptyMobileButton.h"
#include "ui/FormButton.h"
#include "ui/KeyboardNavigator.h"
#include "ui/ScrollView.h"
#include "ui/StageInputField.h"

#include <gtest/gtest.h>

namespace tessaru {
namespace {

// A form on a 400 × 600 stage, top to bottom: a check box, a disabled check box, a text field,
// a form button, a button hidden under a cover, a hidden button and a plain tap area.
class KeyboardNavigatorTest : public testing::Test {
protected:
    KeyboardNavigatorTest() {
        check = place(std::make_shared<CheckBox>(QStringLiteral("Hiragana")), 20);
        disabled = place(std::make_shared<CheckBox>(QStringLiteral("Katakana")), 70);
        disabled->setEnabled(0);
        field = place(std::make_shared<StageInputField>(), 120);
        field->setWidth(300);
        field->unfreeze();
        form = place(std::make_shared<FormButton>(QStringLiteral("OK")), 200);
        covered = place(std::make_shared<EmptyMobileButton>(), 300);
        hidden = place(std::make_shared<EmptyMobileButton>(), 360);
        hidden->setVisibility(0);
        area = place(std::make_shared<EmptyMobileButton>(), 420);
        for (const auto& b : {covered, hidden, area}) {
            b->setWidth(200);
            b->setHeight(40);
        }
        auto cover = host.stage().addChild(std::make_shared<Sprite>());
        cover->graphics().beginFill(0x000000);
        cover->graphics().drawRect(0, 290, 400, 60);
        cover->graphics().endFill();
        host.frame();
    }
    template <class T> std::shared_ptr<T> place(std::shared_ptr<T> node, double y) {
        host.stage().addChild(node);
        node->setPosition(20, y);
        return node;
    }
    bool tab(bool back = false) { return host.key(Qt::Key_Tab, {}, back ? Qt::ShiftModifier : Qt::NoModifier); }

    HeadlessHost host{400, 600};
    KeyboardNavigator keys{host.stage()};
    std::shared_ptr<CheckBox> check, disabled;
    std::shared_ptr<StageInputField> field;
    std::shared_ptr<FormButton> form;
    std::shared_ptr<EmptyMobileButton> covered, hidden, area;
};

TEST_F(KeyboardNavigatorTest, TabVisitsTheReachableControlsInOrderAndShowsARing) {
    const std::vector<DisplayObject*> order{check.get(), field->box().get(), form.get(), area.get()};
    EXPECT_EQ(keys.reachableControls(), order);
    for (DisplayObject* expected : order) {
        EXPECT_TRUE(tab());
        EXPECT_EQ(keys.focused(), expected);
    }
    EXPECT_TRUE(tab()); // round again
    EXPECT_EQ(keys.focused(), check.get());
    ASSERT_NE(keys.ring(), nullptr);
    EXPECT_EQ(keys.ring()->parent(), check.get());
    EXPECT_TRUE(tab(true));
    EXPECT_EQ(keys.focused(), area.get());
    EXPECT_EQ(keys.ring()->parent(), area.get());
    // A press of the pointer hides the ring and forgets the focus.
    host.tap(390, 590);
    EXPECT_EQ(keys.ring(), nullptr);
    EXPECT_EQ(keys.focused(), nullptr);
}

TEST_F(KeyboardNavigatorTest, EnterAndSpaceTapTheFocusedControlAsAFingerWould) {
    EventRecorder checks(*check, {CheckBox::EVENT_SELECTED, CheckBox::EVENT_DESELECTED});
    int formPresses = 0;
    int areaClicks = 0;
    form->addEventListener(MouseEvent::MOUSE_DOWN, this, [&](const Event&) { ++formPresses; }); // as dialogs do
    area->addEventListener(MouseEvent::CLICK, this, [&](const Event&) { ++areaClicks; });       // as footers do
    EXPECT_FALSE(host.key(Qt::Key_Return)); // nothing focused, nothing tapped
    tab();
    EXPECT_TRUE(host.key(Qt::Key_Return));
    EXPECT_TRUE(check->selected());
    EXPECT_TRUE(host.key(Qt::Key_Space, QStringLiteral(" ")));
    EXPECT_EQ(checks.events, (QStringList{"onSelected", "onDeSelected"}));
    EXPECT_NE(keys.ring(), nullptr); // the keyboard's own tap keeps the ring
    tab(true);
    tab(true);
    EXPECT_EQ(keys.focused(), form.get());
    host.key(Qt::Key_Enter);
    EXPECT_EQ(formPresses, 1);
    tab();
    host.key(Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(areaClicks, 1);
    EXPECT_FALSE(host.stage().hasPointer()); // no pointer was there before: none stays
    form->removeEventListeners(this);
    area->removeEventListeners(this);
}

TEST_F(KeyboardNavigatorTest, TabIntoATextBoxEditsItAndTabOutEndsTheEditing) {
    field->setText(QStringLiteral("Aiko"));
    tab();
    tab();
    EXPECT_EQ(host.stage().focus(), field->box().get());
    EXPECT_EQ(keys.ring(), nullptr);
    host.type(QStringLiteral("Ben")); // all was selected
    EXPECT_EQ(field->text(), QStringLiteral("Ben"));
    host.key(Qt::Key_Space, QStringLiteral(" ")); // typed, not a tap
    EXPECT_EQ(field->text(), QStringLiteral("Ben "));
    EXPECT_TRUE(tab());
    EXPECT_EQ(host.stage().focus(), nullptr);
    EXPECT_EQ(keys.focused(), form.get());
    // Alone on a page, a text box still lets Tab end its editing.
    for (const auto& b : std::vector<std::shared_ptr<MobileButton>>{check, form, area})
        b->setEnabled(0);
    field->focus();
    EXPECT_TRUE(tab());
    EXPECT_EQ(host.stage().focus(), nullptr);
}

// A 300 × 200 list at (0, 50) and a 400 × 300 page at (0, 300), each with content 1000 high.
class KeyboardScrollTest : public testing::Test {
protected:
    KeyboardScrollTest() {
        list = addView(50, 300, 200);
        page = addView(300, 400, 300);
        for (int i = 0; i < 10; ++i) {
            auto row = page->addChildScroll(std::make_shared<EmptyMobileButton>());
            row->setY(i * 100);
            row->setWidth(400);
            row->setHeight(100);
            rows.push_back(row);
        }
        host.frame();
    }
    std::shared_ptr<ScrollView> addView(double y, double w, double h) {
        auto view = host.stage().addChild(std::make_shared<ScrollView>());
        view->setY(y);
        view->setWidth(w);
        view->setHeight(h);
        view->setContentHeight(1000);
        return view;
    }
    double after(int key, Qt::KeyboardModifiers modifiers = {}) {
        host.desktopKey(key, modifiers);
        host.advance(500);
        return page->listPosition();
    }

    HeadlessHost host{400, 600};
    KeyboardNavigator keys{host.stage()};
    std::shared_ptr<ScrollView> list, page;
    std::vector<std::shared_ptr<EmptyMobileButton>> rows;
};

TEST_F(KeyboardScrollTest, NavigationKeysScrollTheViewUnderThePointer) {
    host.move(200, 400);
    const double travel = 1000 - 300;
    EXPECT_NEAR(after(Qt::Key_Down), 40 / travel, 1e-9);
    EXPECT_NEAR(after(Qt::Key_PageDown), (40 + 270) / travel, 1e-9);
    EXPECT_NEAR(after(Qt::Key_PageUp), 40 / travel, 1e-9);
    EXPECT_NEAR(after(Qt::Key_Space), (40 + 270) / travel, 1e-9);
    EXPECT_NEAR(after(Qt::Key_Space, Qt::ShiftModifier), 40 / travel, 1e-9);
    EXPECT_EQ(after(Qt::Key_End), 1.0);
    EXPECT_EQ(after(Qt::Key_Up), 1.0 - 40 / travel);
    EXPECT_EQ(after(Qt::Key_Home), 0.0);
    EXPECT_EQ(list->listPosition(), 0.0);
    // Over the list, the list scrolls; with no pointer, the larger view.
    host.move(150, 100);
    host.desktopKey(Qt::Key_End);
    host.advance(500);
    EXPECT_EQ(list->listPosition(), 1.0);
    host.leave();
    EXPECT_EQ(after(Qt::Key_End), 1.0);
    // Keys that do not scroll are not taken.
    EXPECT_FALSE(host.desktopKey(Qt::Key_Left));
}

TEST_F(KeyboardScrollTest, TabScrollsTheFocusedControlIntoViewAndScrollKeysFollowIt) {
    // Tab reaches rows out of view: the page brings each one in.
    for (int i = 0; i < 6; ++i)
        host.key(Qt::Key_Tab);
    host.advance(500);
    EXPECT_EQ(keys.focused(), rows[5].get());
    const QPointF top = page->globalToLocal(rows[5]->localToGlobal(QPointF(0, 0)));
    const QPointF bottom = page->globalToLocal(rows[5]->localToGlobal(QPointF(0, rows[5]->height())));
    EXPECT_GE(top.y(), -0.5);
    EXPECT_LE(bottom.y(), 300.5);
    // Without a pointer the focused control's view scrolls.
    const double before = page->listPosition();
    host.desktopKey(Qt::Key_Down);
    host.advance(500);
    EXPECT_GT(page->listPosition(), before);
    EXPECT_EQ(list->listPosition(), 0.0);
}

} // namespace
} // namespace tessaru
