#pragma once

#include <QString>
#include <QStringList>

namespace tessaru {

class ScriptInformation;
struct ScriptCharacter;

// Checks a typed answer against a character's sound. Every romanization the script gives the
// character's symbol counts, whatever system the profile uses (し as "shi" or "si"); letter case,
// blanks around the answer and full-width letters do not matter.
class TypedAnswer {
public:
    TypedAnswer() = delete;

    // The answer as it is compared: compatibility-normalized (full-width to plain letters), trimmed
    // and case-folded.
    [[nodiscard]] static QString normalized(const QString& typed);
    // The spellings accepted for `character`, normalized, without repeats, the character's own first.
    [[nodiscard]] static QStringList spellings(const ScriptInformation& script, const ScriptCharacter& character);
    [[nodiscard]] static bool accepts(const ScriptInformation& script, const ScriptCharacter& character,
                                      const QString& typed);
};

} // namespace tessaru
