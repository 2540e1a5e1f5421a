/*
 * Parses a pattern once into an ordered list of including and excluding ranges, then tests
 * characters against it. The order matters: later ranges override earlier ones, and the start
 * value decides for characters that no range covers. Filtering applies the same test to each code
 * point of a text.
 */
#include "ui/CharacterRestriction.h"

#include <QList>

#include <algorithm>

namespace tessaru {

CharacterRestriction::CharacterRestriction(std::optional<QString> pattern) : m_pattern(std::move(pattern)) {
    if (!m_pattern)
        return;
    const QList<uint> points = m_pattern->toUcs4();
    // Only the start value is set here; the loop meets the same "^" again and switches to
    // excluding.
    m_startAccepted = !points.isEmpty() && points.front() == '^';
    bool include = true;
    // The previous plain character, which a following "-" turns into the start of a range.
    char32_t previous = 0;
    bool hasPrevious = false;
    bool rangePending = false;
    for (qsizetype i = 0; i < points.size(); ++i) {
        char32_t c = points[i];
        bool escaped = false;
        if (c == '\\' && i + 1 < points.size()) {
            c = points[++i];
            escaped = true;
        }
        if (!escaped && c == '^') {
            include = !include;
            hasPrevious = false;
            rangePending = false;
            continue;
        }
        if (!escaped && c == '-' && hasPrevious && !rangePending) {
            rangePending = true;
            continue;
        }
        if (rangePending) {
            // The range start was already stored as a single character, so that entry is widened.
            // Reversed ends are swapped: "9-0" accepts 0 to 9.
            Range& r = m_ranges.back();
            r.first = std::min(previous, c);
            r.last = std::max(previous, c);
            rangePending = false;
            hasPrevious = false;
            continue;
        }
        m_ranges.push_back({c, c, include});
        previous = c;
        hasPrevious = true;
    }
    if (rangePending)
        m_ranges.push_back({'-', '-', include}); // a trailing "-" is the character itself
}

bool CharacterRestriction::allows(char32_t c) const {
    if (!m_pattern)
        return true;
    bool accepted = m_startAccepted;
    // No early exit, as the last match wins: with "^a-z^m", "m" is first excluded by a-z, then
    // included again, while "b" stays refused.
    for (const Range& r : m_ranges)
        if (c >= r.first && c <= r.last)
            accepted = r.include;
    return accepted;
}

QString CharacterRestriction::filter(const QString& text) const {
    if (!m_pattern)
        return text;
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        if (allows(c)) {
            out += text[i];
            if (pair)
                out += text[i + 1];
        }
        if (pair)
            ++i;
    }
    return out;
}

} // namespace tessaru
