// Settings changed in the middle of a round, from the game page's settings button: back in the
// game the round starts again, and the next rounds use the new alphabet or romanization system.

#include "LearnerTest.h"

#include "game/HUDButton.h"
#include "game/HeadsUpDisplay.h"
#include "screens/SettingsPage.h"
#include "ui/CheckBox.h"
#include "ui/OptionButton.h"

namespace tessaru::testing_app {
namespace {

const QString ID = QStringLiteral("cccccccc-cccc-cccc-cccc-cccccccccccc");

// Every test opens with playToTheSettings(), taps a value or nothing, and goes back to the game.
// The members hold what was on show just before the settings opened, so that a test can tell a new
// round from the one left.
class SettingsScenarioTest : public LearnerTest {
protected:
    // Stores one profile, launches and plays into the game. One round is answered right, so the
    // pickRight count is already 1 when the settings open. The method returns void because gtest's
    // ASSERT_ macros need that.
    void playToTheSettings() {
        LearningProfile profile = playableProfile(ID, QStringLiteral("Aiko"));
        profile.canShowTips = false;
        storeProfiles({profile});
        launch();
        ASSERT_TRUE(arrivesAt({"MainPage"}));
        tapOn(*menu()->buttonContinue());
        ASSERT_TRUE(arrivesAt({"MainPage", "GamePage"}));
        ASSERT_TRUE(advanceUntil([&] { return roundReady(); }));
        pickRight();
        ASSERT_TRUE(advanceUntil([&] { return roundReady(); }));
        // Taken while the second round is ready and before the tap on the settings button, so
        // these belong to the round that is about to be left.
        m_pieceBefore = engine().topPiece();
        m_characterBefore = engine().currentCharacter();
        tapOn(*gamePage()->headsUpDisplay()->settingsButton());
        ASSERT_TRUE(arrivesAt({"MainPage", "GamePage", "SettingsPage"}));
    }
    [[nodiscard]] std::shared_ptr<SettingsPage> settings() const { return top<SettingsPage>(); }
    // Taps the first control with this value and ends there. The loose parameter type lets it take
    // check boxes and option buttons alike. An unknown value is a failure that does not stop the
    // test.
    void tapValue(const auto& controls, const QString& value) {
        for (const auto& control : controls) {
            if (control->value() == value) {
                tapOn(*control);
                advance(200);
                return;
            }
        }
        ADD_FAILURE() << "no control for " << value.toStdString();
    }
    // Back in the game, a new round (not the one left) is ready.
    void backToANewRound(bool byBackKey) {
        if (byBackKey) {
            EXPECT_TRUE(host.back());
        } else {
            tapFooterBack();
        }
        ASSERT_TRUE(arrivesAt({"MainPage", "GamePage"}));
        ASSERT_TRUE(advanceUntil([&] { return roundReady(); }));
        // The same character may come up again by chance, so the new round is told by its piece
        // and not by its character.
        EXPECT_NE(engine().topPiece(), m_pieceBefore);
        // The 1 is the right answer given in playToTheSettings(); the round that was left must add
        // nothing to it.
        EXPECT_EQ(GameState::currentProfile->statistics.pickRight, 1);
    }
    // Over a few rounds every piece shown is a character that `fits`.
    void roundsUse(const std::function<bool(const ScriptCharacter&)>& fits) {
        // Looks at the character asked for and at the bottom pieces too, then answers right, since
        // that is what brings on the next round.
        for (int round = 0; round < 4; ++round) {
            ASSERT_TRUE(advanceUntil([&] { return roundReady(); })) << "round " << round;
            EXPECT_TRUE(fits(*engine().currentCharacter())) << engine().currentCharacter()->symbol.toStdString();
            for (const auto& piece : engine().bottomPieces())
                EXPECT_TRUE(fits(*piece->character())) << piece->character()->symbol.toStdString();
            pickRight();
        }
    }

private:
    RoundEngine::PiecePtr m_pieceBefore;

protected:
    // Protected because a TEST_F body is a subclass of the fixture and reads this one directly;
    // the piece above is needed only by the fixture's own methods.
    RoundEngine::CharacterPtr m_characterBefore;
};

TEST_F(SettingsScenarioTest, ANewAlphabetIsWhatTheNextRoundsUse) {
    playToTheSettings();
    // Hiragana is tapped first and katakana second, and hiragana alone is left, so the list is not
    // empty between the two taps.
    tapValue(settings()->alphabetBoxes(), QStringLiteral("hiragana"));
    tapValue(settings()->alphabetBoxes(), QStringLiteral("katakana"));
    EXPECT_EQ(GameState::currentProfile->alphabets, QStringList{"hiragana"});
    backToANewRound(false);
    roundsUse([](const ScriptCharacter& c) { return c.alphabet == QStringLiteral("hiragana"); });
    EXPECT_EQ(storedOnDisk().front().alphabets, QStringList{"hiragana"});
}

TEST_F(SettingsScenarioTest, ANewSystemIsWhatTheNextRoundsUse) {
    playToTheSettings();
    tapValue(settings()->systemOptions(), QStringLiteral("kunrei-shiki"));
    EXPECT_EQ(GameState::currentProfile->system, QStringLiteral("kunrei-shiki"));
    // Stored as the page hides, before the game saves again.
    backToANewRound(true);
    EXPECT_EQ(storedOnDisk().front().system, QStringLiteral("kunrei-shiki"));
    roundsUse([](const ScriptCharacter& c) { return c.appliesToSystem(QStringLiteral("kunrei-shiki")); });
    // Kunrei-shiki writes "si" where Hepburn writes "shi". Both are looked for: finding "si" alone
    // would not show that the other spelling is gone.
    const auto& eligible = GameState::currentProfile->getEligibleCharacters();
    EXPECT_TRUE(
        std::any_of(eligible.begin(), eligible.end(), [](const auto& c) { return c->roman == QStringLiteral("si"); }));
    EXPECT_TRUE(std::none_of(eligible.begin(), eligible.end(),
                             [](const auto& c) { return c->roman == QStringLiteral("shi"); }));
}

TEST_F(SettingsScenarioTest, LeavingWithoutAChangeKeepsTheRound) {
    playToTheSettings();
    EXPECT_TRUE(host.back());
    ASSERT_TRUE(arrivesAt({"MainPage", "GamePage"}));
    ASSERT_TRUE(advanceUntil([&] { return roundReady(); }));
    EXPECT_EQ(engine().currentCharacter(), m_characterBefore);
}

TEST_F(SettingsScenarioTest, TypedAnswersComeAndGoWithTheMethod) {
    playToTheSettings();
    tapValue(settings()->methodOptions(), QStringLiteral("type"));
    tapFooterBack();
    ASSERT_TRUE(arrivesAt({"MainPage", "GamePage"}));
    // Asks the engine itself instead of roundReady(), as a typed round has no bottom pieces.
    ASSERT_TRUE(advanceUntil([&] { return engine().isRoundStarted() && engine().piecesExitState() == 0; }));
    const auto board = gamePage()->field()->typedBoard();
    ASSERT_TRUE(board);
    EXPECT_TRUE(engine().bottomPieces().empty());
    // The keyboard is up: typing and Enter answer.
    EXPECT_EQ(host.stage().focus(), board->input()->box().get());
    const int rightBefore = GameState::currentProfile->statistics.pickRight;
    host.type(engine().currentCharacter()->roman);
    EXPECT_TRUE(host.key(Qt::Key_Return));
    EXPECT_EQ(GameState::currentProfile->statistics.pickRight, rightBefore + 1);
    ASSERT_TRUE(advanceUntil([&] { return engine().isRoundStarted() && engine().piecesExitState() == 0; }));

    // Over the settings, keys are the settings' own: Enter answers nothing under them.
    tapOn(*gamePage()->headsUpDisplay()->settingsButton());
    ASSERT_TRUE(arrivesAt({"MainPage", "GamePage", "SettingsPage"}));
    EXPECT_EQ(host.stage().focus(), nullptr);
    host.type(QStringLiteral("xyz"));
    host.key(Qt::Key_Return);
    // "xyz" is no right answer, so if the keys reached the board under the settings, Enter would
    // raise this count from 0.
    EXPECT_EQ(GameState::currentProfile->statistics.pickWrong, 0);

    tapValue(settings()->methodOptions(), QStringLiteral("read"));
    EXPECT_TRUE(host.back());
    ASSERT_TRUE(arrivesAt({"MainPage", "GamePage"}));
    ASSERT_TRUE(advanceUntil([&] { return roundReady(); }));
    EXPECT_FALSE(gamePage()->field()->typedBoard());
    EXPECT_EQ(host.stage().focus(), nullptr);
    EXPECT_EQ(storedOnDisk().front().method, QStringLiteral("read"));
}

} // namespace
} // namespace tessaru::testing_app
