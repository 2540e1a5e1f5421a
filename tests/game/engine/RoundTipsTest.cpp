/*
 * Drives a RoundEngine through timed play and clicks, and checks which tip chain a recording
 * presentation was asked to show, what it pointed at and whether the round paused. A test prepares
 * a profile with tipsProfile, builds and starts an engine, lets time pass with play and picks
 * pieces. The tips already read and the number of right answers per character decide which tip
 * comes next, so the profile has to be ready before the engine starts. With the recording
 * presentation a chain stays open until the test closes it.
 */
#include "RoundFixture.h"

#include "model/TipTypes.h"

namespace tessaru::testing {
namespace {

const QString kIntro = TipTypes::GAME_INTRO;
const QString kMore = TipTypes::GAME_PIECES_MORE;
const QString kMoreRight = TipTypes::GAME_PIECES_MORE_RIGHT;
const QString kNew = TipTypes::GAME_CHARACTER_NEW;
const QString kFont = TipTypes::GAME_PIECE_FONT_STYLE;
const QString kHidden = TipTypes::GAME_PIECES_HIDDEN;
const QString kRight = TipTypes::GAME_MATCH_RIGHT;
const QString kWrong = TipTypes::GAME_MATCH_WRONG;
const QString kProficiency = TipTypes::GAME_CHARACTER_PROFICIENCY;

// Names the expected target symbolically, because the case table is built before the engine has
// any pieces; pointedPiece turns the value into an actual piece once a round runs.
enum class Pointed { Nothing, Prompt, SecondAnswer, Picked };

class TipsTest : public RoundTest {
protected:
    // A profile with tips on, the given tips read and every character answered `timesPlayed` times;
    // with `masterFirst` only the first character is answered (mastered) and the rest are new.
    std::shared_ptr<LearningProfile> tipsProfile(const std::vector<QString>& read, int timesPlayed,
                                                 bool masterFirst = false) {
        // With `masterFirst` the `timesPlayed` argument is ignored: every character starts at 0
        // answers and the first alone then gets 7, which fills the seven-answer window of the
        // grade (7/7 = 1.0).
        auto profile = freshProfile(masterFirst ? 0 : timesPlayed);
        if (masterFirst) {
            answer(*profile, *GameState::script->characters.front(), 7);
        }
        profile->canShowTips = true;
        for (const QString& tip : read) {
            profile->markTipAsRead(tip);
        }
        return profile;
    }
    // Looks the piece up in the running engine, so it is called after start(). A null result is a
    // real expectation: it matches the null recorded for a chain that points at no piece.
    [[nodiscard]] PieceModel* pointedPiece(Pointed pointed, PieceModel* picked = nullptr) const {
        switch (pointed) {
        case Pointed::Prompt:
            return engine->topPiece().get();
        case Pointed::SecondAnswer:
            return engine->bottomPieces().at(1).get();
        case Pointed::Picked:
            return picked;
        case Pointed::Nothing:
            break;
        }
        return nullptr;
    }
    // Goes through a fresh ProfileManager, so it proves that the mark reached the disk; hasReadTip
    // on the test's own profile would prove the change in memory alone.
    [[nodiscard]] static bool stored(const QString& tip) { return storedProfile()->hasReadTip(tip); }
};

TEST_F(TipsTest, AtMostOneEntryTipStartsWhenTheEntryCompletes) {
    struct Case {
        const char* name;
        std::vector<QString> read;
        int timesPlayed;
        bool masterFirst;
        bool hideAnswers;
        bool canShowTips;
        QString chain; // empty: none
        Pointed pointed;
    };
    // The `read` lists clear the way for later tips: with the intro read, the pieces-more tip and
    // the new-character tip each still go before an unread font tip. The counts 0, 1, 2 and 5
    // steer how many answers are active; at 2 some are still dimmed, which holds back the
    // hidden-answers tip.
    const std::vector<Case> cases = {
        {"a new profile: the intro", {}, 0, false, false, true, kIntro, Pointed::Nothing},
        {"the intro wins over every other", {}, 1, true, true, true, kIntro, Pointed::Nothing},
        {"one active distractor: pieces more", {kIntro}, 1, false, false, true, kMore, Pointed::Nothing},
        {"a new character after a mastered one", {kIntro}, 0, true, false, true, kNew, Pointed::Prompt},
        {"no mastered character yet: no new-character tip", {kIntro}, 0, false, false, true, kFont, Pointed::Prompt},
        {"the font style", {kIntro, kMore, kNew}, 5, false, false, true, kFont, Pointed::Prompt},
        {"hidden answers", {kIntro, kMore, kNew, kFont}, 5, false, true, true, kHidden, Pointed::SecondAnswer},
        {"hidden answers wanted but some dimmed",
         {kIntro, kMore, kNew, kFont},
         2,
         false,
         true,
         true,
         "",
         Pointed::Nothing},
        {"everything read", {kIntro, kMore, kNew, kFont, kHidden}, 5, false, true, true, "", Pointed::Nothing},
        {"tips off", {}, 0, false, true, false, "", Pointed::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto profile = tipsProfile(c.read, c.timesPlayed, c.masterFirst);
        profile->hideAnswers = c.hideAnswers;
        profile->canShowTips = c.canShowTips;
        RoundEngine& e = newEngine();
        e.start();
        // The entry completes at 800 ms: nothing may be shown after 700 ms, and the next 100 ms
        // bring the tip.
        play(700, 100);
        EXPECT_TRUE(presentation->chains.empty()) << "before the entry completes";
        play(100, 100);
        const std::vector<QString> expected = c.chain.isEmpty() ? std::vector<QString>{} : std::vector{c.chain};
        EXPECT_EQ(presentation->chains, expected);
        EXPECT_EQ(e.isRoundPaused(), !c.chain.isEmpty());
        if (!c.chain.isEmpty()) {
            EXPECT_EQ(e.lastToolTipDisplayed(), c.chain);
            EXPECT_EQ(presentation->pointedAt.front(), pointedPiece(c.pointed));
        }
        EXPECT_EQ(e.isFirstTimeWithTwoOptions(), c.chain == kMore);
    }
}

TEST_F(TipsTest, AnEntryChainHoldsTheTimerUntilItEndsAndIsThenRead) {
    auto profile = tipsProfile({}, 5);
    RoundEngine& e = newEngine();
    e.start();
    play(800, 100);
    ASSERT_EQ(presentation->chains, std::vector<QString>{kIntro});
    // Half a minute passes with the chain open. It must not reach playTime, as the sum at the end
    // shows: 800 + 200 + 700 = 1700 ms, not 31700.
    play(30000, 1000);
    EXPECT_FALSE(profile->hasReadTip(kIntro));
    e.onClosedTooltipMarkAsReadAndContinueGame();
    EXPECT_TRUE(stored(kIntro));
    EXPECT_FALSE(e.isRoundPaused());
    // A second close of the same chain changes nothing.
    e.closeTipChain();
    EXPECT_EQ(profile->tipsRead.front().timesRead, 1);
    // Play goes on in the same round, with no other entry tip.
    EXPECT_TRUE(e.currentCharacter());
    EXPECT_EQ(presentation->chains.size(), 1u);
    play(200, 100);
    e.onClickBottomPiece(rightPiece());
    // The first right pick brings its own tip, closed at once here.
    ASSERT_EQ(presentation->chains.back(), kRight);
    e.closeTipChain();
    play(700, 700);
    EXPECT_EQ(profile->statistics.playTime, 800 + 200 + 700);
}

TEST_F(TipsTest, RightPickTipsEndTheRoundWhenTheyClose) {
    // These entry tips are read beforehand, so a chain recorded here comes from the pick.
    const std::vector<QString> entryRead{kIntro, kMore, kNew, kFont, kHidden};
    struct Case {
        const char* name;
        std::vector<QString> alsoRead;
        int timesPlayed;
        QString chain;
    };
    // The pick itself adds one right answer to the seven-answer grade: 6 earlier answers become
    // 7/7 = 1 and bring the proficiency tip, while 4 become 5/7 and bring none. Every character
    // has the same count, so it does not matter which one the round asks for.
    const std::vector<Case> cases = {
        {"the first right pick", {}, 5, kRight},
        {"the grade reaching 1", {kRight, kMoreRight}, 6, kProficiency},
        {"a grade still below 1: none", {kRight, kMoreRight}, 4, ""},
        {"everything read: none", {kRight, kMoreRight, kProficiency}, 6, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QString> read = entryRead;
        read.insert(read.end(), c.alsoRead.begin(), c.alsoRead.end());
        tipsProfile(read, c.timesPlayed);
        RoundEngine& e = newEngine();
        countEvents(e);
        // The log belongs to the fixture and outlives each engine, so events of the previous case
        // must go before this round starts.
        eventLog.clear();
        e.start();
        play(800, 100);
        ASSERT_TRUE(presentation->chains.empty());
        PieceModel& right = rightPiece();
        e.onClickBottomPiece(right);
        // With no tip to wait for, the ending event comes within the click itself; with a tip, it
        // is held back until the chain closes.
        if (c.chain.isEmpty()) {
            EXPECT_TRUE(presentation->chains.empty());
            EXPECT_EQ(eventCount(RoundEngine::EVENT_ROUND_ENDING), 1);
            continue;
        }
        ASSERT_EQ(presentation->chains, std::vector{c.chain});
        EXPECT_EQ(presentation->pointedAt.front(), c.chain == kRight ? &right : nullptr);
        EXPECT_EQ(right.rightness(), 1.0);
        EXPECT_TRUE(e.isRoundPaused());
        EXPECT_EQ(eventCount(RoundEngine::EVENT_ROUND_ENDING), 0);
        e.closeTipChain();
        EXPECT_TRUE(stored(c.chain));
        EXPECT_EQ(eventCount(RoundEngine::EVENT_ROUND_ENDING), 1);
        EXPECT_FALSE(e.currentCharacter());
    }
}

TEST_F(TipsTest, TheTwoOptionRoundLeadsToThePiecesMoreRightTip) {
    // `kRight` is read in advance so that the right pick can bring the pieces-more-right tip; one
    // right answer per character gives the single active distractor.
    auto profile = tipsProfile({kIntro, kRight}, 1);
    RoundEngine& e = newEngine();
    e.start();
    play(800, 100);
    ASSERT_EQ(presentation->chains, std::vector<QString>{kMore});
    EXPECT_TRUE(e.isFirstTimeWithTwoOptions());
    e.closeTipChain();
    EXPECT_TRUE(e.currentCharacter());
    PieceModel& right = rightPiece();
    e.onClickBottomPiece(right);
    ASSERT_EQ(presentation->chains, (std::vector<QString>{kMore, kMoreRight}));
    EXPECT_EQ(presentation->pointedAt.back(), &right);
    EXPECT_TRUE(e.currentCharacter());
    e.onClosedTooltipMarkAsReadAndEndRound();
    EXPECT_FALSE(e.currentCharacter());
    EXPECT_TRUE(profile->hasReadTip(kMoreRight));
}

TEST_F(TipsTest, TheWrongPickTipMarksThePieceAndLetsPlayGoOn) {
    auto profile = tipsProfile({kIntro, kMore, kNew, kFont, kHidden}, 5);
    RoundEngine& e = newEngine();
    e.start();
    play(800, 100);
    PieceModel* wrong = activeWrongPieces().front();
    e.onClickBottomPiece(*wrong);
    ASSERT_EQ(presentation->chains, std::vector<QString>{kWrong});
    EXPECT_EQ(presentation->pointedAt.front(), wrong);
    EXPECT_EQ(wrong->wrongness(), 1.0);
    EXPECT_TRUE(e.isRoundPaused());
    e.closeTipChain();
    EXPECT_TRUE(stored(kWrong));
    EXPECT_FALSE(e.isRoundPaused());
    EXPECT_TRUE(e.currentCharacter());
    // Read now: the next wrong pick shows nothing.
    e.onClickBottomPiece(*activeWrongPieces().front());
    EXPECT_EQ(presentation->chains.size(), 1u);
    EXPECT_EQ(profile->statistics.pickWrong, 2);
}

TEST_F(TipsTest, TheHeadlessPresentationClosesEveryChainAtOnce) {
    auto profile = tipsProfile({}, 5);
    GameState::currentProfile = profile;
    // Built without a presentation and kept local, so the fixture's `engine` stays empty and its
    // rightPiece() helper, which dereferences it, cannot be used.
    RoundEngine e;
    e.start();
    play(800, 100);
    EXPECT_TRUE(profile->hasReadTip(kIntro));
    ASSERT_TRUE(e.currentCharacter());
    PieceModel* right = e.rightPiece();
    e.onClickBottomPiece(*right);
    EXPECT_TRUE(profile->hasReadTip(kRight));
    EXPECT_FALSE(e.currentCharacter());
    EXPECT_FALSE(e.isRoundPaused());
}

TEST_F(TipsTest, OneChainAtATime) {
    // A right pick during the entry opens its chain; the entry completing meanwhile starts no other.
    auto profile = tipsProfile({}, 5);
    RoundEngine& e = newEngine();
    e.start();
    // At 300 ms the entry, which takes 800, is still running, so the pick comes first; the next
    // 1000 ms then carry the entry past its end while the chain is open.
    play(300, 100);
    e.onClickBottomPiece(rightPiece());
    ASSERT_EQ(presentation->chains, std::vector<QString>{kRight});
    play(1000, 100);
    EXPECT_EQ(presentation->chains, std::vector<QString>{kRight});
    EXPECT_EQ(e.lastToolTipDisplayed(), kRight);
    e.closeTipChain();
    EXPECT_TRUE(profile->hasReadTip(kRight));
    EXPECT_FALSE(profile->hasReadTip(kIntro));
    EXPECT_EQ(profile->statistics.pickRight, 1);
    // The intro then comes with the next round.
    play(1500, 100);
    EXPECT_EQ(presentation->chains, (std::vector<QString>{kRight, kIntro}));
}

TEST_F(TipsTest, AChainLeftOpenByAResetNoLongerActs) {
    auto profile = tipsProfile({kIntro, kMore, kNew, kFont, kHidden}, 5);
    RoundEngine& e = newEngine();
    e.start();
    play(800, 100);
    e.onClickBottomPiece(rightPiece());
    ASSERT_EQ(presentation->chains, std::vector<QString>{kRight});
    // reset() drops the open chain without marking its tip as read, so the late close below finds
    // nothing to act on.
    e.reset();
    e.start();
    const CharacterPtr running = e.currentCharacter();
    ASSERT_TRUE(running);
    // The old balloon closes late: the new round goes on.
    e.onClosedTooltipMarkAsReadAndEndRound();
    EXPECT_EQ(e.currentCharacter(), running);
    EXPECT_FALSE(e.isRoundPaused());
    EXPECT_FALSE(profile->hasReadTip(kRight));
}

} // namespace
} // namespace tessaru::testing
