// Checks the application's strings file on its own terms: its structure, the keys the screens read,
// the keys written as literals anywhere in src/, `${path}` references, placeholders and markup.

#include "foundation/StringList.h"
#include "foundation/XMLUtils.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace {

const QString kSourceDir = QStringLiteral(TESSARU_SOURCE_DIR);

std::optional<QByteArray> readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// The strings file flattened to key paths: text entries and groups kept apart.
struct StringsFile {
    QString error;
    QString rootName;
    QStringList topGroups;
    QHash<QString, QDomElement> entries;
    QSet<QString> groups;
    QStringList problems;

    [[nodiscard]] bool hasText(const QString& key) const { return entries.contains(key); }
    [[nodiscard]] QString raw(const QString& key) const { return entries.value(key).text(); }
};

const QSet<QString> kEntryKinds{"string",      "number",         "boolean",      "color",
                                "datetime",    "string-array",   "number-array", "boolean-array",
                                "color-array", "datetime-array", "data",         "group"};

void collect(StringsFile& file, const QDomElement& group, const QString& prefix) {
    QSet<QString> names;
    for (QDomElement e = group.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString name = e.attribute("name");
        const QString key = prefix.isEmpty() ? name : prefix + "/" + name;
        const QString where = QString("line %1 <%2 name=\"%3\">").arg(e.lineNumber()).arg(e.tagName(), name);
        if (!kEntryKinds.contains(e.tagName()))
            file.problems << where + ": not an entry kind";
        if (name.isEmpty() || name.contains('/'))
            file.problems << where + ": name missing or holds '/'";
        if (names.contains(name))
            file.problems << where + ": second entry of that name in its group";
        if (e.hasAttribute("language"))
            file.problems << where + ": entries of this file carry no language";
        names.insert(name);
        if (e.tagName() == "group") {
            file.groups.insert(key);
            if (prefix.isEmpty())
                file.topGroups << name;
            collect(file, e, key);
        } else if (e.tagName() == "string") {
            file.entries.insert(key, e);
        } else {
            file.problems << where + ": the program reads every entry as a string";
        }
    }
}

const StringsFile& strings() {
    static const StringsFile file = [] {
        StringsFile f;
        const auto bytes = readFile(kSourceDir + "/assets/data/strings.xml");
        if (!bytes) {
            f.error = "assets/data/strings.xml cannot be read";
            return f;
        }
        if (bytes->contains("<!DOCTYPE") || bytes->contains("<!ENTITY")) {
            f.error = "the strings file carries a DTD";
            return f;
        }
        QDomDocument doc;
        QString message;
        int line = 0;
        if (!doc.setContent(*bytes, false, &message, &line)) {
            f.error = QString("not well-formed at line %1: %2").arg(line).arg(message);
            return f;
        }
        f.rootName = doc.documentElement().tagName();
        collect(f, doc.documentElement(), "");
        return f;
    }();
    return file;
}

// getString's view of an entry: references expanded, cycles and dangling paths reported.
QString expand(const QString& key, QStringList& errors, QStringList stack = {}) {
    const StringsFile& file = strings();
    const QString text = file.raw(key);
    stack << key;
    QString out;
    qsizetype pos = 0;
    while (true) {
        const qsizetype open = text.indexOf("${", pos);
        const qsizetype close = open < 0 ? -1 : text.indexOf('}', open + 2);
        if (open < 0 || close < 0 || text.mid(open, close - open).contains('\n')) {
            if (open >= 0)
                errors << key + ": \"${\" without \"}\" on its line";
            out += text.mid(pos);
            return out;
        }
        out += text.mid(pos, open - pos);
        const QString path = text.mid(open + 2, close - open - 2);
        if (!file.hasText(path)) {
            errors << key + ": ${" + path + "} names no text entry";
            out += "null";
        } else if (stack.contains(path)) {
            errors << key + ": ${" + path + "} refers back to itself through " + stack.join(" > ");
            out += "null";
        } else {
            out += expand(path, errors, stack);
        }
        pos = close + 1;
    }
}

QString text(const QString& key) {
    QStringList errors;
    return expand(key, errors);
}

QSet<QString> placeholders(const QString& text) {
    static const QRegularExpression re(R"(\[\[([A-Za-z0-9%_-]+)\]\])");
    QSet<QString> found;
    for (auto it = re.globalMatch(text); it.hasNext();)
        found.insert(it.next().captured(1));
    return found;
}

QStringList keysWithPrefix(const QString& prefix) {
    QStringList keys;
    for (auto it = strings().entries.cbegin(); it != strings().entries.cend(); ++it)
        if (it.key().startsWith(prefix))
            keys << it.key();
    keys.sort();
    return keys;
}

// Keys that the screens read, by screen. Keys with placeholders are listed in kPlaceholders instead.
const char* const kPlainKeys[] = {
    "generic/button-back",
    "generic/button-next",
    "language/methods/read",
    "language/methods/write",
    "language/systems/hepburn",
    "language/systems/nihon-shiki",
    "language/systems/kunrei-shiki",
    "language/alphabets/katakana",
    "language/alphabets/hiragana",
    "language/groups/gojuon",
    "language/groups/yoon",
    "language/groups/dakuten",
    "language/groups/handakuten",
    "language/groups/rare",
    "language/groups/historical",
    "pages/main/title",
    "pages/main/button-continue",
    "pages/main/button-new",
    "pages/main/button-about",
    "pages/about/title",
    "pages/about/body-ios",
    "pages/about/body-android",
    "pages/new-1-method/title",
    "pages/new-1-method/description",
    "pages/new-1-method/method-read",
    "pages/new-1-method/method-write",
    "pages/new-2-alphabets/title",
    "pages/new-2-alphabets/description",
    "pages/new-3-system/title",
    "pages/new-3-system/description",
    "pages/new-4-groups/title",
    "pages/new-4-groups/description-include",
    "pages/new-4-groups/description-exclude",
    "pages/new-5-learning/title",
    "pages/new-5-learning/description",
    "pages/new-5-learning/item-learn",
    "pages/new-5-learning/item-practice",
    "pages/new-5-learning/description-options",
    "pages/new-5-learning/item-disable-tooltips",
    "pages/new-5-learning/item-calligraphic-fonts",
    "pages/new-5-learning/item-hide-answers",
    "pages/new-6-name/title",
    "pages/new-6-name/description",
    "pages/new-6-name/name-default",
    "pages/game/hud/button-settings",
    "pages/game/hud/button-close",
    "pages/game/hud/bar-title",
    "pages/stats/title",
    "pages/stats/description-alphabets-join",
    "pages/stats/description-groups-all",
    "pages/stats/description-groups-join",
    "pages/finish/title",
    "pages/finish/description",
    "pages/profile-selector/title",
    "pages/profile-selector/alphabets-join",
    "pages/profile-selector/groups-join",
    "pages/profile-selector/profile-description-groups-all",
    "pages/profile-selector/profile-description-practice",
    "pages/profile-selector/profile-description-unfinished",
    "pages/profile-selector/menu-delete",
    "pages/profile-selector/menu-cancel",
    "pages/profile-selector/menu-delete-confirm-title",
    "pages/profile-selector/menu-delete-confirm-button-yes",
    "pages/profile-selector/menu-delete-confirm-button-no",
    "pages/settings/title",
    "pages/settings/description",
    "pages/settings/alphabets-description",
    "pages/settings/system-description",
    "pages/settings/groups-include-description",
    "pages/settings/groups-exclude-description",
    "pages/settings/options-description",
};

// The tips' message and button keys, under "pages/game/tutorial/".
const char* const kTutorialKeys[] = {
    "message-intro-welcome",
    "message-intro-welcome-button",
    "message-intro-top-read",
    "message-intro-top-write",
    "message-intro-top-button",
    "message-intro-bottom-1-read",
    "message-intro-bottom-1-write",
    "message-intro-bottom-1-button",
    "message-intro-bottom-1-read-practice",
    "message-intro-bottom-1-write-practice",
    "message-intro-bottom-1-button-practice",
    "message-intro-bottom-2",
    "message-intro-bottom-2-button",
    "message-character-font-read",
    "message-character-font-write",
    "message-character-font-button",
    "message-pieces-more-read",
    "message-pieces-more-write",
    "message-pieces-more-button",
    "message-character-new-1-read",
    "message-character-new-1-write",
    "message-character-new-1-button",
    "message-character-new-2",
    "message-character-new-2-button",
    "message-pieces-hidden",
    "message-pieces-hidden-button",
    "message-match-wrong",
    "message-match-wrong-button",
    "message-match-right-1",
    "message-match-right-1-button",
    "message-match-right-2",
    "message-match-right-2-button",
    "message-pieces-more-right",
    "message-pieces-more-right-button",
    "message-character-proficiency",
    "message-character-proficiency-button",
};

// Analytics texts: category, action and label keys of every reported event.
const char* const kTrackingKeys[] = {
    "pages/new-1-method/tracking/event-method-selected-category",
    "pages/new-1-method/tracking/event-method-selected-action",
    "pages/new-1-method/tracking/event-method-selected-label-read",
    "pages/new-1-method/tracking/event-method-selected-label-write",
    "pages/new-2-alphabets/tracking/event-alphabets-selected-category",
    "pages/new-2-alphabets/tracking/event-alphabets-selected-action",
    "pages/new-3-system/tracking/event-system-selected-category",
    "pages/new-3-system/tracking/event-system-selected-action",
    "pages/new-4-groups/tracking/event-groups-selected-category",
    "pages/new-4-groups/tracking/event-groups-selected-include-action",
    "pages/new-4-groups/tracking/event-groups-selected-exclude-action",
    "pages/new-5-learning/tracking/event-options-selected-category",
    "pages/new-5-learning/tracking/event-options-selected-learning-action",
    "pages/new-5-learning/tracking/event-options-selected-learning-label-practice",
    "pages/new-5-learning/tracking/event-options-selected-learning-label-learn",
    "pages/new-5-learning/tracking/event-options-selected-disable-tooltips-action",
    "pages/new-5-learning/tracking/event-options-selected-all-label-true",
    "pages/new-5-learning/tracking/event-options-selected-all-label-false",
    "pages/new-5-learning/tracking/event-options-selected-fonts-action",
    "pages/new-5-learning/tracking/event-options-selected-fonts-label-calligraphic",
    "pages/new-5-learning/tracking/event-options-selected-fonts-label-gothic",
    "pages/new-5-learning/tracking/event-options-selected-hide-answers-action",
    "pages/game/tracking/event-round-played-category",
    "pages/game/tracking/event-round-played-action",
    "pages/game/tracking/event-round-correct-category",
    "pages/game/tracking/event-round-correct-action",
    "pages/game/tracking/event-round-correct-label",
    "pages/game/tracking/event-game-played-category",
    "pages/game/tracking/event-game-played-action",
    "pages/game/tracking/event-game-played-label",
    "pages/finish/tracking/event-finished-category",
    "pages/finish/tracking/event-finished-action",
    "pages/finish/tracking/event-finished-label",
    "pages/settings/tracking/event-alphabets-selected-category",
    "pages/settings/tracking/event-alphabets-selected-action",
    "pages/settings/tracking/event-system-selected-category",
    "pages/settings/tracking/event-system-selected-action",
    "pages/settings/tracking/event-groups-selected-category",
    "pages/settings/tracking/event-groups-selected-include-action",
    "pages/settings/tracking/event-groups-selected-exclude-action",
    "pages/settings/tracking/event-options-selected-category",
    "pages/settings/tracking/event-options-selected-fonts-action",
    "pages/settings/tracking/event-options-selected-fonts-label-calligraphic",
    "pages/settings/tracking/event-options-selected-fonts-label-gothic",
    "pages/settings/tracking/event-options-selected-hide-answers-action",
    "pages/settings/tracking/event-options-selected-hide-answers-label-true",
    "pages/settings/tracking/event-options-selected-hide-answers-label-false",
};

struct PlaceholderCase {
    const char* key;
    QSet<QString> names;
};

// The placeholders each screen fills in: a text must hold exactly these, or a value is lost or a
// bracketed name shows on screen.
const std::vector<PlaceholderCase> kPlaceholders = {
    {"pages/new-3-system/system-recommended", {"%1"}},
    {"pages/new-4-groups/description-bottom", {"%1"}},
    {"pages/new-4-groups/item-label", {"%1", "%2"}},
    {"pages/new-6-name/name-default-sequential", {"%1"}},
    {"pages/game/hud/bar-label", {"%1", "%2"}},
    {"pages/game/hud/bar-label-completed", {"%1"}},
    {"pages/stats/description",
     {"title", "method", "alphabets", "system", "chars", "total", "percentage", "percentage-retention", "groups",
      "pick-right", "pick-wrong", "pick-accuracy", "first-play-time", "finished-time", "finish-play-time",
      "play-time"}},
    {"pages/stats/description-groups-some", {"groups"}},
    {"pages/stats/description-date-time", {"date", "time"}},
    {"pages/stats/description-long-time", {"hours", "minutes", "seconds"}},
    {"pages/profile-selector/profile-title", {"name", "method"}},
    {"pages/profile-selector/profile-description",
     {"alphabets", "system", "groups", "chars", "total", "percentage", "percentage-retention", "finished"}},
    {"pages/profile-selector/profile-description-groups-exclude", {"excludeGroups"}},
    {"pages/profile-selector/profile-description-groups-include", {"includeGroups"}},
    {"pages/profile-selector/profile-description-groups-some", {"includeGroups", "excludeGroups"}},
    {"pages/profile-selector/profile-description-finished", {"finished-date", "finished-time"}},
    {"pages/profile-selector/menu-delete-confirm-message", {"name"}},
    {"pages/settings/groups-total-description", {"%1"}},
};

QStringList namedKeys() {
    QStringList keys;
    for (const char* key : kPlainKeys)
        keys << key;
    for (const char* key : kTutorialKeys)
        keys << QString("pages/game/tutorial/") + key;
    for (const char* key : kTrackingKeys)
        keys << key;
    for (const auto& c : kPlaceholders)
        keys << c.key;
    return keys;
}

class StringsFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(strings().error.isEmpty()) << strings().error.toStdString(); }
};

TEST_F(StringsFileTest, DocumentIsPlainXmlWithTheThreeTopGroups) {
    const StringsFile& file = strings();
    EXPECT_EQ(file.rootName, "strings");
    EXPECT_EQ(file.topGroups, (QStringList{"generic", "language", "pages"}));
    EXPECT_TRUE(file.problems.isEmpty()) << file.problems.join("\n").toStdString();
}

TEST_F(StringsFileTest, EveryKeyTheScreensReadHoldsText) {
    const QStringList keys = namedKeys();
    EXPECT_EQ(keys.size(), QSet<QString>(keys.begin(), keys.end()).size()) << "a key is listed twice";
    for (const QString& key : keys) {
        ASSERT_TRUE(strings().hasText(key)) << key.toStdString();
        EXPECT_FALSE(text(key).trimmed().isEmpty()) << key.toStdString();
    }
}

TEST_F(StringsFileTest, PrefixesJoinedWithIdsInCodeAreGroupsWithEveryId) {
    for (const char* group : {"language/methods", "language/alphabets", "language/systems", "language/groups",
                              "pages/game/tutorial", "pages/new-5-learning/tracking", "pages/settings/tracking"})
        EXPECT_TRUE(strings().groups.contains(group)) << group;
    for (const char* key : {"language/methods/read", "language/methods/write", "language/alphabets/katakana",
                            "language/alphabets/hiragana"})
        EXPECT_TRUE(strings().hasText(key)) << key;
}

TEST_F(StringsFileTest, QuotedTextsAreExact) {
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
        {"language/groups/handakuten", "Handakuten (voiced sounds)"},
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
    QHash<QString, QSet<QString>> expected;
    for (const auto& c : kPlaceholders)
        expected.insert(c.key, c.names);
    for (const QString& key : namedKeys())
        EXPECT_EQ(placeholders(text(key)), expected.value(key))
            << key.toStdString() << ": " << QStringList(placeholders(text(key)).values()).join(",").toStdString();
}

TEST_F(StringsFileTest, ReferencesResolveAndBracketsBalance) {
    static const QRegularExpression placeholder(R"(\[\[[A-Za-z0-9%_-]+\]\])");
    for (auto it = strings().entries.cbegin(); it != strings().entries.cend(); ++it) {
        QStringList errors;
        const QString expanded = expand(it.key(), errors);
        EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
        const QString rest = QString(expanded).remove(placeholder);
        EXPECT_FALSE(rest.contains("[[") || rest.contains("]]") || rest.contains("${"))
            << it.key().toStdString() << ": " << expanded.toStdString();
    }
}

TEST_F(StringsFileTest, TheStringListReadsEveryTextAsExpected) {
    const auto bytes = readFile(kSourceDir + "/assets/data/strings.xml");
    QDomDocument doc;
    QString error;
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
    static const QRegularExpression styled(
        "^(pages/about/(body-ios|body-android|paragraphs/.+)"
        "|pages/[a-z0-9-]+/description"
        "|pages/new-3-system/system-recommended"
        "|pages/new-4-groups/(description-(include|exclude|bottom)|item-label)"
        "|pages/new-5-learning/(description-options|item-.+)"
        "|pages/settings/[a-z-]+-description"
        "|pages/game/tutorial/message-((?!button).)+"
        "|pages/game/hud/bar-title"
        "|pages/profile-selector/(profile-title|profile-description|menu-delete-confirm-(title|message))"
        "|generic/store-recovery/message-.+)$");
    return styled.match(key).hasMatch();
}

// Reads a styled text as the text node does: top-level "small" and "a" elements, bare ampersands
// kept literally. Returns the links' addresses, or an error.
std::optional<QStringList> readMarkup(const QString& text, QString& error) {
    static const QRegularExpression bareAmp("&(?!([A-Za-z][A-Za-z0-9]*|#[0-9]+|#x[0-9A-Fa-f]+);)");
    QDomDocument doc;
    QString escaped = text;
    escaped.replace(bareAmp, "&amp;");
    if (!doc.setContent("<root>" + escaped + "</root>", false, &error))
        return std::nullopt;
    QStringList links;
    for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() != "small" && e.tagName() != "a")
            error = "<" + e.tagName() + "> has no style";
        else if (!e.firstChildElement().isNull())
            error = "<" + e.tagName() + "> holds an element; markup does not nest";
        else if (e.tagName() == "a" && !e.attribute("href").startsWith("https://"))
            error = "link without an https address";
        if (!error.isEmpty())
            return std::nullopt;
        if (e.tagName() == "a")
            links << e.attribute("href");
    }
    return links;
}

TEST_F(StringsFileTest, MarkupOnlyInStyledTextsAndWellFormed) {
    for (auto it = strings().entries.cbegin(); it != strings().entries.cend(); ++it) {
        const QString value = text(it.key());
        if (!isStyledText(it.key())) {
            EXPECT_FALSE(value.contains('<')) << it.key().toStdString() << " is shown as plain text";
            continue;
        }
        QString error;
        EXPECT_TRUE(readMarkup(value, error).has_value()) << it.key().toStdString() << ": " << error.toStdString();
    }
}

TEST_F(StringsFileTest, AboutTextsHaveFiveParagraphsAndDifferOnlyInTheStoreLink) {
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
    EXPECT_TRUE(both.contains(QRegularExpression("href=\"[^\"]*\\?[^\"]*&[^\"]*\"")))
        << "addresses with several query parameters keep their bare ampersands";
}

TEST_F(StringsFileTest, TrackingTextsAreStableEventIdParts) {
    static const QRegularExpression idPart("^[A-Za-z0-9._-]+$");
    const QStringList keys = keysWithPrefix("pages/");
    for (const QString& key : keys.filter("/tracking/"))
        EXPECT_TRUE(idPart.match(text(key)).hasMatch())
            << key.toStdString() << ": \"" << text(key).toStdString() << "\" would break the event id";

    // Texts the analysis must tell apart.
    const std::vector<QStringList> distinct = {
        {"pages/new-1-method/tracking/event-method-selected-label-read",
         "pages/new-1-method/tracking/event-method-selected-label-write"},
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
    for (const QStringList& set : distinct) {
        QSet<QString> seen;
        for (const QString& key : set)
            seen.insert(text(key));
        EXPECT_EQ(seen.size(), set.size()) << set.join(" / ").toStdString();
    }
}

// String literals of a C++ source with their line numbers; comments, character literals, digit
// separators and #include lines are skipped, raw strings are read whole.
struct Literal {
    QString text;
    int line;
};

std::vector<Literal> stringLiterals(const QString& src) {
    std::vector<Literal> out;
    int line = 1;
    bool lineStart = true;
    const auto isWord = [](QChar c) { return c.isLetterOrNumber() || c == '_'; };
    for (qsizetype i = 0; i < src.size(); ++i) {
        const QChar c = src[i];
        const QChar next = i + 1 < src.size() ? src[i + 1] : QChar();
        if (c == '\n') {
            ++line;
            lineStart = true;
            continue;
        }
        if (c.isSpace())
            continue;
        const bool atLineStart = std::exchange(lineStart, false);
        if (atLineStart && c == '#' && QStringView(src).mid(i + 1).trimmed().startsWith(u"include")) {
            i = src.indexOf('\n', i) - 1;
            if (i < 0)
                break;
        } else if (c == '/' && next == '/') {
            i = src.indexOf('\n', i) - 1;
            if (i < 0)
                break;
        } else if (c == '/' && next == '*') {
            const qsizetype end = src.indexOf("*/", i + 2);
            line += QStringView(src).mid(i, (end < 0 ? src.size() : end) - i).count('\n');
            if (end < 0)
                break;
            i = end + 1;
        } else if (c == '"' && i > 0 && src[i - 1] == 'R') {
            const qsizetype paren = src.indexOf('(', i);
            const QString close = ")" + src.mid(i + 1, paren - i - 1) + "\"";
            const qsizetype end = src.indexOf(close, paren);
            if (paren < 0 || end < 0)
                break;
            out.push_back({src.mid(paren + 1, end - paren - 1), line});
            line += QStringView(src).mid(i, end - i).count('\n');
            i = end + close.size() - 1;
        } else if (c == '"' || c == '\'') {
            if (c == '\'' && i > 0 && isWord(src[i - 1])) {
                qsizetype start = i - 1;
                while (start > 0 && isWord(src[start - 1]))
                    --start;
                if (src[start].isDigit())
                    continue; // digit separator
            }
            qsizetype j = i + 1;
            while (j < src.size() && src[j] != c && src[j] != '\n')
                j += src[j] == '\\' ? 2 : 1;
            if (c == '"')
                out.push_back({src.mid(i + 1, j - i - 1), line});
            i = j < src.size() && src[j] == '\n' ? j - 1 : j; // an unclosed literal ends at its line
        }
    }
    return out;
}

const QRegularExpression& keyLiteral() {
    static const QRegularExpression re("^(generic|language|pages)/[A-Za-z0-9_./-]+$");
    return re;
}

TEST(StringKeyLiterals, ReaderFindsKeysAndSkipsEverythingElse) {
    const QString src = "#include \"pages/PageViewer.h\"\n"
                        "  #  include <pages/Other.h>\n"
                        "// getString(\"pages/in-a-comment\")\n"
                        "/* \"pages/in-a-block\"\n \"x\" */\n"
                        "char q = '\"'; int n = 1'000'000; auto k = u'x';\n"
                        "auto a = getString(\"pages/main/title\"); auto b = QStringLiteral(\"language/alphabets/\");\n"
                        "auto r = R\"key(pages/game/hud/bar-label)key\"; auto e = \"say \\\"hi\\\"\";\n"
                        "auto c = \"pages/stats/title\";\n";
    QStringList keys;
    QList<int> lines;
    for (const Literal& l : stringLiterals(src))
        if (keyLiteral().match(l.text).hasMatch()) {
            keys << l.text;
            lines << l.line;
        }
    EXPECT_EQ(keys, (QStringList{"pages/main/title", "language/alphabets/", "pages/game/hud/bar-label",
                                 "pages/stats/title"}));
    EXPECT_EQ(lines, (QList<int>{7, 7, 8, 9}));
}

TEST_F(StringsFileTest, EveryKeyLiteralInTheSourcesExists) {
    QStringList missing;
    int checked = 0;
    QDirIterator files(kSourceDir + "/src", {"*.h", "*.hpp", "*.cpp", "*.cc"}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const auto bytes = readFile(path);
        ASSERT_TRUE(bytes) << path.toStdString();
        for (const Literal& l : stringLiterals(QString::fromUtf8(*bytes))) {
            if (!keyLiteral().match(l.text).hasMatch())
                continue;
            ++checked;
            const bool prefix = l.text.endsWith('/');
            const bool found = prefix ? strings().groups.contains(l.text.chopped(1)) : strings().hasText(l.text);
            if (!found)
                missing << QString("%1:%2: \"%3\" is not a %4 of the strings file")
                               .arg(QDir(kSourceDir).relativeFilePath(path))
                               .arg(l.line)
                               .arg(l.text, prefix ? "group" : "text entry");
        }
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join("\n").toStdString();
    RecordProperty("key_literals_checked", checked);
}

TEST_F(StringsFileTest, ScriptFileNamesResolve) {
    const auto bytes = readFile(kSourceDir + "/assets/data/script.xml");
    if (!bytes)
        GTEST_SKIP() << "no script file yet";
    static const QRegularExpression ref(R"(\$\{([^}\n]+)\})");
    const QString script = QString::fromUtf8(*bytes);
    int found = 0;
    for (auto it = ref.globalMatch(script); it.hasNext(); ++found) {
        const QString path = it.next().captured(1);
        EXPECT_TRUE(path.startsWith("language/") && strings().hasText(path)) << path.toStdString();
    }
    EXPECT_GT(found, 0) << "the script's names are references into the strings file";
}

} // namespace
