// The application's strings file: its structure, the keys the screens read, `${path}` references,
// placeholders, markup, the about texts and the analytics texts.

#include "StringsFile.h"
#include "StringKeys.h"
#include "foundation/StringList.h"
#include "foundation/XMLUtils.h"

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QRegularExpression>

#include <optional>
#include <vector>

namespace tessaru::stringsfile {
namespace {

// The tests share the one parsed file that strings() returns and only read it, so they can run in
// any order. The fixture has no state of its own.
class StringsFileTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running. Without it an unreadable file
    // would leave the tables empty, and the tests that loop over the entries would pass without
    // having checked one.
    void SetUp() override { ASSERT_TRUE(strings().error.isEmpty()) << strings().error.toStdString(); }
};

// The top groups are compared as a list, so their order in the file counts as well as their names.
TEST_F(StringsFileTest, DocumentIsPlainXmlWithTheThreeTopGroups) {
    const StringsFile& file = strings();
    EXPECT_EQ(file.rootName, "strings");
    EXPECT_EQ(file.topGroups, (QStringList{"generic", "language", "pages"}));
    EXPECT_TRUE(file.problems.isEmpty()) << file.problems.join("\n").toStdString();
}

TEST_F(StringsFileTest, EveryKeyTheScreensReadHoldsText) {
    const QStringList keys = namedKeys();
    // A set drops repeats: ten paths with one listed twice give a set of nine, and the sizes
    // differ.
    EXPECT_EQ(keys.size(), QSet<QString>(keys.begin(), keys.end()).size()) << "a key is listed twice";
    for (const QString& key : keys) {
        // Stops at the first missing key. The blank check below cannot replace this one, since a
        // path that leads nowhere expands to "null", which is not blank.
        ASSERT_TRUE(strings().hasText(key)) << key.toStdString();
        EXPECT_FALSE(text(key).trimmed().isEmpty()) << key.toStdString();
    }
}

// The groups are looked up in the table of groups, not of texts. Ids are checked here for methods
// and alphabets; those of the systems and language groups are listed in kPlainKeys.
TEST_F(StringsFileTest, PrefixesJoinedWithIdsInCodeAreGroupsWithEveryId) {
    for (const char* group : {"language/methods", "language/alphabets", "language/systems", "language/groups",
                              "pages/game/tutorial", "pages/new-5-learning/tracking", "pages/settings/tracking"})
        EXPECT_TRUE(strings().groups.contains(group)) << group;
    for (const char* key : {"language/methods/read", "language/methods/write", "language/alphabets/katakana",
                            "language/alphabets/hiragana"})
        EXPECT_TRUE(strings().hasText(key)) << key;
}

TEST_F(StringsFileTest, QuotedTextsAreExact) {
    // Expected values are compared with text(), so references are expanded but placeholders still
    // stand in their brackets. Changing the wording in strings.xml means changing it here too.
    const std::vector<std::pair<const char*, QString>> cases = {
        {"generic/button-back", "Back"},
        {"generic/button-next", "Next"},
        {"language/methods/read", "Read"},
        {"language/methods/write", "Write"},
        {"language/systems/hepburn", "Revised Hepburn"},
        {"language/systems/nihon-shiki", "Nihon-shiki"},
        {"language/systems/kunrei-shiki", "Kunrei-shiki"},
        {"language/alphabets/katakana", "Katakana"},
        {"language/alphabets/hiragana", "Hiragana"},
        {"language/groups/gojuon", QString::fromUtf8("Goj\u016bon (single characters)")},
        {"language/groups/yoon", QString::fromUtf8("Y\u014don (compound characters)")},
        {"language/groups/dakuten", "Dakuten (voiced sounds)"},
        {"language/groups/handakuten", "Handakuten (semi-voiced sounds)"},
        {"language/groups/rare", "Particles or rare characters"},
        {"language/groups/historical", "Historical/obsolete characters"},
        {"pages/main/title", "TESSARU"},
        {"pages/main/button-continue", "Continue game"},
        {"pages/main/button-new", "New game"},
        {"pages/main/button-about", "About"},
        {"pages/about/title", "About"},
        {"pages/profile-selector/title", "Select profile to continue"},
        {"pages/profile-selector/profile-title", "[[name]] <small>([[method]])</small>"},
        {"pages/profile-selector/profile-description",
         "<small>Alphabets: [[alphabets]]\nSystem: [[system]][[groups]]\nProficiency: [[chars]]/[[total]] "
         "([[percentage]]%)\nLearning retention: [[percentage-retention]]%[[finished]]</small>"},
    };
    for (const auto& [key, expected] : cases)
        EXPECT_EQ(text(key), expected) << key;
}

TEST_F(StringsFileTest, PlaceholdersAreExactlyThoseTheScreensFill) {
    // Turned into a hash so that a key without a row can be looked up too: value() then gives an
    // empty set. "generic/button-back" has no row, so "Back" passes and "Back [[name]]" would not.
    QHash<QString, QSet<QString>> expected;
    for (const auto& c : kPlaceholders)
        expected.insert(c.key, c.names);
    for (const QString& key : namedKeys())
        EXPECT_EQ(placeholders(text(key)), expected.value(key))
            << key.toStdString() << ": " << QStringList(placeholders(text(key)).values()).join(",").toStdString();
}

TEST_F(StringsFileTest, ReferencesResolveAndBracketsBalance) {
    // A well-formed placeholder: double brackets around letters, digits, percent signs,
    // underscores or hyphens. A name with a space, such as [[first name]], does not match and is
    // reported below as a leftover bracket.
    static const QRegularExpression placeholder(R"(\[\[[A-Za-z0-9%_-]+\]\])");
    // Walks the entries of the file itself, so texts that no table in StringKeys.h names are
    // covered too.
    for (auto it = strings().entries.cbegin(); it != strings().entries.cend(); ++it) {
        QStringList errors;
        const QString expanded = expand(it.key(), errors);
        EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
        // remove() changes the string it is called on, so it works on a copy and the message can
        // still show the whole text. What remains may hold no double bracket and no opening of a
        // reference.
        const QString rest = QString(expanded).remove(placeholder);
        EXPECT_FALSE(rest.contains("[[") || rest.contains("]]") || rest.contains("${"))
            << it.key().toStdString() << ": " << expanded.toStdString();
    }
}

// Ties the tests' own reading of the file to the application's StringList. The other tests go
// through text() and expand(), so their findings hold for the application only as long as the two
// agree here.
TEST_F(StringsFileTest, TheStringListReadsEveryTextAsExpected) {
    const auto bytes = readFile(kSourceDir + "/assets/data/strings.xml");
    QDomDocument doc;
    QString error;
    // The test on bytes comes first, so a file that could not be read is never dereferenced.
    ASSERT_TRUE(bytes && tessaru::XMLUtils::parseDocument(*bytes, doc, &error)) << error.toStdString();
    tessaru::StringList list("strings-file-test");
    list.setFromXML(doc);
    list.setCurrentLanguages({"en"});
    for (auto it = strings().entries.cbegin(); it != strings().entries.cend(); ++it)
        EXPECT_EQ(list.getString(it.key()), text(it.key())) << it.key().toStdString();
}

// Texts shown by styled text nodes; every other text is shown as it stands, so markup there would
// show as raw tags. Fragments inserted into a styled text are plain too: markup does not nest.
bool isStyledText(const QString& key) {
    // The pattern is anchored at both ends, so a key must match an alternative in full. In the
    // tutorial the lookahead refuses "button" anywhere after "message-": "message-intro-top-read"
    // is styled, "message-intro-top-button" is not. A new styled text with markup needs its key
    // added here.
    static const QRegularExpression styled(
        "^(pages/about/(body-ios|body-android|body-desktop|paragraphs/.+|credits/.+)"
        "|pages/[a-z0-9-]+/description"
        "|pages/kana-card/(romanization|grade|answers)|pages/new-6-name/name-limit"
        "|pages/new-3-system/system-recommended|pages/stats/description-reviews-later"
        "|pages/new-4-groups/(description-(include|exclude|bottom)|item-label)"
        "|pages/new-5-learning/(description-options|item-.+)"
        "|pages/settings/[a-z-]+-description"
        "|pages/game/tutorial/message-((?!button).)+"
        "|pages/game/hud/bar-title"
        "|pages/finish/next(-alphabet|-groups|-practice)?"
        "|pages/profile-selector/(profile-title|profile-description|menu-delete-confirm-(title|message))"
        "|generic/(store-recovery|store-changed)/message-.+"
        "|generic/(nothing-to-play|save-failed|data-dir-unwritable|already-open|store-changed|link-failed)/message)$");
    return styled.match(key).hasMatch();
}

// Reads a styled text as the text node does: top-level "small" and "a" elements, bare ampersands
// kept literally. Returns the links' addresses, or an error.
std::optional<QStringList> readMarkup(const QString& text, QString& error) {
    // Matches an ampersand that does not begin an entity. In "?id=1&hl=en" it is escaped, as no
    // semicolon follows the name; "&amp;" and "&#233;" are left alone, or they would be escaped
    // twice.
    static const QRegularExpression bareAmp("&(?!([A-Za-z][A-Za-z0-9]*|#[0-9]+|#x[0-9A-Fa-f]+);)");
    QDomDocument doc;
    QString escaped = text;
    escaped.replace(bareAmp, "&amp;");
    // The text may mix loose words with several elements, while XML wants a single root, so one is
    // put around it.
    if (!doc.setContent("<root>" + escaped + "</root>", false, &error))
        return std::nullopt;
    QStringList links;
    // Visits only the elements directly under the root. That is enough because an element that
    // holds another is rejected.
    for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() != "small" && e.tagName() != "a")
            error = "<" + e.tagName() + "> has no style";
        else if (!e.firstChildElement().isNull())
            error = "<" + e.tagName() + "> holds an element; markup does not nest";
        else if (e.tagName() == "a" && !e.attribute("href").startsWith("https://"))
            error = "link without an https address";
        // Reads the caller's string as the sign of failure, so callers pass it in empty; an old
        // message would reject the first element.
        if (!error.isEmpty())
            return std::nullopt;
        if (e.tagName() == "a")
            links << e.attribute("href");
    }
    // A text without links gives an empty list, which is a success and differs from nullopt.
    return links;
}

TEST_F(StringsFileTest, MarkupOnlyInStyledTextsAndWellFormed) {
    for (auto it = strings().entries.cbegin(); it != strings().entries.cend(); ++it) {
        const QString value = text(it.key());
        // Plain texts are only searched for an opening angle bracket; an ampersand is fine there
        // because nothing parses them.
        if (!isStyledText(it.key())) {
            EXPECT_FALSE(value.contains('<')) << it.key().toStdString() << " is shown as plain text";
            continue;
        }
        QString error;
        EXPECT_TRUE(readMarkup(value, error).has_value()) << it.key().toStdString() << ": " << error.toStdString();
    }
}

TEST_F(StringsFileTest, AboutTextsHaveFiveParagraphsAndDifferOnlyInTheStoreLink) {
    // Paragraphs are separated by one blank line, so five of them need four separators. The sizes
    // are asserted before the loop indexes both lists.
    const QStringList ios = text("pages/about/body-ios").split("\n\n");
    const QStringList android = text("pages/about/body-android").split("\n\n");
    ASSERT_EQ(ios.size(), 5);
    ASSERT_EQ(android.size(), 5);
    int differing = 0;
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(ios[i].trimmed().isEmpty());
        differing += ios[i] != android[i] ? 1 : 0;
    }
    EXPECT_EQ(differing, 1);
    const QString both = ios.join("\n\n") + android.join("\n\n");
    for (const char* word : {"Tessaru", "katakana", "hiragana", "kana", "Japanese"})
        EXPECT_TRUE(both.contains(word)) << word;

    QString error;
    const auto iosLinks = readMarkup(ios.join("\n\n"), error);
    const auto androidLinks = readMarkup(android.join("\n\n"), error);
    ASSERT_TRUE(iosLinks && androidLinks) << error.toStdString();
    EXPECT_EQ(iosLinks->size(), 4); // author, article, store, social page
    EXPECT_EQ(androidLinks->size(), 4);
    EXPECT_TRUE(iosLinks->filter("https://apps.apple.com/app/id").size() == 1);
    EXPECT_TRUE(androidLinks->filter("https://play.google.com/store/apps/details?id=").size() == 1);
    // The classes that exclude quotes keep the match within one address: it needs a question mark
    // and a later ampersand before the closing quote.
    EXPECT_TRUE(both.contains(QRegularExpression("href=\"[^\"]*\\?[^\"]*&[^\"]*\"")))
        << "addresses with several query parameters keep their bare ampersands";

    // The desktop text is the same without the store paragraph.
    QStringList desktop = text("pages/about/body-desktop").split("\n\n");
    // Index 3 is the fourth paragraph, the one with the store link. The lists are then compared
    // whole, so the other four must be identical and in the same order.
    QStringList withoutStore = ios;
    withoutStore.removeAt(3);
    EXPECT_EQ(desktop, withoutStore);
}

// Every work of others that the third-party notice lists is credited on the about page by name.
TEST_F(StringsFileTest, AboutCreditsNameEveryWorkOfTheThirdPartyNotice) {
    const auto notice = readFile(kSourceDir + "/THIRD-PARTY-NOTICES.md");
    ASSERT_TRUE(notice);
    QStringList errors;
    // Uses expand() and not text() so that broken references inside the credits come back in
    // errors.
    const QString credits = expand("pages/about/credits/body", errors);
    ASSERT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    QStringList works;
    // Each second-level heading is taken as the name of a work. "### " does not match, as its
    // third character is not a space; mid(3) cuts off the marker.
    for (const QString& line : QString::fromUtf8(*notice).split('\n'))
        if (line.startsWith("## "))
            works << line.mid(3).trimmed();
    // With no headings found, the loop below would pass without checking anything.
    ASSERT_FALSE(works.isEmpty());
    for (const QString& work : works)
        EXPECT_TRUE(credits.contains(work)) << work.toStdString() << " is not credited";
    EXPECT_TRUE(credits.contains("MIT"));
}

TEST_F(StringsFileTest, TrackingTextsAreStableEventIdParts) {
    static const QRegularExpression idPart("^[A-Za-z0-9._-]+$");
    // Takes the tracking texts from the file, so ones missing from kTrackingKeys are checked too.
    const QStringList keys = keysWithPrefix("pages/");
    for (const QString& key : keys.filter("/tracking/"))
        EXPECT_TRUE(idPart.match(text(key)).hasMatch())
            << key.toStdString() << ": \"" << text(key).toStdString() << "\" would break the event id";

    // Texts the analysis must tell apart.
    const std::vector<QStringList> distinct = {
        {"pages/new-1-method/tracking/event-method-selected-label-read",
         "pages/new-1-method/tracking/event-method-selected-label-write",
         "pages/new-1-method/tracking/event-method-selected-label-type",
         "pages/new-1-method/tracking/event-method-selected-label-draw"},
        {"pages/new-4-groups/tracking/event-groups-selected-include-action",
         "pages/new-4-groups/tracking/event-groups-selected-exclude-action"},
        {"pages/new-5-learning/tracking/event-options-selected-learning-action",
         "pages/new-5-learning/tracking/event-options-selected-disable-tooltips-action",
         "pages/new-5-learning/tracking/event-options-selected-fonts-action",
         "pages/new-5-learning/tracking/event-options-selected-hide-answers-action"},
        {"pages/new-5-learning/tracking/event-options-selected-learning-label-practice",
         "pages/new-5-learning/tracking/event-options-selected-learning-label-learn"},
        {"pages/new-5-learning/tracking/event-options-selected-all-label-true",
         "pages/new-5-learning/tracking/event-options-selected-all-label-false"},
        {"pages/new-5-learning/tracking/event-options-selected-fonts-label-calligraphic",
         "pages/new-5-learning/tracking/event-options-selected-fonts-label-gothic"},
        {"pages/settings/tracking/event-groups-selected-include-action",
         "pages/settings/tracking/event-groups-selected-exclude-action"},
        {"pages/settings/tracking/event-options-selected-fonts-action",
         "pages/settings/tracking/event-options-selected-hide-answers-action"},
        {"pages/settings/tracking/event-options-selected-fonts-label-calligraphic",
         "pages/settings/tracking/event-options-selected-fonts-label-gothic"},
        {"pages/settings/tracking/event-options-selected-hide-answers-label-true",
         "pages/settings/tracking/event-options-selected-hide-answers-label-false"},
        {"pages/game/tracking/event-round-played-action", "pages/game/tracking/event-round-correct-action",
         "pages/game/tracking/event-game-played-action", "pages/finish/tracking/event-finished-action"},
    };
    // Texts must differ within a group only; the set starts empty for each one. Four keys with two
    // equal texts give a set of three, and the sizes differ.
    for (const QStringList& set : distinct) {
        QSet<QString> seen;
        for (const QString& key : set)
            seen.insert(text(key));
        EXPECT_EQ(seen.size(), set.size()) << set.join(" / ").toStdString();
    }
}

TEST_F(StringsFileTest, ScriptFileNamesResolve) {
    const auto bytes = readFile(kSourceDir + "/assets/data/script.xml");
    if (!bytes)
        GTEST_SKIP() << "no script file yet";
    // Captures the path between the braces: "${language/groups/yoon}" gives
    // "language/groups/yoon", which must be a text under "language/" and not a group.
    static const QRegularExpression ref(R"(\$\{([^}\n]+)\})");
    const QString script = QString::fromUtf8(*bytes);
    int found = 0;
    for (auto it = ref.globalMatch(script); it.hasNext(); ++found) {
        const QString path = it.next().captured(1);
        EXPECT_TRUE(path.startsWith("language/") && strings().hasText(path)) << path.toStdString();
    }
    // Without a match the loop body never runs, so the count shows that the pattern still fits the
    // script.
    EXPECT_GT(found, 0) << "the script's names are references into the strings file";
}

} // namespace
} // namespace tessaru::stringsfile
