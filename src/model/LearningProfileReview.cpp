// The spaced-review side of a learning profile: teaching, confusions and the memory states of its
// characters.
#include "model/LearningProfile.h"

#include "foundation/Console.h"
#include "model/ScriptCharacter.h"

namespace tessaru {

void LearningProfile::markCharacterTaught(const QString& characterId) {
    findOrCreateProficiency(characterId).markTaught();
    log(QStringLiteral("Character %1 was taught").arg(characterId));
}

void LearningProfile::markCharacterConfusion(const QString& characterId, const QString& pickedId) {
    // An empty pick, or the character itself, is no confusion. Returning here also keeps
    // findOrCreateProficiency() from being reached for it.
    if (pickedId.isEmpty() || pickedId == characterId) {
        return;
    }
    findOrCreateProficiency(characterId).addConfusion(pickedId);
}

// Looks the record up without creating one. No record and a record without a memory state both
// come back as nullopt.
std::optional<MemoryState> LearningProfile::getCharacterMemory(const QString& characterId) const {
    const CharacterProficiency* record = findProficiency(characterId);
    return record ? record->memoryOrDerived() : std::nullopt;
}

QStringList LearningProfile::getCharacterConfusions(const QString& characterId) const {
    const CharacterProficiency* record = findProficiency(characterId);
    return record ? record->confusions() : QStringList();
}

int32_t LearningProfile::getNumDueCharacters(double nowMs) {
    int32_t due = 0;
    for (const auto& character : getEligibleCharacters()) {
        const std::optional<MemoryState> memory = getCharacterMemory(character->id());
        // An eligible character with no memory state yet is not counted as due.
        if (memory && memory->isDue(nowMs)) {
            ++due;
        }
    }
    return due;
}

double LearningProfile::getNextReviewTime() {
    double next = 0;
    for (const auto& character : getEligibleCharacters()) {
        const std::optional<MemoryState> memory = getCharacterMemory(character->id());
        // 0 stands for "none found yet", so the first memory is taken whatever its time, and 0 is
        // returned when no eligible character has one. With due times 500, 300 and 400, next
        // becomes 500, then 300, and stays there.
        if (memory && (next == 0 || memory->due < next)) {
            next = memory->due;
        }
    }
    return next;
}

} // namespace tessaru
