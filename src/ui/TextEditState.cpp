/*
 * Applies user edits to a text held as UTF-16 with a cursor and an anchor. Typed text passes
 * through acceptable, is cut to the room left by the limit and then takes the place of the
 * selection in insert. The two deletions and replace work by setting a selection first and then
 * calling insert, so the filter, the limit and the cursor update exist once. Cursor steps go
 * through previousPosition and nextPosition, which treat a surrogate pair as one character.
 */
#include "ui/TextEditState.h"

#include <algorithm>

namespace tessaru {

void TextEditState::setText(const QString& text) {
    m_text = text;
    m_cursor = m_anchor = static_cast<int>(m_text.size());
}

int TextEditState::clampPosition(int pos) const {
    pos = std::clamp(pos, 0, static_cast<int>(m_text.size()));
    // A position between the two halves of a pair moves back to its start. In a text of one letter
    // and one pair (size 3), position 2 becomes 1, which also lets previousPosition step from 3
    // straight to 1.
    if (pos > 0 && pos < m_text.size() && m_text[pos].isLowSurrogate() && m_text[pos - 1].isHighSurrogate())
        --pos;
    return pos;
}

void TextEditState::setSelection(int begin, int end) {
    m_anchor = clampPosition(begin);
    m_cursor = clampPosition(end);
}

int TextEditState::previousPosition(int pos) const {
    return pos <= 0 ? 0 : clampPosition(pos - 1);
}

int TextEditState::nextPosition(int pos) const {
    if (pos >= m_text.size())
        return static_cast<int>(m_text.size());
    const bool pair = m_text[pos].isHighSurrogate() && pos + 1 < m_text.size() && m_text[pos + 1].isLowSurrogate();
    return pos + (pair ? 2 : 1);
}

QString TextEditState::acceptable(const QString& typed) const {
    QString out;
    out.reserve(typed.size());
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const QChar c = typed[i];
        const bool lineBreak = c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
        if (lineBreak && m_multiline) {
            out += u'\n';
            continue;
        }
        if (lineBreak) {
            // A pasted line break joins the lines with a space; CR LF is one break.
            if (!(c == u'\n' && i > 0 && typed[i - 1] == u'\r'))
                out += u' ';
            continue;
        }
        // Other control characters are never part of the text.
        if (c.category() == QChar::Other_Control)
            continue;
        out += c;
    }
    return m_restriction.filter(out);
}

bool TextEditState::insert(const QString& typed) {
    QString accepted = acceptable(typed);
    if (!typed.isEmpty() && accepted.isEmpty())
        return false; // refused characters leave the text and the selection alone
    const int begin = selectionBegin();
    const int end = selectionEnd();
    if (m_maxChars > 0) {
        // The selected characters count as free room because they are about to go: limit 10, 8
        // units of text and 3 selected leave 10 - 8 + 3 = 5. The lower bound of 0 covers text that
        // setText made longer than the limit.
        const int room = std::max(0, m_maxChars - static_cast<int>(m_text.size()) + (end - begin));
        if (accepted.size() > room) {
            m_cutByLimit = true;
            int cut = room;
            if (cut > 0 && accepted[cut - 1].isHighSurrogate())
                --cut; // never keep half of a character
            accepted.truncate(cut);
        }
    }
    // When the cut leaves nothing, an existing selection is still removed; deletions rely on this
    // too.
    if (accepted.isEmpty() && begin == end)
        return false;
    const QString before = m_text;
    m_text.replace(begin, end - begin, accepted);
    m_cursor = m_anchor = begin + static_cast<int>(accepted.size());
    return m_text != before;
}

bool TextEditState::replace(int start, int length, const QString& typed) {
    if (length > 0) {
        const int from = clampPosition(m_cursor + start);
        const int to = clampPosition(from + length);
        m_anchor = from;
        m_cursor = to;
    }
    const QString before = m_text;
    insert(typed);
    return m_text != before;
}

bool TextEditState::deleteBackward() {
    if (!hasSelection()) {
        if (m_cursor == 0)
            return false;
        // Selecting the character before the cursor turns the deletion into an insert of nothing.
        m_anchor = previousPosition(m_cursor);
    }
    return insert(QString());
}

bool TextEditState::deleteForward() {
    if (!hasSelection()) {
        if (m_cursor >= m_text.size())
            return false;
        m_anchor = nextPosition(m_cursor);
    }
    return insert(QString());
}

void TextEditState::moveCursor(Move move, bool select) {
    const int pos = [&] {
        switch (move) {
        case Move::Left:
            // Without select, an existing selection collapses to its near edge instead of
            // stepping: from anchor 2 and cursor 5, Left goes to 2 and Right to 5.
            return !select && hasSelection() ? selectionBegin() : previousPosition(m_cursor);
        case Move::Right:
            return !select && hasSelection() ? selectionEnd() : nextPosition(m_cursor);
        case Move::Home:
            return 0;
        case Move::End:
            return static_cast<int>(m_text.size());
        }
        return m_cursor;
    }();
    m_cursor = pos;
    if (!select)
        m_anchor = pos;
}

} // namespace tessaru
