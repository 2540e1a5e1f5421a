/*
 * Shows the page that ends a completed profile on the headless host, and checks what it reports,
 * what its button asks of the application and how its texts and tiles are placed. The fixture
 * installs a counting navigation, so a test reads off which moves were requested without the
 * application behind them. The tests that show the page first prepare a profile, then add the page
 * to the viewer and run SETTLE_MS of frames before they look at the arrived page. The wording of
 * times, accuracy and next steps is also checked on FinishSummary directly, with no page at all.
 */
#include "GameScreensFixture.h"

#include "game/FinishPage.h"
#include "game/FinishSummary.h"
#include "pages/Navigation.h"

#include <functional>

namespace tessaru {
namespace {

using testing_game::GameScreensTest;

// Counts the moves asked for; startGameAgain runs `onStartGameAgain` as the application would.
class RecordingNavigation final : public Navigation {
public:
    // Moves other than startGameAgain share one counter, so a single check for zero rules them all
    // out.
    void startGame(const QString&) override { ++other; }
    void finishGame() override { ++other; }
    void startGameAgain() override {
        ++gamesStartedAgain;
        if (onStartGameAgain)
            onStartGameAgain();
    }
    void startProfileSelector() override { ++other; }
    void finishProfileSelector() override { ++other; }
    void showSettings() override { ++other; }

    int gamesStartedAgain{0};
    int other{0};
    // May stay empty: startGameAgain() then only counts, and no page follows.
    std::function<void()> onStartGameAgain;
};

// The page the game opens with, in place of the game page.
class PageAfter : public AbstractPage {};

class FinishPageTest : public GameScreensTest {
protected:
    // The destructor takes the pointer back before the member it points to is destroyed, so
    // nothing can reach a dead navigation while the base fixture is torn down.
    FinishPageTest() { Navigation::set(&navigation); }
    ~FinishPageTest() override { Navigation::set(nullptr); }

    std::shared_ptr<FinishPage> showFinishPage() {
        auto profile = useProfile();
        profile->hasCompleted = true;
        profile->statistics.finishedPlayTime = 5025500; // 5025.5 s: reported as 5026
        auto page = AbstractPage::make<FinishPage>();
        viewer->addPage(page);
        return page;
    }
    void tap(const std::shared_ptr<IconTextButton>& button) {
        // The centre is converted to global coordinates because the button is nested in the
        // footer, while the host taps at a point of the whole screen.
        const QPointF centre = button->localToGlobal(QPointF(button->width() / 2, button->height() / 2));
        host->tap(centre.x(), centre.y());
    }

    RecordingNavigation navigation;
};

TEST_F(FinishPageTest, ReportsTheCompletionOnceWhenItHasArrived) {
    auto page = showFinishPage();
    EXPECT_TRUE(events->empty()); // not before it has arrived
    host->advance(SETTLE_MS);
    ASSERT_EQ(events->size(), 1u);
    EXPECT_EQ(events->front().id, "game:finished:seconds-to-finish");
    EXPECT_EQ(events->front().value, 5026);

    // Arriving again after a page on top has gone reports nothing more.
    viewer->addPage(AbstractPage::make<PageAfter>());
    host->advance(SETTLE_MS);
    viewer->goBack();
    host->advance(SETTLE_MS);
    EXPECT_EQ(events->size(), 1u);
}

TEST_F(FinishPageTest, NextIsTheOnlyWayOnAndActsOnce) {
    // The page added here stands in for the new game, so that the tap sets off a real slide and
    // the second tap falls into the time before it.
    navigation.onStartGameAgain = [this] { viewer->addPage(AbstractPage::make<PageAfter>()); };
    auto page = showFinishPage();
    host->advance(SETTLE_MS);
    EXPECT_EQ(page->header()->captionField()->text(), "Well done!");
    EXPECT_TRUE(page->description()->text().startsWith("You have learned all"));
    EXPECT_EQ(page->footer()->buttonLeft()->visibility(), 0.0);
    EXPECT_EQ(page->footer()->buttonRight()->enabled(), 1.0);

    // The slide starts a few frames after the tap, and the page takes taps until then.
    tap(page->footer()->buttonRight());
    host->advance(HeadlessHost::FRAME_MS);
    tap(page->footer()->buttonRight());
    host->advance(SETTLE_MS);
    EXPECT_EQ(navigation.gamesStartedAgain, 1);
    EXPECT_EQ(navigation.other, 0);
    EXPECT_EQ(viewer->pages().back()->className(), "PageAfter");
    // The finish page and one page after it; a second accepted tap would have added a third.
    EXPECT_EQ(viewer->pages().size(), 2u);
}

TEST_F(FinishPageTest, PicturesAtOneAndThreeTimesDensity) {
    for (const Shot& shot : phoneShots(QStringLiteral("finish"))) {
        // Each shot gets its own screen, so the page has to be made after this call to land in the
        // new viewer.
        makeScreen(shot);
        auto page = showFinishPage();
        host->advance(SETTLE_MS);
        grab(shot.name);
        const QRectF text = page->description()->getBounds(nullptr);
        EXPECT_GT(text.top(), page->header()->height());
        EXPECT_LT(text.bottom(), page->footer()->y());
    }
}

} // namespace
} // namespace tessaru

namespace tessaru {
namespace {

// The page shows the profile's figures in tiles under its congratulation, then what comes next.
TEST_F(FinishPageTest, CelebratesWithTheProfilesFiguresAndSaysWhatToAddNext) {
    auto profile = useProfile();
    profile->hasCompleted = true;
    profile->statistics.finishedPlayTime = 5025500;
    profile->statistics.pickRight = 3;
    profile->statistics.pickWrong = 1;
    // Counted from the profile instead of written as a number, so the expected texts follow the
    // script's data when characters are added.
    const auto learned = static_cast<int>(profile->getEligibleCharacters().size());
    auto page = AbstractPage::make<FinishPage>();
    viewer->addPage(page);
    host->advance(SETTLE_MS);
    EXPECT_EQ(page->description()->text(),
              QStringLiteral("You have learned all %1 characters of this profile. Congratulations!").arg(learned));
    QStringList figures;
    for (const auto& figure : page->figures()) {
        figures << figure.value->text() + " " + figure.caption->text();
        // Each tile holds its texts, the tiles in a row under the description.
        EXPECT_GE(figure.box->y(), page->description()->y() + page->description()->height());
        EXPECT_LE(figure.caption->y() + figure.caption->height(), figure.box->y() + figure.box->height());
        // Comparing with the first tile is enough to prove one row, and lets the check on the next
        // text below use the first tile alone.
        EXPECT_EQ(figure.box->y(), page->figures().front().box->y());
    }
    // 5025.5 s is 83 full minutes and some seconds, shown as 1 h 23 min with the rest dropped; 3
    // right picks out of 4 give 75 %.
    EXPECT_EQ(figures, (QStringList{QString::number(learned) + " characters learned", "1 h 23 min to learn them",
                                    "75 % right answers"}));
    EXPECT_TRUE(page->nextText()->text().startsWith("What next? Add Katakana"));
    EXPECT_GT(page->nextText()->y(), page->figures().front().box->y() + page->figures().front().box->height());
}

TEST_F(FinishPageTest, WhatToAddNextAndTheShortTimes) {
    // Each case widens the profile a little more: one alphabet, then both without a group, then
    // both with the historical group included.
    struct Case {
        const char* what;
        std::function<void(LearningProfile&)> edit;
        QString next;
    } const cases[] = {
        {"another alphabet", [](LearningProfile&) {}, "What next? Add Katakana in the settings"},
        {"more groups",
         [](LearningProfile& p) {
             p.alphabets = {"hiragana", "katakana"};
             p.excludeGroups = {"yoon"};
         },
         "What next? Add more characters in the settings (the gear at the top left while you play): Yōon (compound "
         "characters), Historical/obsolete characters."},
        {"practice",
         [](LearningProfile& p) {
             p.alphabets = {"hiragana", "katakana"};
             p.includeGroups << "historical";
         },
         "What next? You have every kana of Tessaru now."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto profile = useProfile();
        c.edit(*profile);
        EXPECT_TRUE(FinishSummary::nextStep(*profile).startsWith(c.next))
            << FinishSummary::nextStep(*profile).toStdString();
    }
    struct Time {
        double ms;
        const char* text;
    } const times[] = {
        {0, "-"}, {999, "0 s"}, {45'000, "45 s"}, {12 * 60'000 + 59'000, "12 min"}, {3'600'000 + 120'000, "1 h 2 min"}};
    // Times are cut off, not rounded: 999 ms is still "0 s", and 12 min 59 s stays "12 min". Zero
    // means no time is known and gives a dash.
    for (const Time& t : times)
        EXPECT_EQ(FinishSummary::timeToLearn(t.ms), QString::fromLatin1(t.text)) << t.ms;
    auto profile = useProfile();
    // With no picks counted there is no share to work out, so a dash takes the place of a
    // percentage.
    EXPECT_EQ(FinishSummary::accuracy(*profile), "-");
}

} // namespace
} // namespace tessaru
