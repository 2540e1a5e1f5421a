/*
 * Plays the tips of the game page on the headless host and checks their balloons, their effect on
 * the round and what is remembered afterwards. A table describes each chain of balloons: the
 * profile that makes it due, the event that opens it and the steps expected. One test walks the
 * table by storing the profile, opening the page, setting off the trigger and then following the
 * balloons until the tooltip layer has closed. The other tests cover what does not fit the table,
 * such as taps on a lifted answer, tips switched off and a field disposed in the middle of a
 * chain. Where a test plays several games, it drops its page and field and makes a new screen
 * between them.
 */
#include "GameFieldFixture.h"

#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace tessaru {
namespace {

using testing_game::GameFieldTest;

// What a balloon's arrow must touch. The table is written before any piece exists, so it names the
// target, and targetOf() looks up the object during play.
enum class Target { None, Prompt, Answers, RightPiece, AnswerAt1, Picked, HeadsUp, ProficiencyLabel };
// Entry needs nothing but the end of the entry slide; the other two tap an answer after it.
enum class Trigger { Entry, PickRight, PickWrong };

// The message and button are keys below "pages/game/tutorial/", resolved by tutorial(). The
// position is the exact text the balloon reports, and is empty for a step without a target.
struct Step {
    const char* message;
    const char* button;
    // In the table this is true for the last step of a chain and false for those before it.
    bool autoClose;
    Target target;
    const char* position;
};

// The stored profile a chain is played with: every character answered right `timesPlayed` times,
// tips on and all read but `unread`.
struct ProfileSpec {
    // Decides which tip is due: 0 leaves the characters new, 1 brings rounds with two options, and
    // at 6 the next right answer masters a character.
    int timesPlayed;
    // Tips not listed are marked as read, which keeps them from opening in place of the one under
    // test.
    QStringList unread;
    const char* method{"read"};
    bool hasCompleted{false};
    bool hideAnswers{false};
    // The first character is mastered (and the rest as timesPlayed says).
    bool firstMastered{false};
};

struct Chain {
    const char* name;
    ProfileSpec profile;
    Trigger trigger;
    QLatin1StringView tipId;
    std::vector<Step> steps;
    // True for the chains opened by a right pick, where the round is over once the last balloon
    // has closed. After a wrong pick or an entry tip the same prompt stays.
    bool endsRound;
};

class GameFieldTipsTest : public GameFieldTest {
protected:
    // Six characters give rounds of up to six answers. A test that needs another script calls
    // useSmallScript() again before it stores a profile.
    void SetUp() override { useSmallScript(6); }

    // Must run before openGamePage(), so that the game starts with the finished profile.
    void use(const ProfileSpec& spec) {
        auto profile = storedProfile(spec.timesPlayed, true, spec.unread, QString::fromLatin1(spec.method));
        profile->hasCompleted = spec.hasCompleted;
        profile->hideAnswers = spec.hideAnswers;
        if (spec.firstMastered) {
            // Seven right answers master a character. In the "new character" chain the others stay
            // at 0, so one known character stands among new ones.
            answer(*profile, GameState::script->characters[0]->id(), 7);
        }
        // storedProfile() has already put the profile in the store, so the changes made since then
        // have to be written again.
        GameState::profileManager->updateProfile(*profile);
    }

    // Plays the entry, or the pick, that starts the chain; returns the picked piece.
    std::shared_ptr<GamePiece> trigger(Trigger how) {
        // The pieces are tapped at their current place, so the slide has to be over first.
        finishEntry();
        if (how == Trigger::Entry) {
            return nullptr;
        }
        auto piece = how == Trigger::PickRight ? rightPiece() : activeWrongPiece();
        EXPECT_TRUE(piece);
        tap(*piece);
        return piece;
    }

    [[nodiscard]] DisplayObjectPtr targetOf(Target target, const std::shared_ptr<GamePiece>& picked) const {
        switch (target) {
        case Target::None:
            return nullptr;
        case Target::Prompt:
            return field->topPiece();
        case Target::Answers:
            return field->answersContainer();
        case Target::RightPiece:
            // Found by comparing the pieces with the engine's current character, so this works
            // only while the round still has one.
            return rightPiece();
        case Target::AnswerAt1:
            return field->bottomPiece(1);
        case Target::Picked:
            return picked;
        case Target::HeadsUp:
            return page->headsUpDisplay();
        case Target::ProficiencyLabel:
            return page->headsUpDisplay()->getProficiencyNumberSprite();
        }
        // Reached only by a value outside the enumeration. Without a default case, a compiler can
        // warn when a new target is not handled above.
        return nullptr;
    }

    // The balloon stands on the named side of the target, its arrow touching the target's edge.
    void expectPointsAt(const TooltipBalloon& shown, const DisplayObjectPtr& target) const {
        if (!target) {
            EXPECT_FALSE(shown.hasArrow());
            return;
        }
        // Taken in the viewer's coordinates, the ones the balloon's anchor is compared in.
        const QRectF r = target->getRect(viewer.get());
        EXPECT_NEAR(shown.anchorX(), r.center().x(), 0.5);
        // For a target from y 100 to y 140, a balloon below it must have its anchor at 140, and
        // one above it at 100.
        EXPECT_NEAR(shown.anchorY(), shown.position() == TooltipViewer::POSITION_BELOW ? r.bottom() : r.top(), 0.5);
    }
};

// The expected steps in the order they appear. Each entry tip also stands for its trigger's
// conditions, so a change to when a tip is due needs a change to the profile given here.
std::vector<Chain> chains() {
    const QStringList all = testing_game::allTips();
    return {
        {"intro, reading",
         {0, all},
         Trigger::Entry,
         TipTypes::GAME_INTRO,
         {{"message-intro-welcome", "message-intro-welcome-button", false, Target::None, ""},
          {"message-intro-top-read", "message-intro-top-button", false, Target::Prompt, "below"},
          {"message-intro-bottom-1-read", "message-intro-bottom-1-button", false, Target::Answers, "above"},
          {"message-intro-bottom-2", "message-intro-bottom-2-button", true, Target::RightPiece, "above"}},
         false},
        {"intro, writing",
         {0, all, "write"},
         Trigger::Entry,
         TipTypes::GAME_INTRO,
         {{"message-intro-welcome", "message-intro-welcome-button", false, Target::None, ""},
          {"message-intro-top-write", "message-intro-top-button", false, Target::Prompt, "below"},
          {"message-intro-bottom-1-write", "message-intro-bottom-1-button", false, Target::Answers, "above"},
          {"message-intro-bottom-2", "message-intro-bottom-2-button", true, Target::RightPiece, "above"}},
         false},
        {"intro of a completed profile",
         {7, all, "read", true},
         Trigger::Entry,
         TipTypes::GAME_INTRO,
         {{"message-intro-welcome", "message-intro-welcome-button", false, Target::None, ""},
          {"message-intro-top-read", "message-intro-top-button", false, Target::Prompt, "below"},
          {"message-intro-bottom-1-read-practice", "message-intro-bottom-1-button-practice", true, Target::Answers,
           "above"}},
         false},
        {"font style",
         {5, {TipTypes::GAME_PIECE_FONT_STYLE}},
         Trigger::Entry,
         TipTypes::GAME_PIECE_FONT_STYLE,
         {{"message-character-font-read", "message-character-font-button", true, Target::Prompt, "below"}},
         false},
        {"font style, writing",
         {5, {TipTypes::GAME_PIECE_FONT_STYLE}, "write"},
         Trigger::Entry,
         TipTypes::GAME_PIECE_FONT_STYLE,
         {{"message-character-font-write", "message-character-font-button", true, Target::Prompt, "below"}},
         false},
        {"pieces more",
         {1, {TipTypes::GAME_PIECES_MORE}},
         Trigger::Entry,
         TipTypes::GAME_PIECES_MORE,
         {{"message-pieces-more-read", "message-pieces-more-button", true, Target::Answers, "above"}},
         false},
        {"new character",
         {0, {TipTypes::GAME_CHARACTER_NEW}, "read", false, false, true},
         Trigger::Entry,
         TipTypes::GAME_CHARACTER_NEW,
         {{"message-character-new-1-read", "message-character-new-1-button", false, Target::Prompt, "below"},
          {"message-character-new-2", "message-character-new-2-button", true, Target::None, ""}},
         false},
        {"hidden pieces",
         {5, {TipTypes::GAME_PIECES_HIDDEN}, "read", false, true},
         Trigger::Entry,
         TipTypes::GAME_PIECES_HIDDEN,
         {{"message-pieces-hidden", "message-pieces-hidden-button", true, Target::AnswerAt1, "above"}},
         false},
        {"wrong pick",
         {5, {TipTypes::GAME_MATCH_WRONG}},
         Trigger::PickWrong,
         TipTypes::GAME_MATCH_WRONG,
         {{"message-match-wrong", "message-match-wrong-button", true, Target::Picked, "above"}},
         false},
        {"right pick",
         {5, {TipTypes::GAME_MATCH_RIGHT}},
         Trigger::PickRight,
         TipTypes::GAME_MATCH_RIGHT,
         {{"message-match-right-1", "message-match-right-1-button", false, Target::Picked, "above"},
          {"message-match-right-2", "message-match-right-2-button", true, Target::HeadsUp, "below"}},
         true},
        {"character mastered",
         {6, {TipTypes::GAME_CHARACTER_PROFICIENCY}},
         Trigger::PickRight,
         TipTypes::GAME_CHARACTER_PROFICIENCY,
         {{"message-character-proficiency", "message-character-proficiency-button", true, Target::ProficiencyLabel,
           "below"}},
         true},
    };
}

// Every chain, played once by its balloons' buttons and once by the back key: each step shows its
// texts where it should, the round's timer stays paused until the last step has closed (the back
// key closes the first step and with it the whole chain), and then the tip is read (and stored)
// and play goes on or the round ends.
TEST_F(GameFieldTipsTest, EveryStepOfEveryChainShowsInTurnAndTheChainEndsOnce) {
    // Every balloon's button has the same caption size and height, whatever its text.
    std::set<std::pair<double, double>> buttonSizes;
    // Eleven chains, each played both ways, make 22 games.
    for (const bool byBackKey : {false, true}) {
        for (const Chain& chain : chains()) {
            SCOPED_TRACE(testing::Message() << chain.name << (byBackKey ? ", back key" : ", buttons"));
            use(chain.profile);
            openGamePage();
            const std::shared_ptr<GamePiece> picked = trigger(chain.trigger);
            // Read after the trigger and before the first balloon, to tell at the end whether the
            // same round is still running.
            const auto prompt = field->engine().currentCharacter();
            if (chain.tipId == TipTypes::GAME_MATCH_RIGHT || chain.tipId == TipTypes::GAME_MATCH_WRONG) {
                // The mark shows fully before the balloon.
                EXPECT_EQ(chain.trigger == Trigger::PickRight ? picked->rightness() : picked->wrongness(), 1.0);
            }
            // Used only as an address to compare with. Without it, waitForBalloon() could accept
            // the balloon just dismissed as the next step.
            const TooltipBalloon* previous = nullptr;
            for (const Step& step : chain.steps) {
                SCOPED_TRACE(step.message);
                ASSERT_TRUE(waitForBalloon(previous));
                const auto shown = balloon();
                EXPECT_EQ(shown->message()->text(), tutorial(QString::fromLatin1(step.message)));
                EXPECT_EQ(shown->button()->caption(), tutorial(QString::fromLatin1(step.button)));
                EXPECT_EQ(shown->autoClose(), step.autoClose);
                // Collected over all games and compared once at the end: a single button with
                // another height or font size would add a second pair to the set.
                buttonSizes.insert({shown->button()->height(), shown->button()->captionFontSize()});
                EXPECT_EQ(shown->position(), QString::fromLatin1(step.position));
                expectPointsAt(*shown, targetOf(step.target, picked));
                if (picked) {
                    // The pick is lifted into the tip, and left after it, without its pressed frame.
                    EXPECT_EQ(picked->pressed(), 0.0);
                }
                EXPECT_TRUE(field->engine().isRoundPaused());
                EXPECT_EQ(field->engine().lastToolTipDisplayed(), chain.tipId);
                // The tip counts as read only when its chain has ended, not when its first balloon
                // shows.
                EXPECT_FALSE(field->profile().hasReadTip(chain.tipId));
                previous = shown.get();
                if (byBackKey) {
                    EXPECT_TRUE(host->back());
                    // The back key drops the remaining steps, so in this pass the first step is
                    // the only one looked at.
                    break;
                }
                tapBalloonButton();
            }
            ASSERT_TRUE(waitForNoBalloon());
            EXPECT_TRUE(field->profile().hasReadTip(chain.tipId));
            // The profile in play and the one held by the store are checked separately, since the
            // first can be marked without the second being written.
            EXPECT_TRUE(fromStore()->hasReadTip(chain.tipId));
            EXPECT_FALSE(field->engine().tipChainOpen());
            EXPECT_FALSE(field->engine().isRoundPaused());
            if (chain.endsRound) {
                EXPECT_EQ(field->engine().currentCharacter(), nullptr);
                // The slide state runs from 1 (waiting on the right) through 0 (in place) to -1
                // (gone on the left), so a value above 0 would mean that a new round is already
                // coming in.
                EXPECT_LE(field->piecesExitState(), 0);
            } else {
                EXPECT_EQ(field->engine().currentCharacter(), prompt);
                // No other entry tip in this round.
                host->advance(SETTLE_MS);
                EXPECT_FALSE(tooltips().isVisible());
            }
            // The next game needs an empty viewer: openGamePage() waits for position 0 after
            // adding its first page, which would not be reached with old pages below it.
            page.reset();
            field.reset();
            makeScreen(WIDTH, HEIGHT, 1);
        }
    }
    EXPECT_EQ(buttonSizes.size(), 1u);
}

// "Here is the right answer: tap it!": a tap on the lifted answer closes the tip and is the pick.
TEST_F(GameFieldTipsTest, ATapOnTheAnswerTheTipPointsAtPicksIt) {
    storedProfile(0, true, {TipTypes::GAME_INTRO});
    openGamePage();
    finishEntry();
    const TooltipBalloon* previous = nullptr;
    // Three of the intro's four balloons are dismissed by their buttons; the fourth, which points
    // at the right answer, is left open for the tap.
    for (int step = 0; step < 3; ++step) {
        ASSERT_TRUE(waitForBalloon(previous));
        previous = balloon().get();
        // A tap on what an earlier step points at does nothing but what the balloon says.
        if (step == 1)
            tap(*field->topPiece());
        tapBalloonButton();
    }
    ASSERT_TRUE(waitForBalloon(previous));
    // Makes sure that the last step is up, as a tap on the answer during an earlier one would
    // prove nothing.
    ASSERT_EQ(balloon()->message()->text(), tutorial(QStringLiteral("message-intro-bottom-2")));
    const auto right = rightPiece();
    const int32_t before = field->profile().statistics.pickRight;
    tap(*right);
    ASSERT_TRUE(waitForNoBalloon());
    EXPECT_TRUE(field->profile().hasReadTip(TipTypes::GAME_INTRO));
    // One tap has to do both things. The tip for a right pick is already marked as read, so no
    // further chain holds up the end of the round.
    EXPECT_EQ(field->profile().statistics.pickRight, before + 1);
    EXPECT_EQ(field->engine().currentCharacter(), nullptr);
}

// The back key during a chain ends it; the next one leaves the game page as it does elsewhere.
TEST_F(GameFieldTipsTest, TheBackKeyEndsAChainThenGoesBackAsUsual) {
    storedProfile(0, true, testing_game::allTips());
    openGamePage();
    finishEntry();
    ASSERT_TRUE(waitForBalloon());
    const TooltipBalloon* welcome = balloon().get();
    // Moves on to the second step first, so that the back key is tried in the middle of a chain
    // and not on its opening balloon.
    tapBalloonButton();
    ASSERT_TRUE(waitForBalloon(welcome));
    EXPECT_TRUE(host->back());
    ASSERT_TRUE(waitForNoBalloon());
    // Leaves time in which a next step would open if the chain had not really ended.
    host->advance(SETTLE_MS);
    EXPECT_FALSE(tooltips().isVisible());
    EXPECT_TRUE(field->profile().hasReadTip(TipTypes::GAME_INTRO));
    EXPECT_FALSE(field->engine().isRoundPaused());
    const std::size_t pages = viewer->pages().size();
    EXPECT_TRUE(host->back());
    // The page is taken off with a slide, so the count is awaited and not read straight after the
    // key.
    ASSERT_TRUE(advanceUntil([&] { return viewer->pages().size() < pages && !viewer->isMoving(); }));
}

TEST_F(GameFieldTipsTest, TheFirstSmallKanaShownExplainsSmallKanaOnce) {
    for (const char* method : {"read", "write"}) {
        SCOPED_TRACE(method);
        // Steps of two from 0x30A1 give ァ, ィ, ゥ, ェ and ォ. A sixth would be 0x30AB, the full-size
        // カ, so five is the most that keeps the script to small kana.
        useSmallScript(5, 0x30A1);
        storedProfile(0, true, {TipTypes::GAME_SMALL_KANA}, QString::fromLatin1(method));
        openGamePage();
        finishEntry();
        ASSERT_TRUE(waitForBalloon());
        const auto shown = balloon();
        EXPECT_EQ(shown->message()->text(), tutorial(QStringLiteral("message-small-kana-") + QLatin1String(method)));
        EXPECT_EQ(shown->button()->caption(), tutorial(QStringLiteral("message-small-kana-button")));
        EXPECT_EQ(shown->position(), QStringLiteral("below"));
        expectPointsAt(*shown, field->topPiece());
        tapBalloonButton();
        ASSERT_TRUE(waitForNoBalloon());
        EXPECT_TRUE(field->profile().hasReadTip(TipTypes::GAME_SMALL_KANA));
        EXPECT_TRUE(fromStore()->hasReadTip(TipTypes::GAME_SMALL_KANA));
        // Read once: the next round's small kana comes without it.
        tap(*rightPiece());
        // A right pick leaves the engine without a current character until the next round starts,
        // so a character here means that the new round has begun.
        ASSERT_TRUE(advanceUntil([this] { return field->engine().currentCharacter() != nullptr; }));
        finishEntry();
        host->advance(SETTLE_MS);
        EXPECT_FALSE(tooltips().isVisible());
        page.reset();
        field.reset();
        makeScreen(WIDTH, HEIGHT, 1);
    }
}

TEST_F(GameFieldTipsTest, TwoOptionsShowThePiecesMoreTipAndARightPickThenThePiecesMoreRightTip) {
    // One right answer per character brings the round with two options. The general tip for a
    // right pick is marked as read, so it cannot open in place of the special one.
    storedProfile(1, true, {TipTypes::GAME_PIECES_MORE, TipTypes::GAME_PIECES_MORE_RIGHT});
    openGamePage();
    finishEntry();
    ASSERT_TRUE(waitForBalloon());
    EXPECT_EQ(balloon()->message()->text(), tutorial(QStringLiteral("message-pieces-more-read")));
    tapBalloonButton();
    ASSERT_TRUE(waitForNoBalloon());
    // Still set after the first tip has closed, because the right pick below depends on it for its
    // own tip.
    EXPECT_TRUE(field->engine().isFirstTimeWithTwoOptions());

    const auto picked = rightPiece();
    tap(*picked);
    ASSERT_TRUE(waitForBalloon());
    EXPECT_EQ(balloon()->message()->text(), tutorial(QStringLiteral("message-pieces-more-right")));
    expectPointsAt(*balloon(), picked);
    // The round ends only when the chain closes.
    host->advance(SETTLE_MS);
    // The picked piece is still among the answers after the wait, so the open balloon has held
    // back the end of the round.
    EXPECT_EQ(picked->parent(), field->answersContainer().get());
    tapBalloonButton();
    ASSERT_TRUE(waitForNoBalloon());
    EXPECT_TRUE(field->profile().hasReadTip(TipTypes::GAME_PIECES_MORE_RIGHT));
    EXPECT_EQ(field->engine().currentCharacter(), nullptr);
}

TEST_F(GameFieldTipsTest, WithTipsOffNoTipEverShowsAndARightPickEndsTheRoundAtOnce) {
    // No tip is marked as read here, so the profile's switch is the one thing that keeps them from
    // showing.
    storedProfile(1, false);
    openGamePage();
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        finishEntry();
        host->advance(SETTLE_MS);
        EXPECT_TRUE(tooltips().elements().empty());
        // A round may have no wrong answer that takes a tap, and then this part is left out.
        if (const auto wrong = activeWrongPiece()) {
            tap(*wrong);
            host->advance(SETTLE_MS);
            EXPECT_TRUE(tooltips().elements().empty());
        }
        tap(*rightPiece());
        // Checked straight after the tap: with no balloon to wait for, the round ends in the
        // handling of the pick itself.
        EXPECT_EQ(field->engine().currentCharacter(), nullptr);
        host->advance(HeadlessHost::FRAME_MS);
        EXPECT_TRUE(tooltips().elements().empty());
        ASSERT_TRUE(advanceUntil([this] { return field->engine().currentCharacter() != nullptr; }));
    }
    EXPECT_FALSE(field->profile().hasReadTip(TipTypes::GAME_INTRO));
}

// The field goes while a chain is open, and again while the layer reopens for the next step: the
// layer's events reach no dead field.
TEST_F(GameFieldTipsTest, DisposingTheFieldMidChainLetsGoOfTheTooltipEvents) {
    // The first pass disposes of the page but keeps it in the viewer; the second also takes it off
    // and lets go of the last references held here.
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "disposed");
        storedProfile(0, true);
        openGamePage();
        finishEntry();
        ASSERT_TRUE(waitForBalloon());
        tapBalloonButton();
        ASSERT_TRUE(waitForBalloon());
        host->back();
        // No frames run between the back key and this call, so the tooltip layer is still closing
        // when the field goes.
        page->dispose();
        if (destroy) {
            viewer->goBack();
            host->advance(SETTLE_MS);
            page.reset();
            field.reset();
        }
        // Lets the layer finish, which is when its events would reach a field that was still
        // listening.
        host->advance(SETTLE_MS);
        if (!destroy) {
            // The end of the chain no longer reaches the field, so the tip stays unread. After the
            // other pass there is no field left to ask.
            EXPECT_FALSE(field->profile().hasReadTip(TipTypes::GAME_INTRO));
        }
        EXPECT_FALSE(tooltips().isVisible());
        page.reset();
        field.reset();
        makeScreen(WIDTH, HEIGHT, 1);
    }
}

} // namespace
} // namespace tessaru
