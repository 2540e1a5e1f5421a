/*
 * Turns a symbol into a hex id and tests which systems an entry covers.
 */
#include "model/ScriptCharacter.h"

namespace tessaru {

QString ScriptCharacter::idOf(const QString& symbol) {
    static constexpr char digits[] = "0123456789abcdef";
    QString result;
    result.reserve(symbol.size() * 4);
    for (const QChar unit : symbol) {
        const char16_t value = unit.unicode();
        // Goes from the highest digit down and keeps leading zeros, so "a" gives "0061" and
        // different symbols cannot run together into one id.
        for (int shift = 12; shift >= 0; shift -= 4) {
            result += QLatin1Char(digits[(value >> shift) & 0xF]);
        }
    }
    return result;
}

bool ScriptCharacter::appliesToSystem(const QString& systemId) const {
    return systems.isEmpty() || systems.contains(systemId);
}

} // namespace tessaru
