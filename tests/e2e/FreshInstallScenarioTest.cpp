// A learner who starts with nothing: the wizard's six pages make a profile, which plays, completes,
// reaches the finish page and plays on in practice; and a name typed with emoji, markup,
// right-to-left text and more than the limit, as the selector and the statistics page show it.

#include "LearnerTest.h"

#include "foundation/Clock.h"
#include "game/FinishPage.h"
#include "game/HeadsUpDisplay.h"
#include "game/StatsPage.h"
#include "model/TipTypes.h"
#include "screens/NewGame1MethodPage.h"
#include "screens/NewGame2AlphabetsPage.h"
#include "screens/NewGame3SystemPage.h"
#include "screens/NewGame4Groups.h"
#include "screens/NewGame5Learning.h"
#include "screens/NewGame6NamePage.h"
#include "screens/NewGameWizard.h"
#include "screens/ProfileItem.h"
#include "screens/ProfileList.h"
#include "screens/ProfileSelectorPage.h"
#include "ui/CheckBox.h"
#include "ui/OptionButton.h"
#include "ui/StageInputField.h"

namespace tessaru::testing_app {
namespace {

const QStringList WIZARD{"MainPage",       "NewGame1MethodPage", "NewGame2AlphabetsPage", "NewGame3SystemPage",
                         "NewGame4Groups", "NewGame5Learning",   "NewGame6NamePage"};

class FreshInstallScenarioTest : public LearnerTest {
protected:
    static QStringList wizardUpTo(int page) { return WIZARD.mid(0, page + 1); }

    // From the menu to the name page, reading and learning, choosing on the way what `choose`
    // picks on each page (1 to 5); the name page is then on screen.
    void walkToTheNamePage(const std::function<void(int)>& choose = {}) {
        ASSERT_TRUE(arrivesAt({"MainPage"}));
        tapOn(*menu()->buttonNew());
        for (int page = 1; page <= 5; ++page) {
            ASSERT_TRUE(arrivesAt(wizardUpTo(page)));
            if (page == 1)
                tapOn(*top<NewGame1MethodPage>()->optionRead());
            if (page == 5)
                tapOn(*top<NewGame5Learning>()->optionLearn());
            if (choose)
                choose(page);
            advance(100);
            tapNext();
        }
        ASSERT_TRUE(arrivesAt(WIZARD));
    }
    void typeName(const QString& name) {
        advance(SETTLE_MS);
        host.type(name);
        advance(100);
    }
    // Ticks the box of `keep` first, then unticks the others (a page keeps one ticked).
    void untickAllBut(const std::vector<std::shared_ptr<CheckBox>>& boxes, const QString& keep) {
        for (const bool tick : {true, false}) {
            for (const auto& box : boxes) {
                if ((box->value() == keep) == tick && box->selected() != tick) {
                    tapOn(*box);
                    advance(100);
                }
            }
        }
    }
};

TEST_F(FreshInstallScenarioTest, TheWizardsProfilePlaysCompletesAndPlaysOnInPractice) {
    if (!ApplicationConstants::DEBUG_GAME_FEWER_CORRECT_ANSWERS_NEEDED)
        GTEST_SKIP() << "needs a debug build with TESSARU_DEBUG_GAME_FEWER_CORRECT_ANSWERS_NEEDED=ON";
    launch();
    EXPECT_EQ(menu()->buttonContinue()->enabled(), 0.0);
    // Reading, hiragana only, Kunrei-shiki, the handakuten only, no tips: a few characters to learn.
    walkToTheNamePage([&](int page) {
        switch (page) {
        case 2:
            untickAllBut(top<NewGame2AlphabetsPage>()->boxes(), QStringLiteral("hiragana"));
            break;
        case 3:
            for (const auto& option : top<NewGame3SystemPage>()->options())
                if (option->value() == QStringLiteral("kunrei-shiki"))
                    tapOn(*option);
            break;
        case 4: {
            const auto groups = top<NewGame4Groups>();
            untickAllBut(groups->includeBoxes(), QStringLiteral("handakuten"));
            untickAllBut(groups->excludeBoxes(), QString());
            break;
        }
        case 5:
            EXPECT_TRUE(top<NewGame5Learning>()->boxSpacedReview()->selected());
            tapOn(*top<NewGame5Learning>()->boxDisableTips());
            break;
        }
    });
    typeName(QStringLiteral("Aiko"));
    tapNext();
    ASSERT_TRUE(arrivesAt({"MainPage", "GamePage"}));

    ASSERT_EQ(GameState::profileManager->numProfiles(), 1);
    const auto stored = GameState::profileManager->getProfileAt(0);
    EXPECT_EQ(stored->name, QStringLiteral("Aiko"));
    EXPECT_EQ(stored->method, QStringLiteral("read"));
    EXPECT_EQ(stored->alphabets, QStringList{"hiragana"});
    EXPECT_EQ(stored->system, QStringLiteral("kunrei-shiki"));
    EXPECT_EQ(stored->includeGroups, QStringList{"handakuten"});
    EXPECT_TRUE(stored->hasReadTip(QString(TipTypes::GAME_INTRO)));
    EXPECT_TRUE(stored->usesSpacedReview());
    const QString id = stored->id;

    // Under spaced review it completes only once its characters were recalled after a day: forty
    // rounds a day, each answered right.
    int days = 1;
    for (int round = 0; round < 300 && !showing({"MainPage", "FinishPage"}); ++round) {
        ASSERT_TRUE(advanceUntil([&] {
            return roundReady() || showing({"MainPage", "FinishPage"});
        })) << "round "
            << round << ": " << pageNames().join(' ').toStdString();
        if (roundReady())
            pickRight();
        if (round % 40 == 39) {
            Clock::setWallMs(Clock::wallMs() + 86400000.0);
            ++days;
        }
    }
    ASSERT_TRUE(showing({"MainPage", "FinishPage"}));
    EXPECT_GE(days, 2);
    EXPECT_TRUE(GameState::profileManager->getProfile(id)->hasCompleted);
    EXPECT_EQ(GameState::profileManager->getProfile(id)->statistics.pickWrong, 0);

    advance(SETTLE_MS);
    tapNext();
    ASSERT_TRUE(arrivesAt({"MainPage", "GamePage"}));
    ASSERT_TRUE(advanceUntil([&] { return roundReady(); }));
    const int32_t right = GameState::currentProfile->statistics.pickRight;
    pickRight();
    ASSERT_TRUE(advanceUntil([&] { return roundReady(); }));
    EXPECT_EQ(GameState::currentProfile->statistics.pickRight, right + 1);
    EXPECT_TRUE(GameState::currentProfile->hasCompleted);
    EXPECT_EQ(GameState::currentProfile->id, id);

    // Closed, the menu now continues the one profile straight into its game.
    tapOn(*gamePage()->headsUpDisplay()->closeButton());
    ASSERT_TRUE(arrivesAt({"MainPage"}));
    EXPECT_EQ(menu()->buttonContinue()->enabled(), 1.0);
    const auto onDisk = storedOnDisk();
    ASSERT_EQ(onDisk.size(), 1);
    EXPECT_TRUE(onDisk.front().hasCompleted);
    EXPECT_EQ(onDisk.front().statistics.pickRight, right + 1);
}

TEST_F(FreshInstallScenarioTest, AnyTypedNameIsKeptToTheLimitAndShownLiterally) {
    // 29 units, then an emoji that does not fit whole.
    const QString start = QStringLiteral("😀<b>&amp;שלום") + QString(15, QLatin1Char('x'));
    ASSERT_EQ(start.size(), NewGameWizard::NAME_MAX_CHARS - 1);
    storeProfiles({playableProfile(QStringLiteral("bbbbbbbb-bbbb-bbbb-bbbb-bbbbbbbbbbbb"), QStringLiteral("Ben"))});
    launch();
    walkToTheNamePage([&](int page) {
        if (page == 5)
            tapOn(*top<NewGame5Learning>()->boxDisableTips());
    });
    typeName(start + QStringLiteral("😀zz"));
    const QString typed = top<NewGame6NamePage>()->inputField()->text();
    EXPECT_TRUE(typed.startsWith(start)) << typed.toStdString();
    EXPECT_LE(typed.size(), NewGameWizard::NAME_MAX_CHARS);
    EXPECT_FALSE(typed.back().isHighSurrogate());
    tapNext();
    ASSERT_TRUE(arrivesAt({"MainPage", "GamePage"}));
    const QString name = GameState::currentProfile->name;
    EXPECT_EQ(name, typed);

    // The statistics page names the profile as typed.
    ASSERT_TRUE(advanceUntil([&] { return engine().isRoundStarted(); }));
    advance(SETTLE_MS);
    tapOn(*gamePage()->headsUpDisplay()->statsButton());
    ASSERT_TRUE(arrivesAt({"MainPage", "GamePage", "StatsPage"}));
    EXPECT_TRUE(withoutDirectionMarks(shownText(*top<StatsPage>()->description())).contains(name));
    ASSERT_TRUE(host.back());
    ASSERT_TRUE(arrivesAt({"MainPage", "GamePage"}));
    EXPECT_TRUE(host.back());
    ASSERT_TRUE(arrivesAt({"MainPage"}));

    // So does the selector, on a fresh launch from the disk.
    closeApp();
    launch();
    ASSERT_TRUE(arrivesAt({"MainPage"}));
    tapOn(*menu()->buttonContinue());
    ASSERT_TRUE(arrivesAt({"MainPage", "ProfileSelectorPage"}));
    QStringList titles;
    for (const auto& item : top<ProfileSelectorPage>()->list()->getItems())
        titles << withoutDirectionMarks(shownText(*dynamic_cast<ProfileItem&>(*item).titleField()));
    ASSERT_EQ(titles.size(), 2);
    EXPECT_TRUE(titles.filter(name).size() == 1) << titles.join('|').toStdString();
}

} // namespace
} // namespace tessaru::testing_app
