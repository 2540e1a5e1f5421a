/*
 * Decides whether typed text names a character by bringing the input and the script's
 * romanizations to one normal form and comparing them for equality.
 */
#include "game/engine/TypedAnswer.h"

#include "model/ScriptCharacter.h"
#include "model/ScriptInformation.h"

namespace tessaru {

QString TypedAnswer::normalized(const QString& typed) {
    return typed.normalized(QString::NormalizationForm_KC).trimmed().toCaseFolded();
}

QStringList TypedAnswer::spellings(const ScriptInformation& script, const ScriptCharacter& character) {
    QStringList accepted{normalized(character.roman)};
    for (const auto& other : script.characters) {
        if (other && other->symbol == character.symbol && other->alphabet == character.alphabet) {
            const QString spelling = normalized(other->roman);
            if (!accepted.contains(spelling))
                accepted << spelling;
        }
    }
    // The character's own romanization went in unchecked, so a blank one may be in the list.
    accepted.removeAll(QString());
    return accepted;
}

bool TypedAnswer::accepts(const ScriptInformation& script, const ScriptCharacter& character, const QString& typed) {
    const QString answer = normalized(typed);
    // Input of nothing but blanks is refused before the script is searched.
    return !answer.isEmpty() && spellings(script, character).contains(answer);
}

} // namespace tessaru
