#pragma once

#include "model/ScriptCharacter.h"

#include <QString>

#include <memory>
#include <vector>

namespace tessaru {

class LearningProfile;
class ScriptInformation;

// What a learner knows of a character, as the chart colours it.
enum class KanaState {
    NeverSeen, // never answered
    Learning,  // answered, its grade below 1
    Learned,   // its grade is 1
    Due,       // learned or learning, and due for review in a profile with spaced review
};

// One table of the chart: rows of cells, a cell an entry of the script or a gap.
struct KanaTable {
    QString id;       // "gojuon", "dakuten", "handakuten", "yoon"
    QString alphabet; // "hiragana", "katakana"
    int columns{5};
    // Row after row; null is a gap (no kana for that sound).
    std::vector<std::shared_ptr<const ScriptCharacter>> cells;

    [[nodiscard]] int rows() const { return columns > 0 ? int((cells.size() + columns - 1) / columns) : 0; }
};

// The kana chart of a profile: for each of its alphabets in script order, the gojūon table (vowel
// columns, consonant rows, gaps where a sound has no kana), then the dakuten, handakuten and yōon
// tables. A cell holds the script's entry for the profile's system; a table the script has no
// character of is left out.
class KanaChart {
public:
    [[nodiscard]] static std::vector<KanaTable> tables(const ScriptInformation& script, const LearningProfile& profile);

    // The state at wall-clock time `nowMs`; only a profile with spaced review has characters due.
    [[nodiscard]] static KanaState stateOf(const LearningProfile& profile, const ScriptCharacter& character,
                                           double nowMs);
};

} // namespace tessaru
