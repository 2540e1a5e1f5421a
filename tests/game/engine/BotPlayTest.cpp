// A bot plays a new learning profile from its first round until the game is finished, and then on in
// practice, on the real script and strings, checking the round rules, the statistics, the analytics
// events and the store on disk as it goes.
#include "EngineFixtures.h"

#include "model/TipTypes.h"

#include <QJsonObject>

#include <map>
#include <random>
#include <set>
#include <tuple>

namespace tessaru::testing {
namespace {

// Keeps each tip chain open until the bot closes it, and notes when the round timer was stopped.
class BotPresentation final : public RoundPresentation {
public:
    // The start mark lies on the same clock as the pauses, so onRoundEnded can subtract m_pausedMs
    // from the time since this moment.
    void onEntryStarted() override { roundStartedAt = Clock::msSinceStart(); }
    // Only notes the chain and returns, so nothing is closed from inside the engine's own call.
    // wait() and settle() look at openChain afterwards and do the closing.
    void showTipChain(RoundEngine&, const QString& tipId, PieceModel*) override {
        openChain = tipId;
        chainOpenedAt = Clock::msSinceStart();
        ++chainsShown;
    }

    // Empty means that no chain is waiting to be closed.
    QString openChain;
    int64_t chainOpenedAt{0};
    int64_t roundStartedAt{0};
    int chainsShown{0};
};

using BotParam = std::tuple<QString, QString>; // method, system

// The fixture holds one engine and what the bot knows about the running round. checkRoundStart()
// copies the profile's counters before any pick, playRound() taps pieces and keeps its own tally,
// and onRoundEnded() compares the profile, the events and the store with copy plus tally. The last
// one runs as an event listener while playRound() is still in its loops, so every tally has to be
// brought up to date before the tap or frame that may end the round.
class BotPlayTest : public EngineTest, public ::testing::WithParamInterface<BotParam> {
protected:
    // The script is loaded before the profile is built because the profile takes its scriptId from
    // it. A failed assertion here leaves m_engine null, which TearDown allows for.
    void SetUp() override {
        EngineTest::SetUp();
        Console::setUseTrace(false);
        QFile file(QStringLiteral(TESSARU_SOURCE_DIR "/assets/data/script.xml"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        GameState::script = ScriptInformation::fromXMLText(file.readAll());
        ASSERT_TRUE(GameState::script);
        const auto& [method, system] = GetParam();
        // Both seeds come from the test parameters, joined in opposite orders, so the program's
        // draws and the bot's draws are not started from the same text.
        Random::seed(qHash(method + system));
        m_random.seed(static_cast<uint32_t>(qHash(system + method)));

        auto profile = std::make_shared<LearningProfile>();
        profile->name = QStringLiteral("Bot");
        profile->id = QStringLiteral("bot-profile");
        profile->scriptId = GameState::script->id;
        profile->method = method;
        profile->system = system;
        profile->alphabets = {QStringLiteral("katakana")};
        profile->includeGroups = {QStringLiteral("gojuon")};
        // In the read runs answersNeedRevealing() must therefore stay false in each round. In the
        // write runs it becomes true once no piece is dimmed.
        profile->hideAnswers = method == LearningProfile::METHOD_WRITE;
        GameState::profileManager->addProfile(*profile);
        GameState::currentProfile = profile;
    }
    void TearDown() override {
        // The engine's listeners hold this fixture and its presentation, so the engine is disposed
        // of before the base class takes its own state down.
        if (m_engine) {
            m_engine->dispose();
            m_engine.reset();
        }
        EngineTest::TearDown();
    }

    // Looks up the current profile on each call, so after openField(true) the checks read the
    // reloaded object and not the one built in SetUp.
    [[nodiscard]] LearningProfile& profile() const { return *GameState::currentProfile; }
    [[nodiscard]] bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_random) < p; }
    // Both ends are included, and low must not be above high.
    [[nodiscard]] int64_t between(int64_t low, int64_t high) {
        return std::uniform_int_distribution<int64_t>(low, high)(m_random);
    }
    // The list must not be empty: the upper index would be -1, below the lower one. With 3 items
    // the index is 0, 1 or 2. The const_cast lets one helper serve the engine's const piece list
    // and the bot's own vectors; callers only dereference the result.
    template <class T> [[nodiscard]] T& anyOf(const std::vector<T>& items) {
        return const_cast<T&>(items[static_cast<std::size_t>(between(0, static_cast<int64_t>(items.size()) - 1))]);
    }

    // A new field on the stored profile, as a new game page makes it.
    void openField(bool freshFromStore) {
        // The old engine is disposed of while the current profile is still the one it played on,
        // before the profile is fetched again.
        if (m_engine) {
            m_engine->dispose();
        }
        if (freshFromStore) {
            GameState::currentProfile = GameState::profileManager->getProfile(QStringLiteral("bot-profile"));
            ASSERT_TRUE(GameState::currentProfile);
        }
        m_engine = std::make_unique<RoundEngine>(&m_presentation);
        RoundEngine& e = *m_engine;
        // Listeners are added before resume() and start(), so no event raised by either call goes
        // uncounted.
        e.addEventListener(RoundEngine::EVENT_ROUND_ENDED, this, [this](const Event&) { onRoundEnded(); });
        e.addEventListener(RoundEngine::EVENT_GAME_FINISHED, this, [this](const Event&) { ++m_finished; });
        e.addEventListener(RoundEngine::EVENT_GRADE_CHANGED, this, [this](const Event&) { ++m_gradeChanges; });
        e.resume();
        // Taken before the first round starts, as the base from which pausePage() works out the
        // play time of this session.
        m_sessionStartPlayTime = profile().statistics.playTime;
        e.start();
    }

    // Lets time pass in frames; an open tip chain is closed after a while, its time not counted.
    void wait(int64_t ms) {
        while (ms > 0) {
            // The last step is cut to what is left: wait(150) may step 100 and then at most 50. A
            // round can end, and the next one start, inside one of these frames.
            const int64_t step = std::min<int64_t>(ms, between(8, 120));
            Clock::advance(step);
            FrameTicker::tick();
            ms -= step;
            if (!m_presentation.openChain.isEmpty()) {
                // Reading time is not taken off ms, so a wait with a tip in it moves the clock
                // further than asked.
                closeChainLater();
            }
        }
    }
    void closeChainLater() {
        // Frames go on while the balloon is read.
        for (int64_t readFor = between(100, 4000); readFor > 0; readFor -= 50) {
            // The last slice is shortened so that the clock moves by exactly the drawn time: 120
            // gives 50, 50 and 20.
            Clock::advance(std::min<int64_t>(readFor, 50));
            FrameTicker::tick();
        }
        // Counted from the moment the chain opened, not from the start of this call, so frames
        // that passed in between are left out of the round's time too.
        m_pausedMs += Clock::msSinceStart() - m_presentation.chainOpenedAt;
        // Cleared before the engine is told. If closing brings up another chain at once,
        // showTipChain() sets the field again, and clearing it afterwards would lose that chain.
        m_presentation.openChain.clear();
        m_engine->closeTipChain();
    }
    // Closes at most one chain. One that opens as a result is picked up by the next wait() or
    // settle().
    void settle() {
        if (!m_presentation.openChain.isEmpty()) {
            closeChainLater();
        }
    }

    // The page hides (or the application goes to the background) for a while.
    void pausePage() {
        // Pausing must come first, since it is what reports the session whose value is read below.
        m_engine->pause();
        // Play time is in milliseconds and the event in whole seconds, with halves rounded up:
        // 12499 gives 12 and 12500 gives 13.
        const double expected = std::floor((profile().statistics.playTime - m_sessionStartPlayTime) / 1000.0 + 0.5);
        const std::vector<double> sessions = valuesOf(gamePlayedId());
        ASSERT_FALSE(sessions.empty());
        EXPECT_EQ(sessions.back(), expected);
        const int64_t away = between(1000, 60000);
        Clock::advance(away);
        // Time away counts as a pause only if a round is running. Otherwise it does not lie
        // between a round's start and its end, and subtracting it would make the round too short.
        if (m_engine->isRoundStarted()) {
            m_pausedMs += away;
        }
        // The first frame after coming back arrives before any tap.
        FrameTicker::tick();
        m_engine->resume();
        // Coming back opens a new session, so the next pause is measured from here and not from
        // the start of the page.
        m_sessionStartPlayTime = profile().statistics.playTime;
    }

    void checkRoundStart();
    void playRound();
    void onRoundEnded();

    std::unique_ptr<RoundEngine> m_engine;
    BotPresentation m_presentation;
    std::mt19937 m_random;
    int m_finished{0};
    // Compared before and after each tap: a pick that counts raises it by one, and a reveal or a
    // tap on a dimmed piece leaves it alone.
    int m_gradeChanges{0};
    int m_roundsEnded{0};
    int32_t m_sessionStartPlayTime{0};

    // The running round as the bot saw it start.
    CharacterPtr m_prompt;
    double m_timesPlayedBefore{0};
    int m_wrongPicks{0};
    // Has a meaning only once m_picked is true; until then it still holds the value of the round
    // before.
    bool m_firstPickRight{false};
    bool m_picked{false};
    int64_t m_pausedMs{0};
    int32_t m_playTimeBefore{0};
    int32_t m_pickRightBefore{0};
    int32_t m_pickWrongBefore{0};
};

// The assertions leave this function only, so playRound() asks for a fatal failure before it goes
// on.
void BotPlayTest::checkRoundStart() {
    RoundEngine& e = *m_engine;
    ASSERT_TRUE(e.isRoundStarted());
    m_prompt = e.currentCharacter();
    ASSERT_TRUE(m_prompt);
    const QString id = m_prompt->id();
    // The counters are copied before the first pick, because onRoundEnded() checks them as
    // differences from these values.
    m_timesPlayedBefore = profile().getCharacterTimesPlayed(id);
    m_wrongPicks = 0;
    m_picked = false;
    m_pausedMs = 0;
    m_playTimeBefore = profile().statistics.playTime;
    m_pickRightBefore = profile().statistics.pickRight;
    m_pickWrongBefore = profile().statistics.pickWrong;
    EXPECT_NE(m_prompt, e.previousCharacter());

    const CharacterList& eligible = e.eligibleCharacters();
    const auto grade = [&](const CharacterPtr& c) { return profile().getCharacterProficiencyGrade(c->id()); };
    if (!profile().hasCompleted) {
        // The prompt is one of the first 8 unmastered characters in order of level and script,
        // the previous prompt not counted.
        std::vector<std::pair<std::pair<int32_t, std::size_t>, CharacterPtr>> open;
        int started = 0;
        // The index is kept beside the level to break ties by script order: level 1 at index 7
        // sorts before level 2 at index 0.
        for (std::size_t i = 0; i < eligible.size(); ++i) {
            if (grade(eligible[i]) < 1) {
                // The previous prompt is counted here although it is kept out of the open list
                // below, which is why the limit further down is 9 and not 8.
                started += profile().getCharacterTimesPlayed(eligible[i]->id()) > 0 ? 1 : 0;
                if (eligible[i] != e.previousCharacter()) {
                    open.push_back({{eligible[i]->level, i}, eligible[i]});
                }
            }
        }
        std::sort(open.begin(), open.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        // With nothing open but the previous prompt there is no window to check. With fewer than 8
        // open, the window is all of them.
        if (!open.empty()) {
            const auto end = open.begin() + std::min<std::ptrdiff_t>(8, static_cast<std::ptrdiff_t>(open.size()));
            EXPECT_TRUE(std::any_of(open.begin(), end, [&](const auto& entry) { return entry.second == m_prompt; }))
                << "prompt " << m_prompt->roman.toStdString() << " of level " << m_prompt->level;
        }
        // At most the active eight and the previous prompt are under way at once.
        EXPECT_LE(started, 9);
    } else {
        // One of the five weakest, the previous prompt not counted.
        const int weaker =
            static_cast<int>(std::count_if(eligible.cbegin(), eligible.cend(), [&](const CharacterPtr& c) {
                return c != e.previousCharacter() && grade(c) < grade(m_prompt);
            }));
        // Only strictly lower grades are counted, so ties are accepted in any order. Four weaker
        // characters still leave the prompt among the five weakest; a fifth does not.
        EXPECT_LT(weaker, 5);
    }

    const auto& pieces = e.bottomPieces();
    ASSERT_GE(pieces.size(), 1u);
    // The prompt itself and up to five distractors.
    ASSERT_LE(pieces.size(), 6u);
    std::set<QString> romans;
    int dimmed = 0;
    for (const auto& piece : pieces) {
        const ScriptCharacter& c = *piece->character();
        romans.insert(c.roman);
        EXPECT_EQ(c.alphabet, m_prompt->alphabet);
        EXPECT_TRUE(c.appliesToSystem(profile().system)) << c.roman.toStdString();
        dimmed += piece->dimmed() == 1.0 ? 1 : 0;
    }
    EXPECT_EQ(romans.size(), pieces.size()) << "two answers share a romanization";
    EXPECT_EQ(std::count_if(pieces.cbegin(), pieces.cend(), [&](const auto& p) { return p->character() == m_prompt; }),
              1);
    const int distractors = static_cast<int>(pieces.size()) - 1;
    // Each earlier play of the prompt frees one distractor. With 5 distractors, a character never
    // played has 5 dimmed, one played twice has 3, and from five plays on none are. After the game
    // is completed nothing is dimmed.
    const int expectedDimmed =
        profile().hasCompleted ? 0 : std::max(0, distractors - static_cast<int>(m_timesPlayedBefore));
    EXPECT_EQ(dimmed, expectedDimmed);
    EXPECT_EQ(e.answersNeedRevealing(), profile().hideAnswers && dimmed == 0);
}

void BotPlayTest::playRound() {
    RoundEngine& e = *m_engine;
    checkRoundStart();
    if (::testing::Test::HasFatalFailure()) {
        return;
    }
    // The round's end is seen by this counter changing, since the engine may already be in the
    // next round when control comes back.
    const int roundsBefore = m_roundsEnded;
    wait(between(0, 1500));
    if (chance(0.05)) {
        pausePage();
    }
    if (chance(0.03)) {
        const bool before = profile().useAlternateCharacters;
        e.onClickTopPiece();
        EXPECT_NE(profile().useAlternateCharacters, before);
    }
    // With hidden answers the first tap on any piece, even the right one, only uncovers them: no
    // grade changes and the character is not marked. It is therefore not entered as the first
    // pick.
    if (e.answersNeedRevealing()) {
        const int changes = m_gradeChanges;
        e.onClickBottomPiece(*anyOf(e.bottomPieces()));
        EXPECT_FALSE(e.answersNeedRevealing());
        EXPECT_EQ(m_gradeChanges, changes);
        EXPECT_FALSE(e.characterMarkedThisRound());
    }
    // Wrong picks now and then, a tap on a dimmed piece (ignored), then the right one.
    while (m_roundsEnded == roundsBefore && e.currentCharacter() == m_prompt) {
        // Both lists are built again on each pass, so they follow whatever the last tap did to the
        // pieces.
        std::vector<PieceModel*> wrong;
        std::vector<PieceModel*> dimmed;
        PieceModel* right = e.rightPiece();
        ASSERT_TRUE(right);
        for (const auto& piece : e.bottomPieces()) {
            if (piece.get() != right) {
                (piece->takesInput() ? wrong : dimmed).push_back(piece.get());
            }
        }
        if (!dimmed.empty() && chance(0.05)) {
            const int changes = m_gradeChanges;
            e.onClickBottomPiece(*anyOf(dimmed));
            EXPECT_EQ(m_gradeChanges, changes);
        }
        // If no other piece takes input, the right one is chosen without a draw. After the first
        // pick a wrong one is twice as likely, which gives rounds with several wrong picks in a
        // row.
        const bool pickWrong = !wrong.empty() && chance(m_picked ? 0.3 : 0.15);
        PieceModel& chosen = pickWrong ? *anyOf(wrong) : *right;
        // The tally is written before the tap, because the tap leads to the round's end, where
        // onRoundEnded() reads it.
        if (!m_picked) {
            m_firstPickRight = !pickWrong;
            m_picked = true;
        }
        m_wrongPicks += pickWrong ? 1 : 0;
        const int changes = m_gradeChanges;
        e.onClickBottomPiece(chosen);
        // Each pick that counts raises exactly one grade event, also the later ones that no longer
        // reach the character's record.
        EXPECT_EQ(m_gradeChanges, changes + 1);
        settle();
        if (pickWrong) {
            EXPECT_TRUE(e.currentCharacter()) << "a wrong pick does not end the round";
            wait(between(0, 600));
        }
    }
    // The exit slide, then the next round (or the end of the game).
    for (int frames = 0; m_roundsEnded == roundsBefore; ++frames) {
        // Allows 200 waits of 50 ms, ten seconds of play, so a round that hangs fails here instead
        // of looping for good.
        ASSERT_LT(frames, 200) << "the round did not end";
        wait(50);
    }
}

// Two wrong picks and then the right one give one more play with a wrong answer on record,
// pickRight up by 1, pickWrong up by 2, and an event value of 2.
void BotPlayTest::onRoundEnded() {
    ++m_roundsEnded;
    LearningProfile& p = profile();
    // The prompt is the one saved at the round's start. Its play count stops at 20, so a character
    // already there stays at 20.
    const QString id = m_prompt->id();
    // Only the first pick reaches the record.
    EXPECT_EQ(p.getCharacterTimesPlayed(id), std::min<double>(20, m_timesPlayedBefore + 1));
    const auto record = std::find_if(p.proficiencies.cbegin(), p.proficiencies.cend(),
                                     [&](const CharacterProficiency& r) { return r.characterId() == id; });
    ASSERT_NE(record, p.proficiencies.cend());
    EXPECT_EQ(record->answers().last(), m_firstPickRight);
    EXPECT_EQ(p.statistics.pickRight, m_pickRightBefore + 1)
        << "round " << m_roundsEnded << " completed " << p.hasCompleted << " chains " << m_presentation.chainsShown;
    EXPECT_EQ(p.statistics.pickWrong, m_pickWrongBefore + m_wrongPicks);
    // Play time: the round's time on the clock, less the time a tip or a page pause stopped it.
    const int64_t roundMs = Clock::msSinceStart() - m_presentation.roundStartedAt - m_pausedMs;
    EXPECT_EQ(p.statistics.playTime - m_playTimeBefore, roundMs);
    // However fast the right pick came, the closing phase of the round belongs to its play time.
    EXPECT_GE(roundMs, static_cast<int64_t>(RoundEngine::TIME_END_ROUND * 1000));
    // Two events per round.
    EXPECT_EQ(static_cast<int>(valuesOf(roundPlayedId()).size()), m_roundsEnded);
    const std::vector<double> correct = valuesOf(roundCorrectId());
    // The list covers the whole run, also across engines, so its length must match the round
    // counter and its last value belongs to this round.
    ASSERT_EQ(static_cast<int>(correct.size()), m_roundsEnded);
    EXPECT_EQ(correct.back(), m_wrongPicks);
    // The store on disk holds the round.
    const auto stored = ProfileManager().getProfile(p.id);
    ASSERT_TRUE(stored);
    // Comparing the JSON forms covers all that a profile writes out, not just the counters checked
    // above.
    EXPECT_EQ(stored->toObject(), p.toObject());
}

TEST_P(BotPlayTest, PlaysUntilTheGameIsFinishedAndThenOnInPractice) {
    openField(false);
    const auto eligible = static_cast<int>(m_engine->eligibleCharacters().size());
    ASSERT_GT(eligible, 40);
    while (m_finished == 0) {
        // An upper bound of 40 rounds for each character, so a selection that never masters some
        // character ends as a failure.
        ASSERT_LT(m_roundsEnded, eligible * 40) << "the game does not finish";
        playRound();
        // A fatal assertion in playRound() returns only from there, so the loop has to stop by
        // itself.
        if (HasFatalFailure()) {
            return;
        }
    }
    LearningProfile& p = profile();
    EXPECT_TRUE(p.hasCompleted);
    EXPECT_EQ(p.getNumCompletedCharacters(), eligible);
    EXPECT_FALSE(m_engine->isRoundStarted());
    // Holds because no practice round has been played yet; from the next round on only playTime
    // would grow.
    EXPECT_EQ(p.statistics.finishedPlayTime, p.statistics.playTime);
    EXPECT_GT(p.statistics.finishedTime, p.statistics.firstPlayTime);
    EXPECT_GT(p.statistics.firstPlayTime, 0);
    EXPECT_GE(m_presentation.chainsShown, 4);
    // Every tip that came up was marked read and stored.
    const auto stored = ProfileManager().getProfile(p.id);
    EXPECT_TRUE(stored->hasCompleted);
    EXPECT_TRUE(stored->hasReadTip(TipTypes::GAME_INTRO));
    EXPECT_TRUE(stored->hasReadTip(TipTypes::GAME_MATCH_RIGHT));
    // Ends the session of the finished game before the clock jumps and a new engine takes over.
    m_engine->pause();

    // Ten days later a new game page plays on in practice, among the weakest characters.
    Clock::setWallMs(Clock::wallMs() + 10 * 86400000.0);
    openField(true);
    for (int round = 0; round < 60; ++round) {
        // The reloaded profile is marked completed, so checkRoundStart() now takes its practice
        // branch: no dimmed pieces, and a prompt among the weakest.
        playRound();
        if (HasFatalFailure()) {
            return;
        }
    }
    // Practice must not report the end of the game a second time.
    EXPECT_EQ(m_finished, 1);
    EXPECT_TRUE(ProfileManager().getProfile(profile().id)->hasCompleted);
}

INSTANTIATE_TEST_SUITE_P(MethodsAndSystems, BotPlayTest,
                         ::testing::Combine(::testing::Values(QStringLiteral("read"), QStringLiteral("write")),
                                            ::testing::Values(QStringLiteral("hepburn"), QStringLiteral("nihon-shiki"),
                                                              QStringLiteral("kunrei-shiki"))),
                         [](const ::testing::TestParamInfo<BotParam>& info) {
                             // Test names may hold letters, digits and underscores only, so the
                             // hyphen is dropped: write with nihon-shiki becomes write_nihonshiki.
                             // Two methods and three systems make six runs.
                             QString name = std::get<0>(info.param) + '_' + std::get<1>(info.param);
                             return name.remove('-').toStdString();
                         });

} // namespace
} // namespace tessaru::testing
