#include "game/engine/KanaChart.h"

#include "model/LearningProfile.h"
#include "model/MemoryState.h"
#include "model/ScriptInformation.h"

#include <QHash>

namespace tessaru {

namespace {

// The tables in hiragana; "・" is a gap. Katakana is the same table moved to its block.
struct TableLayout {
    const char* id;
    int columns;
    const char16_t* cells;
};
constexpr TableLayout LAYOUTS[] = {
    {"gojuon", 5,
     u"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもや・ゆ・よらりるれろわゐ・ゑをん・・・・"},
    {"dakuten", 5, u"がぎぐげござじずぜぞだぢづでどばびぶべぼ・・ゔ・・"},
    {"handakuten", 5, u"ぱぴぷぺぽ"},
    {"yoon", 3,
     u"ゃゅょきゃきゅきょしゃしゅしょちゃちゅちょにゃにゅにょひゃひゅひょみゃみゅみょりゃりゅりょ"
     u"ぎゃぎゅぎょじゃじゅじょぢゃぢゅぢょびゃびゅびょぴゃぴゅぴょ"},
};

// The symbols of a layout's cells: one kana, or a kana and the small one after it.
QStringList cellSymbols(const TableLayout& layout, bool katakana) {
    QStringList symbols;
    const QString cells = QString::fromUtf16(layout.cells);
    for (qsizetype i = 0; i < cells.size(); ++i) {
        QString symbol(cells[i]);
        if (i + 1 < cells.size() && QStringLiteral("ゃゅょ").contains(cells[i + 1]) && cells[i] != u'ゃ' &&
            cells[i] != u'ゅ' && cells[i] != u'ょ')
            symbol += cells[++i];
        if (katakana && symbol != QStringLiteral("・"))
            for (QChar& c : symbol)
                c = QChar(c.unicode() + 0x60);
        symbols << symbol;
    }
    return symbols;
}

} // namespace

std::vector<KanaTable> KanaChart::tables(const ScriptInformation& script, const LearningProfile& profile) {
    // The entry of each symbol for the profile's system: the first that applies, else the first.
    QHash<QString, std::shared_ptr<const ScriptCharacter>> entries;
    for (const auto& character : script.characters) {
        auto& slot = entries[character->symbol];
        if (!slot || (!slot->appliesToSystem(profile.system) && character->appliesToSystem(profile.system)))
            slot = character;
    }
    std::vector<KanaTable> result;
    for (const ScriptAlphabet& alphabet : script.alphabets) {
        if (!profile.alphabets.contains(alphabet.id))
            continue;
        const bool katakana = alphabet.id == QLatin1String("katakana");
        for (const TableLayout& layout : LAYOUTS) {
            KanaTable table{QString::fromLatin1(layout.id), alphabet.id, layout.columns, {}};
            bool any = false;
            for (const QString& symbol : cellSymbols(layout, katakana)) {
                auto found = entries.value(symbol);
                if (found && found->alphabet != alphabet.id)
                    found.reset();
                any = any || found;
                table.cells.push_back(std::move(found));
            }
            if (any)
                result.push_back(std::move(table));
        }
    }
    return result;
}

KanaState KanaChart::stateOf(const LearningProfile& profile, const ScriptCharacter& character, double nowMs) {
    const QString id = character.id();
    // A character taught in a first round has a memory before any answer.
    const std::optional<MemoryState> memory = profile.getCharacterMemory(id);
    if (profile.getCharacterTimesPlayed(id) <= 0 && !memory)
        return KanaState::NeverSeen;
    if (profile.usesSpacedReview() && memory && memory->isDue(nowMs))
        return KanaState::Due;
    return profile.getCharacterProficiencyGrade(id) >= 1.0 ? KanaState::Learned : KanaState::Learning;
}

} // namespace tessaru
