/*
 * Drives a text input field on a headless stage and checks its geometry, focus, events, limits,
 * clipboard keys and drawing. The fixture's listeners append event names to a list, so tests can
 * compare the order of events as well as their number. Tests act on the field directly or through
 * the host, which plays keys, taps, drags and time. A field has to be attached, by unfreeze() or
 * focus(), before its box takes input, and pixels are read only after a frame.
 */
#include "ScopedDevice.h"

#include "display/DisplayEvents.h"
#include "display/Stage.h"
#include "foundation/AppUtils.h"
#include "platform/HeadlessHost.h"
#include "ui/StageInputField.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <functional>

#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace tessaru {
namespace {

// Members are built in the order written and destroyed in reverse, so the scoped device is in
// place before the host and field exist and outlasts them. Later coordinates assume a field at
// (100, 200), 400 wide.
class StageInputFieldTest : public testing::Test {
protected:
    testing_support::ScopedDevice density{testing_support::phoneDevice(2)};
    HeadlessHost host{800, 600};
    std::shared_ptr<StageInputField> field;
    QStringList events;

    // The type pointer is captured by value because the loop variable is gone when an event
    // arrives. The closing frame does not attach the box.
    void SetUp() override {
        field = host.stage().addChild(std::make_shared<StageInputField>());
        field->setPosition(100, 200);
        field->setWidth(400);
        for (const char* type :
             {StageInputField::EVENT_GOT_FOCUS, StageInputField::EVENT_CHANGED, StageInputField::EVENT_LOST_FOCUS,
              StageInputField::EVENT_ENTER, StageInputField::EVENT_LIMIT})
            field->addEventListener(type, this, [this, type](const Event&) { events << type; });
        host.frame();
    }
    [[nodiscard]] InputFocusTarget* box() const { return field->box().get(); }
};

TEST_F(StageInputFieldTest, HeightComesFromTheInputFont) {
    // The factor 1.2 enters twice: a line of 50 would give a text height of 60 and a field height
    // of 60 * 1.2 + 12 = 84.
    const double line = EditableTextFieldSprite::lineHeight("DroidSansEditable", 44);
    EXPECT_GT(line, 40);
    EXPECT_DOUBLE_EQ(field->originalTextHeight(), line * 1.2);
    EXPECT_DOUBLE_EQ(field->height(), line * 1.2 * 1.2 + 2 * 6);
    EXPECT_DOUBLE_EQ(StageInputField::PADDING_H(), 6);
}

TEST_F(StageInputFieldTest, TheBoxLiesInsideThePaddingCentredVertically) {
    const double h = field->height();
    const double oth = field->originalTextHeight();
    const QRectF r = field->boxRectangle();
    EXPECT_EQ(r.left(), 106);
    EXPECT_EQ(r.right(), 100 + 400 - 6);
    // Top and bottom are rounded separately, so the box has a whole height even where the text
    // height is fractional.
    EXPECT_EQ(r.top(), std::round(200 + h / 2 - oth / 2));
    EXPECT_EQ(r.bottom(), std::round(200 + h / 2 + oth / 2));
    field->unfreeze();
    EXPECT_EQ(field->box()->inputRectangle(), r);
    // Moving the field moves the box.
    field->setX(150);
    EXPECT_EQ(field->boxRectangle().left(), 156);
    EXPECT_EQ(field->box()->inputRectangle(), field->boxRectangle());
    // A field narrower than both paddings still gets a box one pixel wide.
    field->setWidth(5);
    // 5 - 2 * 6 would be -7, so the width is held at 1.
    EXPECT_EQ(field->boxRectangle().width(), 1);
    EXPECT_EQ(field->box()->inputRectangle().width(), 1);
}

TEST_F(StageInputFieldTest, ANewFieldStartsDetachedAndFreezingKeepsTheText) {
    EXPECT_FALSE(field->isAttached());
    EXPECT_FALSE(field->isFrozen());
    field->setText("Kaori");
    field->unfreeze();
    EXPECT_TRUE(field->isAttached());
    field->focus();
    EXPECT_EQ(host.stage().focus(), box());
    // Freezing detaches the box, which gives up the focus; that is why onLostFocus is recorded
    // without a press elsewhere.
    field->freeze();
    EXPECT_TRUE(field->isFrozen());
    EXPECT_FALSE(field->isAttached());
    EXPECT_EQ(host.stage().focus(), nullptr); // the keyboard goes away
    EXPECT_EQ(events, (QStringList{"onGotFocus", "onLostFocus"}));
    host.type("x"); // nothing is focused: no text changes
    field->unfreeze();
    EXPECT_EQ(field->text(), "Kaori");
    EXPECT_FALSE(field->isFrozen());
}

TEST_F(StageInputFieldTest, FocusSelectsAllSoTypingReplacesTheSuggestedName) {
    field->setText("Learner 2");
    EXPECT_TRUE(events.isEmpty()); // setting the text sends no event
    field->focus();
    EXPECT_TRUE(field->isAttached());
    EXPECT_EQ(host.stage().focus(), box());
    // Nine characters, so the whole text is selected. The first typed letter replaces it and the
    // next three append: four onChanged events, one per key.
    EXPECT_EQ(field->box()->selectionBeginIndex(), 0);
    EXPECT_EQ(field->box()->selectionEndIndex(), 9);
    host.type("Yumi");
    EXPECT_EQ(field->text(), "Yumi");
    EXPECT_EQ(events, (QStringList{"onGotFocus", "onChanged", "onChanged", "onChanged", "onChanged"}));
    EXPECT_TRUE(host.key(Qt::Key_Backspace));
    EXPECT_EQ(field->text(), "Yum");
    EXPECT_EQ(box()->surroundingText(), "Yum");
    EXPECT_EQ(box()->cursorPosition(), 3);
    events.clear();
    // The keyboard's "done" key says so and ends the input, unless the box keeps it.
    field->box()->setKeepsFocusOnEnter(true);
    EXPECT_TRUE(host.key(Qt::Key_Return));
    EXPECT_EQ(events, QStringList{"onEnter"});
    EXPECT_EQ(host.stage().focus(), box());
    events.clear();
    field->box()->setKeepsFocusOnEnter(false);
    EXPECT_TRUE(host.key(Qt::Key_Return));
    EXPECT_EQ(events, (QStringList{"onEnter", "onLostFocus"}));
    EXPECT_EQ(host.stage().focus(), nullptr);
    EXPECT_EQ(field->text(), "Yum");
}

TEST_F(StageInputFieldTest, TheCharacterLimitHoldsForTypingAndInputMethods) {
    field->setMaxChars(30);
    field->focus();
    host.type(QString(40, 'a'));
    EXPECT_EQ(field->text().size(), 30);
    EXPECT_EQ(events.count("onChanged"), 30); // the refused characters changed nothing
    // A composed word committed at the limit is cut to fit, and the composition is not text.
    host.key(Qt::Key_Backspace);
    host.key(Qt::Key_Backspace);
    // The first argument is committed text, the second the composition in progress. After two
    // deletions 28 characters are left, and the two kana do not add to them.
    host.stage().inputMethodCommit("", QString::fromUtf16(u"かな"));
    EXPECT_EQ(field->box()->composingText(), QString::fromUtf16(u"かな"));
    EXPECT_EQ(field->text().size(), 28);
    // Four characters meet room for two: the first two are kept, and the commit ends the
    // composition.
    host.stage().inputMethodCommit(QString::fromUtf16(u"仮名です"));
    EXPECT_EQ(field->text(), QString(28, 'a') + QString::fromUtf16(u"仮名"));
    EXPECT_TRUE(field->box()->composingText().isEmpty());
    // Keys typed on a hardware keyboard follow the same rules; line breaks never enter.
    field->setMaxChars(0);
    // A limit of 0 means no limit, so the third letter below is accepted.
    field->setText("ab");
    host.key(0, "\n");
    host.key(Qt::Key_Tab, "\t");
    EXPECT_EQ(field->text(), "ab");
    host.key(Qt::Key_C, "c");
    EXPECT_EQ(field->text(), "abc");
}

TEST_F(StageInputFieldTest, ALongTextIsDrawnSmallerToFitTheFrameAndGrowsBackWhenShortened) {
    // As wide as the name page's field on the narrowest phone (280 units).
    field->setWidth(560);
    // Read while the field is empty, so this is the size before any shrinking. The room is 560 -
    // 12 = 548.
    const double full = field->box()->size();
    const double room = 560 - 2 * StageInputField::PADDING_H();
    const QString font = QString::fromLatin1(StageInputField::FONT);
    // Typed and set alike; a short name keeps the full size.
    field->focus();
    host.type(QString(30, 'W'));
    const double typed = field->box()->size();
    EXPECT_LT(typed, full);
    EXPECT_LE(EditableTextFieldSprite::lineWidth(font, typed, field->text()), room);
    // Shrinking is expected to stop at 0.4 of the full size. The same letters set by code must
    // give the same size, so the fit depends on the text and not on how it arrived.
    EXPECT_GE(typed, full * 0.4);
    field->setText(QStringLiteral("Kei"));
    EXPECT_EQ(field->box()->size(), full);
    field->setText(QString(30, 'W'));
    EXPECT_EQ(field->box()->size(), typed);
    // A wider field makes room again.
    field->setWidth(2000);
    EXPECT_EQ(field->box()->size(), full);
}

TEST_F(StageInputFieldTest, TappingTheBoxFocusesItAtThePoint) {
    field->setText("Hanako");
    field->unfreeze();
    host.frame();
    const QRectF r = field->boxRectangle();
    host.tap(r.left() + 2, r.center().y());
    EXPECT_EQ(host.stage().focus(), box());
    EXPECT_EQ(field->box()->caretIndex(), 0);
    // This tap puts the caret at the end and leaves nothing selected, so the typed mark is
    // appended.
    host.tap(r.right() - 2, r.center().y());
    EXPECT_EQ(field->box()->caretIndex(), 6);
    host.type("!");
    EXPECT_EQ(field->text(), "Hanako!");
}

TEST_F(StageInputFieldTest, APressOutsideAndEscapeEndEditingAndKeysThenGoToTheStage) {
    int stageKeys = 0;
    // Counts the keys that reach the stage. In each case Escape and x both arrive once the focus
    // is gone, hence two.
    host.stage().addEventListener(StageEvent::KEY_DOWN, this, [&](const Event&) { ++stageKeys; });
    const QRectF r = field->boxRectangle();
    struct Case {
        const char* name;
        std::function<void()> end;
    };
    // The point (101, 201) is inside the field but outside the box, which starts at x = 106. So
    // the box's rectangle, not the field's, decides whether a press ends editing.
    const Case cases[] = {
        {"press outside", [&] { host.tap(5, 5); }},
        {"press on the field's background, outside the box", [&] { host.tap(101, 201); }},
        {"Escape", [&] { host.desktopKey(Qt::Key_Escape); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field->focus();
        host.tap(r.center().x(), r.center().y()); // a press inside keeps editing
        EXPECT_EQ(host.stage().focus(), box());
        events.clear();
        c.end();
        EXPECT_EQ(host.stage().focus(), nullptr);
        EXPECT_EQ(events, QStringList{"onLostFocus"});
        stageKeys = 0;
        host.desktopKey(Qt::Key_Escape);
        host.type("x");
        EXPECT_EQ(stageKeys, 2);
        EXPECT_EQ(field->text(), "");
    }
    // Focus given by code while a press is under way survives that press.
    auto other = host.stage().addChild(std::make_shared<Sprite>());
    other->graphics().beginFill(0);
    other->graphics().drawRect(600, 0, 100, 100);
    other->graphics().endFill();
    // The press at (650, 50) is outside the box, yet the focus given during that same press stays.
    // The next press outside ends it as usual.
    other->addEventListener(MouseEvent::MOUSE_DOWN, this, [&](const Event&) { field->focus(); });
    host.tap(650, 50);
    EXPECT_EQ(host.stage().focus(), box());
    host.tap(5, 5);
    EXPECT_EQ(host.stage().focus(), nullptr);
    other->removeEventListeners(this);
    // The host outlives this function and the stage's listener refers to the local counter, so it
    // has to go before the return.
    host.stage().removeEventListeners(this);
}

TEST_F(StageInputFieldTest, ClipboardKeysWorkWithinTheLimitAndTheAcceptedCharacters) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    ASSERT_NE(clipboard, nullptr);
    field->setText("Hanako");
    field->focus(); // all selected
    host.key(Qt::Key_C, "c", Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), "Hanako");
    EXPECT_EQ(field->text(), "Hanako");
    // Copying kept the selection, so the cut takes the whole text and counts as one change.
    host.key(Qt::Key_X, "x", Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), "Hanako");
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(events.count("onChanged"), 1);

    field->setMaxChars(8);
    clipboard->setText("Yamada\nTaro san");
    host.key(Qt::Key_V, "v", Qt::ControlModifier);
    EXPECT_EQ(field->text(), "Yamada T"); // a line break is a space in one line; cut at the limit
    EXPECT_EQ(events.count("onLimit"), 1);
    // The filter comes before the limit: the pasted text shrinks to amadaarosan, and its first
    // eight letters are kept. Cutting to eight first would have left only amada.
    field->box()->setRestrict(QStringLiteral("a-z"));
    field->setText("");
    host.key(Qt::Key_V, "v", Qt::ControlModifier);
    EXPECT_EQ(field->text(), "amadaaro");
    // Nothing selected: copying leaves the clipboard as it was.
    clipboard->setText("kept");
    host.key(Qt::Key_C, "c", Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), "kept");
}

TEST_F(StageInputFieldTest, DraggingAcrossTheTextSelectsIt) {
    field->setText("Hanako");
    field->unfreeze();
    host.frame();
    const QRectF r = field->boxRectangle();
    // The press fixes index 0 as the start. The pointer leaves the box and returns near the right
    // edge, so the selection runs to index 6.
    host.press(r.left() + 2, r.center().y());
    host.move(r.center().x(), r.center().y() + 200); // moves off the box still count
    host.move(r.right() - 2, r.center().y());
    host.release(r.right() - 2, r.center().y());
    EXPECT_EQ(field->box()->selectionBeginIndex(), 0);
    EXPECT_EQ(field->box()->selectionEndIndex(), 6);
    // Moves after the release select nothing more; a new press starts again.
    host.move(r.left() + 2, r.center().y());
    EXPECT_EQ(field->box()->selectionBeginIndex(), 0);
    host.tap(r.right() - 2, r.center().y());
    EXPECT_EQ(field->box()->selectionBeginIndex(), 6);
    EXPECT_EQ(field->box()->selectionEndIndex(), 6);
}

TEST_F(StageInputFieldTest, ShowsTheTextOverTheBackgroundAndOnlyTheBackgroundWhenFrozen) {
    // This colour has a grey value of about 92, above the threshold of 60, so stage pixels do not
    // count as dark text. Its lightness of 102 is also below the 200 asked of the background.
    host.stage().setColor(0x336699);
    field->setText("IIIIIIIIII");
    field->unfreeze();
    host.frame();
    const QRectF r = field->boxRectangle();
    auto darkPixels = [&] {
        const QImage image = host.grab();
        int dark = 0;
        for (int x = static_cast<int>(r.left()); x < r.right(); ++x)
            if (qGray(image.pixel(x, static_cast<int>(r.center().y()))) < 60)
                ++dark;
        return dark;
    };
    EXPECT_GT(darkPixels(), 10);
    const QColor inside = host.grab().pixelColor(static_cast<int>(r.right()) - 3, static_cast<int>(r.top()) + 3);
    EXPECT_GT(inside.lightness(), 200); // the light background, not the stage
    field->freeze();
    host.frame();
    EXPECT_EQ(darkPixels(), 0);
    EXPECT_GT(host.grab().pixelColor(static_cast<int>(r.right()) - 3, static_cast<int>(r.top()) + 3).lightness(), 200);
}

TEST_F(StageInputFieldTest, TheCursorBlinksOnlyWhileFocused) {
    field->focus();
    host.frame();
    host.advance(2000);
    const int64_t paintsFocused = host.stage().paintCount();
    field->freeze();
    // Leaves time for the repaint that freezing causes, so that it is not counted as idle
    // painting.
    host.advance(100);
    const int64_t afterFreeze = host.stage().paintCount();
    host.advance(2000);
    EXPECT_GT(paintsFocused, 2);
    EXPECT_EQ(host.stage().paintCount(), afterFreeze); // idle: nothing painted
}

TEST_F(StageInputFieldTest, DisposedOrDestroyedFieldsLetGoOfTheFocus) {
    field->focus();
    ASSERT_EQ(host.stage().focus(), box());
    // Disposing clears both focus and box. The calls after it have no expectations: they only have
    // to return normally on a field without a box.
    field->dispose();
    EXPECT_EQ(host.stage().focus(), nullptr);
    EXPECT_EQ(field->box(), nullptr);
    EXPECT_EQ(field->text(), "");
    field->focus();
    field->setText("x");
    host.type("y");

    auto other = host.stage().addChild(std::make_shared<StageInputField>());
    other->focus();
    ASSERT_NE(host.stage().focus(), nullptr);
    host.stage().removeChild(other.get());
    // Drops the test's own reference after the stage's. A focus still pointing at the box would
    // send the last typed key to it.
    other.reset();
    EXPECT_EQ(host.stage().focus(), nullptr);
    host.type("z");
}

} // namespace
} // namespace tessaru
