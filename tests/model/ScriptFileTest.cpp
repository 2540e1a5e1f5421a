/*
 * Checks the application's script.xml as ScriptInformation parses it, so a slip in the data fails
 * here. The strings file is loaded first, then the script is parsed once into a shared object that
 * the tests only read. Some tests compare the data with tables written out below; others check
 * rules that hold between entries, such as one entry per symbol and system, or hiragana matching
 * katakana. A deliberate change to the data may therefore need the same change in these tables and
 * counts.
 */
#include "model/ScriptInformation.h"

#include "foundation/StringList.h"
#include "foundation/XMLUtils.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>

namespace tessaru {
namespace {

const QString kHepburn = QStringLiteral("hepburn");
const QString kNihon = QStringLiteral("nihon-shiki");
const QString kKunrei = QStringLiteral("kunrei-shiki");
// The order matters: the romanization test pairs index s here with column s of its expected
// values.
const QStringList kSystems{kHepburn, kNihon, kKunrei};
// Katakana comes first because the file lists the alphabets in this order, which the first test
// compares by index.
const QStringList kAlphabets{QStringLiteral("katakana"), QStringLiteral("hiragana")};

// The application's script file, parsed once.
class ScriptFileTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Names are references into the strings file, which the application loads first.
        QFile strings(QStringLiteral(TESSARU_SOURCE_DIR "/assets/data/strings.xml"));
        QDomDocument document;
        // Only the script file is asserted. A strings file that cannot be read is passed over
        // here, and NamesResolveInTheStringsFile is the test that looks at the resolved names.
        if (strings.open(QIODevice::ReadOnly) && XMLUtils::parseDocument(strings.readAll(), document)) {
            StringList::getList().setFromXML(document);
        }
        QFile file(QStringLiteral(TESSARU_SOURCE_DIR "/assets/data/script.xml"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "assets/data/script.xml is missing";
        s_script = ScriptInformation::fromXMLText(file.readAll());
    }
    // Frees the script with the suite, which also ends the life of every pointer entriesFor
    // returned.
    static void TearDownTestSuite() { s_script.reset(); }

    // Runs before each test. When it fails, the test body is not run, so the bodies can use
    // s_script without checking it.
    void SetUp() override { ASSERT_TRUE(s_script) << "assets/data/script.xml did not parse"; }

    // The entries with this symbol that apply to the system.
    static std::vector<const ScriptCharacter*> entriesFor(const QString& symbol, const QString& system) {
        // The pointers are borrowed from s_script and come in file order. The result is empty for
        // an unknown symbol, which is why callers assert the size or use at(), which throws
        // instead of reading out of range.
        std::vector<const ScriptCharacter*> found;
        for (const auto& character : s_script->characters) {
            if (character->symbol == symbol && character->appliesToSystem(system)) {
                found.push_back(character.get());
            }
        }
        return found;
    }

    static QString toKatakana(const QString& hiragana) {
        QString result = hiragana;
        for (QChar& unit : result) {
            // Each hiragana in this range has its katakana 0x60 higher: し U+3057 becomes シ U+30B7.
            // Other units pass through unchanged, and compound symbols are converted unit by unit.
            if (unit.unicode() >= 0x3041 && unit.unicode() <= 0x3096) {
                unit = QChar(unit.unicode() + 0x60);
            }
        }
        return result;
    }

    static inline std::shared_ptr<ScriptInformation> s_script;
};

// Every kana whose romanization differs between the systems: hiragana, then Revised Hepburn,
// Nihon-shiki and Kunrei-shiki. The katakana twin of each is checked too.
const struct SystemDependent {
    // Held as UTF-8 and so read with fromUtf8; the romanizations are plain ASCII. A row needs just
    // one column that differs, as with を, which is "wo" in Nihon-shiki alone, while ぢ differs in
    // all three.
    const char* hiragana;
    const char* hepburn;
    const char* nihon;
    const char* kunrei;
} kSystemDependent[] = {
    {"し", "shi", "si", "si"},     {"ち", "chi", "ti", "ti"},     {"つ", "tsu", "tu", "tu"},
    {"ふ", "fu", "hu", "hu"},      {"を", "o", "wo", "o"},        {"じ", "ji", "zi", "zi"},
    {"ぢ", "ji", "di", "zi"},      {"づ", "zu", "du", "zu"},      {"しゃ", "sha", "sya", "sya"},
    {"しゅ", "shu", "syu", "syu"}, {"しょ", "sho", "syo", "syo"}, {"ちゃ", "cha", "tya", "tya"},
    {"ちゅ", "chu", "tyu", "tyu"}, {"ちょ", "cho", "tyo", "tyo"}, {"じゃ", "ja", "zya", "zya"},
    {"じゅ", "ju", "zyu", "zyu"},  {"じょ", "jo", "zyo", "zyo"},  {"ぢゃ", "ja", "dya", "zya"},
    {"ぢゅ", "ju", "dyu", "zyu"},  {"ぢょ", "jo", "dyo", "zyo"},  {"ゐ", "i", "wi", "i"},
    {"ゑ", "e", "we", "e"},
};

TEST_F(ScriptFileTest, SystemsAlphabetsAndGroups) {
    EXPECT_EQ(s_script->id, QStringLiteral("kana"));

    // Fatal, because the loop below indexes three entries and would run past the end of a shorter
    // list.
    ASSERT_EQ(s_script->systems.size(), 3u);
    const struct {
        QString id;
        bool isDefault;
        // Ids the system had before. A stored profile that still says "nippon-shiki" is read as
        // "nihon-shiki".
        QStringList oldIds;
    } systems[] = {{kHepburn, true, {}}, {kNihon, false, {QStringLiteral("nippon-shiki")}}, {kKunrei, false, {}}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(s_script->systems[i].id, systems[i].id);
        EXPECT_EQ(s_script->systems[i].isDefault, systems[i].isDefault) << systems[i].id.toStdString();
        EXPECT_EQ(s_script->systems[i].oldIds, systems[i].oldIds) << systems[i].id.toStdString();
    }

    ASSERT_EQ(s_script->alphabets.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(s_script->alphabets[i].id, kAlphabets[int(i)]);
        EXPECT_TRUE(s_script->alphabets[i].isDefault);
    }

    const struct {
        const char* id;
        bool isDefault;
    } groups[] = {{"gojuon", true},     {"yoon", true}, {"dakuten", true},
                  {"handakuten", true}, {"rare", true}, {"historical", false}};
    ASSERT_EQ(s_script->groups.size(), std::size(groups));
    for (std::size_t i = 0; i < std::size(groups); ++i) {
        EXPECT_EQ(s_script->groups[i].id, QString::fromLatin1(groups[i].id));
        EXPECT_EQ(s_script->groups[i].isDefault, groups[i].isDefault) << groups[i].id;
        // No group is limited to certain systems; only single characters are.
        EXPECT_TRUE(s_script->groups[i].systems.isEmpty()) << groups[i].id;
    }
}

TEST_F(ScriptFileTest, NamesResolveInTheStringsFile) {
    // Generic, so one lambda serves all three lists. It keeps their order, so the comparisons
    // below check order and count as well as the names.
    const auto names = [](const auto& entries) {
        QStringList result;
        for (const auto& entry : entries) {
            result.append(entry.name);
        }
        return result;
    };
    EXPECT_EQ(names(s_script->systems), (QStringList{QStringLiteral("Revised Hepburn"), QStringLiteral("Nihon-shiki"),
                                                     QStringLiteral("Kunrei-shiki")}));
    EXPECT_EQ(names(s_script->alphabets), (QStringList{QStringLiteral("Katakana"), QStringLiteral("Hiragana")}));
    EXPECT_EQ(names(s_script->groups),
              (QStringList{QStringLiteral("Gojūon (single characters)"), QStringLiteral("Yōon (compound characters)"),
                           QStringLiteral("Dakuten (voiced sounds)"), QStringLiteral("Handakuten (semi-voiced sounds)"),
                           QStringLiteral("Particles or rare characters"),
                           QStringLiteral("Historical/obsolete characters")}));
}

TEST_F(ScriptFileTest, RomanizationDependsOnTheSystemExactlyWhereTheTablesDisagree) {
    // Filled by the first loop with both forms of each row, 44 symbols, and used by the second to
    // tell which entries may name systems.
    QSet<QString> dependentSymbols;
    for (const auto& row : kSystemDependent) {
        const QString hiragana = QString::fromUtf8(row.hiragana);
        const QString romans[] = {QString::fromLatin1(row.hepburn), QString::fromLatin1(row.nihon),
                                  QString::fromLatin1(row.kunrei)};
        for (const QString& symbol : {hiragana, toKatakana(hiragana)}) {
            dependentSymbols.insert(symbol);
            for (int s = 0; s < 3; ++s) {
                const auto found = entriesFor(symbol, kSystems[s]);
                // Fatal, since found[0] is read next. Exactly one match also means that no two
                // entries of a symbol claim the same system.
                ASSERT_EQ(found.size(), 1u) << symbol.toStdString() << " in " << kSystems[s].toStdString();
                EXPECT_EQ(found[0]->roman, romans[s]) << symbol.toStdString() << " in " << kSystems[s].toStdString();
            }
        }
    }
    // Everything else is romanized alike and so carries no systems; system-specific entries name only
    // known systems and never repeat a romanization of their symbol.
    QHash<QString, QStringList> romansBySymbol;
    for (const auto& character : s_script->characters) {
        // This is the other direction of the check: a symbol outside the table that names systems
        // fails, so the table has to stay complete.
        if (!dependentSymbols.contains(character->symbol)) {
            EXPECT_TRUE(character->systems.isEmpty()) << character->symbol.toStdString();
            continue;
        }
        EXPECT_FALSE(character->systems.isEmpty()) << character->symbol.toStdString();
        for (const QString& system : character->systems) {
            EXPECT_TRUE(kSystems.contains(system)) << character->symbol.toStdString() << " " << system.toStdString();
        }
        // Systems that agree share one entry: し has "shi" for Hepburn and a single "si" for the
        // other two. A second "si" entry would fail here.
        EXPECT_FALSE(romansBySymbol[character->symbol].contains(character->roman)) << character->symbol.toStdString();
        romansBySymbol[character->symbol].append(character->roman);
    }
}

TEST_F(ScriptFileTest, EverySymbolHasExactlyOneEntryPerSystem) {
    for (const QString& system : kSystems) {
        QSet<QString> ids;
        QSet<QString> symbols;
        for (const auto& character : s_script->characters) {
            // Collected before the system is tested, so a symbol with no entry for this system
            // still counts and makes the sizes below differ.
            symbols.insert(character->symbol);
            if (character->appliesToSystem(system)) {
                EXPECT_FALSE(ids.contains(character->id()))
                    << character->symbol.toStdString() << " twice in " << system.toStdString();
                ids.insert(character->id());
            }
        }
        // Ids are built from symbols and repeats were ruled out above, so equal sizes mean that no
        // symbol is left without an entry in this system.
        EXPECT_EQ(ids.size(), symbols.size()) << system.toStdString();
    }
}

TEST_F(ScriptFileTest, EntriesAreWellFormed) {
    static const QRegularExpression roman(QStringLiteral("^[a-z]+$"));
    static const QRegularExpression hexId(QStringLiteral("^([0-9a-f]{4})+$"));
    QStringList groupIds;
    for (const auto& group : s_script->groups) {
        groupIds.append(group.id);
    }
    for (const auto& character : s_script->characters) {
        const std::string what = character->symbol.toStdString();
        EXPECT_TRUE(kAlphabets.contains(character->alphabet)) << what;
        EXPECT_TRUE(roman.match(character->roman).hasMatch()) << what;
        EXPECT_GE(character->level, 1) << what;
        EXPECT_FALSE(character->groups.isEmpty()) << what;
        for (const QString& group : character->groups) {
            EXPECT_TRUE(groupIds.contains(group)) << what << " " << group.toStdString();
        }
        // The id has four hex digits for each UTF-16 unit of the symbol, so きゃ, with two units,
        // gives the eight digits 304d3083.
        EXPECT_EQ(character->id().size(), character->symbol.size() * 4) << what;
        EXPECT_TRUE(hexId.match(character->id()).hasMatch()) << what;
        // Symbols are kana of their own alphabet (the long-vowel and iteration marks are not taught).
        for (const QChar unit : character->symbol) {
            // The two ranges are each other's image under the 0x60 shift: 0x3041 to 0x30A1 and
            // 0x3096 to 0x30F6.
            const bool katakana = unit.unicode() >= 0x30A1 && unit.unicode() <= 0x30F6;
            const bool hiragana = unit.unicode() >= 0x3041 && unit.unicode() <= 0x3096;
            EXPECT_TRUE(character->alphabet == QLatin1String("katakana") ? katakana : hiragana) << what;
        }
    }
    EXPECT_EQ(entriesFor(QStringLiteral("ア"), kHepburn).at(0)->id(), QStringLiteral("30a2"));
    EXPECT_EQ(entriesFor(QStringLiteral("きゃ"), kHepburn).at(0)->id(), QStringLiteral("304d3083"));
}

TEST_F(ScriptFileTest, CountsPerAlphabetAndGroup) {
    // Distinct symbols per group in each alphabet. ヲ/を and ヴ/ゔ are also in "rare"; the voiced and
    // semi-voiced yōon are in "yoon" and in "dakuten" or "handakuten".
    const struct {
        const char* group;
        int symbols;
    } expected[] = {{"gojuon", 46}, {"yoon", 39}, {"dakuten", 33}, {"handakuten", 8}, {"rare", 2}, {"historical", 2}};
    for (const QString& alphabet : kAlphabets) {
        QSet<QString> all;
        int entries = 0;
        for (const auto& row : expected) {
            // A set, because a symbol with several romanizations has several entries: ぢ has three
            // but counts once.
            QSet<QString> symbols;
            for (const auto& character : s_script->characters) {
                if (character->alphabet == alphabet && character->groups.contains(QLatin1String(row.group))) {
                    symbols.insert(character->symbol);
                }
            }
            EXPECT_EQ(symbols.size(), row.symbols) << alphabet.toStdString() << " " << row.group;
        }
        for (const auto& character : s_script->characters) {
            if (character->alphabet == alphabet) {
                all.insert(character->symbol);
                ++entries;
            }
        }
        // The group counts add up to 130. Two symbols are also in "rare" and 15 voiced or
        // semi-voiced yōon are in two groups, so 130 - 2 - 15 = 113. The entries then follow as
        // 113 + 18 + 4 * 2 = 139.
        EXPECT_EQ(all.size(), 113) << alphabet.toStdString();
        // One more entry per extra romanization: 18 symbols have two, ぢ ぢゃ ぢゅ ぢょ three.
        EXPECT_EQ(entries, 139) << alphabet.toStdString();
    }
}

TEST_F(ScriptFileTest, HiraganaMirrorsKatakana) {
    // Both lists keep the file's order, so the comparison by index also requires the twins to
    // stand at the same place in their alphabets. A new katakana entry needs its hiragana at the
    // matching position.
    std::vector<const ScriptCharacter*> katakana;
    std::vector<const ScriptCharacter*> hiragana;
    for (const auto& character : s_script->characters) {
        (character->alphabet == QLatin1String("katakana") ? katakana : hiragana).push_back(character.get());
    }
    // Fatal, because the loop takes its length from one list and indexes both.
    ASSERT_EQ(katakana.size(), hiragana.size());
    for (std::size_t i = 0; i < katakana.size(); ++i) {
        const std::string what = katakana[i]->symbol.toStdString();
        EXPECT_EQ(toKatakana(hiragana[i]->symbol), katakana[i]->symbol) << what;
        EXPECT_EQ(hiragana[i]->roman, katakana[i]->roman) << what;
        EXPECT_EQ(hiragana[i]->level, katakana[i]->level) << what;
        EXPECT_EQ(hiragana[i]->systems, katakana[i]->systems) << what;
        EXPECT_EQ(hiragana[i]->groups, katakana[i]->groups) << what;
    }
}

TEST_F(ScriptFileTest, LevelsFollowTheIntroductionOrder) {
    const auto& characters = s_script->characters;
    ASSERT_GE(characters.size(), 8u);
    // Katakana opens the file with the five vowels, then the small ya, yu and yo.
    const char* const opening[] = {"ア", "イ", "ウ", "エ", "オ", "ャ", "ュ", "ョ"};
    for (std::size_t i = 0; i < std::size(opening); ++i) {
        EXPECT_EQ(characters[i]->symbol, QString::fromUtf8(opening[i]));
        EXPECT_EQ(characters[i]->alphabet, QStringLiteral("katakana"));
        // The vowels at 0 to 4 are level 1, and the three small kana at 5 to 7 are level 2.
        EXPECT_EQ(characters[i]->level, i < 5 ? 1 : 2) << opening[i];
    }
    const struct {
        const char* symbols;
        int level;
    } rows[] = {{"カキクケコサシスセソ", 3}, {"アイウエオ", 1}, {"ャュョ", 2}};
    for (const auto& row : rows) {
        // Going through the string unit by unit works because each kana listed here is a single
        // UTF-16 unit. The compounds below take two, キ and ャ for instance, and so are kept as
        // whole strings.
        for (const QChar symbol : QString::fromUtf8(row.symbols)) {
            // シ has separate entries for Hepburn and for the other two systems, so each system is
            // asked, and the level must not depend on the choice.
            for (const QString& system : kSystems) {
                EXPECT_EQ(entriesFor(QString(symbol), system).at(0)->level, row.level);
            }
        }
    }
    const char* const levelFive[] = {"キャ", "キュ", "キョ", "シャ", "シュ", "ショ"};
    for (const char* symbol : levelFive) {
        for (const QString& system : kSystems) {
            const auto* entry = entriesFor(QString::fromUtf8(symbol), system).at(0);
            EXPECT_EQ(entry->level, 5) << symbol;
            EXPECT_TRUE(entry->groups.contains(QLatin1String("yoon"))) << symbol;
        }
    }
    // Within each alphabet the file lists characters in order of introduction.
    for (const QString& alphabet : kAlphabets) {
        // Starts below the lowest level, 1, and anew for each alphabet, since levels begin again
        // with the second one. Equal neighbours are fine; only a step down fails.
        std::int32_t previous = 0;
        for (const auto& character : characters) {
            if (character->alphabet == alphabet) {
                EXPECT_GE(character->level, previous) << character->symbol.toStdString();
                previous = character->level;
            }
        }
    }
}

} // namespace
} // namespace tessaru
