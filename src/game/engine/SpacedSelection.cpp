/*
 * Picks the character for a round and the wrong answers shown beside it, from the memory states in
 * a learning profile. The choice is a chain: due reviews, then an unseen character while active
 * places are free, then the nearest upcoming review, and at last the previous character again.
 * Further functions build the distractors for a chosen character and say how many to dim. Nothing
 * is kept between calls and the profile is only read, so answers must be recorded there before the
 * next choice can reflect them.
 */
#include "game/engine/SpacedSelection.h"

#include "foundation/Console.h"
#include "game/engine/LookAlikes.h"
#include "model/LearningProfile.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace tessaru {

namespace {

// Overdue characters count as well, since the test has no lower bound. With the 5 minute horizon a
// review 4 minutes ahead is active, one exactly 5 minutes ahead is not, and neither is a character
// without a memory state.
bool isActive(const std::optional<MemoryState>& memory, double nowMs) {
    return memory && memory->due < nowMs + SpacedSelection::ACTIVE_HORIZON_MS;
}

} // namespace

SpacedSelection::CharacterList SpacedSelection::dueCharacters(const CharacterList& eligible,
                                                              const LearningProfile& profile,
                                                              const ScriptCharacter* previous, double nowMs) {
    struct Entry {
        CharacterPtr character;
        double overdue;
    };
    std::vector<Entry> entries;
    for (const CharacterPtr& character : eligible) {
        // The comparison is by address, so `previous` must point to the very object held in
        // `eligible` to be left out.
        if (character.get() == previous) {
            continue;
        }
        const std::optional<MemoryState> memory = profile.getCharacterMemory(character->id());
        if (memory && memory->isDue(nowMs)) {
            entries.push_back({character, memory->overdueRatio(nowMs)});
        }
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.overdue > b.overdue; });
    CharacterList due;
    due.reserve(entries.size());
    for (Entry& entry : entries) {
        due.push_back(std::move(entry.character));
    }
    return due;
}

// Learned characters take a place too while their review is near, as `learned` is not looked at
// here.
int32_t SpacedSelection::activeCount(const CharacterList& eligible, const LearningProfile& profile, double nowMs) {
    return static_cast<int32_t>(std::count_if(eligible.cbegin(), eligible.cend(), [&](const CharacterPtr& character) {
        return isActive(profile.getCharacterMemory(character->id()), nowMs);
    }));
}

bool SpacedSelection::isComplete(const CharacterList& eligible, const LearningProfile& profile, double nowMs) {
    // An empty list counts as complete, because all_of is true for no elements.
    return std::all_of(eligible.cbegin(), eligible.cend(), [&](const CharacterPtr& character) {
        const std::optional<MemoryState> memory = profile.getCharacterMemory(character->id());
        return memory && memory->learned && !isActive(memory, nowMs);
    });
}

SpacedSelection::CharacterPtr SpacedSelection::nextNew(const CharacterList& eligible, const LearningProfile& profile,
                                                       double nowMs) {
    if (activeCount(eligible, profile, nowMs) >= NUMBER_OF_ACTIVE_CHARACTERS) {
        return nullptr;
    }
    CharacterPtr chosen;
    for (const CharacterPtr& character : eligible) {
        // The strict comparison keeps the first of equal levels: with unseen characters of levels
        // 2, 1, 1 the second is chosen. The profile is asked last, so only about characters that
        // could still win.
        if ((!chosen || character->level < chosen->level) && !profile.getCharacterMemory(character->id())) {
            chosen = character;
        }
    }
    return chosen;
}

SpacedSelection::CharacterPtr SpacedSelection::next(const CharacterList& eligible, const LearningProfile& profile,
                                                    const ScriptCharacter* previous, double nowMs) {
    const CharacterList due = dueCharacters(eligible, profile, previous, nowMs);
    log("Spaced review: due characters:", static_cast<qsizetype>(due.size()));
    if (!due.empty()) {
        return due.front();
    }
    if (CharacterPtr fresh = nextNew(eligible, profile, nowMs)) {
        return fresh;
    }
    // Nothing due, nothing new allowed: the one whose review comes soonest for its stability. A
    // character put by until a later sitting before it was ever learned is left alone while another
    // will do, so that its next answer can come after a day's gap.
    for (const bool sparePutBy : {true, false}) {
        CharacterPtr soonest;
        double closest = -std::numeric_limits<double>::infinity();
        for (const CharacterPtr& character : eligible) {
            const std::optional<MemoryState> memory = profile.getCharacterMemory(character->id());
            // The first pass skips characters that are neither learned nor active; the second
            // takes them too, and runs only if the first found none.
            if (character.get() == previous || !memory ||
                (sparePutBy && !memory->learned && !isActive(memory, nowMs))) {
                continue;
            }
            if (memory->overdueRatio(nowMs) > closest) {
                soonest = character;
                closest = memory->overdueRatio(nowMs);
            }
        }
        if (soonest) {
            return soonest;
        }
    }
    // Only the previous character has been shown (and no new one may come): it plays again.
    for (const CharacterPtr& character : eligible) {
        if (character.get() == previous) {
            return character;
        }
    }
    // An empty list gives null, so the caller must be ready for it.
    return eligible.empty() ? nullptr : eligible.front();
}

SpacedSelection::CharacterList SpacedSelection::similar(const CharacterList& eligible, const ScriptCharacter& character,
                                                        const LearningProfile& profile, int32_t count) {
    const QString id = character.id();
    // The learner's own confusions, the latest first, then those the other way round, then the table's.
    QStringList preferredIds = profile.getCharacterConfusions(id);
    std::reverse(preferredIds.begin(), preferredIds.end());
    for (const CharacterProficiency& record : profile.proficiencies) {
        if (record.confusions().contains(id) && !preferredIds.contains(record.characterId())) {
            preferredIds.append(record.characterId());
        }
    }
    const QStringList lookAlikes = LookAlikes::of(character.symbol);

    const auto allowed = [&](const ScriptCharacter& other) {
        // A distractor must not share the prompt's romanization, or the round would have two right
        // answers.
        return &other != &character && other.alphabet == character.alphabet && other.appliesToSystem(profile.system) &&
               other.roman != character.roman;
    };
    // A negative count becomes 0 here; cast directly to the unsigned type it would turn into a
    // huge limit.
    const auto wanted = static_cast<std::size_t>(std::max(0, count));
    CharacterList result;
    const auto take = [&](const CharacterPtr& other) {
        // Two answers with the same romanization could not be told apart by sound, so the first
        // one taken wins.
        const bool clash = std::any_of(result.cbegin(), result.cend(), [&](const CharacterPtr& kept) {
            return kept == other || kept->roman == other->roman;
        });
        // Once `wanted` is reached, later calls add nothing, so the loops below need no exit of
        // their own.
        if (result.size() < wanted && allowed(*other) && !clash) {
            result.push_back(other);
        }
    };
    // The outer loop runs over the preferences, so their rank decides and not the order of
    // `eligible`.
    for (const QString& preferred : preferredIds) {
        for (const CharacterPtr& other : eligible) {
            if (other->id() == preferred) {
                take(other);
            }
        }
    }
    for (const QString& symbol : lookAlikes) {
        for (const CharacterPtr& other : eligible) {
            if (other->symbol == symbol) {
                take(other);
            }
        }
    }
    if (result.size() < wanted) {
        // The rest as in the classic round, from the characters that clash with none chosen.
        CharacterList rest;
        // The draw below is not told what was already taken, so clashing characters have to be
        // removed beforehand.
        for (const CharacterPtr& other : eligible) {
            const bool clash = std::any_of(result.cbegin(), result.cend(), [&](const CharacterPtr& kept) {
                return kept == other || kept->roman == other->roman;
            });
            if (!clash) {
                rest.push_back(other);
            }
        }
        const auto missing = static_cast<int32_t>(wanted - result.size());
        for (CharacterPtr& drawn : CharacterSelection::similar(rest, character, profile.system, missing)) {
            result.push_back(std::move(drawn));
        }
    }
    return result;
}

qsizetype SpacedSelection::dimmedCount(const LearningProfile& profile, const ScriptCharacter& character,
                                       qsizetype distractors, double nowMs) {
    const QString id = character.id();
    const std::optional<MemoryState> memory = profile.getCharacterMemory(id);
    if (!memory) {
        return distractors;
    }
    if (memory->learned || memory->elapsedDays(nowMs) >= MemoryState::LEARNED_GAP_DAYS) {
        return 0;
    }
    // The teaching showing counts as the first.
    const auto shown = static_cast<qsizetype>(profile.getCharacterTimesPlayed(id)) + 1;
    // With 7 distractors, a character taught but not yet answered has 6 dimmed, after two answers
    // 4, and from the sixth answer on none.
    return std::max<qsizetype>(0, distractors - shown);
}

} // namespace tessaru
