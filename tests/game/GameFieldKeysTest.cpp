// A round played by keyboard: keys 1 to 6 tap the answers in display order, as a finger would
// (hidden answers are revealed by the first key, nothing covered takes a key), and Enter or Space
// presses the button of the tip on screen.

#include "GameFieldFixture.h"

#include "model/ProfileStatistics.h"

namespace tessaru {
namespace {

using testing_game::GameFieldTest;

class GameFieldKeysTest : public GameFieldTest {
protected:
    void SetUp() override { useSmallScript(6); }

    // The key of the answer at `index` in display order.
    [[nodiscard]] static int keyOf(std::size_t index) { return Qt::Key_1 + static_cast<int>(index); }
    [[nodiscard]] std::size_t indexOf(const std::shared_ptr<GamePiece>& piece) const {
        for (std::size_t i = 0; i < field->numBottomPieces(); ++i) {
            if (field->bottomPiece(i) == piece) {
                return i;
            }
        }
        ADD_FAILURE() << "not an answer of this round";
        return 0;
    }
    [[nodiscard]] int picks() const {
        return field->profile().statistics.pickRight + field->profile().statistics.pickWrong;
    }
};

TEST_F(GameFieldKeysTest, DigitsPickTheAnswersInDisplayOrderRoundAfterRound) {
    storedProfile(6, false);
    openGamePage();
    ASSERT_EQ(field->numBottomPieces(), 6u);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        finishEntry();
        const auto wrong = activeWrongPiece();
        ASSERT_TRUE(wrong);
        EXPECT_TRUE(host->key(keyOf(indexOf(wrong))));
        host->advance(SETTLE_MS);
        EXPECT_EQ(wrong->wrongness(), 1.0);
        EXPECT_EQ(field->profile().statistics.pickWrong, round + 1);
        // A piece marked wrong takes no more taps, nor its key.
        host->key(keyOf(indexOf(wrong)));
        EXPECT_EQ(field->profile().statistics.pickWrong, round + 1);

        const auto right = rightPiece();
        EXPECT_TRUE(host->key(keyOf(indexOf(right))));
        EXPECT_EQ(field->engine().currentCharacter(), nullptr);
        EXPECT_EQ(field->profile().statistics.pickRight, round + 1);
        ASSERT_TRUE(advanceUntil([this] { return field->engine().currentCharacter() != nullptr; }));
    }
}

TEST_F(GameFieldKeysTest, KeysThatAreNoAnswerAreLeftAlone) {
    useSmallScript(3);
    storedProfile(6, false);
    openGamePage();
    finishEntry();
    ASSERT_EQ(field->numBottomPieces(), 3u);
    const struct {
        const char* what;
        int key;
        QString text;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {"4 with three answers", Qt::Key_4, "4", {}},
        {"0", Qt::Key_0, "0", {}},
        {"7", Qt::Key_7, "7", {}},
        {"Ctrl+1", Qt::Key_1, {}, Qt::ControlModifier},
        {"Alt+1", Qt::Key_1, {}, Qt::AltModifier},
        {"a letter", Qt::Key_A, "a", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(host->key(c.key, c.text, c.modifiers));
        EXPECT_EQ(picks(), 0);
    }
    // Where the layout puts digits on a shifted key, the character counts (AZERTY's "&" key with Shift).
    EXPECT_TRUE(host->key(Qt::Key_Ampersand, "1", Qt::ShiftModifier));
    EXPECT_EQ(picks(), 1);
}

TEST_F(GameFieldKeysTest, TheFirstKeyRevealsHiddenAnswersWithoutPicking) {
    auto profile = storedProfile(6, false);
    profile->hideAnswers = true;
    GameState::profileManager->updateProfile(*profile);
    openGamePage();
    finishEntry();
    ASSERT_TRUE(field->engine().answersNeedRevealing());
    const std::size_t right = indexOf(rightPiece());
    EXPECT_TRUE(host->key(keyOf(right)));
    EXPECT_FALSE(field->engine().answersNeedRevealing());
    EXPECT_EQ(picks(), 0);
    EXPECT_TRUE(host->key(keyOf(right)));
    EXPECT_EQ(field->profile().statistics.pickRight, 1);
}

// The intro chain on the first round: while a balloon is up the answers take no key, Enter and
// Space press its button step by step, and once it has closed the keys pick again.
TEST_F(GameFieldKeysTest, EnterAndSpaceGoOnThroughTheTipsWhileDigitsWait) {
    storedProfile(0, true, {TipTypes::GAME_INTRO});
    openGamePage();
    finishEntry();
    const int goOn[] = {Qt::Key_Return, Qt::Key_Space, Qt::Key_Enter, Qt::Key_Space};
    const TooltipBalloon* previous = nullptr;
    for (const int key : goOn) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(waitForBalloon(previous));
        EXPECT_FALSE(host->key(keyOf(indexOf(rightPiece()))));
        EXPECT_EQ(picks(), 0);
        previous = balloon().get();
        EXPECT_TRUE(host->key(key));
    }
    ASSERT_TRUE(waitForNoBalloon());
    EXPECT_TRUE(field->profile().hasReadTip(TipTypes::GAME_INTRO));
    // Nothing waits now: Enter is nobody's.
    EXPECT_FALSE(host->key(Qt::Key_Return));
    EXPECT_TRUE(host->key(keyOf(indexOf(rightPiece()))));
    EXPECT_EQ(field->profile().statistics.pickRight, 1);
}

TEST_F(GameFieldKeysTest, APageOverTheGameTakesTheKeysAndADisposedFieldNone) {
    storedProfile(6, false);
    openGamePage();
    finishEntry();
    viewer->addPage(AbstractPage::make<testing_game::BasePage>());
    host->advance(SETTLE_MS);
    EXPECT_FALSE(host->key(Qt::Key_1));
    EXPECT_EQ(picks(), 0);
    viewer->goBack();
    host->advance(SETTLE_MS);
    EXPECT_TRUE(host->key(Qt::Key_1));
    EXPECT_EQ(picks(), 1);

    page->dispose();
    EXPECT_FALSE(host->key(Qt::Key_2));
}

} // namespace
} // namespace tessaru
