#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace tessaru {

// The characters a text field accepts from the user, written as a list of characters and ranges
// ("A-Za-z0-9 "). A leading "^" starts from every character and excludes what follows; each
// later "^" switches between including and excluding. A backslash takes "-", "^" or "\" as a
// plain character. No pattern accepts everything; an empty one accepts nothing.
class CharacterRestriction {
public:
    CharacterRestriction() = default;
    explicit CharacterRestriction(std::optional<QString> pattern);

    [[nodiscard]] const std::optional<QString>& pattern() const { return m_pattern; }
    [[nodiscard]] bool allows(char32_t c) const;
    // The text without the characters it refuses (surrogate pairs are kept whole).
    [[nodiscard]] QString filter(const QString& text) const;

private:
    struct Range {
        char32_t first;
        char32_t last;
        bool include;
    };
    std::optional<QString> m_pattern;
    bool m_startAccepted{true};
    std::vector<Range> m_ranges;
};

} // namespace tessaru
