#pragma once

#include "ui/CharacterRestriction.h"

#include <QString>

#include <algorithm>
#include <utility>

namespace tessaru {

// The text of an editable field with its cursor and selection, and the rules for what the user
// may type: the character limit (maxChars, 0 = none, counted in UTF-16 code units), the accepted
// characters, and no control characters in a single-line field, where a line break becomes a
// space. User edits return whether the text changed; setText from code is taken as given. Positions never split a
// surrogate pair.
class TextEditState {
public:
    [[nodiscard]] const QString& text() const { return m_text; }
    // Takes the text as given (no limit applies) and puts the cursor at its end.
    void setText(const QString& text);

    [[nodiscard]] int cursor() const { return m_cursor; }
    [[nodiscard]] int anchor() const { return m_anchor; }
    [[nodiscard]] int selectionBegin() const { return std::min(m_cursor, m_anchor); }
    [[nodiscard]] int selectionEnd() const { return std::max(m_cursor, m_anchor); }
    [[nodiscard]] bool hasSelection() const { return m_cursor != m_anchor; }
    // Selects from `begin` to `end` (clamped); the cursor goes to `end`.
    void setSelection(int begin, int end);
    void selectAll() { setSelection(0, static_cast<int>(m_text.size())); }

    [[nodiscard]] int maxChars() const { return m_maxChars; }
    void setMaxChars(int maxChars) { m_maxChars = std::max(0, maxChars); }
    [[nodiscard]] const CharacterRestriction& restriction() const { return m_restriction; }
    void setRestriction(const CharacterRestriction& r) { m_restriction = r; }
    [[nodiscard]] bool multiline() const { return m_multiline; }
    void setMultiline(bool on) { m_multiline = on; }

    // What typed text becomes under the rules, before the limit.
    [[nodiscard]] QString acceptable(const QString& typed) const;
    // Replaces the selection by typed text, cut to the room the limit leaves.
    bool insert(const QString& typed);
    // Whether the last insert had to leave out typed text for the limit; reading it clears it.
    [[nodiscard]] bool takeCutByLimit() { return std::exchange(m_cutByLimit, false); }
    // Replaces `length` characters starting `start` characters from the cursor, as an input
    // method asks, then inserts the typed text.
    bool replace(int start, int length, const QString& typed);
    bool deleteBackward();
    bool deleteForward();

    enum class Move { Left, Right, Home, End };
    // Moves the cursor; with `select` the anchor stays, extending the selection.
    void moveCursor(Move move, bool select = false);

private:
    [[nodiscard]] int previousPosition(int pos) const;
    [[nodiscard]] int nextPosition(int pos) const;
    [[nodiscard]] int clampPosition(int pos) const;

    QString m_text;
    int m_cursor{0};
    int m_anchor{0};
    int m_maxChars{0};
    CharacterRestriction m_restriction;
    bool m_multiline{false};
    bool m_cutByLimit{false};
};

} // namespace tessaru
