/*
 * Drives the profile selector page on a headless host and checks what it shows, stores and hands
 * over to navigation. Tests fill the profile store first, then call open(), and address rows
 * through items(), which reads the page's list afresh at each call. Gestures are sent as pointer
 * input at a row's centre, followed by settle() so that slides and fades have ended before the
 * checks. Results are read from the list, the store, the recorded navigation moves and
 * GameState::currentProfile. Some tests skip the page and call ProfileSummary directly to check
 * its wording.
 */
#include "ProfileScreensTestSupport.h"

#include "foundation/Clock.h"
#include "model/CharacterProficiency.h"
#include "model/ScriptCharacter.h"
#include "pages/DialogViewer.h"
#include "pages/MenuViewer.h"
#include "screens/ProfileItem.h"
#include "screens/ProfileSelectorPage.h"
#include "screens/ProfileSummary.h"
#include "ui/FormButton.h"
#include "ui/KeyboardNavigator.h"

#include <QDateTime>
#include <QLocale>

namespace tessaru::testing_screens {
namespace {

// A name as the selector shows it: isolated for the bidirectional layout, so that right-to-left
// text keeps the text after it in place.
QString isolated(const QString& name) {
    // U+2068 opens an isolate whose direction follows its first strong character, and U+2069
    // closes it. The expected strings carry both marks, so a comparison with the bare name would
    // fail.
    return QChar(0x2068) + name + QChar(0x2069);
}

// Leaves 45 eligible characters when the alphabet is hiragana, which is the total behind the "/45"
// in the expected summaries.
void hiraganaGojuonWithoutRare(LearningProfile& p) {
    p.includeGroups = {"gojuon"};
    p.excludeGroups = {"rare"};
}

// Adds the selector's own gestures and lookups to the shared fixture. The helpers read the
// selector member, so open() has to run before items(), listedNames() or reveal().
class ProfileSelectorTest : public ProfileScreensTest {
protected:
    // The main page with the selector on top, as the application opens it.
    std::shared_ptr<ProfileSelectorPage> open() {
        // The main page is added only to an empty viewer, so a test can leave the selector with
        // goBack() and call open() again without stacking a second main page.
        if (viewer->pages().empty())
            addPage<MainPage>();
        selector = addPage<ProfileSelectorPage>();
        return selector;
    }
    // Returns the rows that exist at the moment, in list order. A long list builds rows only near
    // the view, so an index here is not always the profile's index in the store. Call it again
    // after a deletion or a scroll, because a vector fetched earlier still holds the old rows.
    [[nodiscard]] std::vector<std::shared_ptr<ProfileItem>> items() const {
        std::vector<std::shared_ptr<ProfileItem>> found;
        for (const auto& button : selector->list()->getItems())
            found.push_back(std::dynamic_pointer_cast<ProfileItem>(button));
        return found;
    }
    [[nodiscard]] QStringList listedNames() const {
        QStringList names;
        for (const auto& item : items())
            names << item->profile()->name;
        return names;
    }
    // Scrolls the list so that the entry is in view.
    void reveal(const ProfileItem& item) {
        const auto& list = *selector->list();
        // The list position is a fraction of the distance the content can scroll, not a pixel
        // offset. With content 1000 high in a view of 600 the range is 400, and a row at y 200
        // gives 200 / 400 = 0.5. When everything fits, the range is zero or less and the division
        // is skipped.
        const double range = list.contentHeight() - list.height();
        if (range > 0)
            selector->list()->setListPosition(item.y() / range);
    }
    void longPress(const DisplayObject& node) {
        const QPointF at = centreOf(node);
        host.press(at.x(), at.y());
        // The pointer stays down long enough for the hold to count, so the menu is already opening
        // when the release arrives. The release is still sent, so that the next gesture starts
        // with the pointer up.
        host.advance(800);
        host.release(at.x(), at.y());
        settle();
    }
    void swipe(const DisplayObject& node) {
        const QPointF at = centreOf(node);
        host.drag(at, at + QPointF(80, 0), 8, 120);
        settle();
    }
    [[nodiscard]] QString dialogMessage() const {
        // The cast gives null when the current element is no Dialog, and the message is then
        // empty. Tests check isVisible() separately, since the text alone does not prove that a
        // dialog is showing.
        const auto dialog = std::dynamic_pointer_cast<Dialog>(viewer->dialogViewer().currentElement());
        return dialog ? shownText(*dialog->message()) : QString();
    }

    std::shared_ptr<ProfileSelectorPage> selector;
};

// Aiko is the first stored and also the only one with recorded answers, so both the stored order
// and the order by last play put her on top. Ben and Chie have no answers and follow as stored.
TEST_F(ProfileSelectorTest, ListsEveryStoredProfileInTheStoresOrderWithItsSummary) {
    auto aiko = storeProfile("Aiko", [](LearningProfile& p) {
        hiraganaGojuonWithoutRare(p);
        p.method = QString(LearningProfile::METHOD_WRITE);
        // Two characters complete, one at 3/7.
        const auto& eligible = p.getEligibleCharacters();
        for (int i = 0; i < CharacterProficiency::DESIRED_CORRECT_ANSWERS; ++i) {
            p.markCharacterProficiency(eligible.at(0)->id(), true);
            p.markCharacterProficiency(eligible.at(1)->id(), true);
        }
        for (int i = 0; i < 3; ++i)
            p.markCharacterProficiency(eligible.at(2)->id(), true);
    });
    storeProfile("Ben");
    storeProfile("Chie");
    open();

    ASSERT_EQ(listedNames(), (QStringList{"Aiko", "Ben", "Chie"}));
    const auto first = items().at(0);
    EXPECT_EQ(shownText(*first->titleField()), isolated("Aiko") + " (Write)");
    EXPECT_EQ(shownText(*items().at(1)->titleField()), isolated("Ben") + " (Read)");
    // Proficiency counts finished characters: 2 / 45 = 4.4%. Retention also adds partial progress:
    // (1 + 1 + 3/7) / 45 = 2.43 / 45 = 5.4%. The third character is there to make the two figures
    // differ.
    EXPECT_EQ(first->descriptionField()->text(),
              "<small>Alphabets: Hiragana\n"
              "System: Revised Hepburn\n"
              "Groups: Gojūon (single characters), without Particles or rare characters\n"
              "Proficiency: 2/45 (4.4%)\n"
              "Learning retention: 5.4%\n"
              "Not completed yet</small>");
    // Entries stack from the top at the list's width, each ending under its separator.
    EXPECT_EQ(first->y(), 0);
    EXPECT_EQ(first->width(), WIDTH);
    EXPECT_EQ(items().at(1)->y(), first->height());
    EXPECT_GT(first->height(), first->descriptionField()->y() + first->descriptionField()->height());
    (void)aiko;
}

TEST_F(ProfileSelectorTest, TheListFillsThePageBetweenTheBarsAndNextIsHidden) {
    storeProfile("Aiko");
    open();
    const auto& list = selector->list();
    EXPECT_EQ(list->y(), selector->header()->height());
    EXPECT_EQ(list->width(), WIDTH);
    EXPECT_EQ(list->height(), HEIGHT - selector->header()->height() - selector->footer()->height());
    EXPECT_EQ(selector->footer()->buttonRight()->visibility(), 0);
    EXPECT_EQ(shownText(*selector->header()->captionField()), "Select profile to continue");
}

// One edit applied to a hiragana profile with the "gojuon" group, and the two lines its
// description must then contain. The match is on a substring, so the other lines of the
// description do not matter here.
struct DescriptionCase {
    const char* what;
    std::function<void(LearningProfile&)> edit;
    QString progress;
};

TEST_F(ProfileSelectorTest, ProgressAndRetentionLines) {
    const DescriptionCase cases[] = {
        {"nothing eligible", [](LearningProfile& p) { p.includeGroups.clear(); },
         "Proficiency: 0/0 (0.0%)\nLearning retention: 0.0%"},
        {"completed counts every eligible character",
         [](LearningProfile& p) {
             hiraganaGojuonWithoutRare(p);
             // The flag alone raises proficiency to 45/45, while retention stays at 0.0% because
             // it is built from recorded answers and none were given.
             p.hasCompleted = true;
         },
         "Proficiency: 45/45 (100.0%)\nLearning retention: 0.0%"},
        {"two of five complete",
         [](LearningProfile& p) {
             // The five single handakuten characters of hiragana.
             p.includeGroups = {"handakuten"};
             p.excludeGroups = {"yoon"};
             p.alphabets = {"hiragana"};
             // The count is asserted because the expected text depends on it: 2 / 5 = 40.0%. With
             // no character partly learned, retention comes to the same figure. A failed ASSERT in
             // this lambda leaves only the lambda, so the checks in the loop still run.
             const auto eligible = p.getEligibleCharactersExtra(p.includeGroups, p.excludeGroups);
             ASSERT_EQ(eligible.size(), 5u);
             for (int i = 0; i < CharacterProficiency::DESIRED_CORRECT_ANSWERS; ++i) {
                 p.markCharacterProficiency(eligible.at(0)->id(), true);
                 p.markCharacterProficiency(eligible.at(1)->id(), true);
             }
         },
         "Proficiency: 2/5 (40.0%)\nLearning retention: 40.0%"},
        {"a practice profile counts what it has learned, not every character it plays",
         [](LearningProfile& p) {
             hiraganaGojuonWithoutRare(p);
             p.hasCompleted = true;
             // Equal, non-zero first play and finish times mark a practice profile. They take
             // precedence over hasCompleted, so the count falls back to the characters really
             // learned, 0 of 45 instead of 45 of 45.
             p.statistics.firstPlayTime = 1.7e12;
             p.statistics.finishedTime = 1.7e12;
         },
         "Proficiency: 0/45 (0.0%)\nLearning retention: 0.0%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new profile for each case keeps one edit from leaking into the next. The defaults are
        // set before the edit, so that a case can override them.
        LearningProfile profile;
        profile.alphabets = {"hiragana"};
        profile.system = "hepburn";
        profile.includeGroups = {"gojuon"};
        c.edit(profile);
        EXPECT_TRUE(ProfileSummary::description(profile).contains(c.progress))
            << ProfileSummary::description(profile).toStdString();
    }
}

// The text starts with a newline because it is appended to the line before it. Including all six
// groups shortens the list to "all", and exclusions then read "except" instead of "without". The
// case with "yoon" before "gojuon" shows that the wording follows a fixed order, not the order in
// the profile.
TEST_F(ProfileSelectorTest, GroupsWording) {
    struct Case {
        QStringList include;
        QStringList exclude;
        QString text;
    } const cases[] = {
        {{"gojuon", "yoon", "dakuten", "handakuten", "rare", "historical"}, {}, "\nGroups: all"},
        {{"gojuon", "yoon", "dakuten", "handakuten", "rare", "historical"},
         {"rare", "historical"},
         "\nGroups: all except Particles or rare characters, Historical/obsolete characters"},
        {{"yoon", "gojuon"}, {}, "\nGroups: Gojūon (single characters), Yōon (compound characters)"},
        {{"gojuon"}, {"rare"}, "\nGroups: Gojūon (single characters), without Particles or rare characters"},
    };
    for (const Case& c : cases) {
        LearningProfile profile;
        profile.includeGroups = c.include;
        profile.excludeGroups = c.exclude;
        EXPECT_EQ(ProfileSummary::groupsText(profile), c.text);
    }
}

TEST_F(ProfileSelectorTest, CompletionWording) {
    // The date and time are local, and the conversion to milliseconds and back uses the same zone,
    // so the expected 9:07 PM does not depend on where the test runs. The expected date is
    // formatted with the same default locale for the same reason.
    const QDateTime evening(QDate(2024, 3, 5), QTime(21, 7));
    const double finished = static_cast<double>(evening.toMSecsSinceEpoch());
    struct Case {
        double firstPlay;
        double finished;
        QString text;
    } const cases[] = {
        {finished, finished, "\nPractice profile, started with every character"},
        {finished - 1e9, finished,
         "\nCompleted on " + QLocale().toString(evening.date(), QLocale::ShortFormat) + " at 9:07 PM"},
        {finished, 0, "\nNot completed yet"},
        {0, 0, "\nNot completed yet"},
    };
    for (const Case& c : cases) {
        LearningProfile profile;
        profile.statistics.firstPlayTime = c.firstPlay;
        profile.statistics.finishedTime = c.finished;
        EXPECT_EQ(ProfileSummary::finishedText(profile), c.text);
    }
}

// The edges are the hours that do not map by subtracting 12: hour 0 shows as 12 AM, hour 12 stays
// 12 and turns to PM, and 13 is the first to become 1. Minutes keep two digits, hours are not
// padded.
TEST(ProfileSummaryClock, TwelveHourClock) {
    struct Case {
        QTime time;
        const char* text;
    } const cases[] = {
        {QTime(0, 5), "12:05 AM"},   {QTime(1, 0), "1:00 AM"},  {QTime(11, 59), "11:59 AM"},
        {QTime(12, 30), "12:30 PM"}, {QTime(13, 0), "1:00 PM"}, {QTime(21, 7), "9:07 PM"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProfileSummary::timeOfDay(c.time), QString::fromLatin1(c.text));
}

// 2/3 is 66.67 and 1/6 is 16.67, so both show rounding rather than cutting off. A total of zero
// must give "0.0" instead of the result of a division by zero.
TEST(ProfileSummaryPercentage, OneDecimalAndZeroForNothing) {
    EXPECT_EQ(ProfileSummary::percentage(2, 3), "66.7");
    EXPECT_EQ(ProfileSummary::percentage(1, 6), "16.7");
    EXPECT_EQ(ProfileSummary::percentage(3, 3), "100.0");
    EXPECT_EQ(ProfileSummary::percentage(0, 0), "0.0");
}

TEST_F(ProfileSelectorTest, NamesShowLiterallyInTheEntryAndTheDeleteDialog) {
    // Each name would come out differently if some layer interpreted it: characters outside the
    // basic plane, markup with an ampersand, right-to-left text, and text shaped like a
    // placeholder.
    const QStringList names = {
        QString::fromUtf8("🦊🌸 Kitsune"),
        "<a href=\"https://example.org\">Aiko</a> & <b>Ben</b>",
        QString::fromUtf8("שלום עולם"),
        "[[method]] [[name]]",
    };
    for (const QString& name : names)
        storeProfile(name);
    open();
    ASSERT_EQ(items().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[static_cast<qsizetype>(i)].toStdString());
        const auto item = items().at(i);
        // The swipe is aimed at the row's centre on the screen, so a row below the visible part
        // has to be scrolled in first.
        reveal(*item);
        const QString name = isolated(names[static_cast<qsizetype>(i)]);
        EXPECT_EQ(shownText(*item->titleField()), name + " (Read)");
        swipe(*item);
        ASSERT_TRUE(viewer->dialogViewer().isVisible());
        EXPECT_TRUE(dialogMessage().contains(QString::fromUtf8("“") + name + QString::fromUtf8("”")))
            << dialogMessage().toStdString();
        // The back key closes the question without deleting, which keeps the rows and their
        // indices the same for the next name.
        EXPECT_TRUE(host.back());
        settle();
    }
    EXPECT_EQ(storedNames().size(), 4);
}

// The first tap settles the choice. The repeated tap and the one on Aiko must neither add a second
// move nor replace Ben as the current profile.
TEST_F(ProfileSelectorTest, APickPlaysAFreshCopyOnceHoweverOftenItIsTapped) {
    storeProfile("Aiko");
    const auto ben = storeProfile("Ben");
    open();
    const auto item = items().at(1);
    tap(*item);
    tap(*item);
    host.advance(HeadlessHost::FRAME_MS);
    tap(*items().at(0));
    settle();
    EXPECT_EQ(navigation.moves, QStringList{"finishProfileSelector"});
    ASSERT_TRUE(GameState::currentProfile);
    EXPECT_EQ(GameState::currentProfile->id, ben->id);
    // The ids match but the objects differ, so changes made while playing do not touch the object
    // that the list entry holds.
    EXPECT_NE(GameState::currentProfile.get(), item->profile().get());
}

// The row still exists when its profile is gone, so the pick has to look the id up in the store
// again. A refusal logs the id, drops the stale row and starts nothing.
TEST_F(ProfileSelectorTest, AProfileThatLeftTheStoreIsRefused) {
    storeProfile("Aiko");
    const auto ben = storeProfile("Ben");
    open();
    // Another part of the program removes it after the list was filled.
    GameState::profileManager->deleteProfile(ben->id);
    tap(*items().at(1));
    settle();
    EXPECT_TRUE(navigation.moves.isEmpty());
    EXPECT_FALSE(GameState::currentProfile);
    EXPECT_TRUE(logged(ben->id + " is no longer stored"));
    EXPECT_EQ(listedNames(), QStringList{"Aiko"});

    // The list takes a pick again.
    tap(*items().at(0));
    // A refused pick must not leave the page in the state in which it ignores further picks after
    // a successful one.
    EXPECT_EQ(navigation.moves, QStringList{"finishProfileSelector"});
}

TEST_F(ProfileSelectorTest, TheMenuOpensTheKanaChartOfItsProfileWithoutPlayingIt) {
    storeProfile("Aiko");
    storeProfile("Ben");
    open();
    longPress(*items().at(1));
    pressOverlayButton(viewer->menuViewer(), 1);
    settle();
    ASSERT_EQ(pageNames(), (QStringList{"MainPage", "ProfileSelectorPage", "KanaChartPage"}));
    EXPECT_TRUE(navigation.moves.isEmpty());
    EXPECT_FALSE(GameState::currentProfile);
    EXPECT_EQ(storedNames(), (QStringList{"Aiko", "Ben"}));
}

// A swipe on a stale row refreshes the list instead of opening a question about a profile that can
// no longer be deleted.
TEST_F(ProfileSelectorTest, DeletingAProfileThatLeftTheStoreAsksNothing) {
    storeProfile("Aiko");
    const auto ben = storeProfile("Ben");
    open();
    GameState::profileManager->deleteProfile(ben->id);
    swipe(*items().at(1));
    EXPECT_FALSE(viewer->dialogViewer().isVisible());
    EXPECT_EQ(listedNames(), QStringList{"Aiko"});
    EXPECT_EQ(storedNames(), QStringList{"Aiko"});
}

enum class Opener { LongPress, Swipe };
// Button0 is the delete button in both overlays. Button1 stands for the refusing button, which
// sits at a different index in each, so it is translated when the answer is given.
enum class Answer { Button0, Button1, BackKey };

struct DeleteCase {
    const char* what;
    Opener opener;
    Answer menu;   // long press only
    Answer dialog; // when the dialog shows
    bool deleted;
};

TEST_F(ProfileSelectorTest, DeletingAsksFirstAndOnlyTheConfirmingButtonDeletes) {
    const DeleteCase cases[] = {
        {"menu cancel", Opener::LongPress, Answer::Button1, Answer::Button0, false},
        {"menu closed with the back key", Opener::LongPress, Answer::BackKey, Answer::Button0, false},
        {"menu delete, dialog keep", Opener::LongPress, Answer::Button0, Answer::Button1, false},
        {"menu delete, dialog closed with the back key", Opener::LongPress, Answer::Button0, Answer::BackKey, false},
        {"menu delete, dialog delete", Opener::LongPress, Answer::Button0, Answer::Button0, true},
        {"swipe, dialog keep", Opener::Swipe, Answer::Button0, Answer::Button1, false},
        {"swipe, dialog delete", Opener::Swipe, Answer::Button0, Answer::Button0, true},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.what);
        storeProfile("Aiko");
        storeProfile("Ben");
        open();
        // The menu's second button opens the kana chart; its third cancels.
        const auto answer = [&](const PageViewerOverlay& layer, Answer a) {
            ASSERT_TRUE(layer.isVisible());
            // The overlay is recognised by its address. Button1 becomes index 2 in the menu, where
            // index 1 would open the kana chart, and index 1 in the dialog.
            const bool menu = &layer == &viewer->menuViewer();
            if (a == Answer::BackKey)
                EXPECT_TRUE(host.back());
            else
                pressOverlayButton(layer, a == Answer::Button0 ? 0 : menu ? 2 : 1);
            settle();
            EXPECT_FALSE(layer.isVisible());
        };
        if (c.opener == Opener::LongPress) {
            longPress(*items().at(0));
            EXPECT_FALSE(viewer->dialogViewer().isVisible());
            answer(viewer->menuViewer(), c.menu);
        } else {
            swipe(*items().at(0));
            EXPECT_FALSE(viewer->menuViewer().isVisible());
        }
        // A swipe asks at once, while a long press asks only after the menu's delete button. For
        // "menu cancel" this is false, and the case's dialog answer is then never used.
        const bool asked = c.opener == Opener::Swipe || c.menu == Answer::Button0;
        EXPECT_EQ(viewer->dialogViewer().isVisible(), asked);
        if (asked)
            answer(viewer->dialogViewer(), c.dialog);

        const QStringList left = c.deleted ? QStringList{"Ben"} : QStringList{"Aiko", "Ben"};
        EXPECT_EQ(storedNames(), left);
        EXPECT_EQ(listedNames(), left);
        // The page stays open and nothing was played.
        EXPECT_EQ(pageNames(), (QStringList{"MainPage", "ProfileSelectorPage"}));
        EXPECT_TRUE(navigation.moves.isEmpty());

        // The next case on an empty store and a fresh page.
        viewer->goBack();
        settle();
        // Deleting the profile at index 0 until none is left avoids skipping entries as the others
        // move down. The page is closed before this, so no open list shows the profiles being
        // removed.
        while (GameState::profileManager->numProfiles() > 0)
            GameState::profileManager->deleteProfile(GameState::profileManager->getProfileAt(0)->id);
    }
}

TEST_F(ProfileSelectorTest, DeletingOneKeepsTheOtherAndALaterDialogClosedWithBackDeletesNothing) {
    storeProfile("Aiko");
    storeProfile("Ben");
    open();
    swipe(*items().at(0));
    // A second press while the dialog fades out records the same answer; one profile goes.
    pressOverlayButton(viewer->dialogViewer(), 0);
    // 50 ms is shorter than the dialog's fade, so the second press lands while the dialog is still
    // on its way out. If it counted as a new answer, Ben could go as well.
    host.advance(50);
    pressOverlayButton(viewer->dialogViewer(), 0);
    settle();
    EXPECT_EQ(storedNames(), QStringList{"Ben"});
    EXPECT_EQ(listedNames(), QStringList{"Ben"});

    // The previous dialog ended with the delete answer. Closing this one with the back key must
    // not reuse that answer.
    swipe(*items().at(0));
    EXPECT_TRUE(host.back());
    settle();
    EXPECT_EQ(storedNames(), QStringList{"Ben"});

    // Deleting the last one leaves the page open on an empty list.
    swipe(*items().at(0));
    pressOverlayButton(viewer->dialogViewer(), 0);
    settle();
    EXPECT_TRUE(storedNames().isEmpty());
    EXPECT_TRUE(items().empty());
    EXPECT_EQ(pageNames(), (QStringList{"MainPage", "ProfileSelectorPage"}));
}

// Covers two states in which rows ignore gestures: an open menu, which ends when it is cancelled,
// and a successful pick, after which tap, hold and swipe all stay without effect.
TEST_F(ProfileSelectorTest, WhileAMenuIsOpenOrAfterAPickEntriesTakeNoGestures) {
    storeProfile("Aiko");
    storeProfile("Ben");
    open();
    const QPointF at = centreOf(*items().at(0));
    host.press(at.x(), at.y());
    host.advance(800);
    // The menu opens over the entry without its pressed frame.
    EXPECT_EQ(items().at(0)->pressed(), 0.0);
    host.release(at.x(), at.y());
    settle();
    ASSERT_TRUE(viewer->menuViewer().isVisible());
    // A gesture that still reaches an entry (the finger that long-pressed moving on) asks nothing more.
    items().at(1)->dispatchEvent(MobileButton::EVENT_TOUCH_SWIPE_HORIZONTAL);
    items().at(1)->dispatchEvent(MobileButton::EVENT_TOUCH_CLICK);
    settle();
    EXPECT_FALSE(viewer->dialogViewer().isVisible());
    EXPECT_TRUE(navigation.moves.isEmpty());
    pressOverlayButton(viewer->menuViewer(), 2);
    settle();

    tap(*items().at(0));
    longPress(*items().at(1));
    swipe(*items().at(1));
    EXPECT_FALSE(viewer->menuViewer().isVisible());
    EXPECT_FALSE(viewer->dialogViewer().isVisible());
    EXPECT_EQ(navigation.moves, QStringList{"finishProfileSelector"});
}

// The question must survive the application losing and regaining focus, and must still belong to
// Ben: the later press deletes him and not the first entry.
TEST_F(ProfileSelectorTest, DeactivationWhileAskingKeepsTheQuestionOpen) {
    storeProfile("Aiko");
    storeProfile("Ben");
    open();
    swipe(*items().at(1));
    host.deactivate();
    host.activate();
    settle();
    EXPECT_TRUE(viewer->dialogViewer().isVisible());
    EXPECT_EQ(storedNames(), (QStringList{"Aiko", "Ben"}));
    pressOverlayButton(viewer->dialogViewer(), 0);
    settle();
    EXPECT_EQ(storedNames(), QStringList{"Aiko"});
    EXPECT_EQ(listedNames(), QStringList{"Aiko"});
}

TEST_F(ProfileSelectorTest, TheProfilePlayedLastComesFirst) {
    // The returned function runs after playedAt has ended, so it holds wallMs by value. The clock
    // is set before the answer is marked because the answer takes its time from it.
    const auto playedAt = [](double wallMs) {
        return [wallMs](LearningProfile& p) {
            Clock::setWallMs(wallMs);
            p.markCharacterProficiency(p.getEligibleCharacters().at(0)->id(), true);
        };
    };
    storeProfile("Never");
    storeProfile("Monday", playedAt(1.70e12));
    storeProfile("Practice",
                 [](LearningProfile& p) { p.statistics.firstPlayTime = p.statistics.finishedTime = 1.75e12; });
    storeProfile("Friday", playedAt(1.80e12));
    storeProfile("Also never");
    open();
    // Practice has no recorded answers and is placed by its statistics: 1.75e12 lies between
    // Monday's 1.70e12 and Friday's 1.80e12. The two that were never played come last, in the
    // order they were stored.
    EXPECT_EQ(listedNames(), (QStringList{"Friday", "Practice", "Monday", "Never", "Also never"}));
}

TEST_F(ProfileSelectorTest, AnyNumberOfProfilesOpensWithOnlyTheRowsNearTheView) {
    constexpr int COUNT = 400;
    // Names are padded to three digits, "P007" for example, so that sorting them as text gives the
    // numeric order that the check after scrolling relies on.
    for (int i = 0; i < COUNT; ++i)
        storeProfile(QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0')));
    open();
    auto& list = *selector->list();
    ASSERT_EQ(list.rowCount(), COUNT);
    const double rowHeight = items().at(0)->height();
    const double screenful = list.height() / rowHeight;
    // The rows within a view's height of the viewport, no more.
    EXPECT_LE(static_cast<double>(items().size()), 3 * screenful + 2);
    EXPECT_EQ(listedNames().first(), "P000");
    // The height covers all 400 rows although few exist, and is rounded up to a whole number so
    // that the last row is not cut off.
    EXPECT_EQ(list.contentHeight(), static_cast<int>(std::ceil(COUNT * rowHeight)));

    // Scrolled to the end: the last rows exist, the first ones are let go, and keys reach them in order.
    list.setListPosition(1.0);
    settle();
    const QStringList names = listedNames();
    EXPECT_EQ(names.last(), QStringLiteral("P%1").arg(COUNT - 1));
    EXPECT_FALSE(names.contains("P000"));
    EXPECT_LE(static_cast<double>(names.size()), 3 * screenful + 2);
    QStringList sorted = names;
    sorted.sort();
    EXPECT_EQ(names, sorted);
    const auto last = items().back();
    EXPECT_EQ(last->y() + last->height(), list.contentHeight());
    // Picks a row that was built only after scrolling, which shows that such a row is tied to the
    // right profile and not to its index among the built rows.
    tap(*last);
    EXPECT_EQ(navigation.moves, QStringList{"finishProfileSelector"});
    EXPECT_EQ(GameState::currentProfile->name, QStringLiteral("P%1").arg(COUNT - 1));
}

TEST_F(ProfileSelectorTest, RightClickOpensTheMenuNamedForItsProfileAndDeleteAsksForTheFocusedOne) {
    storeProfile("Aiko");
    storeProfile("Ben");
    open();
    const QPointF at = centreOf(*items().at(1));
    host.rightClick(at.x(), at.y());
    settle();
    ASSERT_TRUE(viewer->menuViewer().isVisible());
    const auto menu = std::dynamic_pointer_cast<OverlayButtonBox>(viewer->menuViewer().currentElement());
    ASSERT_TRUE(menu);
    // The button caption carries the plain name, while the dialog's message below has it wrapped
    // in the isolating marks.
    EXPECT_EQ(menu->buttons().at(0)->caption(), QString::fromUtf8("Delete “Ben”"));
    EXPECT_EQ(items().at(1)->pressed(), 0.0);
    pressOverlayButton(viewer->menuViewer(), 0);
    settle();
    ASSERT_TRUE(viewer->dialogViewer().isVisible());
    EXPECT_TRUE(dialogMessage().contains(isolated("Ben")));
    EXPECT_TRUE(host.back());
    settle();

    // Delete without a focused entry does nothing; with the focus on Aiko it asks for Aiko.
    EXPECT_FALSE(host.desktopKey(Qt::Key_Delete));
    EXPECT_FALSE(viewer->dialogViewer().isVisible());
    // Tab is pressed until the row has the focus, so the test does not depend on how many other
    // controls come first. The ASSERT ends the loop if the key is not taken.
    while (viewer->keyboard()->focused() != items().at(0).get())
        ASSERT_TRUE(host.desktopKey(Qt::Key_Tab));
    EXPECT_TRUE(host.desktopKey(Qt::Key_Delete));
    settle();
    ASSERT_TRUE(viewer->dialogViewer().isVisible());
    EXPECT_TRUE(dialogMessage().contains(isolated("Aiko")));
    // Delete again while the dialog is open asks nothing more.
    host.desktopKey(Qt::Key_Delete);
    pressOverlayButton(viewer->dialogViewer(), 0);
    settle();
    EXPECT_EQ(storedNames(), QStringList{"Ben"});
    // Had the second Delete key queued another question, it would show up here once the first
    // dialog has gone.
    EXPECT_FALSE(viewer->dialogViewer().isVisible());
}

TEST_F(ProfileSelectorTest, ASwipeMovesTheRowWithThePointerAndAPausedSwipeIsNoLongPress) {
    storeProfile("Aiko");
    storeProfile("Ben");
    open();
    const auto item = items().at(0);
    // The title's parent is the part of the row that slides; its x is the pointer's offset from
    // where it was pressed, to either side.
    const DisplayObject& content = *item->titleField()->parent();
    const QPointF at = centreOf(*item);
    host.press(at.x(), at.y());
    host.move(at.x() + 30, at.y());
    EXPECT_EQ(content.x(), 30);
    // Resting on the way is still a swipe, not a hold.
    host.advance(1500);
    EXPECT_FALSE(viewer->menuViewer().isVisible());
    host.move(at.x() - 20, at.y());
    EXPECT_EQ(content.x(), -20);
    // At 60 the swipe counts, while the 30 used before and below does not. The dialog opens with
    // the pointer still down, so the later release must not act on the row again.
    host.move(at.x() + 60, at.y());
    settle();
    ASSERT_TRUE(viewer->dialogViewer().isVisible());
    EXPECT_FALSE(viewer->menuViewer().isVisible());
    host.release(at.x() + 60, at.y());
    settle();
    // The row is back in place and shows no pressed frame.
    EXPECT_EQ(content.x(), 0);
    EXPECT_EQ(item->pressed(), 0.0);
    EXPECT_TRUE(host.back());
    settle();

    // A swipe given up halfway slides the row back and is a tap no more.
    host.press(at.x(), at.y());
    host.move(at.x() + 30, at.y());
    // Moving 200 down takes the pointer away from the row before the release, so the gesture ends
    // as neither a swipe nor a pick.
    host.move(at.x(), at.y() + 200);
    host.release(at.x(), at.y() + 200);
    settle();
    EXPECT_EQ(content.x(), 0);
    EXPECT_FALSE(viewer->dialogViewer().isVisible());
    EXPECT_TRUE(navigation.moves.isEmpty());
}

TEST_F(ProfileSelectorTest, BackClosesAnOpenOverlayFirstThenReturnsToTheMainMenu) {
    storeProfile("Aiko");
    open();
    longPress(*items().at(0));
    EXPECT_TRUE(host.back());
    settle();
    EXPECT_FALSE(viewer->menuViewer().isVisible());
    EXPECT_EQ(pageNames(), (QStringList{"MainPage", "ProfileSelectorPage"}));
    EXPECT_TRUE(host.back());
    settle();
    EXPECT_EQ(pageNames(), QStringList{"MainPage"});

    selector = addPage<ProfileSelectorPage>();
    tapBack();
    settle();
    EXPECT_EQ(pageNames(), QStringList{"MainPage"});
    EXPECT_EQ(storedNames(), QStringList{"Aiko"});
    EXPECT_TRUE(navigation.moves.isEmpty());
    // A screen is reported when a page comes to the top, including on the way back. Closing the
    // menu adds no entry, so two visits to the selector give five in all.
    EXPECT_EQ(analytics("progression"),
              (QStringList{"MainPage", "ProfileSelectorPage", "MainPage", "ProfileSelectorPage", "MainPage"}));
}

} // namespace
} // namespace tessaru::testing_screens
