/*
 * Checks which design events each occasion of the game sends, and that the shipped strings hold
 * usable text for their ids. The fixture installs a recording client in AnalyticsUtils, and a
 * table pairs each reporting call with the exact events expected from it. The first test loads
 * marker texts into the global StringList, so an id reveals the keys it was built from; the second
 * loads the real strings file instead. The strings have to be loaded before an occasion is
 * reported, because the ids are made from them.
 */
#include "analytics/AnalyticsEvents.h"

#include "../assets/StringKeys.h"
#include "AnalyticsRecorder.h"
#include "analytics/AnalyticsUtils.h"
#include "foundation/Console.h"
#include "foundation/StringList.h"
#include "foundation/XMLUtils.h"

#include <QDomDocument>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

using namespace tessaru;

namespace {

using stringsfile::kTrackingKeys;

// A strings document in which every tracking key reads as its page and its last segment without
// "event-" ("new-1-method/method-selected-category"), so each id shows which keys built it.
QDomDocument markerStrings() {
    // Each key becomes nested group elements ending in a string element. A key
    // "x/new-1-method/event-method-selected-category" would give group x, group new-1-method and a
    // string whose text is "new-1-method/method-selected-category". A key needs at least two
    // segments, since parts[1] is read without a check.
    QDomDocument document;
    QDomElement root = document.createElement("strings");
    document.appendChild(root);
    for (const char* key : kTrackingKeys) {
        const QStringList parts = QString::fromLatin1(key).split('/');
        QDomElement parent = root;
        // Stops before the last segment, which names the string and not a group.
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            QDomElement group;
            // Looks for a group already made for an earlier key, so that keys with a common
            // beginning share it. Groups are created only when none matches, so at most one child
            // can match.
            for (QDomElement child = parent.firstChildElement("group"); !child.isNull();
                 child = child.nextSiblingElement("group")) {
                if (child.attribute("name") == parts[i]) {
                    group = child;
                }
            }
            // A default-constructed QDomElement is null, which here means that no match was found.
            if (group.isNull()) {
                group = document.createElement("group");
                group.setAttribute("name", parts[i]);
                parent.appendChild(group);
            }
            // QDomElement is a handle to a shared node, so descending this way still appends to
            // the same document.
            parent = group;
        }
        QDomElement entry = document.createElement("string");
        entry.setAttribute("name", parts.last());
        // remove() edits its string in place, so it works on a copy and leaves the segment itself
        // alone.
        entry.appendChild(document.createTextNode(parts[1] + "/" + QString(parts.last()).remove("event-")));
        parent.appendChild(entry);
    }
    return document;
}

class AnalyticsEventsTest : public ::testing::Test {
protected:
    // AnalyticsUtils keeps static state, so it is reset before the client is installed; init comes
    // last because it starts whichever client is set.
    void SetUp() override {
        Console::setUseTrace(false);
        AnalyticsUtils::reset();
        AnalyticsUtils::setVerbose(false);
        // AnalyticsUtils takes ownership of the recorder; the fixture reads what was sent through
        // the record they share.
        AnalyticsUtils::setClient(std::make_unique<testing_support::AnalyticsRecorder>(record));
        AnalyticsUtils::init("2.4.0", "", "", "", "");
    }
    void TearDown() override {
        AnalyticsUtils::reset();
        Console::reset();
    }
    // The design events sent, as "id value".
    [[nodiscard]] std::vector<QString> events() const {
        std::vector<QString> sent;
        // An event reported without a value shows as "id -1", which keeps it apart from a real
        // value of 0.
        for (const auto& event : record->events)
            sent.push_back(QStringLiteral("%1 %2").arg(event.id).arg(event.value));
        return sent;
    }
    // GoogleTest builds a new fixture for each test, so every test starts with an empty record.
    std::shared_ptr<testing_support::AnalyticsRecord> record = std::make_shared<testing_support::AnalyticsRecord>();
};

// One row of the table: the name labels a failure, report makes the call when the test is ready
// for it, and events lists the complete expected result in order.
struct Occasion {
    const char* name;
    std::function<void()> report;
    std::vector<QString> events;
};

// Built once, on the first call; nothing is reported until a row's report runs. Times are passed
// in milliseconds and arrive as whole seconds: 61500 gives 62 and 3600400 gives 3600. A played
// round sends two events, the second with the number of wrong picks as its value, so a faultless
// round sends 0.
const std::vector<Occasion>& occasions() {
    static const std::vector<Occasion> list = {
        {"wizard method read",
         [] { AnalyticsEvents::newGameMethodSelected("read"); },
         {"new-1-method/method-selected-category:new-1-method/method-selected-action:"
          "new-1-method/method-selected-label-read -1"}},
        {"wizard method write",
         [] { AnalyticsEvents::newGameMethodSelected("write"); },
         {"new-1-method/method-selected-category:new-1-method/method-selected-action:"
          "new-1-method/method-selected-label-write -1"}},
        {"wizard alphabets",
         [] {
             // Each alphabet gets an event of its own, in the order given.
             AnalyticsEvents::newGameAlphabetsSelected({"hiragana", "katakana"});
         },
         {"new-2-alphabets/alphabets-selected-category:new-2-alphabets/alphabets-selected-action:hiragana -1",
          "new-2-alphabets/alphabets-selected-category:new-2-alphabets/alphabets-selected-action:katakana -1"}},
        {"wizard system",
         [] { AnalyticsEvents::newGameSystemSelected("hepburn"); },
         {"new-3-system/system-selected-category:new-3-system/system-selected-action:hepburn -1"}},
        {"wizard groups, none excluded",
         [] {
             // Groups are joined with commas into one label, unlike alphabets. The empty excluded
             // list still sends its event, but the id then ends after the action.
             AnalyticsEvents::newGameGroupsSelected({"a", "k"}, {});
         },
         {"new-4-groups/groups-selected-category:new-4-groups/groups-selected-include-action:a,k -1",
          "new-4-groups/groups-selected-category:new-4-groups/groups-selected-exclude-action -1"}},
        {"wizard options",
         [] { AnalyticsEvents::newGameOptionsSelected(true, false, true, false); },
         {"new-5-learning/options-selected-category:new-5-learning/options-selected-learning-action:"
          "new-5-learning/options-selected-learning-label-practice -1",
          "new-5-learning/options-selected-category:new-5-learning/options-selected-disable-tooltips-action:"
          "new-5-learning/options-selected-all-label-false -1",
          "new-5-learning/options-selected-category:new-5-learning/options-selected-fonts-action:"
          "new-5-learning/options-selected-fonts-label-calligraphic -1",
          "new-5-learning/options-selected-category:new-5-learning/options-selected-hide-answers-action:"
          "new-5-learning/options-selected-all-label-false -1"}},
        {"round, right at once",
         [] { AnalyticsEvents::roundPlayed(0); },
         {"game/round-played-category:game/round-played-action -1",
          "game/round-correct-category:game/round-correct-action:game/round-correct-label 0"}},
        {"round, two wrong picks",
         [] { AnalyticsEvents::roundPlayed(2); },
         {"game/round-played-category:game/round-played-action -1",
          "game/round-correct-category:game/round-correct-action:game/round-correct-label 2"}},
        {"session",
         [] { AnalyticsEvents::gamePlayed(61500); },
         {"game/game-played-category:game/game-played-action:game/game-played-label 62"}},
        {"finished",
         [] { AnalyticsEvents::gameFinished(3600400); },
         {"finish/finished-category:finish/finished-action:finish/finished-label 3600"}},
        {"settings alphabets",
         [] { AnalyticsEvents::settingsAlphabetsSelected({"katakana"}); },
         {"settings/alphabets-selected-category:settings/alphabets-selected-action:katakana -1"}},
        {"settings method",
         [] { AnalyticsEvents::settingsMethodSelected("type"); },
         {"settings/method-selected-category:settings/method-selected-action:type -1"}},
        {"settings system",
         [] { AnalyticsEvents::settingsSystemSelected("kunrei"); },
         {"settings/system-selected-category:settings/system-selected-action:kunrei -1"}},
        {"settings included",
         [] {
             // In the settings the included and excluded groups are reported by separate calls, so
             // one event is expected here where the wizard sends two.
             AnalyticsEvents::settingsIncludedGroupsChanged({"a", "s", "t"});
         },
         {"settings/groups-selected-category:settings/groups-selected-include-action:a,s,t -1"}},
        {"settings excluded",
         [] { AnalyticsEvents::settingsExcludedGroupsChanged({}); },
         {"settings/groups-selected-category:settings/groups-selected-exclude-action -1"}},
        {"settings font",
         [] { AnalyticsEvents::settingsFontChanged(false); },
         {"settings/options-selected-category:settings/options-selected-fonts-action:"
          "settings/options-selected-fonts-label-gothic -1"}},
        {"settings hide answers",
         [] { AnalyticsEvents::settingsHideAnswersChanged(true); },
         {"settings/options-selected-category:settings/options-selected-hide-answers-action:"
          "settings/options-selected-hide-answers-label-true -1"}},
    };
    return list;
}

TEST_F(AnalyticsEventsTest, IdsJoinTheTextsOfTheirKeys) {
    // Replaces the texts with the markers before the first report.
    StringList::getList().setFromXML(markerStrings());
    for (const Occasion& occasion : occasions()) {
        // Drops the previous row's events, so each comparison sees only its own; a failed row does
        // not stop the following ones.
        record->events.clear();
        occasion.report();
        EXPECT_EQ(events(), occasion.events) << occasion.name;
    }
}

// The marker texts cover every tracking key by construction, so only this test notices a key that
// is absent from the real strings file.
TEST_F(AnalyticsEventsTest, TheStringsFileNamesEveryPartOfEveryId) {
    QFile file(QStringLiteral(TESSARU_SOURCE_DIR "/assets/data/strings.xml"));
    // Without a readable, well-formed file the checks below would mean nothing, so these two steps
    // end the test on failure.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    ASSERT_TRUE(XMLUtils::parseDocument(file.readAll(), document));
    StringList::getList().setFromXML(document);
    for (const char* key : kTrackingKeys) {
        const QString text = StringList::getList().getString(QString::fromLatin1(key));
        // An empty text would leave an empty part in the id.
        EXPECT_FALSE(text.isEmpty()) << key;
        EXPECT_FALSE(text.contains(':')) << key; // a ":" would make the id ambiguous
    }
}

TEST(AnalyticsEventsRounding, MillisecondsToWholeSeconds) {
    // Rounds to the nearest second with halves going up: 499 gives 0, 500 gives 1 and 1499.9 gives
    // 1. A result of -0.0 for -400 would pass too, since it compares equal to 0.
    const std::pair<double, double> cases[] = {{0, 0}, {499, 0}, {500, 1}, {1499.9, 1}, {61500, 62}, {-400, 0}};
    for (const auto& [ms, seconds] : cases) {
        EXPECT_EQ(AnalyticsEvents::roundedSeconds(ms), seconds) << ms;
    }
}

} // namespace
