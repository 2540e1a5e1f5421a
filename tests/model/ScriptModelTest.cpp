/*
 * Feeds small hand-written XML documents to the script parser and checks the resulting object
 * field by field, then checks the id, system and kana rules of a single character on its own. Most
 * parse tests build their input through scriptWith, which supplies valid surroundings so that only
 * the part under test varies. Tests about missing, repeated or malformed parts write the whole
 * document themselves. A refused document comes back as a null pointer, so the tests assert the
 * result before they read through it. One test also fills the shared string list, because names
 * may refer to it.
 */
#include "model/ScriptInformation.h"

#include "foundation/StringList.h"
#include "foundation/XMLUtils.h"

#include <QDomDocument>

#include <gtest/gtest.h>

namespace tessaru {
namespace {

// A script document whose <characters> section holds `characters` and whose other sections are
// minimal but complete.
QByteArray
scriptWith(const QString& characters,
           const QString& systems = QStringLiteral(R"(<system id="hepburn" name="Hepburn" default="true"/>)")) {
    // The two-argument arg() fills %1 and %2 in a single pass, so a percent sign inside the
    // inserted systems text is not taken for a placeholder. Chained arg() calls would not give
    // that. The XML declaration must be the very first thing in the text, which is why the raw
    // string starts on this line. The UTF-8 conversion at the end has to agree with the encoding
    // that the declaration names.
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<root id="kana">
  <systems>%1</systems>
  <alphabets><alphabet id="katakana" name="Katakana" default="true"/></alphabets>
  <groups><group id="gojuon" name="Gojuon" default="true"/></groups>
  <characters>%2</characters>
</root>)")
        .arg(systems, characters)
        .toUtf8();
}

// The attributes are pasted in verbatim after the symbol, so they must be well-formed XML; an
// empty string leaves a character with a symbol and nothing else. The result may be null, so
// callers assert it before use.
std::shared_ptr<ScriptInformation> parseOne(const QString& characterAttributes) {
    return ScriptInformation::fromXMLText(
        scriptWith(QStringLiteral("<character symbol=\"ア\" %1/>").arg(characterAttributes)));
}

TEST(ScriptCharacterTest, IdJoinsFourLowerCaseHexDigitsPerCodeUnit) {
    // The digits are zero-padded and lower case: "A" gives 0041, not 41. A two-kana compound gives
    // eight digits, 30ad followed by 30e3, without a separator. An empty symbol gives an empty id
    // rather than zeros.
    const struct {
        QString symbol;
        QString id;
    } cases[] = {
        {QStringLiteral("ア"), QStringLiteral("30a2")},
        {QStringLiteral("キャ"), QStringLiteral("30ad30e3")},
        {QStringLiteral("ゑ"), QStringLiteral("3091")},
        {QStringLiteral("A"), QStringLiteral("0041")},
        {QString::fromUtf8("\xF0\x9B\x80\x81"), QStringLiteral("d82cdc01")}, // one code point, two units
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        ScriptCharacter character;
        character.symbol = c.symbol;
        EXPECT_EQ(character.id(), c.id) << c.symbol.toStdString();
    }
}

TEST(ScriptCharacterTest, EmptySystemsMeansEverySystem) {
    // Left as constructed, so its list of systems is empty. That is also what the parser produces
    // when the attribute is absent, which makes a character without the attribute usable in all
    // systems.
    ScriptCharacter everywhere;
    ScriptCharacter hepburnOnly;
    hepburnOnly.systems = {QStringLiteral("hepburn")};
    EXPECT_TRUE(everywhere.appliesToSystem(QStringLiteral("kunrei-shiki")));
    EXPECT_TRUE(hepburnOnly.appliesToSystem(QStringLiteral("hepburn")));
    EXPECT_FALSE(hepburnOnly.appliesToSystem(QStringLiteral("kunrei-shiki")));
}

TEST(ScriptCharacterTest, SmallKanaAreKnownByTheirFullSizeTwin) {
    // The last four rows hold characters that are not small kana. For those the mapping must
    // return its input unchanged, so callers can apply it to any character without checking first.
    const struct {
        const char* symbol;
        const char* fullSize;
        bool small;
    } cases[] = {
        {"ゃ", "や", true},  {"ャ", "ヤ", true},  {"ょ", "よ", true},  {"ュ", "ユ", true}, {"っ", "つ", true},
        {"ァ", "ア", true},  {"ゎ", "わ", true},  {"ヵ", "カ", true},  {"ヶ", "ケ", true}, {"ㇰ", "ク", true},
        {"や", "や", false}, {"ヤ", "ヤ", false}, {"ン", "ン", false}, {"a", "a", false},
    };
    for (const auto& c : cases) {
        const QString symbol = QString::fromUtf8(c.symbol);
        SCOPED_TRACE(c.symbol);
        // The mapping takes a single UTF-16 unit. Reading only symbol[0] is enough because each
        // symbol in the table is one unit long.
        EXPECT_EQ(QString(ScriptCharacter::fullSizeKana(symbol[0])), QString::fromUtf8(c.fullSize));
        ScriptCharacter character;
        character.symbol = symbol;
        EXPECT_EQ(character.isSmallKana(), c.small);
    }
    // A compound that holds a small kana is read as one sound, not a small kana of its own.
    ScriptCharacter compound;
    // The second unit, ャ, would count as small by itself, so this fails if the check looks at any
    // unit instead of requiring the symbol to be just that one kana.
    compound.symbol = QStringLiteral("キャ");
    EXPECT_FALSE(compound.isSmallKana());
}

TEST(ScriptParseTest, ReadsEveryFieldInFileOrder) {
    const auto script = ScriptInformation::fromXMLText(
        scriptWith(QStringLiteral(R"(<character symbol="シ" roman="shi" level="3" alphabet="katakana" systems="hepburn"
                                     groups="gojuon"/>
                          <character symbol="シ" roman="si" level="3" alphabet="katakana"
                                     systems="nihon-shiki,kunrei-shiki" groups="gojuon,rare"/>)"),
                   QStringLiteral(R"(<system id="hepburn" name="Hepburn" default="TRUE"/>
                          <system id="nihon-shiki" name="Nihon" default="False" old-ids="nippon-shiki, nippon"/>)")));
    // ASSERT rather than EXPECT: a null result ends the test here, where going on would
    // dereference it. The size assertions below protect the indexing in the same way.
    ASSERT_TRUE(script);
    EXPECT_EQ(script->id, QStringLiteral("kana"));

    ASSERT_EQ(script->systems.size(), 2u);
    EXPECT_EQ(script->systems[0].id, QStringLiteral("hepburn"));
    EXPECT_EQ(script->systems[0].name, QStringLiteral("Hepburn"));
    EXPECT_TRUE(script->systems[0].isDefault);
    // An absent old-ids attribute must give an empty list, not a list holding one empty string,
    // which is what splitting an empty text at commas gives by default.
    EXPECT_TRUE(script->systems[0].oldIds.isEmpty());
    EXPECT_FALSE(script->systems[1].isDefault);
    // A blank after the comma stays part of the next id.
    EXPECT_EQ(script->systems[1].oldIds, (QStringList{QStringLiteral("nippon-shiki"), QStringLiteral(" nippon")}));

    ASSERT_EQ(script->alphabets.size(), 1u);
    EXPECT_EQ(script->alphabets[0].id, QStringLiteral("katakana"));
    EXPECT_TRUE(script->alphabets[0].isDefault);
    ASSERT_EQ(script->groups.size(), 1u);
    EXPECT_EQ(script->groups[0].id, QStringLiteral("gojuon"));
    EXPECT_TRUE(script->groups[0].systems.isEmpty());

    ASSERT_EQ(script->characters.size(), 2u);
    const auto& first = *script->characters[0];
    const auto& second = *script->characters[1];
    EXPECT_EQ(first.symbol, QStringLiteral("シ"));
    EXPECT_EQ(first.roman, QStringLiteral("shi"));
    EXPECT_EQ(first.level, 3);
    EXPECT_EQ(first.alphabet, QStringLiteral("katakana"));
    EXPECT_EQ(first.systems, QStringList{QStringLiteral("hepburn")});
    EXPECT_EQ(first.groups, QStringList{QStringLiteral("gojuon")});
    EXPECT_EQ(second.roman, QStringLiteral("si"));
    // Ids in a character's lists are kept as written and not checked against the declared
    // sections: this document declares no kunrei-shiki system and no group called rare, yet both
    // survive.
    EXPECT_EQ(second.systems, (QStringList{QStringLiteral("nihon-shiki"), QStringLiteral("kunrei-shiki")}));
    EXPECT_EQ(second.groups, (QStringList{QStringLiteral("gojuon"), QStringLiteral("rare")}));
    // The id comes from the symbol alone, so the shi and si entries share one. Code that needs to
    // tell such readings apart cannot rely on the id.
    EXPECT_EQ(first.id(), second.id());
}

TEST(ScriptParseTest, MissingAttributesTakeDefaults) {
    const auto script = ScriptInformation::fromXMLText(
        QByteArrayLiteral("<root><systems><system/></systems><alphabets><alphabet/></alphabets>"
                          "<groups><group/></groups><characters><character/></characters></root>"));
    ASSERT_TRUE(script);
    // QString's == treats null and empty strings as equal, so these checks accept either for a
    // missing attribute.
    EXPECT_EQ(script->id, QString());
    ASSERT_EQ(script->systems.size(), 1u);
    EXPECT_EQ(script->systems[0].id, QString());
    EXPECT_FALSE(script->systems[0].isDefault);
    EXPECT_TRUE(script->systems[0].oldIds.isEmpty());
    ASSERT_EQ(script->characters.size(), 1u);
    const auto& character = *script->characters[0];
    EXPECT_EQ(character.symbol, QString());
    EXPECT_EQ(character.roman, QString());
    // A missing level means 1, not the zero that a plain number conversion would leave.
    EXPECT_EQ(character.level, 1);
    EXPECT_TRUE(character.systems.isEmpty());
    EXPECT_TRUE(character.groups.isEmpty());
}

TEST(ScriptParseTest, LevelReadsTheLeadingNumberCutTowardsZero) {
    // The default of 1 applies only where no number can be read: absent, empty, or starting with a
    // letter as in "x2". An explicit 0 stays 0. Rounding is towards zero, so -2.7 gives -2 and not
    // -3. The last row exceeds 2^32 by 2, and 2 is what remains.
    const struct {
        const char* attribute;
        std::int32_t level;
    } cases[] = {
        {"", 1},
        {"level=\"\"", 1},
        {"level=\"0\"", 0},
        {"level=\"7\"", 7},
        {"level=\"2.7\"", 2},
        {"level=\"2x\"", 2},
        {"level=\"-2.7\"", -2},
        {"level=\"x2\"", 1},
        {"level=\"4294967298\"", 2}, // wrapped into 32 bits
    };
    for (const auto& c : cases) {
        const auto script = parseOne(QString::fromLatin1(c.attribute));
        ASSERT_TRUE(script) << c.attribute;
        EXPECT_EQ(script->characters.at(0)->level, c.level) << c.attribute;
    }
}

TEST(ScriptParseTest, BooleanIsTrueOnlyForTrueInAnyCase) {
    // The comparison ignores case but does not trim, so " true" with its leading blank is false,
    // and so are the common substitutes "1" and "yes".
    const struct {
        const char* value;
        bool isDefault;
    } cases[] = {{"true", true}, {"TRUE", true}, {"tRuE", true}, {"false", false},
                 {"1", false},   {"yes", false}, {"", false},    {" true", false}};
    for (const auto& c : cases) {
        // The characters section is passed empty but is still present in the document, which is
        // all the parser requires of it.
        const auto script = ScriptInformation::fromXMLText(scriptWith(
            QString(), QStringLiteral("<system id=\"hepburn\" default=\"%1\"/>").arg(QString::fromLatin1(c.value))));
        ASSERT_TRUE(script);
        EXPECT_EQ(script->systems.at(0).isDefault, c.isDefault) << c.value;
    }
}

TEST(ScriptParseTest, ReadsOnlyFirstSectionAndItsOwnElements) {
    const auto script = ScriptInformation::fromXMLText(QByteArrayLiteral(R"(<root id="kana">
        <!-- comments and unknown elements are ignored -->
        <extra/>
        <characters><character symbol="ア"/><note/><character symbol="イ"/></characters>
        <characters><character symbol="ウ"/></characters>
        <groups/><alphabets/><systems><system id="a"/><alphabet id="b"/></systems>
    </root>)"));
    ASSERT_TRUE(script);
    // Two, not three: ウ sits in a second characters section, which is neither merged nor used as a
    // replacement. The sections also stand in a different order here than in scriptWith, so their
    // order does not matter.
    ASSERT_EQ(script->characters.size(), 2u);
    EXPECT_EQ(script->characters[0]->symbol, QStringLiteral("ア"));
    EXPECT_EQ(script->characters[1]->symbol, QStringLiteral("イ"));
    ASSERT_EQ(script->systems.size(), 1u);
    // The stray alphabet inside systems is neither read as a system nor moved to the alphabets,
    // whose own section is present but empty.
    EXPECT_TRUE(script->alphabets.empty());
}

TEST(ScriptParseTest, AcceptsByteOrderMark) {
    const auto script = ScriptInformation::fromXMLText(QByteArrayLiteral("\xEF\xBB\xBF") + scriptWith(QString()));
    ASSERT_TRUE(script);
    EXPECT_EQ(script->id, QStringLiteral("kana"));
}

TEST(ScriptParseTest, RefusesIncompleteMalformedAndDtdDocuments) {
    // The rows after the bare root leave out one of the four sections in turn, so each is shown to
    // be required by itself. An empty section would have been enough. The elements are QByteArray
    // because the last row is built at run time.
    const QByteArray cases[] = {
        "",
        "not xml at all",
        "<root id=\"kana\"><systems></root>",
        "<root/>",
        "<root><alphabets/><groups/><characters/></root>",
        "<root><systems/><groups/><characters/></root>",
        "<root><systems/><alphabets/><characters/></root>",
        "<root><systems/><alphabets/><groups/></root>",
        // Sections must be children of the document element.
        "<root><x><systems/><alphabets/><groups/><characters/></x></root>",
        // An entity declaration is never expanded: the whole document is refused.
        "<!DOCTYPE root [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>"
        "<root id=\"&b;\"><systems/><alphabets/><groups/><characters/></root>",
        "<!DOCTYPE root SYSTEM \"file:///etc/passwd\"><root><systems/><alphabets/><groups/><characters/></root>",
        "<!DOCTYPE root><root><systems/><alphabets/><groups/><characters/></root>",
        // Elements that the reader would ignore, nested far beyond the bound (a load of a minute before).
        "<root><systems/><alphabets/><groups/><characters/>" + QByteArray("<x>").repeated(100000) +
            QByteArray("</x>").repeated(100000) + "</root>",
    };
    for (const QByteArray& text : cases) {
        // Only the first 80 bytes go into the message, since the nested row is over 700,000 bytes
        // long.
        EXPECT_EQ(ScriptInformation::fromXMLText(text), nullptr) << text.left(80).constData();
    }
    // A default-constructed document has no root element, and the entry point for already parsed
    // documents must refuse it as well.
    EXPECT_EQ(ScriptInformation::fromXML(QDomDocument()), nullptr);
}

TEST(ScriptParseTest, NamesGoThroughTheStringList) {
    QDomDocument strings;
    ASSERT_TRUE(XMLUtils::parseDocument(QByteArrayLiteral("<strings><group name=\"scriptModelTest\">"
                                                          "<string name=\"system\">Shown [[name]]</string>"
                                                          "</group></strings>"),
                                        strings));
    // This must come before the parse, because the names are expected to come out of it already
    // replaced. The list is shared state, so the group carries a name specific to this test.
    StringList::getList().setFromXML(strings);
    const auto script = ScriptInformation::fromXMLText(
        scriptWith(QString(), QStringLiteral(R"(<system id="a" name="${scriptModelTest/system}"/>
                                     <system id="b" name="x${scriptModelTest/missing}y"/>
                                     <system id="c" name="plain"/>)")));
    ASSERT_TRUE(script);
    ASSERT_EQ(script->systems.size(), 3u);
    EXPECT_EQ(script->systems[0].name, QStringLiteral("Shown [[name]]"));
    // An unknown key is replaced by the text "null" while the text around it stays, so x and y end
    // up on either side of it. The parse itself does not fail.
    EXPECT_EQ(script->systems[1].name, QStringLiteral("xnully"));
    EXPECT_EQ(script->systems[2].name, QStringLiteral("plain"));
}

TEST(ScriptInformationTest, GetSystemByIdMatchesIdsOnly) {
    const auto script = ScriptInformation::fromXMLText(
        scriptWith(QString(), QStringLiteral(R"(<system id="hepburn"/><system id="nihon-shiki" old-ids="nippon-shiki"/>
                                     <system id="nihon-shiki" name="second"/>)")));
    ASSERT_TRUE(script);
    const ScriptSystem* nihon = script->getSystemById(QStringLiteral("nihon-shiki"));
    ASSERT_NE(nihon, nullptr);
    // Two systems carry this id, so comparing ids could not show which one was returned. Comparing
    // addresses shows that the first in file order wins, and that the pointer refers to the
    // script's own element, so it must not outlive the script.
    EXPECT_EQ(nihon, &script->systems[1]);
    // The old id was read into the system but plays no part in this lookup; a caller holding an
    // old id gets null, just as for an unknown one.
    EXPECT_EQ(script->getSystemById(QStringLiteral("nippon-shiki")), nullptr);
    EXPECT_EQ(script->getSystemById(QStringLiteral("kunrei-shiki")), nullptr);
    EXPECT_EQ(script->getSystemById(QString()), nullptr);
}

} // namespace
} // namespace tessaru
