// Whole-game scenarios on the headless host: from launch through the main menu into play and back,
// to the finish page and on into practice, with the application sent to the background and on a
// landscape screen, driven by taps on what the learner sees.

#include "LearnerTest.h"

#include "game/FinishPage.h"
#include "game/GameField.h"
#include "game/GamePage.h"
#include "game/GamePiece.h"
#include "game/HUDBar.h"
#include "game/HeadsUpDisplay.h"
#include "game/StatsPage.h"
#include "model/TipTypes.h"
#include "pages/PageFooter.h"
#include "pages/TooltipBalloon.h"
#include "pages/TooltipViewer.h"
#include "screens/MainPage.h"
#include "ui/IconTextButton.h"

#include <functional>

namespace tessaru::testing_app {
namespace {

const QString ID = QStringLiteral("cccccccc-cccc-cccc-cccc-ccccccccccc");

class ScenarioTest : public LearnerTest {
protected:
    // A stored profile that shows no tips, so that rounds follow one another.
    static LearningProfile quietProfile() {
        LearningProfile profile = playableProfile(ID, QStringLiteral("Aiko"));
        profile.canShowTips = false;
        return profile;
    }

    void continueFromTheMenu() {
        ASSERT_TRUE(advanceUntil([&] { return showing({"MainPage"}); }));
        ASSERT_NE(menu(), nullptr);
        tapOn(*menu()->buttonContinue());
        ASSERT_TRUE(advanceUntil([&] { return showing({"MainPage", "GamePage"}); }));
    }
};

TEST_F(ScenarioTest, StoredProfileIsPlayedFromTheMenuWithStatisticsBetweenRoundsAndClosedBackToTheMenu) {
    storeProfiles({quietProfile()});
    launch();
    advance(SETTLE_MS);
    continueFromTheMenu();
    const auto& bar = gamePage()->headsUpDisplay()->getBar();
    const double barBefore = bar->phaseChar();

    constexpr int ROUNDS = 4;
    for (int round = 0; round < ROUNDS; ++round) {
        ASSERT_TRUE(advanceUntil([&] { return roundReady(); })) << "round " << round;
        pickRight();
    }
    ASSERT_TRUE(advanceUntil([&] { return roundReady(); }));
    EXPECT_EQ(GameState::currentProfile->statistics.pickRight, ROUNDS);
    EXPECT_EQ(GameState::profileManager->getProfile(ID)->statistics.pickRight, ROUNDS); // saved
    EXPECT_GT(bar->phaseChar(), barBefore); // the share of proficiency has grown

    // The statistics page and back: the same round goes on, its timer stopped while away.
    const auto character = engine().currentCharacter();
    tapOn(*gamePage()->headsUpDisplay()->statsButton());
    ASSERT_TRUE(advanceUntil([&] { return showing({"MainPage", "GamePage", "StatsPage"}); }));
    advance(300);
    RoundEngine& round = dynamic_cast<GamePage&>(*viewer().pages()[1]).field()->engine();
    EXPECT_TRUE(round.isRoundPaused());
    EXPECT_TRUE(host.back());
    ASSERT_TRUE(advanceUntil([&] { return showing({"MainPage", "GamePage"}); })) << pageNames().join(' ').toStdString();
    EXPECT_EQ(engine().currentCharacter(), character);
    EXPECT_FALSE(engine().isRoundPaused());
    pickRight();
    ASSERT_TRUE(advanceUntil([&] { return roundReady(); }));
    EXPECT_EQ(GameState::currentProfile->statistics.pickRight, ROUNDS + 1);

    tapOn(*gamePage()->headsUpDisplay()->closeButton());
    ASSERT_TRUE(advanceUntil([&] { return showing({"MainPage"}); }));
    EXPECT_TRUE(viewer().currentGroups().empty());
    EXPECT_EQ(GameState::profileManager->getProfile(ID)->statistics.pickRight, ROUNDS + 1);
    EXPECT_TRUE(GameState::profileManager->getProfile(ID)->hasPlayed);
}

TEST_F(ScenarioTest, CompletedProfileReachesTheFinishPageAndPlaysOnInPractice) {
    if (!ApplicationConstants::DEBUG_GAME_FEWER_CORRECT_ANSWERS_NEEDED)
        GTEST_SKIP() << "needs a debug build with TESSARU_DEBUG_GAME_FEWER_CORRECT_ANSWERS_NEEDED=ON";
    LearningProfile profile = quietProfile();
    profile.alphabets = {QStringLiteral("hiragana")};
    profile.includeGroups = {QStringLiteral("handakuten")};
    storeProfiles({profile});
    launch();
    advance(SETTLE_MS);
    continueFromTheMenu();

    for (int round = 0; round < 300 && !showing({"MainPage", "FinishPage"}); ++round) {
        ASSERT_TRUE(advanceUntil([&] {
            return roundReady() || showing({"MainPage", "FinishPage"});
        })) << "round "
            << round;
        if (roundReady())
            pickRight();
    }
    ASSERT_TRUE(showing({"MainPage", "FinishPage"}));
    EXPECT_TRUE(GameState::profileManager->getProfile(ID)->hasCompleted);
    EXPECT_EQ(viewer().currentGroups().size(), 1u);

    const auto finish = std::dynamic_pointer_cast<FinishPage>(viewer().pages().back());
    ASSERT_NE(finish, nullptr);
    advance(SETTLE_MS);
    tapOn(*finish->footer()->buttonRight());
    ASSERT_TRUE(advanceUntil([&] { return showing({"MainPage", "GamePage"}); }));
    ASSERT_TRUE(advanceUntil([&] { return roundReady(); }));
    EXPECT_TRUE(GameState::currentProfile->hasCompleted);
    const int32_t right = GameState::currentProfile->statistics.pickRight;
    pickRight();
    ASSERT_TRUE(advanceUntil([&] { return roundReady(); }));
    EXPECT_EQ(GameState::currentProfile->statistics.pickRight, right + 1);
    EXPECT_TRUE(showing({"MainPage", "GamePage"}));
}

// A new profile meets the game's tips on its first round: the introduction in four balloons, then
// the right-pick chain of two after the first pick; each is read, stored, and not shown again.
TEST_F(ScenarioTest, ANewProfilesFirstRoundsWalkThroughTheIntroductionAndTheRightPickTips) {
    storeProfiles({playableProfile(ID, QStringLiteral("Aiko"))});
    launch();
    advance(SETTLE_MS);
    continueFromTheMenu();
    TooltipViewer& tips = viewer().tooltipViewer();
    const auto balloon = [&] { return std::dynamic_pointer_cast<TooltipBalloon>(tips.currentElement()); };
    // Taps the button of the balloon on screen once it is fully shown (not the one before it, held
    // here so that a new balloon cannot take its address).
    std::shared_ptr<TooltipBalloon> previous;
    const auto tapBalloon = [&] {
        ASSERT_TRUE(advanceUntil([&] {
            const auto current = balloon();
            return tips.isVisible() && tips.visibility() == 1.0 && current && current != previous &&
                   tips.elements().size() == 1 && current->alpha() == 1.0;
        }));
        previous = balloon();
        tapOn(*balloon()->button());
    };
    const auto tipRead = [&](QLatin1StringView tip) {
        return GameState::profileManager->getProfile(ID)->hasReadTip(QString(tip));
    };

    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        tapBalloon();
        if (step < 3) {
            EXPECT_FALSE(tipRead(TipTypes::GAME_INTRO));
            EXPECT_TRUE(engine().isRoundPaused());
        }
    }
    ASSERT_TRUE(advanceUntil([&] { return !tips.isVisible() && roundReady(); }));
    EXPECT_TRUE(tipRead(TipTypes::GAME_INTRO));
    EXPECT_FALSE(engine().isRoundPaused());

    pickRight();
    previous = nullptr;
    tapBalloon();
    tapBalloon();
    ASSERT_TRUE(advanceUntil([&] { return !tips.isVisible(); }));
    EXPECT_TRUE(tipRead(TipTypes::GAME_MATCH_RIGHT));
    EXPECT_EQ(GameState::currentProfile->statistics.pickRight, 1);

    // The next round does not open the introduction again (another first-time tip may follow).
    ASSERT_TRUE(advanceUntil([&] { return engine().isRoundStarted() && engine().piecesExitState() == 0; }));
    advance(SETTLE_MS);
    EXPECT_NE(engine().lastToolTipDisplayed(), QString(TipTypes::GAME_INTRO));
    EXPECT_EQ(GameState::currentProfile->statistics.pickRight, 1);
}

TEST_F(ScenarioTest, DeactivationStopsTheRoundTimer) {
    storeProfiles({quietProfile()});
    launch();
    advance(SETTLE_MS);
    continueFromTheMenu();
    ASSERT_TRUE(advanceUntil([&] { return roundReady(); }));
    const int32_t playTime = GameState::currentProfile->statistics.playTime;
    host.deactivate();
    EXPECT_TRUE(engine().isRoundPaused());
    advance(60000);
    host.activate();
    EXPECT_FALSE(engine().isRoundPaused());
    advance(500);
    pickRight();
    ASSERT_TRUE(advanceUntil([&] { return roundReady(); }));
    // The round lasted seconds on screen; the minute in the background is not play.
    EXPECT_LT(GameState::currentProfile->statistics.playTime - playTime, 20000);
}

TEST_F(ScenarioTest, ALandscapeWindowPlaysRotated) {
    host.stage().resize(HEIGHT, WIDTH);
    storeProfiles({quietProfile()});
    launch();
    advance(SETTLE_MS);
    EXPECT_EQ(main()->rotation(), 90);
    continueFromTheMenu();
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(advanceUntil([&] { return roundReady(); })) << "round " << round;
        pickRight();
    }
    ASSERT_TRUE(advanceUntil([&] { return roundReady(); }));
    EXPECT_EQ(GameState::currentProfile->statistics.pickRight, 3);
    EXPECT_EQ(GameState::currentProfile->statistics.pickWrong, 0);
}

} // namespace
} // namespace tessaru::testing_app
