/*
 * Plays rounds through a RoundEngine on the manual clock and checks what taps, pauses, resets and
 * disposal do to the pieces, the profile, its stored copy, the events and the analytics. A test
 * prepares a profile, starts an engine, taps pieces and then moves time with play. Time matters
 * because pieces slide in for 800 ms and out for 700 ms, and a finished exit brings the next
 * round. Tests that loop over cases share one fixture, so they clear the recorded events before
 * counting again. Pieces are looked up afresh in each round, since a round replaces them all.
 */
#include "RoundFixture.h"

#include <set>

namespace tessaru::testing {
namespace {

TEST_F(RoundTest, DistractorsAreDimmedByTheAnswerCountUntilTheProfileIsComplete) {
    struct Case {
        int timesPlayed;
        bool completed;
        int dimmed;
    };
    // Out of five distractors, as many stay active as the character has answers: 3 answers leave 5
    // - 3 = 2 dimmed, and from 5 answers on none is. The last row shows that completion overrides
    // the count, as 0 answers would otherwise dim all five.
    const std::vector<Case> cases = {{0, false, 5}, {1, false, 4}, {3, false, 2}, {4, false, 1},
                                     {5, false, 0}, {6, false, 0}, {0, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.timesPlayed << " answers, completed " << c.completed);
        freshProfile(c.timesPlayed)->hasCompleted = c.completed;
        RoundEngine& e = startEngine();
        ASSERT_TRUE(e.isRoundStarted());
        // One right piece and five distractors.
        ASSERT_EQ(e.bottomPieces().size(), 6u);
        EXPECT_EQ(dimmedCount(e), c.dimmed);
        EXPECT_EQ(rightPiece().dimmed(), 0.0);
        EXPECT_EQ(static_cast<int>(activeWrongPieces().size()), 5 - c.dimmed);
        // A dimmed piece takes no input: tapping it picks nothing.
        for (const auto& piece : e.bottomPieces()) {
            if (piece->dimmed() == 1.0) {
                e.onClickBottomPiece(*piece);
            }
        }
        EXPECT_EQ(e.profile().statistics.pickWrong, 0);
        EXPECT_FALSE(e.characterMarkedThisRound());
    }
}

TEST_F(RoundTest, PiecesShowTheKanaOrTheRomanizationByMethodInARandomOrder) {
    for (const QString& method : {QStringLiteral("read"), QStringLiteral("write")}) {
        SCOPED_TRACE(method.toStdString());
        freshProfile(5, method)->useAlternateCharacters = true;
        RoundEngine& e = startEngine();
        const bool reading = method == QStringLiteral("read");
        const auto& created = presentation->created;
        // The prompt is created first and the six answer pieces follow, so index 0 is the prompt
        // throughout these tests.
        ASSERT_EQ(created.size(), 7u);
        EXPECT_TRUE(created[0]->isBig());
        // Prompt and answers show opposite sides of a character: reading puts the kana on the
        // prompt and the romanization on the answers, and writing swaps them.
        EXPECT_EQ(created[0]->isSymbol(), reading);
        EXPECT_EQ(created[0]->character(), e.currentCharacter());
        for (std::size_t i = 1; i < created.size(); ++i) {
            EXPECT_FALSE(created[i]->isBig());
            EXPECT_EQ(created[i]->isSymbol(), !reading);
            EXPECT_EQ(created[i]->alternateCharState(), 1.0);
            // No time has passed since the start, so the answer pieces have not begun to appear.
            EXPECT_EQ(created[i]->visibility(), 0.0);
        }
    }
    // Over many rounds the prompt's answer piece takes every display position.
    freshProfile(5);
    RoundEngine& e = newEngine();
    std::set<std::size_t> positions;
    // With evenly spread positions, the chance that 60 rounds miss one of the six is about 6 *
    // (5/6)^60, or 1 in 10,000. The seeded generator makes the outcome repeatable in any case.
    for (int round = 0; round < 60; ++round) {
        e.start();
        const auto& pieces = e.bottomPieces();
        positions.insert(static_cast<std::size_t>(
            std::find_if(pieces.cbegin(), pieces.cend(), [&](const auto& p) { return p.get() == &rightPiece(); }) -
            pieces.cbegin()));
        // Ends the round without playing the slides, so the next start can follow at once.
        e.reset();
    }
    EXPECT_EQ(positions.size(), 6u);
}

TEST_F(RoundTest, HiddenAnswersAreRevealedByATapThatIsNoPick) {
    struct Case {
        const char* name;
        bool hideAnswers;
        int timesPlayed;
        bool completed;
        bool hidden;
    };
    // Answers are hidden only if the profile asks for it and no piece is dimmed. Two answers leave
    // three pieces dimmed, so the second row shows them. A completed profile dims nothing, so the
    // last row hides them even with no answers.
    const std::vector<Case> cases = {
        {"hidden, nothing dimmed", true, 5, false, true},
        {"hidden but some dimmed: shown", true, 2, false, false},
        {"not hidden", false, 5, false, false},
        {"completed: never dimmed, hidden", true, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto profile = freshProfile(c.timesPlayed);
        profile->hideAnswers = c.hideAnswers;
        profile->hasCompleted = c.completed;
        RoundEngine& e = startEngine();
        countEvents(e);
        eventLog.clear();
        EXPECT_EQ(e.answersNeedRevealing(), c.hidden);
        // The prompt is shown in each case; only the answer pieces can be hidden.
        EXPECT_EQ(presentation->created[0]->showCharState(), 1.0);
        for (std::size_t i = 1; i < presentation->created.size(); ++i) {
            EXPECT_EQ(presentation->created[i]->showCharState(), c.hidden ? 0.0 : 1.0);
        }
        if (!c.hidden) {
            continue;
        }
        const double timesBefore = profile->getCharacterTimesPlayed(e.currentCharacter()->id());
        // The revealing tap goes to a wrong piece on purpose: if it counted as a pick, pickWrong
        // would become 1 and an event would be logged.
        e.onClickBottomPiece(*activeWrongPieces().front());
        EXPECT_FALSE(e.answersNeedRevealing());
        for (std::size_t i = 1; i < presentation->created.size(); ++i) {
            EXPECT_EQ(presentation->created[i]->showCharState(), 1.0);
        }
        EXPECT_EQ(profile->statistics.pickWrong, 0);
        EXPECT_EQ(profile->getCharacterTimesPlayed(e.currentCharacter()->id()), timesBefore);
        EXPECT_TRUE(eventLog.empty());
        // The next tap is the pick.
        e.onClickBottomPiece(rightPiece());
        EXPECT_EQ(profile->statistics.pickRight, 1);
        EXPECT_EQ(eventCount(RoundEngine::EVENT_GRADE_CHANGED), 1);
    }
}

TEST_F(RoundTest, OnlyTheFirstPickOfARoundIsRecorded) {
    struct Case {
        const char* name;
        int wrongPicks;
    };
    for (const Case& c : {Case{"right at once", 0}, Case{"wrong, wrong, right", 2}}) {
        SCOPED_TRACE(c.name);
        auto profile = freshProfile(5);
        events.clear();
        eventLog.clear();
        RoundEngine& e = startEngine({.countingEvents = true});
        // Kept now because the engine has no current character once the right piece is picked.
        const CharacterPtr prompt = e.currentCharacter();
        // The clock stands still until play is called, so each pick in this round happens at
        // exactly this time.
        const double pickedAt = Clock::wallMs();
        for (int i = 0; i < c.wrongPicks; ++i) {
            // A piece marked wrong leaves the active ones, so the second turn of the loop taps a
            // different piece.
            PieceModel* wrong = activeWrongPieces().front();
            e.onClickBottomPiece(*wrong);
            EXPECT_EQ(wrong->wrongness(), 1.0);
            // A piece marked wrong takes no more input.
            e.onClickBottomPiece(*wrong);
        }
        PieceModel& right = rightPiece();
        e.onClickBottomPiece(right);
        EXPECT_EQ(right.rightness(), 1.0);
        // The statistics count each pick, unlike the character's record checked below.
        EXPECT_EQ(profile->statistics.pickWrong, c.wrongPicks);
        EXPECT_EQ(profile->statistics.pickRight, 1);
        EXPECT_EQ(eventCount(RoundEngine::EVENT_GRADE_CHANGED), c.wrongPicks + 1);
        // The five answers from the setup plus one. With two wrong picks and a right one the count
        // still rises only to 6.
        EXPECT_EQ(profile->getCharacterTimesPlayed(prompt->id()), 6);
        const auto record =
            std::find_if(profile->proficiencies.cbegin(), profile->proficiencies.cend(),
                         [&](const CharacterProficiency& p) { return p.characterId() == prompt->id(); });
        ASSERT_NE(record, profile->proficiencies.cend());
        // The first pick decides the entry: after wrong, wrong, right the recorded answer is
        // false, although the round ended with the right piece.
        EXPECT_EQ(record->answers().last(), c.wrongPicks == 0);
        EXPECT_EQ(profile->statistics.firstPlayTime, pickedAt);
        // Recorded and saved at the first pick, before the round ends.
        EXPECT_EQ(storedProfile()->getCharacterTimesPlayed(prompt->id()), 6);

        // The exit slide takes 700 ms of this; the other 300 ms belong to the next round's entry.
        play(1000);
        EXPECT_EQ(eventCount(RoundEngine::EVENT_ROUND_ENDED), 1);
        EXPECT_EQ(valuesOf(roundPlayedId()), std::vector<double>{-1});
        // This event carries the number of wrong picks before the right one, 0 in the first case
        // and 2 in the second.
        EXPECT_EQ(valuesOf(roundCorrectId()), std::vector<double>{static_cast<double>(c.wrongPicks)});
        // Comparing the whole object shows that the save at the round's end took everything,
        // including the play time added there.
        EXPECT_EQ(storedProfile()->toObject(), profile->toObject());
        // The next round is running.
        EXPECT_TRUE(e.isRoundStarted());
        EXPECT_NE(e.currentCharacter(), prompt);
    }
}

TEST_F(RoundTest, StaleAndLateTapsAreIgnored) {
    freshProfile(5);
    RoundEngine& e = startEngine();
    // A copy, because the engine's own list changes with the next round. It also holds the old
    // pieces so that they can be tapped later.
    const auto firstRound = e.bottomPieces();
    PieceModel& right = rightPiece();
    e.onClickBottomPiece(right);
    // Sliding out: the pieces are disabled and taps do nothing.
    EXPECT_FALSE(e.currentCharacter());
    for (const auto& piece : firstRound) {
        EXPECT_EQ(piece->enabled(), 0.0);
        e.onClickBottomPiece(*piece);
    }
    e.onClickTopPiece();
    EXPECT_EQ(e.profile().statistics.pickRight, 1);
    EXPECT_EQ(e.profile().statistics.pickWrong, 0);
    // A tap on the prompt normally switches the typeface, so an unchanged flag shows that the late
    // tap was ignored.
    EXPECT_FALSE(e.profile().useAlternateCharacters);
    play(1000);
    ASSERT_TRUE(e.isRoundStarted());
    // Pieces of the last round are disposed and no longer count.
    for (const auto& piece : firstRound) {
        EXPECT_TRUE(static_cast<PieceRecord&>(*piece).disposed());
        e.onClickBottomPiece(*piece);
    }
    EXPECT_EQ(e.profile().statistics.pickRight, 1);
    EXPECT_FALSE(e.characterMarkedThisRound());
    // The prompt and six answer pieces of the first round; those of the second are still on the
    // board.
    EXPECT_EQ(presentation->removed, 7);
}

TEST_F(RoundTest, ARightPickDuringTheEntryEndsTheRoundWithoutTheEntryTips) {
    auto profile = freshProfile(5);
    profile->canShowTips = true;
    // With this tip already read, the right pick opens no chain of its own and only the intro tip
    // can appear.
    profile->markTipAsRead(QStringLiteral("tooltipGameMatchRight"));
    RoundEngine& e = startEngine();
    play(200);
    e.onClickBottomPiece(rightPiece());
    // The pick comes 200 ms into the 800 ms entry. The slide jumps to its resting place, and the
    // exit starts from there.
    EXPECT_EQ(e.piecesExitState(), 0.0);
    // An entry left running would have ended 600 ms after the pick, within this time, and shown
    // its tip. The exit ends after 700 ms, so the next entry has run for 50 ms here.
    play(750, 50);
    EXPECT_TRUE(presentation->chains.empty());
    // The next round's entry completes and shows its tip.
    play(800, 50);
    EXPECT_EQ(presentation->chains, std::vector<QString>{QStringLiteral("tooltipGameIntro")});
}

TEST_F(RoundTest, TheSlideRunsOnThePiecesExitStateTween) {
    freshProfile(5);
    RoundEngine& e = startEngine();
    EXPECT_EQ(e.piecesExitState(), 1.0);
    EXPECT_EQ(presentation->entries, 1);
    // A single frame of half the entry time. The state runs from 1 to 0 on the way in and from 0
    // to -1 on the way out, so both midpoints are exact halves.
    play(400, 400);
    EXPECT_NEAR(e.piecesExitState(), 0.5, 1e-9);
    play(400, 400);
    EXPECT_EQ(e.piecesExitState(), 0.0);
    e.onClickBottomPiece(rightPiece());
    EXPECT_EQ(presentation->exits, 1);
    play(350, 350);
    EXPECT_NEAR(e.piecesExitState(), -0.5, 1e-9);
    const int redraws = presentation->redraws;
    play(350, 350);
    EXPECT_GT(presentation->redraws, redraws);
    // Exit complete: the next round is entering.
    EXPECT_EQ(e.piecesExitState(), 1.0);
    EXPECT_EQ(presentation->entries, 2);
}

TEST_F(RoundTest, TheRoundTimerCountsOnlyWhileARoundRunsAndIsNotPaused) {
    auto profile = freshProfile(5);
    // The timer is started as a visible page would start it; without the resumed option a test
    // covers the engine before any resume.
    RoundEngine& e = startEngine({.resumed = true});
    play(1000, 100);
    e.pauseRoundTimer(); // a tip opens
    play(5000, 100);
    e.resumeRoundTimer();
    play(500, 100);
    e.pause(); // the page hides
    play(20000, 1000);
    e.pause(); // and the application goes to the background
    play(20000, 1000);
    e.resume();
    // Pause and resume may arrive twice, from the page and from the application. A repeated call
    // must neither lose time nor count it double.
    e.resume();
    play(300, 100);
    e.onClickBottomPiece(rightPiece());
    play(700, 700);
    // The sum is 2500 ms. It leaves out the 5000 ms of the tip and the 40000 ms spent hidden, but
    // includes the 700 ms exit slide, as the round ends only after it.
    EXPECT_EQ(profile->statistics.playTime, 1000 + 500 + 300 + 700);
    EXPECT_EQ(storedProfile()->statistics.playTime, 1000 + 500 + 300 + 700);
}

TEST_F(RoundTest, APlaySessionIsReportedOnceAtPauseInWholeSeconds) {
    auto profile = freshProfile(5);
    RoundEngine& e = startEngine({.resumed = true});
    play(2300, 100);
    e.onClickBottomPiece(rightPiece());
    play(700, 700);
    ASSERT_EQ(profile->statistics.playTime, 3000);
    e.pause();
    e.pause();
    // 2300 ms of play and the 700 ms exit make 3000 ms, reported as 3. The second pause adds no
    // further value.
    EXPECT_EQ(valuesOf(gamePlayedId()), std::vector<double>{3});
    // The value -1 marks that no session is open.
    EXPECT_EQ(e.playTimeBeforeGameStarted(), -1);
    // A session without a round ended reports 0 seconds.
    e.resume();
    // Play time reaches the statistics when a round ends. This round is still open at the pause,
    // so its 4000 ms are not part of the report.
    play(4000, 100);
    e.pause();
    EXPECT_EQ(valuesOf(gamePlayedId()), (std::vector<double>{3, 0}));
}

TEST_F(RoundTest, ResetEndsTheRunningRoundAtOnceInEveryPhase) {
    enum class Phase { Entering, Open, Ending };
    for (const Phase phase : {Phase::Entering, Phase::Open, Phase::Ending}) {
        SCOPED_TRACE(static_cast<int>(phase));
        auto profile = freshProfile(5);
        events.clear();
        eventLog.clear();
        RoundEngine& e = startEngine({.countingEvents = true});
        const CharacterPtr prompt = e.currentCharacter();
        // 300 ms lies within the 800 ms entry and 900 ms past it. The ending case adds 200 ms of
        // the exit slide, which gives the 1100 ms expected below.
        play(phase == Phase::Entering ? 300 : 900, 100);
        if (phase == Phase::Ending) {
            e.onClickBottomPiece(rightPiece());
            play(200, 100);
        }
        const auto pieces = presentation->created;
        e.reset();
        EXPECT_FALSE(e.isRoundStarted());
        EXPECT_FALSE(e.topPiece());
        EXPECT_TRUE(e.bottomPieces().empty());
        for (const auto& piece : pieces) {
            EXPECT_TRUE(piece->disposed());
        }
        EXPECT_EQ(e.previousCharacter(), prompt);
        // In the ending phase the pick has already sent this event, so the reset must not send it
        // again, while in the other phases the reset is what sends it.
        EXPECT_EQ(eventCount(RoundEngine::EVENT_ROUND_ENDING), 1);
        EXPECT_EQ(eventCount(RoundEngine::EVENT_ROUND_ENDED), 1);
        // A round cut short still counts towards play time but is not reported as played.
        EXPECT_TRUE(valuesOf(roundPlayedId()).empty());
        EXPECT_EQ(profile->statistics.playTime, phase == Phase::Entering ? 300 : phase == Phase::Open ? 900 : 1100);
        EXPECT_EQ(storedProfile()->statistics.playTime, profile->statistics.playTime);
        // No next round, also after the old slide's time has passed.
        play(2000, 100);
        EXPECT_FALSE(e.isRoundStarted());
        EXPECT_EQ(eventCount(RoundEngine::EVENT_ROUND_ENDED), 1);
        e.reset();
        EXPECT_EQ(eventCount(RoundEngine::EVENT_ROUND_ENDED), 1);
        e.start();
        EXPECT_TRUE(e.isRoundStarted());
        EXPECT_NE(e.currentCharacter(), prompt);
    }
}

TEST_F(RoundTest, ResetTakesTheProfilesRebuiltEligibleList) {
    // Eight entries numbered from 0 and four from 100 keep all symbols distinct and give the 12
    // eligible characters checked below.
    std::vector<CharSpec> specs = levelOf(1, 8, 0);
    for (CharSpec& spec : levelOf(1, 4, 100)) {
        spec.groups = {QStringLiteral("dakuten")};
        specs.push_back(spec);
    }
    useScript(specs);
    auto profile = freshProfile(5);
    RoundEngine& e = newEngine();
    EXPECT_EQ(e.eligibleCharacters().size(), 12u);
    e.start();
    // Changes the choice while a round is running. The call with true has the profile rebuild its
    // list, and the reset makes the engine take it over, so 12 characters become 4.
    profile->includeGroups = {QStringLiteral("dakuten")};
    (void)profile->getEligibleCharacters(true);
    e.reset();
    ASSERT_EQ(e.eligibleCharacters().size(), 4u);
    e.start();
    for (const auto& piece : e.bottomPieces()) {
        EXPECT_EQ(piece->character()->groups, QStringList{QStringLiteral("dakuten")});
    }
}

TEST_F(RoundTest, TheLastMasteredCharacterFinishesTheGameOnce) {
    auto profile = freshProfile(7);
    const CharacterPtr last = GameState::script->characters.back();
    profile->proficiencies.clear();
    for (const CharacterPtr& c : GameState::script->characters) {
        // Seven right answers in a row master a character. The last one is a single answer short,
        // so it must be the prompt and one right pick completes the script.
        answer(*profile, *c, c == last ? 6 : 7);
    }
    RoundEngine& e = startEngine({.countingEvents = true, .resumed = true});
    ASSERT_EQ(e.currentCharacter(), last);
    play(1000, 100);
    // Moves only the wall clock. The finishing time becomes kNow + 5000 + 700, while the play time
    // stays 1000 + 700 because the jump does not enter it.
    Clock::setWallMs(kNow + 5000);
    e.onClickBottomPiece(rightPiece());
    play(700, 700);
    EXPECT_EQ(eventCount(RoundEngine::EVENT_GAME_FINISHED), 1);
    EXPECT_TRUE(profile->hasCompleted);
    EXPECT_EQ(profile->statistics.finishedTime, kNow + 5700);
    EXPECT_EQ(profile->statistics.finishedPlayTime, 1700);
    EXPECT_FALSE(e.isRoundStarted());
    const auto stored = storedProfile();
    EXPECT_TRUE(stored->hasCompleted);
    EXPECT_EQ(stored->statistics.finishedPlayTime, 1700);
    // Play goes on in practice: never dimmed, never finished again.
    for (int round = 0; round < 5; ++round) {
        e.start();
        ASSERT_TRUE(e.isRoundStarted());
        EXPECT_EQ(dimmedCount(e), 0);
        e.onClickBottomPiece(*activeWrongPieces().front());
        e.onClickBottomPiece(rightPiece());
        play(700, 700);
        // The slide has already brought in another round; ending it lets the next start begin a
        // fresh one.
        e.reset();
    }
    EXPECT_EQ(eventCount(RoundEngine::EVENT_GAME_FINISHED), 1);
    EXPECT_TRUE(profile->hasCompleted);
}

TEST_F(RoundTest, FewEligibleCharacters) {
    // None at all: the game is finished at once; a completed profile then plays nothing.
    auto profile = freshProfile(0);
    profile->alphabets = {QStringLiteral("hiragana")};
    (void)profile->getEligibleCharacters(true);
    RoundEngine& none = newEngine();
    countEvents(none);
    // With nothing left to learn, the first start reports the game as finished. The second finds a
    // completed profile, and so neither starts a round nor reports again.
    none.start();
    EXPECT_EQ(eventCount(RoundEngine::EVENT_GAME_FINISHED), 1);
    none.start();
    EXPECT_FALSE(none.isRoundStarted());
    EXPECT_EQ(eventCount(RoundEngine::EVENT_GAME_FINISHED), 1);

    // A single character: no distractor, and in practice it keeps coming back.
    useScript(levelOf(1, 1, 0));
    profile = freshProfile(0);
    profile->hasCompleted = true;
    RoundEngine& one = newEngine();
    for (int round = 0; round < 3; ++round) {
        one.start();
        ASSERT_TRUE(one.isRoundStarted());
        EXPECT_EQ(one.bottomPieces().size(), 1u);
        one.onClickBottomPiece(rightPiece());
        play(700, 700);
        // Drops the round that followed by itself. It was not answered, so three passes give
        // exactly three recorded answers.
        one.reset();
    }
    EXPECT_EQ(profile->getCharacterTimesPlayed(GameState::script->characters[0]->id()), 3);

    // Three characters of the prompt's alphabet: two distractors, three answer pieces.
    useScript(levelOf(1, 3, 0));
    freshProfile(5);
    RoundEngine& three = newEngine();
    three.start();
    EXPECT_EQ(three.bottomPieces().size(), 3u);
}

// The learning choice leaves out the last prompt; with nothing else eligible it must come back, or
// the board would stay empty for good.
TEST_F(RoundTest, OneEligibleCharacterKeepsGettingRoundsUntilItIsMastered) {
    useScript(levelOf(1, 1, 0));
    auto profile = freshProfile(0);
    RoundEngine& e = startEngine({.countingEvents = true});
    int rounds = 0;
    // The bound on rounds keeps a character that is never mastered from looping for good; the
    // count check below would then fail.
    while (e.isRoundStarted() && rounds < 10) {
        ++rounds;
        EXPECT_EQ(e.currentCharacter(), GameState::script->characters[0]);
        e.onClickBottomPiece(rightPiece());
        play(700, 700);
    }
    // Starting from no answers, it takes seven right ones to reach grade 1.0, and the seventh also
    // finishes the game.
    EXPECT_EQ(rounds, 7);
    EXPECT_EQ(eventCount(RoundEngine::EVENT_GAME_FINISHED), 1);
    EXPECT_EQ(profile->getCharacterProficiencyGrade(GameState::script->characters[0]->id()), 1.0);
}

TEST_F(RoundTest, TappingThePromptSwitchesTheTypefaceOfThePiecesThatShowKana) {
    for (const QString& method : {QStringLiteral("read"), QStringLiteral("write")}) {
        SCOPED_TRACE(method.toStdString());
        auto profile = freshProfile(5, method);
        profile->useAlternateCharacters = false;
        RoundEngine& e = startEngine();
        e.onClickTopPiece();
        EXPECT_TRUE(profile->useAlternateCharacters);
        // The stored copy is read anew right after the tap, with no time played, so the save must
        // happen within the tap itself.
        EXPECT_TRUE(storedProfile()->useAlternateCharacters);
        const bool reading = method == QStringLiteral("read");
        EXPECT_EQ(presentation->created[0]->alternateCharState(), reading ? 1.0 : 0.0);
        for (std::size_t i = 1; i < presentation->created.size(); ++i) {
            // Only pieces that show kana change typeface: the prompt when reading, the six answers
            // when writing.
            EXPECT_EQ(presentation->created[i]->alternateCharState(), reading ? 0.0 : 1.0);
        }
        e.onClickTopPiece();
        EXPECT_FALSE(storedProfile()->useAlternateCharacters);
    }
}

TEST_F(RoundTest, EventsComeInOrderAndTheSameCharacterNeverComesTwiceInARow) {
    freshProfile(5);
    RoundEngine& e = startEngine({.countingEvents = true});
    CharacterPtr previous;
    // Sixteen right answers would master all eight characters.
    for (int round = 0; round < 15; ++round) {
        ASSERT_TRUE(e.currentCharacter());
        EXPECT_NE(e.currentCharacter(), previous);
        previous = e.currentCharacter();
        eventLog.clear();
        e.onClickBottomPiece(rightPiece());
        // Both events are sent within the tap, the grade before the ending. The ended event has to
        // wait for the slide.
        EXPECT_EQ(eventLog, (std::vector<QString>{RoundEngine::EVENT_GRADE_CHANGED, RoundEngine::EVENT_ROUND_ENDING}));
        play(700, 700);
        EXPECT_EQ(eventLog.back(), RoundEngine::EVENT_ROUND_ENDED);
    }
}

TEST_F(RoundTest, DisposeSavesAndStopsEverything) {
    auto profile = freshProfile(5);
    RoundEngine& e = startEngine();
    e.onClickBottomPiece(*activeWrongPieces().front());
    // Set directly on the profile, so only the save made by dispose can bring this value into the
    // store.
    profile->statistics.pickRight = 42; // changed since the last save
    const auto pieces = presentation->created;
    e.dispose();
    EXPECT_EQ(storedProfile()->statistics.pickRight, 42);
    for (const auto& piece : pieces) {
        EXPECT_TRUE(piece->disposed());
    }
    play(3000, 100);
    e.reset();
    e.start();
    // Index 1 is an answer piece. The disposed engine must ignore it, so pickWrong stays at the 1
    // from before, and the start above must create no new pieces.
    e.onClickBottomPiece(*pieces[1]);
    EXPECT_EQ(presentation->created.size(), pieces.size());
    EXPECT_EQ(profile->statistics.pickWrong, 1);
}

TEST_F(RoundTest, AListenerMayDestroyOrDisposeTheEngine) {
    // Destroyed when the game finishes (the page leaves the game), mid-way through a round's end.
    useScript(levelOf(1, 2, 0));
    auto profile = freshProfile(7);
    profile->proficiencies.clear();
    answer(*profile, *GameState::script->characters[0], 7);
    // The first character is mastered and this one is a single right answer short, so the next
    // right pick finishes the game.
    answer(*profile, *GameState::script->characters[1], 6);
    RoundEngine& e = newEngine();
    // Destroys the engine from inside its own event call. The engine must not touch its members
    // once this listener returns, and the test must not use the reference e afterwards.
    e.addEventListener(RoundEngine::EVENT_GAME_FINISHED, this, [this](const Event&) { engine.reset(); });
    e.start();
    e.onClickBottomPiece(rightPiece());
    play(1000, 100);
    EXPECT_FALSE(engine);
    // The profile is marked as completed before the event goes out, so the result survives the
    // engine.
    EXPECT_TRUE(profile->hasCompleted);

    // Disposed when the round starts to end, and destroyed when a pick changes the grade.
    useScript(levelOf(1, 8, 0));
    freshProfile(5);
    RoundEngine& disposed = newEngine();
    // This event is sent during the tap, so the engine is disposed while still handling it. It is
    // not destroyed, and the checks below may still query it.
    disposed.addEventListener(RoundEngine::EVENT_ROUND_ENDING, this, [this](const Event&) { engine->dispose(); });
    disposed.start();
    disposed.onClickBottomPiece(rightPiece());
    play(1000, 100);
    EXPECT_TRUE(disposed.isDisposed());
    EXPECT_FALSE(disposed.isRoundStarted() && disposed.currentCharacter());

    RoundEngine& destroyed = newEngine();
    // Here the engine goes in the middle of a pick, before the round's ending is announced. The
    // tapped piece outlives it because the presentation also holds a reference.
    destroyed.addEventListener(RoundEngine::EVENT_GRADE_CHANGED, this, [this](const Event&) { engine.reset(); });
    destroyed.start();
    destroyed.onClickBottomPiece(*engine->rightPiece());
    EXPECT_FALSE(engine);
    // Ticks past both slide lengths, so an animation still tied to the destroyed engine would run
    // here.
    play(1000, 100);

    // Destroyed during its exit slide: the slide's end never runs.
    RoundEngine& sliding = newEngine();
    sliding.start();
    sliding.onClickBottomPiece(rightPiece());
    // 300 ms into the 700 ms exit. The frames played after the reset pass the point where the
    // slide would have ended the round.
    play(300, 100);
    engine.reset();
    play(1000, 100);
}

} // namespace
} // namespace tessaru::testing
