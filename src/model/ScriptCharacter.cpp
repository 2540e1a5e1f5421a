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

QChar ScriptCharacter::fullSizeKana(QChar c) {
    const char16_t u = c.unicode();
    // Hiragana and katakana share one layout, katakana 0x60 above.
    const char16_t base = u >= 0x30A0 && u <= 0x30FF ? 0x60 : 0;
    const char16_t h = static_cast<char16_t>(u - base);
    switch (h) {
    // ぁぃぅぇぉ, っ, ゃゅょ, ゎ: each the code unit just below its full-size kana.
    case 0x3041:
    case 0x3043:
    case 0x3045:
    case 0x3047:
    case 0x3049:
    case 0x3063:
    case 0x3083:
    case 0x3085:
    case 0x3087:
    case 0x308E:
        return QChar(static_cast<char16_t>(u + 1));
    case 0x3095: // ゕ (ヵ): か
        return QChar(static_cast<char16_t>(0x304B + base));
    case 0x3096: // ゖ (ヶ): け
        return QChar(static_cast<char16_t>(0x3051 + base));
    default:
        break;
    }
    // The small katakana for Ainu (ㇰ…ㇿ).
    static constexpr char16_t kAinu[16] = {0x30AF, 0x30B7, 0x30B9, 0x30C8, 0x30CC, 0x30CF, 0x30D2, 0x30D5,
                                           0x30D8, 0x30DB, 0x30E0, 0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED};
    if (u >= 0x31F0 && u <= 0x31FF)
        return QChar(kAinu[u - 0x31F0]);
    return c;
}

bool ScriptCharacter::appliesToSystem(const QString& systemId) const {
    return systems.isEmpty() || systems.contains(systemId);
}

} // namespace tessaru
