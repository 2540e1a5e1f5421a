/*
 * Checks the character filter and the editing state behind a text box without any stage or window.
 * The filter is run on its own first; the editing tests then set text, limit and selection, apply
 * one operation and compare text and cursor. Positions count UTF-16 code units, so one emoji takes
 * two, and no edit may split such a pair.
 */
#include "ui/TextEditState.h"
#include "ui/CharacterRestriction.h"

#include <gtest/gtest.h>

#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace tessaru {
namespace {

const QString kSmile = QString::fromUtf16(u"\U0001F600"); // two UTF-16 code units

TEST(CharacterRestrictionTest, PatternsAcceptTheirCharacters) {
    struct Case {
        std::optional<QString> pattern;
        QString typed;
        QString kept;
    };
    // A null pattern accepts everything, an empty one nothing. Each ^ switches between adding and
    // removing characters, and a leading ^ starts from everything: "^0-9" turns R2-D2 into R-D. A
    // hyphen at the end stands for itself, a reversed range works like the forward one, and a
    // backslash makes the next character literal.
    const Case cases[] = {
        {std::nullopt, "any thing!", "any thing!"},
        {QString(""), "nothing", ""},
        {QString("A-Z "), "Hi THERE", "H THERE"},
        {QString("a-z0-9"), "x-1_y", "x1y"},
        {QString("^0-9"), "R2-D2", "R-D"},
        {QString("A-Z^Q"), "QUICK", "UICK"},
        {QString("a-z^aeiou^e"), "beetle", "beetle"}, // "e" switched back in
        {QString("\\-\\^\\\\"), "a-^\\b", "-^\\"},
        {QString("a-"), "a-b", "a-"},
        {QString("z-a"), "m", "m"},
        {QString("^") + kSmile, "ok" + kSmile + "!", "ok!"},
        {QString("a-z") + kSmile, "x" + kSmile + "Y", "x" + kSmile},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CharacterRestriction(c.pattern).filter(c.typed), c.kept) << c.pattern.value_or("null").toStdString();
}

TEST(TextEditStateTest, TypingReplacesTheSelectionWithinTheLimit) {
    struct Case {
        QString text;
        int selBegin;
        int selEnd;
        int maxChars;
        QString typed;
        QString result;
        int cursor;
    };
    // In the fourth case two of four characters are selected, so with a limit of 5 there is room
    // for three: WXY goes in at 1 and the cursor lands on 4.
    const Case cases[] = {
        {"", 0, 0, 0, "Kaori", "Kaori", 5},
        {"Learner 1", 0, 9, 30, "Ann", "Ann", 3}, // all selected: replaced
        {"abcd", 4, 4, 5, "xyz", "abcdx", 5},     // cut to the room left
        {"abcd", 1, 3, 5, "WXYZ", "aWXYd", 4},    // the selection makes room
        {"abcde", 5, 5, 5, "f", "abcde", 5},      // full
        {"abcd", 4, 4, 5, kSmile, "abcd", 4},     // half a character is never kept
        {"abc", 3, 3, 5, kSmile, "abc" + kSmile, 5},
        // A line break becomes a space (CR LF one space); other control characters go.
        {"ab", 1, 1, 0, "line\nbreak\ttab\r", "aline breaktab b", 15},
        {"", 0, 0, 0, "one\r\ntwo\u2028three", "one two three", 13},
        {"ab", 0, 2, 0, "\t", "ab", 2}, // nothing acceptable: selection stays
    };
    for (const Case& c : cases) {
        TextEditState s;
        // The text goes first because setting it moves the cursor to its end, which would undo a
        // selection made earlier.
        s.setText(c.text);
        s.setMaxChars(c.maxChars);
        s.setSelection(c.selBegin, c.selEnd);
        const bool changed = s.insert(c.typed);
        EXPECT_EQ(s.text(), c.result) << c.typed.toStdString();
        EXPECT_EQ(changed, c.result != c.text) << c.typed.toStdString();
        EXPECT_EQ(s.cursor(), c.cursor) << c.typed.toStdString();
    }
}

TEST(TextEditStateTest, CodeSetTextIsTakenAsGiven) {
    // The limit binds insertions only: 17 characters stay under a limit of 3, another is refused,
    // and deleting still works.
    TextEditState s;
    s.setMaxChars(3);
    s.setText("longer than three");
    EXPECT_EQ(s.text(), "longer than three");
    EXPECT_EQ(s.cursor(), 17);
    EXPECT_FALSE(s.insert("x"));
    EXPECT_TRUE(s.deleteBackward());
    EXPECT_EQ(s.text(), "longer than thre");
}

TEST(TextEditStateTest, DeletingAndMovingKeepSurrogatePairsWhole) {
    TextEditState s;
    // Four code units: the cursor starts at 4, passes b to 3, then jumps the whole pair to 1.
    s.setText("a" + kSmile + "b");
    s.moveCursor(TextEditState::Move::Left);
    EXPECT_EQ(s.cursor(), 3);
    s.moveCursor(TextEditState::Move::Left);
    EXPECT_EQ(s.cursor(), 1);
    EXPECT_TRUE(s.deleteForward());
    EXPECT_EQ(s.text(), "ab");
    s.setText("a" + kSmile);
    EXPECT_TRUE(s.deleteBackward());
    EXPECT_EQ(s.text(), "a");
    s.setText("a" + kSmile);
    s.setSelection(2, 2); // inside the pair: moved before it
    EXPECT_EQ(s.cursor(), 1);
    EXPECT_FALSE(TextEditState().deleteBackward());
}

TEST(TextEditStateTest, SelectionMovesAndInputMethodReplacements) {
    TextEditState s;
    s.setText("hello");
    s.moveCursor(TextEditState::Move::Home);
    s.moveCursor(TextEditState::Move::Right, true);
    s.moveCursor(TextEditState::Move::Right, true);
    EXPECT_EQ(s.selectionBegin(), 0);
    EXPECT_EQ(s.selectionEnd(), 2);
    s.moveCursor(TextEditState::Move::Left); // collapses to the selection's start
    EXPECT_EQ(s.cursor(), 0);
    EXPECT_FALSE(s.hasSelection());
    s.moveCursor(TextEditState::Move::End);
    // An input method corrects the word before the cursor.
    EXPECT_TRUE(s.replace(-5, 5, "Hello"));
    EXPECT_EQ(s.text(), "Hello");
    // Replacing all five characters leaves room for six, so "Howdy there" is cut after its space.
    s.setMaxChars(6);
    EXPECT_TRUE(s.replace(-5, 5, "Howdy there"));
    EXPECT_EQ(s.text(), "Howdy ");
    // With several lines allowed, CR and LF each become a line feed, where a single line would get
    // one space for both.
    s.setMultiline(true);
    s.setMaxChars(0);
    EXPECT_TRUE(s.insert("\r\nx"));
    EXPECT_EQ(s.text(), "Howdy \n\nx");
}

} // namespace
} // namespace tessaru
