#pragma once

#include "foundation/DebugSwitches.h"

#include "model/ScriptCharacter.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tessaru {

class LearningProfile;

// The choice of a round's characters from an eligible list: the prompt while learning (the lowest
// unmastered level, at most 8 at a time), the prompt once complete (one of the 5 weakest), and the
// look-alike distractors. Characters are compared by identity; `previous` may be null. Every random
// draw goes through MathUtils::random.
class CharacterSelection {
public:
    using CharacterPtr = std::shared_ptr<const ScriptCharacter>;
    using CharacterList = std::vector<CharacterPtr>;

    static constexpr int32_t NUMBER_OF_ACTIVE_CHARACTERS{8};
    static constexpr int32_t NUMBER_OF_ACTIVE_CHARACTERS_COMPLETE{5};
    // Draws the learning prompt from the whole eligible list instead of the active set (a debug switch).
    static constexpr bool DEBUG_GAME_PICK_FROM_ALL_ELIGIBLE_CHARACTERS{
        DebugSwitches::GAME_PICK_FROM_ALL_ELIGIBLE_CHARACTERS};

    CharacterSelection() = delete;

    // The characters the learning choice draws from, in order: the low-grade characters of the lowest
    // level present (less `previous`), cut to 8 or topped up from the next levels. Falls back to the
    // complete-mode list when that leaves none.
    [[nodiscard]] static CharacterList learningCandidates(const CharacterList& eligible, const LearningProfile& profile,
                                                          const ScriptCharacter* previous);
    [[nodiscard]] static CharacterPtr nextLearning(const CharacterList& eligible, const LearningProfile& profile,
                                                   const ScriptCharacter* previous);

    // The eligible characters other than `previous`, weakest first: by grade ascending, then by time
    // since last play descending, then in eligible order. When `previous` is the only eligible
    // character it is the list, so that a one-character profile keeps playing.
    [[nodiscard]] static CharacterList completeCandidates(const CharacterList& eligible, const LearningProfile& profile,
                                                          const ScriptCharacter* previous);
    // One of the first 5 of completeCandidates, each equally likely; null with no eligible character.
    [[nodiscard]] static CharacterPtr nextComplete(const CharacterList& eligible, const LearningProfile& profile,
                                                   const ScriptCharacter* previous);

    // Up to `count` distractors for `character`: eligible characters of its alphabet, valid for
    // `system`, with another romanization, preferably of its level; no two share a romanization.
    // May hold fewer than `count`.
    [[nodiscard]] static CharacterList similar(const CharacterList& eligible, const ScriptCharacter& character,
                                               const QString& system, int32_t count);

    // floor(r × size) with r from MathUtils::random, kept below size; size must be above 0.
    [[nodiscard]] static std::size_t randomIndex(std::size_t size);
};

} // namespace tessaru
