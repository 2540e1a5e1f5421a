#pragma once

#include "game/engine/CharacterSelection.h"

#include <QString>

#include <cstdint>

namespace tessaru {

class LearningProfile;

// The choice of a round's characters under spaced review, from the memory states of the profile's
// characters (MemoryState) at the wall-clock moment `nowMs`:
// 1. a character whose review is due, the most overdue for its stability first;
// 2. else a character never shown, by the classic level rules (the lowest level first, in eligible
//    order), while fewer than 8 are still being learnt;
// 3. else the character closest to its due moment, relative to its stability (sparing the ones
//    never learned that wait for another sitting).
// The previous character comes again only when it is the only one. A round's answers hold the
// learner's own confusions with the prompt and its look-alikes first, within the rules of
// CharacterSelection::similar.
class SpacedSelection {
public:
    using CharacterPtr = CharacterSelection::CharacterPtr;
    using CharacterList = CharacterSelection::CharacterList;

    static constexpr int32_t NUMBER_OF_ACTIVE_CHARACTERS{CharacterSelection::NUMBER_OF_ACTIVE_CHARACTERS};
    // A character whose next review lies within this is being drilled in the sitting (it holds one of
    // the 8 places); one due later has been put by until later.
    static constexpr double ACTIVE_HORIZON_MS{5 * 60000.0};

    SpacedSelection() = delete;

    [[nodiscard]] static CharacterPtr next(const CharacterList& eligible, const LearningProfile& profile,
                                           const ScriptCharacter* previous, double nowMs);
    // The due characters other than `previous`, most overdue (relative to stability) first, then in
    // eligible order.
    [[nodiscard]] static CharacterList dueCharacters(const CharacterList& eligible, const LearningProfile& profile,
                                                     const ScriptCharacter* previous, double nowMs);
    // The next character to teach, or null when none is left or 8 are being learnt.
    [[nodiscard]] static CharacterPtr nextNew(const CharacterList& eligible, const LearningProfile& profile,
                                              double nowMs);
    [[nodiscard]] static int32_t activeCount(const CharacterList& eligible, const LearningProfile& profile,
                                             double nowMs);
    // Every eligible character is learned and none is due or being drilled: the profile is complete.
    [[nodiscard]] static bool isComplete(const CharacterList& eligible, const LearningProfile& profile, double nowMs);

    // Up to `count` distractors: the learner's confusions (either way round) and the look-alikes of
    // `character` that the answer rules allow, the rest as CharacterSelection::similar draws them.
    [[nodiscard]] static CharacterList similar(const CharacterList& eligible, const ScriptCharacter& character,
                                               const LearningProfile& profile, int32_t count);
    // How many of `distractors` to dim: all on the first showing, which teaches; one fewer for each
    // answer since; none once learned or after a gap of a day, when the round tests recall.
    [[nodiscard]] static qsizetype dimmedCount(const LearningProfile& profile, const ScriptCharacter& character,
                                               qsizetype distractors, double nowMs);
};

} // namespace tessaru
