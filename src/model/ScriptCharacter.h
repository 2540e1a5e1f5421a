#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace tessaru {

// One entry of the script: a kana (or a compound such as キャ) with its romanization in the systems it
// applies to. A symbol whose romanization differs between systems has one entry per romanization.
struct ScriptCharacter {
    QString symbol;
    QString roman;
    // Order of introduction, lowest first; the parser gives 1 when the file has none.
    std::int32_t level{0};
    QString alphabet;
    // Ids of the systems this entry applies to; empty means every system.
    QStringList systems;
    QStringList groups;

    // Four lower-case hex digits per UTF-16 code unit of `symbol` ("30a2" for ア). Entries with the
    // same symbol share it.
    [[nodiscard]] QString id() const { return idOf(symbol); }
    [[nodiscard]] static QString idOf(const QString& symbol);

    // A small kana on its own (ゃ, ャ, っ, ぁ…), which is never read alone but joins the kana before it.
    [[nodiscard]] bool isSmallKana() const { return symbol.size() == 1 && fullSizeKana(symbol[0]) != symbol[0]; }
    // The full-size kana of a small one (や for ゃ); any other character is returned as it is.
    [[nodiscard]] static QChar fullSizeKana(QChar c);

    // True when `systemId` is in `systems` or `systems` is empty.
    [[nodiscard]] bool appliesToSystem(const QString& systemId) const;
};

} // namespace tessaru
