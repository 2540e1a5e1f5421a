/*
 * Checks StringList, which turns an XML strings file into a tree of groups and typed entries and
 * answers look-ups by slash-separated path. Most tests pass XML through parse and load and then
 * query the fixture's list; setFromXML merges into what the list holds, so a second load tests
 * merging. References written as ${path} are resolved during the look-up, under the languages of
 * that call, and the later tests drive them into cycles, deep chains and explosive growth.
 * Problems are reported through the log, so a LogCapture has to be created before the call it
 * observes.
 */
#include "LogCapture.h"

#include "foundation/Console.h"
#include "foundation/StringList.h"
#include "foundation/StringListEvent.h"
#include "foundation/XMLUtils.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDomDocument>

#include <algorithm>
#include <optional>
#include <vector>

using namespace tessaru;

namespace {

// Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value;
// after a failure the caller still goes on with the document, and the parser's message is in the
// output.
QDomDocument parse(const QByteArray& xml) {
    QDomDocument document;
    QString error;
    EXPECT_TRUE(XMLUtils::parseDocument(xml, document, &error)) << error.toStdString();
    return document;
}

// Collects the log lines written while it lives.
using testing_support::LogCapture;

// An unnamed-looking list of its own for each test, so tests do not share the registry's lists.
class StringListTest : public ::testing::Test {
protected:
    // Adds to the list and does not empty it first, so calls within one test build on each other.
    void load(const QByteArray& xml) { list.setFromXML(parse(xml)); }
    StringList list{QStringLiteral("StringListTest")};
};

// Line breaks inside this raw string are part of the data: the reference in "two-lines" is broken
// by one and the markup entry expects one. Reindenting or rewrapping the text changes results.
const QByteArray sampleFile = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- the file may hold comments anywhere -->
<strings>
  <group name="generic">
    <string name="button-back">Back</string>
    <string name="button-next">Next</string>
  </group>
  <group name="a">
    <string name="b">x${a/c}y</string>
    <string name="c">z</string>
    <string name="missing">x${a/none}y</string>
    <string name="placeholder">Hello [[name]], ${a/c}!</string>
    <string name="two-lines">a${a/
c}b</string>
    <string name="to-group">[${generic}]</string>
  </group>
  <group name="typed">
    <number name="n">1.50</number>
    <number name="n-empty"/>
    <number name="n-bad">twelve</number>
    <boolean name="yes">TRUE</boolean>
    <boolean name="b-empty"></boolean>
    <boolean name="no">yes</boolean>
    <color name="orange">#f80</color>
    <color name="c-empty"/>
    <datetime name="d">1980-01-01T00:00:00-05:30</datetime>
    <datetime name="d-empty"/>
    <string name="s-empty"/>
    <string name="twelve">12</string>
    <string-array name="words"><item>one</item><!-- skipped --><item>${a/c}</item><item/></string-array>
    <number-array name="numbers"><item>1</item><item>2.5</item><item/></number-array>
    <boolean-array name="flags"><item>true</item><item>False</item><item/></boolean-array>
    <color-array name="colors"><item>red</item><item>#80ff0000</item></color-array>
    <data name="xml"><point x="1" y="2"><label>p</label></point></data>
    <float name="unknown">1</float>
    <string name="after-unknown">still read</string>
  </group>
  <group name="languages">
    <string name="t">neutral</string>
    <string name="t" language="fr">french</string>
    <string name="t" language="de, at">german</string>
    <string name="only-fr" language="fr">seulement</string>
  </group>
  <string name="markup"><![CDATA[<a href="event:x">Link</a> & <b>bold</b>
second line <!-- kept -->]]><!-- not kept --> end</string>
</strings>
)";

// A strings document built in memory, so that no parser bound applies: `depth` groups named "g",
// one inside the other, with a string "s" reading "deep" in the innermost. Built from the inside
// out: appending to an element walks the element's ancestors.
QDomDocument nestedGroups(int depth) {
    QDomDocument document;
    QDomElement inner = document.createElement(QStringLiteral("string"));
    inner.setAttribute(QStringLiteral("name"), QStringLiteral("s"));
    inner.appendChild(document.createTextNode(QStringLiteral("deep")));
    for (int i = 0; i < depth; ++i) {
        QDomElement group = document.createElement(QStringLiteral("group"));
        group.setAttribute(QStringLiteral("name"), QStringLiteral("g"));
        group.appendChild(inner);
        // QDomElement is a handle to a shared node, so this moves the handle one level out and
        // copies nothing.
        inner = group;
    }
    // appendChild returns the node it added, so the groups end up inside the strings element.
    document.appendChild(document.createElement(QStringLiteral("strings"))).appendChild(inner);
    return document;
}

// A depth of 2 gives "g/g/s".
QString nestedPath(int depth) {
    return QStringLiteral("g/").repeated(depth) + QStringLiteral("s");
}

} // namespace

TEST_F(StringListTest, LooksUpTextsByPath) {
    load(sampleFile);
    struct Case {
        const char* path;
        std::optional<QString> expected; // nullopt: none
    };
    // A reference to nothing, or to a group, becomes the text null, while [[name]] is left alone.
    // Values are written from their parsed form: 1.50 gives 1.5, an unreadable number NaN, and a
    // colour the decimal of its unsigned 32-bit value. For booleans, just the word true in any
    // letter case counts, so yes is false. Dates are moved to UTC: midnight at -05:30 is 05:30.
    // Arrays are joined with commas and keep empty items, hence the trailing comma of words.
    const Case cases[] = {
        {"generic/button-back", QStringLiteral("Back")},
        {"a/b", QStringLiteral("xzy")},
        {"a/missing", QStringLiteral("xnully")},
        {"a/placeholder", QStringLiteral("Hello [[name]], z!")},
        {"a/two-lines", QStringLiteral("a${a/\nc}b")},
        {"a/to-group", QStringLiteral("[null]")},
        // A path that continues past a text entry gives that entry.
        {"generic/button-back/more/names", QStringLiteral("Back")},
        {"typed/n", QStringLiteral("1.5")},
        {"typed/n-empty", QStringLiteral("0")},
        {"typed/n-bad", QStringLiteral("NaN")},
        {"typed/yes", QStringLiteral("true")},
        {"typed/b-empty", QStringLiteral("false")},
        {"typed/no", QStringLiteral("false")},
        {"typed/orange", QString::number(0xffff8800u)},
        {"typed/c-empty", QString::number(0xff000000u)},
        {"typed/d", QStringLiteral("1980-01-01T05:30:00.000Z")},
        {"typed/d-empty", QStringLiteral("1980-01-01T06:00:00.000Z")},
        {"typed/s-empty", QStringLiteral("")},
        {"typed/words", QStringLiteral("one,z,")},
        {"typed/numbers", QStringLiteral("1,2.5,0")},
        {"typed/flags", QStringLiteral("true,false,false")},
        {"typed/after-unknown", QStringLiteral("still read")},
        {"typed/unknown", std::nullopt},
        {"markup", QStringLiteral("<a href=\"event:x\">Link</a> & <b>bold</b>\nsecond line <!-- kept --> end")},
        {"nothing/here", std::nullopt},
        {"generic/nothing", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const QString text = list.getString(QString::fromUtf8(c.path));
        if (c.expected) {
            // Qt compares a null QString equal to an empty one, so the comparison alone could not
            // tell the existing entry s-empty from a path that leads nowhere.
            EXPECT_FALSE(text.isNull()) << c.path;
            EXPECT_EQ(text, *c.expected) << c.path;
        } else {
            EXPECT_TRUE(text.isNull()) << c.path << " gave " << text.toStdString();
        }
    }
}

TEST_F(StringListTest, PathEndingOnAGroupYieldsNoneAndReportsIt) {
    load(sampleFile);
    // Created after the load, so that the messages found below come from the look-ups.
    LogCapture log;
    // A group has no value of its own, so each getter gives its form of nothing, a null text or an
    // empty optional, and names the group in the log.
    EXPECT_TRUE(list.getString(QStringLiteral("generic")).isNull());
    EXPECT_FALSE(list.getNumber(QStringLiteral("typed")).has_value());
    EXPECT_FALSE(list.getStringArray(QStringLiteral("typed")).has_value());
    EXPECT_TRUE(log.contains(QStringLiteral("StringList :: Error trying to read node [generic] of type [group]")));
    EXPECT_TRUE(log.contains(QStringLiteral("StringList :: Error trying to read node [typed] of type [group]")));
}

TEST_F(StringListTest, UnknownElementKindsAreReportedAndSkipped) {
    // The report is made while the document is read, so the capture has to stand before load. The
    // entry after the unknown one must still arrive.
    LogCapture log;
    load(R"(<strings><float name="f">1</float><string name="s">ok</string></strings>)");
    EXPECT_TRUE(list.getString(QStringLiteral("f")).isNull());
    EXPECT_EQ(list.getString(QStringLiteral("s")), QStringLiteral("ok"));
    EXPECT_TRUE(log.contains(QStringLiteral("StringList :: Error parsing string node of type [float]")));
}

TEST_F(StringListTest, TypedLookUps) {
    load(sampleFile);
    EXPECT_EQ(list.getNumber(QStringLiteral("typed/n")), 1.5);
    EXPECT_EQ(list.getNumber(QStringLiteral("typed/n-empty")), 0.0);
    // NaN never equals itself, so this needs isnan. Unreadable text gives a present NaN, whereas a
    // missing path gives no value at all.
    EXPECT_TRUE(std::isnan(*list.getNumber(QStringLiteral("typed/n-bad"))));
    EXPECT_EQ(list.getNumber(QStringLiteral("typed/twelve")), 12.0); // a string read as a number
    EXPECT_FALSE(list.getNumber(QStringLiteral("typed/none")).has_value());

    EXPECT_EQ(list.getBoolean(QStringLiteral("typed/yes")), true);
    EXPECT_EQ(list.getBoolean(QStringLiteral("typed/b-empty")), false);
    EXPECT_EQ(list.getBoolean(QStringLiteral("typed/no")), false);

    EXPECT_EQ(list.getColor(QStringLiteral("typed/orange")), 0xffff8800u);
    // An empty colour element is opaque black, not the transparent black of a default Color.
    EXPECT_EQ(list.getColor(QStringLiteral("typed/c-empty")), 0xff000000u);

    // The comment between the items makes no item of its own, the reference in the second resolves
    // to z, and the empty third stays as an empty text.
    EXPECT_EQ(list.getStringArray(QStringLiteral("typed/words")),
              (QStringList{QStringLiteral("one"), QStringLiteral("z"), QStringLiteral("")}));
    EXPECT_EQ(list.getNumberArray(QStringLiteral("typed/numbers")), (QList<double>{1.0, 2.5, 0.0}));
    EXPECT_EQ(list.getBooleanArray(QStringLiteral("typed/flags")), (QList<bool>{true, false, false}));
    // A named colour is opaque, while the eight-digit form keeps its alpha of 0x80.
    EXPECT_EQ(list.getColorArray(QStringLiteral("typed/colors")), (QList<uint32_t>{0xffff0000u, 0x80ff0000u}));
    // An array of another kind can be read as texts, each item in its written form; a single value
    // is not wrapped into an array of one.
    EXPECT_EQ(list.getStringArray(QStringLiteral("typed/numbers")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2.5"), QStringLiteral("0")}));
    EXPECT_FALSE(list.getStringArray(QStringLiteral("typed/n")).has_value()); // not an array

    // The result is the data element itself, with the point element as its first child.
    const QDomElement data = list.getXML(QStringLiteral("typed/xml"));
    ASSERT_FALSE(data.isNull());
    EXPECT_EQ(data.tagName(), QStringLiteral("data"));
    EXPECT_EQ(data.firstChildElement().attribute(QStringLiteral("y")), QStringLiteral("2"));
    EXPECT_EQ(data.firstChildElement().text(), QStringLiteral("p"));
    EXPECT_TRUE(list.getXML(QStringLiteral("typed/n")).isNull());
    // Each call gives a copy: changing one leaves the list as it was.
    QDomElement changed = list.getXML(QStringLiteral("typed/xml"));
    // Copies of a QDomElement share one node, so getXML has to clone deeply; if it handed out the
    // stored element, this write would show in the next call.
    changed.firstChildElement().setAttribute(QStringLiteral("y"), QStringLiteral("9"));
    EXPECT_EQ(list.getXML(QStringLiteral("typed/xml")).firstChildElement().attribute(QStringLiteral("y")),
              QStringLiteral("2"));
}

TEST_F(StringListTest, ChoosesEntriesByLanguage) {
    load(sampleFile);
    struct Case {
        QStringList current;
        QStringList asked;
        const char* path;
        std::optional<QString> expected;
    };
    const QString fr = QStringLiteral("fr"), de = QStringLiteral("de"), at = QStringLiteral("at"),
                  es = QStringLiteral("es");
    // The order of the requested codes decides, not the order in the file: es, de, fr gives german
    // because nothing matches es and de comes next, although the french entry stands earlier. One
    // entry may list several codes, so at finds "de, at". The neutral entry is used when no code
    // matches, and without one there is no result.
    const Case cases[] = {
        {{}, {}, "languages/t", QStringLiteral("neutral")},
        {{fr}, {}, "languages/t", QStringLiteral("french")},
        {{es}, {}, "languages/t", QStringLiteral("neutral")},
        {{es, de, fr}, {}, "languages/t", QStringLiteral("german")},
        {{es, fr, de}, {}, "languages/t", QStringLiteral("french")},
        {{es, at}, {}, "languages/t", QStringLiteral("german")},
        {{fr}, {de}, "languages/t", QStringLiteral("german")}, // given codes replace the current ones
        {{}, {}, "languages/only-fr", std::nullopt},
        {{fr}, {}, "languages/only-fr", QStringLiteral("seulement")},
    };
    for (const Case& c : cases) {
        // Replaces the whole list of codes, so a case with none returns to the neutral entries and
        // nothing carries over from the case before.
        list.setCurrentLanguages(c.current);
        const QString text = list.getString(QString::fromUtf8(c.path), c.asked);
        EXPECT_EQ(text.isNull(), !c.expected.has_value()) << c.path;
        if (c.expected) {
            EXPECT_EQ(text, *c.expected) << c.path << " in " << c.current.join(',').toStdString();
        }
    }
}

TEST_F(StringListTest, ReferencesUseTheLanguagesOfTheLookUp) {
    load(R"(<strings>
      <string name="word">word</string><string name="word" language="fr">mot</string>
      <string name="line">[${word}]</string>
    </strings>)");
    // line exists only in neutral form, yet its reference is looked up afresh in French and gives
    // mot. Asking for en replaces fr all the way down, and since there is no English word, the
    // neutral one is used.
    list.setCurrentLanguages({QStringLiteral("fr")});
    EXPECT_EQ(list.getString(QStringLiteral("line")), QStringLiteral("[mot]"));
    EXPECT_EQ(list.getString(QStringLiteral("line"), {QStringLiteral("en")}), QStringLiteral("[word]"));
    // The text passed in need not belong to the list; its references are still resolved, including
    // the nested one inside line.
    EXPECT_EQ(list.getProcessedString(QStringLiteral("${word} [[name]] ${line}")),
              QStringLiteral("mot [[name]] [mot]"));
    EXPECT_EQ(list.getProcessedString(QStringLiteral("${word}"), {QStringLiteral("en")}), QStringLiteral("word"));
    // Neither "$ {" with a space nor an unclosed "${word" is a reference, and both stay as
    // written. The path that starts at "${}" swallows the following "${nope}", so the two together
    // give one null.
    EXPECT_EQ(list.getProcessedString(QStringLiteral("$ {word} ${} ${nope} ${word")),
              QStringLiteral("$ {word} null ${word")); // the path of "${}" runs to the next "}"
}

TEST_F(StringListTest, SendsChangedLanguage) {
    int events = 0;
    // The listener runs inside setCurrentLanguages and must already see the new codes, so the list
    // has to store them before it sends the event.
    list.addEventListener(StringListEvent::CHANGED_LANGUAGE, this, [&](const Event& e) {
        ++events;
        EXPECT_EQ(e.target, &list);
        EXPECT_EQ(list.getCurrentLanguages(), (QStringList{QStringLiteral("ja"), QStringLiteral("en")}));
    });
    EXPECT_TRUE(list.getCurrentLanguages().isEmpty());
    list.setCurrentLanguages({QStringLiteral("ja"), QStringLiteral("en")});
    EXPECT_EQ(events, 1);
    // The listener refers to the local counter, so it is removed before that goes out of scope.
    list.removeEventListeners(this);
}

TEST_F(StringListTest, ReadsByteOrderMarkCommentsAndCData) {
    // The UTF-8 byte order mark stands before the XML declaration, where the reader has to step
    // over it.
    QByteArray bytes("\xEF\xBB\xBF");
    bytes += "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!-- c --><strings><!-- c -->"
             "<string name=\"k\"><!-- c -->\xE3\x81\x8B<![CDATA[ <i>${x}</i> ]]></string></strings>";
    load(bytes);
    // Text and CDATA are joined into one value with the spaces of the CDATA kept. References are
    // resolved inside CDATA as well, so the unknown x becomes null, while the tags stay plain
    // characters.
    EXPECT_EQ(list.getString(QStringLiteral("k")), QString::fromUtf8("\xE3\x81\x8B <i>null</i> "));
}

TEST_F(StringListTest, MergesASecondFile) {
    load(R"(<strings>
      <group name="pages">
        <group name="main"><string name="title">Tessaru</string><string name="play">Play</string></group>
        <string name="keep">kept</string>
      </group>
      <group name="generic"><string name="ok">OK</string></group>
      <string name="t">neutral</string><string name="t" language="fr">french</string>
      <string name="first">1</string><string name="second">2</string>
    </strings>)");
    // Each part meets the first file in a different way: groups merge entry by entry, a text takes
    // the place of a group, a number takes the place of a string, and new names are added.
    load(R"(<strings>
      <group name="pages"><group name="main"><string name="title">Tessaru!</string></group>
                          <string name="added">new</string></group>
      <string name="generic">now a text</string>
      <string name="t">plain</string>
      <number name="first">10</number>
      <string name="third">3</string>
    </strings>)");
    struct Case {
        const char* path;
        std::optional<QString> expected;
    };
    // pages/main/play and pages/keep come from the first file alone and show that a merged group
    // keeps what the second file does not mention. generic/ok gives the new text because a path
    // that runs on past a text entry ends at that entry.
    const Case cases[] = {
        {"pages/main/title", QStringLiteral("Tessaru!")},
        {"pages/main/play", QStringLiteral("Play")},
        {"pages/keep", QStringLiteral("kept")},
        {"pages/added", QStringLiteral("new")},
        // A text named like a group replaces the whole group.
        {"generic", QStringLiteral("now a text")},
        {"generic/ok", QStringLiteral("now a text")},
        {"t", QStringLiteral("plain")},
        {"first", QStringLiteral("10")},
        {"third", QStringLiteral("3")},
    };
    for (const Case& c : cases) {
        const QString text = list.getString(QString::fromUtf8(c.path));
        EXPECT_EQ(text.isNull(), !c.expected.has_value()) << c.path;
        if (c.expected) {
            EXPECT_EQ(text, *c.expected) << c.path;
        }
    }
    // The language variant survives the merge of a neutral namesake, and entries keep their places.
    EXPECT_EQ(list.getString(QStringLiteral("t"), {QStringLiteral("fr")}), QStringLiteral("french"));
    QStringList names;
    for (const auto& item : list.root().items())
        names.append(item->name());
    // The two t entries are the neutral text and its French variant, which count as different
    // entries. The replaced generic and first hold their old positions, and third, new in the
    // second file, goes to the end.
    EXPECT_EQ(names.join(','), QStringLiteral("pages,generic,t,t,first,second,third"));
}

TEST_F(StringListTest, GroupsNestedBeyondTheDepthBoundAreRefusedWhole) {
    // The document element, the groups and the string: one level more than the bound.
    const int tooDeep = XMLUtils::MAX_DEPTH - 1;
    for (const int depth : {tooDeep, 20000}) { // 20000 overflowed the stack of the recursive reader
        LogCapture log;
        // The document never passed the parser, so the list itself has to check the depth, and do
        // so before it changes anything: the same list is used for both depths and must still be
        // empty after each.
        list.setFromXML(nestedGroups(depth));
        EXPECT_TRUE(log.contains(QStringLiteral("nested deeper than %1 levels").arg(XMLUtils::MAX_DEPTH))) << depth;
        EXPECT_TRUE(list.root().items().empty()) << depth;
    }
    // At the bound a file reads, merges over itself, is looked up and freed as usual.
    const int deepest = tooDeep - 1;
    list.setFromXML(nestedGroups(deepest));
    // The second load sends the merge down through all the levels, not just the reading.
    list.setFromXML(nestedGroups(deepest));
    EXPECT_EQ(list.getString(nestedPath(deepest)), QStringLiteral("deep"));
    // One item at the root shows that the second g was merged into the first and not placed beside
    // it.
    ASSERT_EQ(list.root().items().size(), 1u);
}

TEST_F(StringListTest, AFileOfAsManyEntriesAsTheParserTakesLoads) {
    // Merging searched every entry for each new one: minutes for this file.
    const int entries = static_cast<int>(XMLUtils::MAX_ELEMENTS) - 1;
    QByteArray xml = "<strings>";
    // All names differ, so each new entry is compared with the list and matches nothing, the
    // costliest case for a merge that searches.
    for (int i = 0; i < entries; ++i)
        xml += "<string name=\"k" + QByteArray::number(i) + "\">" + QByteArray::number(i) + "</string>";
    load(xml + "</strings>");
    EXPECT_EQ(list.root().items().size(), static_cast<std::size_t>(entries));
    EXPECT_EQ(list.getString(QStringLiteral("k%1").arg(entries - 1)), QString::number(entries - 1));
}

TEST(StringListDuplicates, DuplicateKeysOfOneFileAreLoggedAndKeepTheMergeResult) {
    struct Case {
        std::vector<QByteArray> files; // each inside <strings>
        const char* path;
        const char* expected; // null: none
        const char* logged;   // null: no duplicate line
    };
    // What a duplicate does depends on whether its enclosing group is already in the list. Entries
    // merging into the root or an existing group meet each other there, so the later one wins or
    // two groups join. A new group keeps both as they stand, and a look-up stops at the first:
    // g/h/b finds nothing because the first h holds only a, although the second h has b.
    const Case cases[] = {
        // At the top level the later entry replaces the earlier at its place...
        {{R"(<string name="a">1</string><string name="a">2</string>)"},
         "a",
         "2",
         "Duplicate key [a] in one file: the later entry is used"},
        {{R"(<group name="g"><string name="a">1</string></group><group name="g"><string name="b">2</string></group>)"},
         "g/b",
         "2",
         "Duplicate key [g] in one file: the groups are merged"},
        // ...inside a new group both stay and look-ups find the first.
        {{R"(<group name="g"><string name="a">1</string><string name="a">2</string></group>)"},
         "g/a",
         "1",
         "Duplicate key [g/a] in one file: the first entry is used"},
        {{R"(<group name="g"><group name="h"><string name="a">1</string></group>
             <group name="h"><string name="b">2</string></group></group>)"},
         "g/h/b",
         nullptr,
         "Duplicate key [g/h] in one file: the first entry is used"},
        // A second file merges into the group of the first: its later entry wins.
        {{R"(<group name="g"><string name="a">0</string></group>)",
          R"(<group name="g"><string name="a">1</string><string name="a">2</string></group>)"},
         "g/a",
         "2",
         "Duplicate key [g/a] in one file: the later entry is used"},
        // Overriding an earlier file's entry and language variants are no duplicates.
        {{R"(<group name="g"><string name="a">0</string></group>)",
          R"(<group name="g"><string name="a">1</string></group>)"},
         "g/a",
         "1",
         nullptr},
        {{R"(<string name="t">n</string><string name="t" language="fr">f</string>)"}, "t", "n", nullptr},
    };
    for (const Case& c : cases) {
        // A new list for each case, so that entries of one case cannot count as earlier files of
        // the next.
        StringList list{QStringLiteral("StringListDuplicates")};
        LogCapture log;
        for (const QByteArray& file : c.files)
            list.setFromXML(parse("<strings>" + file + "</strings>"));
        const QString text = list.getString(QString::fromUtf8(c.path));
        EXPECT_EQ(text.isNull(), c.expected == nullptr) << c.path;
        if (c.expected) {
            EXPECT_EQ(text, QString::fromUtf8(c.expected)) << c.path;
        }
        if (c.logged) {
            EXPECT_TRUE(log.contains(QString::fromUtf8(c.logged))) << c.logged;
            // Exactly one line is wanted: reporting the pair once for each of its two entries
            // would pass the contains check above but not this count.
            EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                                    [](const QString& line) { return line.contains(u"Duplicate key"); }),
                      1)
                << c.logged;
        } else {
            EXPECT_FALSE(log.contains(QStringLiteral("Duplicate key"))) << c.path;
        }
    }
}

TEST_F(StringListTest, CyclesGiveNull) {
    load(R"(<strings>
      <string name="a">1${b}</string><string name="b">2${a}</string>
      <string name="self">[${self}]</string>
      <string name="deep">(${deep/x})</string>
      <string-array name="list"><item>i</item><item>${list}</item></string-array>
      <string name="twice">${c}${c}</string><string name="c">c</string>
    </strings>)");
    LogCapture log;
    // a writes 1 and enters b, b writes 2 and meets a again, which is still being expanded, so
    // that inner reference becomes null. The text gathered up to there is kept.
    EXPECT_EQ(list.getString(QStringLiteral("a")), QStringLiteral("12null"));
    EXPECT_EQ(list.getString(QStringLiteral("b")), QStringLiteral("21null"));
    EXPECT_EQ(list.getString(QStringLiteral("self")), QStringLiteral("[null]"));
    // deep/x runs on past the text entry deep and so ends at deep itself, which makes this a cycle
    // although the paths differ.
    EXPECT_EQ(list.getString(QStringLiteral("deep")), QStringLiteral("(null)"));
    // An item that refers to its own array gives null for that item alone, and the other items are
    // kept.
    EXPECT_EQ(list.getString(QStringLiteral("list")), QStringLiteral("i,null"));
    // Each reference in the text starts a chain of its own, so the cycle found in the first does
    // not affect the second.
    EXPECT_EQ(list.getProcessedString(QStringLiteral("${a}|${self}")), QStringLiteral("12null|[null]"));
    // The same entry twice side by side is no cycle.
    EXPECT_EQ(list.getString(QStringLiteral("twice")), QStringLiteral("cc"));
    EXPECT_TRUE(log.contains(QStringLiteral("Cyclic reference")));
}

TEST_F(StringListTest, ReferencesNestAtMostTheDepthLimit) {
    QByteArray xml = "<strings><string name=\"c0\">end</string>";
    // Each entry is just a reference to the one before it, so reading c2 follows two references,
    // c1 and then c0. The loop goes one past the limit to have an entry that needs one reference
    // too many.
    for (int i = 1; i <= StringList::MAX_REFERENCE_DEPTH + 1; ++i)
        xml += QStringLiteral("<string name=\"c%1\">${c%2}</string>").arg(i).arg(i - 1).toUtf8();
    xml += "</strings>";
    load(xml);
    EXPECT_EQ(list.getString(QStringLiteral("c%1").arg(StringList::MAX_REFERENCE_DEPTH)), QStringLiteral("end"));
    // The innermost reference is refused and gives null; as the entries add no text of their own,
    // that null comes up the chain unchanged.
    EXPECT_EQ(list.getString(QStringLiteral("c%1").arg(StringList::MAX_REFERENCE_DEPTH + 1)), QStringLiteral("null"));
}

// Entries whose references multiply: level k holds ten references to level k − 1, so level 12 would
// expand to about 10^13 characters. Each shape must stop at the length bound, quickly.
TEST_F(StringListTest, ReferenceBombsStopAtTheLengthBound) {
    struct Bomb {
        const char* name;
        const char* base; // the entry of level 0
        bool asArray;     // levels above 0 as arrays of ten items instead of one text
    };
    // Each shape grows by something different: stored characters, the four letters of null, or the
    // commas between empty items. A bound that counted stored text alone would miss the last two.
    const Bomb bombs[] = {
        {"text", "<string name=\"l0\">0123456789</string>", false},
        {"missing references", "<string name=\"l0\">${nowhere}</string>", false},
        {"empty array items", "<string-array name=\"l0\"><item/><item/><item/></string-array>", true},
    };
    for (const Bomb& bomb : bombs) {
        StringList strings{QStringLiteral("bombs")};
        QByteArray xml = QByteArray("<strings>") + bomb.base;
        for (int level = 1; level <= 12; ++level) {
            const QString reference = QStringLiteral("${l%1}").arg(level - 1);
            QString entry;
            if (bomb.asArray) {
                entry = QStringLiteral("<string-array name=\"l%1\">").arg(level);
                for (int i = 0; i < 10; ++i)
                    entry += QStringLiteral("<item>") + reference + QStringLiteral("</item>");
                entry += QStringLiteral("</string-array>");
            } else {
                // Ten references side by side in one text, so each level is ten times as long as
                // the one below.
                entry = QStringLiteral("<string name=\"l%1\">%2</string>").arg(level).arg(reference.repeated(10));
            }
            xml += entry.toUtf8();
        }
        xml += "<string name=\"top\">[${l12}]</string></strings>";
        strings.setFromXML(parse(xml));

        // Inside another text, a reference that runs into the bound is replaced as a whole, which
        // leaves just the brackets of top around null. Read directly, l12 keeps what was expanded
        // before the bound and then ends in null.
        const QString top = strings.getString(QStringLiteral("top"));
        const QString level = strings.getString(QStringLiteral("l12"));
        EXPECT_EQ(top, QStringLiteral("[null]")) << bomb.name;
        // The margin of 200 leaves room for what is still written once the bound is reached, such
        // as the closing null.
        EXPECT_LE(level.size(), StringList::MAX_EXPANDED_LENGTH + 200) << bomb.name;
        EXPECT_TRUE(level.endsWith(QStringLiteral("null"))) << bomb.name;
    }
}

TEST_F(StringListTest, ExpansionsWithinTheBoundAreComplete) {
    // Three levels of ten make 10 × 1000 = 10000 characters from 1110 references, 10 to l2, 100 to
    // l1 and 1000 to l0. This must come out whole, so that the bound on large expansions does not
    // cut ordinary ones.
    QByteArray xml = "<strings><string name=\"l0\">0123456789</string>";
    for (int level = 1; level <= 3; ++level)
        xml += QStringLiteral("<string name=\"l%1\">%2</string>")
                   .arg(level)
                   .arg(QStringLiteral("${l%1}").arg(level - 1).repeated(10))
                   .toUtf8();
    xml += "</strings>";
    load(xml);
    EXPECT_EQ(list.getString(QStringLiteral("l3")), QStringLiteral("0123456789").repeated(1000));
}

TEST(StringListRegistry, FindsAndCreatesListsByName) {
    // With a second argument getList returns a pointer, and false means that it may not create the
    // list, so an unknown name gives null. The form without it returns a reference and creates the
    // list when needed.
    EXPECT_EQ(StringList::getList(QStringLiteral("registry-none"), false), nullptr);
    StringList first{QStringLiteral("registry-a")};
    // A second list may carry a name that is taken, but the name goes on finding the first.
    StringList second{QStringLiteral("registry-a")};
    EXPECT_EQ(&StringList::getList(QStringLiteral("registry-a")), &first);
    EXPECT_EQ(StringList::getList(QStringLiteral("registry-a"), false), &first);

    // Nothing in this test owns the created list; it stays findable under its name, so other tests
    // should not rely on that name being free.
    StringList& created = StringList::getList(QStringLiteral("registry-created"));
    EXPECT_EQ(created.name(), QStringLiteral("registry-created"));
    EXPECT_EQ(StringList::getList(QStringLiteral("registry-created"), false), &created);
    EXPECT_EQ(StringList::getList(QStringLiteral("registry-created"), true), &created);

    // No name and a null name both mean the one list whose name is empty.
    EXPECT_EQ(&StringList::getList(), &StringList::getList(QString()));
    EXPECT_EQ(StringList::getList().name(), QString());

    {
        // The braces end the list's life before the next look-up. Its destructor has to take it
        // out of the registry, or getList would return a pointer to a destroyed object.
        StringList temporary{QStringLiteral("registry-temporary")};
        EXPECT_EQ(StringList::getList(QStringLiteral("registry-temporary"), false), &temporary);
    }
    EXPECT_EQ(StringList::getList(QStringLiteral("registry-temporary"), false), nullptr);
}
