/*
 * Chooses the characters of a round from an eligible list, as static functions that keep no state
 * between calls. Each prompt choice first builds an ordered candidate list and then draws one
 * entry at random; the learning path hands over to the complete path when it has no candidates.
 * Distractors are gathered by level and then drawn one by one without replacement. Previous and
 * current characters are told apart by address, so the pointers passed in must come from the same
 * objects as the eligible list.
 */
#include "game/engine/CharacterSelection.h"

#include "foundation/Console.h"
#include "foundation/MathUtils.h"
#include "model/LearningProfile.h"

#include <algorithm>
#include <set>

namespace tessaru {

namespace {

// A count of zero or less becomes 0; a plain cast would turn -1 into the largest size and lift
// every limit built on it.
std::size_t cap(int32_t count) {
    return count > 0 ? static_cast<std::size_t>(count) : 0;
}

} // namespace

std::size_t CharacterSelection::randomIndex(std::size_t size) {
    const double drawn = MathUtils::random(0, static_cast<double>(size), true);
    const auto index = drawn > 0 ? static_cast<std::size_t>(drawn) : 0;
    // The clamp covers a draw that reaches the upper bound: with size 3, a draw of 2.9 gives 2 and
    // a draw of 3.0 is brought back to 2. With size 0 the subtraction would wrap, so callers check
    // for an empty list first.
    return std::min(index, size - 1);
}

CharacterSelection::CharacterList CharacterSelection::learningCandidates(const CharacterList& eligible,
                                                                         const LearningProfile& profile,
                                                                         const ScriptCharacter* previous) {
    log("0 --> Eligible char list:", static_cast<qsizetype>(eligible.size()));
    CharacterList lowGrade;
    for (const CharacterPtr& character : eligible) {
        if (profile.getCharacterProficiencyGrade(character->id()) < 1) {
            lowGrade.push_back(character);
        }
    }
    log("1 --> Low grade (g < 1) char list:", static_cast<qsizetype>(lowGrade.size()));

    // The previous character still counts when the lowest level is found; it is only left out of C.
    // A plain minimum rather than an optional: clang-tidy's optional-access analysis of this function
    // takes many minutes.
    const auto lowest =
        std::min_element(lowGrade.cbegin(), lowGrade.cend(),
                         [](const CharacterPtr& a, const CharacterPtr& b) { return a->level < b->level; });
    // With no low-grade character the level is 0, which is harmless because every loop below walks
    // the same empty list. If the previous character is alone on the lowest level, the candidates
    // start empty and are filled from higher levels.
    const int32_t minLevel = lowest == lowGrade.cend() ? 0 : (*lowest)->level;
    CharacterList candidates;
    for (const CharacterPtr& character : lowGrade) {
        if (character->level == minLevel && character.get() != previous) {
            candidates.push_back(character);
        }
    }
    const std::size_t active = cap(NUMBER_OF_ACTIVE_CHARACTERS);
    if (candidates.size() > active) {
        log("1.1 --> Too many items in this level; deleting items");
        // Shrinking keeps the front of the list, so the first 8 in eligible order form the active
        // set, and later ones enter only as earlier ones leave the low grades.
        candidates.resize(active);
    }
    log(QStringLiteral("2 --> Low level (%1) chars available: %2").arg(minLevel).arg(candidates.size()));

    if (candidates.size() < active) {
        // Levels are walked as they occur in the list, so a sparse or huge level number costs nothing.
        std::set<int32_t> higherLevels;
        for (const CharacterPtr& character : lowGrade) {
            if (character->level > minLevel) {
                higherLevels.insert(character->level);
            }
        }
        CharacterList extra;
        // The set yields levels in ascending order, and each level is taken whole before the total
        // is tested. With 5 candidates, 2 characters on the next level and 6 on the one after, the
        // first pass reaches 7 and goes on, the second reaches 13 and stops; the loop below then
        // adds both of the nearer level and one of the further.
        for (const int32_t level : higherLevels) {
            for (const CharacterPtr& character : lowGrade) {
                if (character->level == level && character.get() != previous) {
                    extra.push_back(character);
                }
            }
            if (extra.size() + candidates.size() >= active) {
                break;
            }
        }
        log("2.1 --> Next level chars available:", static_cast<qsizetype>(extra.size()));
        if (extra.size() + candidates.size() < active) {
            // Only a report: the shorter list is still returned and played from.
            error("Error! There are not enough higher level characters to use when sorting!");
        }
        for (std::size_t i = 0; i < extra.size() && candidates.size() < active; ++i) {
            candidates.push_back(extra[i]);
        }
    }
    return candidates;
}

CharacterSelection::CharacterPtr CharacterSelection::nextLearning(const CharacterList& eligible,
                                                                  const LearningProfile& profile,
                                                                  const ScriptCharacter* previous) {
    CharacterList candidates = learningCandidates(eligible, profile, previous);
    // Empty means that no low-grade character is left besides the previous one. The complete
    // choice then takes over, so a mastered character is played in between rather than the same
    // one twice in a row.
    if (candidates.empty()) {
        return nextComplete(eligible, profile, previous);
    }
    // The swap comes after the empty check, so the fallback still applies; the previous character
    // is back in the draw here.
    if (DEBUG_GAME_PICK_FROM_ALL_ELIGIBLE_CHARACTERS) {
        candidates = eligible;
    }
    return candidates[randomIndex(candidates.size())];
}

CharacterSelection::CharacterList CharacterSelection::completeCandidates(const CharacterList& eligible,
                                                                         const LearningProfile& profile,
                                                                         const ScriptCharacter* previous) {
    struct Entry {
        CharacterPtr character;
        double grade;
        double timeSinceLastPlay;
    };
    std::vector<Entry> entries;
    for (const CharacterPtr& character : eligible) {
        if (character.get() != previous) {
            const QString id = character->id();
            entries.push_back(
                {character, profile.getCharacterProficiencyGrade(id), profile.getCharacterTimeSinceLastPlay(id)});
        }
    }
    if (entries.empty() && !eligible.empty()) {
        // Only the previous character is eligible: it is the one to play.
        for (const CharacterPtr& character : eligible) {
            const QString id = character->id();
            entries.push_back(
                {character, profile.getCharacterProficiencyGrade(id), profile.getCharacterTimeSinceLastPlay(id)});
        }
    }
    // The sort must be stable, since characters with equal grade and equal time, such as several
    // unplayed ones, would otherwise lose their eligible order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.grade < b.grade || (a.grade == b.grade && a.timeSinceLastPlay > b.timeSinceLastPlay);
    });
    CharacterList sorted;
    sorted.reserve(entries.size());
    for (Entry& entry : entries) {
        sorted.push_back(std::move(entry.character));
    }
    return sorted;
}

CharacterSelection::CharacterPtr CharacterSelection::nextComplete(const CharacterList& eligible,
                                                                  const LearningProfile& profile,
                                                                  const ScriptCharacter* previous) {
    const CharacterList sorted = completeCandidates(eligible, profile, previous);
    log("Worst pick has", static_cast<qsizetype>(sorted.size()), "characters");
    if (sorted.empty()) {
        return nullptr;
    }
    // A list shorter than the limit narrows the draw: 3 sorted characters give a pool of 3, and a
    // single one is certain to be picked.
    const std::size_t pool = std::min(sorted.size(), cap(NUMBER_OF_ACTIVE_CHARACTERS_COMPLETE));
    return sorted[randomIndex(pool)];
}

CharacterSelection::CharacterList CharacterSelection::similar(const CharacterList& eligible,
                                                              const ScriptCharacter& character, const QString& system,
                                                              int32_t count) {
    const std::size_t wanted = cap(count);
    // A character with the same romanization is refused because it would look like a second right
    // answer. Both passes below share this test and differ only in the level they accept.
    const auto isCandidate = [&](const ScriptCharacter& other) {
        return &other != &character && other.alphabet == character.alphabet && other.appliesToSystem(system) &&
               other.roman != character.roman;
    };
    CharacterList candidates;
    for (const CharacterPtr& other : eligible) {
        if (other->level == character.level && isCandidate(*other)) {
            candidates.push_back(other);
        }
    }
    log("A -> List of possible answers has", static_cast<qsizetype>(candidates.size()),
        "items on the same level, alphabet, and system");
    if (candidates.size() < wanted) {
        log("Needed answers from other level!");
        // Other levels are added in list order, not by nearness, and only until the wanted number
        // is reached.
        for (const CharacterPtr& other : eligible) {
            if (candidates.size() >= wanted) {
                break;
            }
            if (other->level != character.level && isCandidate(*other)) {
                candidates.push_back(other);
            }
        }
    }
    log("B -> List of possible answers has", static_cast<qsizetype>(candidates.size()), "items");

    CharacterList result;
    // Each draw leaves the pool whether it is kept or not, so the loop ends. Twins are dropped
    // only here, after the pool was filled: with 3 wanted and a pool romanized a, a, b, the result
    // holds 2.
    while (result.size() < wanted && !candidates.empty()) {
        const auto taken = candidates.begin() + static_cast<std::ptrdiff_t>(randomIndex(candidates.size()));
        // The pointer is copied out first because erasing invalidates the iterator.
        CharacterPtr drawn = *taken;
        candidates.erase(taken);
        const bool twin = std::any_of(result.cbegin(), result.cend(),
                                      [&](const CharacterPtr& kept) { return kept->roman == drawn->roman; });
        if (!twin) {
            result.push_back(std::move(drawn));
        }
    }
    return result;
}

} // namespace tessaru
