/*
 * Drives check boxes, option buttons and form buttons on a headless 600 × 600 stage and checks
 * their state, events and layout. Each test adds its controls to the fixture's stage, taps or
 * resizes them and reads the result back from the controls. Events are collected by an
 * EventRecorder declared after the control it listens to, so it stops listening before the control
 * can go. Marks, backgrounds and captions are reached by child index, so the tests rely on the
 * order in which the controls add their children.
 */
#include "EventRecorder.h"

#include "foundation/AppUtils.h"
#include "platform/HeadlessHost.h"
#include "ui/CheckBox.h"
#include "ui/FormButton.h"
#include "ui/IconTextButton.h"
#include "ui/OptionButton.h"
#include "ui/SymbolLibrary.h"

#include <gtest/gtest.h>

namespace tessaru {
namespace {

const char* const SELECTED = CheckBox::EVENT_SELECTED;
const char* const DESELECTED = CheckBox::EVENT_DESELECTED;

// Taps the middle of a control on the stage.
void tapOn(HeadlessHost& host, const DisplayObject& control) {
    // The tap is given in stage coordinates, so the centre must go through localToGlobal: a
    // control may sit inside a parent sprite, as the option buttons do.
    const QPointF centre = control.localToGlobal(QPointF(control.width() / 2, control.height() / 2));
    host.tap(centre.x(), centre.y());
    host.advance(20);
}

class FormControlsTest : public testing::Test {
protected:
    HeadlessHost host{600, 600};
};

TEST_F(FormControlsTest, CheckBoxTogglesOnTapAndSettingSelectedSendsNothing) {
    auto box = host.stage().addChild(std::make_shared<CheckBox>("Hiragana", "hiragana"));
    box->setPosition(50, 50);
    EventRecorder events(*box, {SELECTED, DESELECTED});
    EXPECT_EQ(box->value(), "hiragana");
    tapOn(host, *box);
    EXPECT_TRUE(box->selected());
    tapOn(host, *box);
    EXPECT_FALSE(box->selected());
    EXPECT_EQ(events.events, (QStringList{SELECTED, DESELECTED}));

    // Setting the state from code changes the marks but sends nothing, so the list keeps the 2
    // events of the taps.
    box->setSelected(true);
    EXPECT_EQ(events.events.size(), 2);
    // The checked mark shows and the unchecked one hides.
    EXPECT_TRUE(box->getChildAt(0)->visible());
    EXPECT_FALSE(box->getChildAt(1)->visible());
}

TEST_F(FormControlsTest, DisabledCheckBoxIgnoresTapsAndIsFaded) {
    auto box = host.stage().addChild(std::make_shared<CheckBox>("Katakana"));
    box->setPosition(50, 50);
    box->setEnabled(0);
    tapOn(host, *box);
    EXPECT_FALSE(box->selected());
    // The fade is on the children, not on the box: the checked mark, the unchecked mark and the
    // caption each get 0.4.
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(box->getChildAt(i)->alpha(), 0.4);
}

TEST_F(FormControlsTest, ControlsSizeThemselvesToTheirContent) {
    const double d = AppUtils::getScreenDensityScale();
    auto box = host.stage().addChild(std::make_shared<CheckBox>("Include the compound kana"));
    const double width = box->width();
    const DisplayObject& mark = *box->getChildAt(0);
    const DisplayObject& caption = *box->getChildAt(2);
    EXPECT_DOUBLE_EQ(width, mark.width() + 6 * d + caption.width());
    EXPECT_DOUBLE_EQ(box->height(), caption.height());
    EXPECT_DOUBLE_EQ(caption.x(), mark.width() + 6 * d);
    EXPECT_DOUBLE_EQ(mark.y(), box->height() / 2 - mark.height() / 2);
    // The width follows from mark, gap and caption, so asking for 500 changes nothing.
    box->setWidth(500);
    EXPECT_DOUBLE_EQ(box->width(), width);

    auto footer = host.stage().addChild(
        std::make_shared<IconTextButton>(SymbolLibrary::create(SymbolLibrary::ICON_BRACKET_NEXT), "Next", true));
    footer->setHeight(40 * d);
    const double content = footer->width();
    EXPECT_GT(content, 16 * d + 11 * d + 16 * d);
    footer->setWidth(300);
    EXPECT_DOUBLE_EQ(footer->width(), content);
}

TEST_F(FormControlsTest, OptionButtonsSelectOneInTheirGroupUnderOneParent) {
    auto parent = host.stage().addChild(std::make_shared<Sprite>());
    auto other = host.stage().addChild(std::make_shared<Sprite>());
    other->setY(300);
    struct Option {
        std::shared_ptr<OptionButton> button;
        double y;
    };
    auto add = [](const std::shared_ptr<Sprite>& p, const QString& caption, const QString& group, double y) {
        auto b = p->addChild(std::make_shared<OptionButton>(caption, caption.toLower(), group));
        b->setPosition(50, y);
        return b;
    };
    auto a = add(parent, "A", "", 20);
    auto b = add(parent, "B", "", 70);
    auto x = add(parent, "X", "other", 120);
    auto c = add(other, "C", "", 20);
    // All three stay selected together: x is in another group than a, and c has a's group but
    // another parent.
    a->setSelected(true);
    x->setSelected(true);
    c->setSelected(true);

    // Listeners run while the previous choice still shows as selected.
    QStringList seen;
    b->addEventListener(OptionButton::EVENT_SELECTED, this,
                        [&](const Event&) { seen << QString("a=%1 b=%2").arg(a->selected()).arg(b->selected()); });
    EventRecorder events(*b, {OptionButton::EVENT_SELECTED});
    tapOn(host, *b);
    // Both read 1 because b is already selected when its event goes out and a is cleared only
    // after the listeners have run.
    EXPECT_EQ(seen, QStringList{"a=1 b=1"});
    EXPECT_FALSE(a->selected());
    EXPECT_TRUE(b->selected());
    EXPECT_TRUE(x->selected());
    EXPECT_TRUE(c->selected());

    // A tap on the chosen option neither clears it nor sends a second event.
    tapOn(host, *b);
    EXPECT_EQ(events.events.size(), 1);
    EXPECT_TRUE(b->selected());

    // simulateClick runs the same sequence.
    a->simulateClick();
    EXPECT_TRUE(a->selected());
    EXPECT_FALSE(b->selected());
    EXPECT_TRUE(x->selected());
}

TEST_F(FormControlsTest, FormButtonStartsAtItsCaptionSizeAndMayBeStretched) {
    const double d = AppUtils::getScreenDensityScale();
    auto button = host.stage().addChild(std::make_shared<FormButton>("Delete"));
    const DisplayObject& caption = *button->getChildAt(1);
    EXPECT_DOUBLE_EQ(button->width(), caption.width() + 12 * d);
    EXPECT_DOUBLE_EQ(button->height(), caption.height() * 2.4);
    button->setWidth(400);
    button->setHeight(60);
    EXPECT_EQ(button->width(), 400.0);
    // The caption follows the new size: x is half the width, 400 / 2 = 200, and y lies a little
    // under the middle, 60 × 0.53 = 31.8.
    EXPECT_EQ(caption.x(), 200.0);
    EXPECT_DOUBLE_EQ(caption.y(), 60 * 0.53);
    EXPECT_EQ(button->getChildAt(0)->width(), 400.0);
    button->setEnabled(0);
    EXPECT_DOUBLE_EQ(caption.alpha(), 0.4);
}

} // namespace
} // namespace tessaru
