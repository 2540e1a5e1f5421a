// Rounds under spaced review: which character comes, the free first showing, when a character
// counts as learned and the profile as complete, and the confusions and look-alikes among the answers.
#include "EngineFixtures.h"

#include "game/engine/SpacedSelection.h"
#include "model/MemoryState.h"

#include <QJsonArray>

#include <set>

namespace tessaru::testing {
namespace {

constexpr double kDay = 86400000.0;
constexpr double kMinute = 60000.0;

class SpacedReviewTest : public EngineTest {
protected:
    void TearDown() override {
        engine.reset();
        EngineTest::TearDown();
    }

    std::shared_ptr<LearningProfile> spacedProfile(const std::vector<CharSpec>& specs) {
        useScript(specs);
        auto profile = useProfile();
        profile->spacedReview = true;
        GameState::saveCurrentProfileData();
        return profile;
    }

    // Gives `c` a memory state answered `daysAgo` with this stability, due when it runs out.
    static void remember(LearningProfile& profile, const ScriptCharacter& c, double daysAgo, double stability,
                         bool learned = false) {
        QJsonObject record{{"characterId", c.id()}, {"answers", QJsonArray{true}}, {"lastTimePlayed", 1}};
        MemoryState memory;
        memory.lastAnswered = Clock::wallMs() - daysAgo * kDay;
        memory.stability = stability;
        memory.due = memory.lastAnswered + stability * kDay;
        memory.learned = learned;
        memory.writeInto(record);
        for (CharacterProficiency& existing : profile.proficiencies) {
            if (existing.characterId() == c.id()) {
                existing = CharacterProficiency::fromObject(record);
                return;
            }
        }
        profile.proficiencies.append(CharacterProficiency::fromObject(record));
    }

    RoundEngine& newEngine() {
        engine.reset();
        presentation = std::make_unique<RecordingPresentation>();
        engine = std::make_unique<RoundEngine>(presentation.get());
        return *engine;
    }
    [[nodiscard]] static int dimmedCount(const RoundEngine& e) {
        return static_cast<int>(std::count_if(e.bottomPieces().cbegin(), e.bottomPieces().cend(),
                                              [](const auto& piece) { return piece->dimmed() == 1.0; }));
    }
    [[nodiscard]] static QStringList symbols(const CharacterList& list) {
        QStringList out;
        for (const CharacterPtr& c : list) {
            out << c->symbol;
        }
        return out;
    }
    // Plays the running round to its end with a right pick.
    void pickRightAndEnd() {
        engine->selectAnswerPiece(*engine->rightPiece());
        play(1600);
    }

    std::unique_ptr<RecordingPresentation> presentation;
    std::unique_ptr<RoundEngine> engine;
};

TEST_F(SpacedReviewTest, DueCharactersComeMostOverdueForTheirStabilityFirst) {
    auto profile = spacedProfile(levelOf(1, 6, 0));
    const struct {
        double daysAgo;
        double stability;
    } states[] = {
        {2, 1},     // 一: overdue by one stability
        {3, 2},     // 丁: overdue by half of it
        {10, 4},    // 丂: by one and a half
        {0.5, 1},   // 七: not due yet
        {1.5, 0.5}, // 丄: by two
    };
    const auto& eligible = profile->getEligibleCharacters();
    for (std::size_t i = 0; i < std::size(states); ++i) {
        remember(*profile, *eligible[i], states[i].daysAgo, states[i].stability);
    }
    const double now = Clock::wallMs();
    EXPECT_EQ(symbols(SpacedSelection::dueCharacters(eligible, *profile, nullptr, now)),
              QStringList({eligible[4]->symbol, eligible[2]->symbol, eligible[0]->symbol, eligible[1]->symbol}));
    EXPECT_EQ(SpacedSelection::next(eligible, *profile, nullptr, now), eligible[4]);
    // The previous prompt waits for the next round.
    EXPECT_EQ(SpacedSelection::next(eligible, *profile, eligible[4].get(), now), eligible[2]);
    EXPECT_EQ(profile->getNumDueCharacters(now), 4);
    // The earliest due moment: 丂's, six days ago.
    EXPECT_DOUBLE_EQ(profile->getNextReviewTime(), now - 6 * kDay);
}

TEST_F(SpacedReviewTest, NewCharactersComeByLevelWhileFewerThanEightAreDrilled) {
    std::vector<CharSpec> specs = levelOf(2, 3, 0);
    for (const CharSpec& spec : levelOf(1, 9, 3)) {
        specs.push_back(spec);
    }
    auto profile = spacedProfile(specs);
    const auto& eligible = profile->getEligibleCharacters();
    const double now = Clock::wallMs();
    // Nothing shown: the first of the lowest level.
    EXPECT_EQ(SpacedSelection::next(eligible, *profile, nullptr, now), eligible[3]);

    // Eight of level 1 due within minutes: no new one, the closest to due instead.
    for (std::size_t i = 3; i < 11; ++i) {
        // Each due in a minute; the one answered a minute ago is half its stability from due.
        remember(*profile, *eligible[i], i == 7 ? 1.0 / 1440 : 0, (i == 7 ? 2.0 : 1.0) / 1440);
    }
    EXPECT_EQ(SpacedSelection::activeCount(eligible, *profile, now), 8);
    EXPECT_EQ(SpacedSelection::nextNew(eligible, *profile, now), nullptr);
    EXPECT_EQ(SpacedSelection::next(eligible, *profile, nullptr, now), eligible[7]);

    // With one put by until later, the last of level 1 comes before any of level 2.
    remember(*profile, *eligible[3], 0, 1);
    EXPECT_EQ(SpacedSelection::next(eligible, *profile, nullptr, now), eligible[11]);
}

TEST_F(SpacedReviewTest, WithNothingDueNorNewTheSoonestComesNeverNone) {
    auto profile = spacedProfile(levelOf(1, 3, 0));
    const auto& eligible = profile->getEligibleCharacters();
    const double now = Clock::wallMs();
    // Learned, due in a day of ten: 0.1 of its stability away.
    remember(*profile, *eligible[0], 9, 10, true);
    // Never learned and put by until tomorrow: spared though closer for its stability.
    remember(*profile, *eligible[1], 0.95, 1);
    // Learned, due in two days of four.
    remember(*profile, *eligible[2], 2, 4, true);
    EXPECT_EQ(SpacedSelection::next(eligible, *profile, nullptr, now), eligible[0]);
    EXPECT_EQ(SpacedSelection::next(eligible, *profile, eligible[0].get(), now), eligible[2]);

    // A single character always plays, also right after itself.
    auto single = spacedProfile(levelOf(1, 1, 0));
    const auto& one = single->getEligibleCharacters();
    remember(*single, *one[0], 0, 1);
    EXPECT_EQ(SpacedSelection::next(one, *single, one[0].get(), now), one[0]);
}

TEST_F(SpacedReviewTest, TheFirstShowingTeachesAndRecordsNoAnswer) {
    auto profile = spacedProfile(levelOf(1, 8, 0));
    RoundEngine& e = newEngine();
    e.start();
    ASSERT_TRUE(e.isTeachingRound());
    const CharacterPtr first = e.currentCharacter();
    EXPECT_EQ(dimmedCount(e), 5);
    pickRightAndEnd();
    EXPECT_EQ(profile->getCharacterTimesPlayed(first->id()), 0);
    EXPECT_EQ(profile->statistics.pickRight, 1);
    ASSERT_TRUE(profile->getCharacterMemory(first->id()));
    EXPECT_DOUBLE_EQ(profile->getCharacterMemory(first->id())->stability, MemoryState::STABILITY_TAUGHT);
    const auto stored = GameState::profileManager->getProfile(profile->id);
    EXPECT_TRUE(stored->getCharacterMemory(first->id()));
    EXPECT_TRUE(stored->proficiencies.front().answers().isEmpty());

    // The next round teaches another; once due, the first comes back as a question with one answer
    // more to choose from, and its pick is recorded.
    EXPECT_TRUE(e.isTeachingRound());
    EXPECT_NE(e.currentCharacter(), first);
    Clock::setWallMs(Clock::wallMs() + 2 * kMinute);
    pickRightAndEnd();
    ASSERT_EQ(e.currentCharacter(), first);
    EXPECT_FALSE(e.isTeachingRound());
    EXPECT_EQ(dimmedCount(e), 4);
    pickRightAndEnd();
    EXPECT_EQ(profile->getCharacterTimesPlayed(first->id()), 1);

    // The classic schedule counts its first showing.
    GameState::profileManager->deleteProfile(profile->id);
    auto classic = useProfile();
    RoundEngine& c = newEngine();
    c.start();
    EXPECT_FALSE(c.isTeachingRound());
    const CharacterPtr shown = c.currentCharacter();
    pickRightAndEnd();
    EXPECT_EQ(classic->getCharacterTimesPlayed(shown->id()), 1);
    EXPECT_FALSE(classic->getCharacterMemory(shown->id())->learned);
}

TEST_F(SpacedReviewTest, LearnedOnlyAfterARightRecallADayLater) {
    auto profile = spacedProfile(levelOf(1, 2, 0));
    const QString id = profile->getEligibleCharacters().front()->id();
    profile->markCharacterTaught(id);
    for (int i = 0; i < 7; ++i) {
        Clock::setWallMs(Clock::wallMs() + 10 * kMinute);
        profile->markCharacterProficiency(id, true);
    }
    EXPECT_LT(profile->getCharacterProficiencyGrade(id), 1.0);
    EXPECT_EQ(profile->getNumCompletedCharacters(), 0);

    // Wrong after a day: still not learned.
    Clock::setWallMs(Clock::wallMs() + kDay);
    profile->markCharacterProficiency(id, false);
    EXPECT_EQ(profile->getNumCompletedCharacters(), 0);
    Clock::setWallMs(Clock::wallMs() + kDay);
    profile->markCharacterProficiency(id, true);
    EXPECT_EQ(profile->getCharacterProficiencyGrade(id), 1.0);
    EXPECT_EQ(profile->getNumCompletedCharacters(), 1);

    // Asked after a day's gap the round tests recall: nothing is dimmed.
    const auto& eligible = profile->getEligibleCharacters();
    remember(*profile, *eligible[1], 1, 1);
    EXPECT_EQ(SpacedSelection::dimmedCount(*profile, *eligible[1], 5, Clock::wallMs()), 0);
    remember(*profile, *eligible[1], 0.5, 1);
    EXPECT_EQ(SpacedSelection::dimmedCount(*profile, *eligible[1], 5, Clock::wallMs()), 3);
}

TEST_F(SpacedReviewTest, NotCompleteWhileAReviewIsDue) {
    auto profile = spacedProfile(levelOf(1, 2, 0));
    const auto& eligible = profile->getEligibleCharacters();
    remember(*profile, *eligible[0], 3, 2, true); // overdue
    remember(*profile, *eligible[1], 1, 5, true);
    EXPECT_EQ(profile->getNumCompletedCharacters(), 2);
    int finished = 0;
    RoundEngine& e = newEngine();
    e.addEventListener(RoundEngine::EVENT_GAME_FINISHED, this, [&](const Event&) { ++finished; });
    e.start();
    EXPECT_EQ(finished, 0);
    ASSERT_EQ(e.currentCharacter(), eligible[0]);
    pickRightAndEnd();
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(profile->hasCompleted);
    EXPECT_EQ(profile->getNumDueCharacters(Clock::wallMs()), 0);
}

TEST_F(SpacedReviewTest, WrongPicksAreRecordedAndComeBackAmongTheAnswers) {
    auto profile = spacedProfile(levelOf(1, 30, 0));
    const auto& eligible = profile->getEligibleCharacters();
    for (const CharacterPtr& c : eligible) {
        remember(*profile, *c, 0, 10, true);
    }
    remember(*profile, *eligible[5], 20, 10, true);
    RoundEngine& e = newEngine();
    e.start();
    ASSERT_EQ(e.currentCharacter(), eligible[5]);
    PieceModel* wrong = nullptr;
    for (const auto& piece : e.bottomPieces()) {
        if (piece->character() != e.currentCharacter()) {
            wrong = piece.get();
        }
    }
    ASSERT_NE(wrong, nullptr);
    const CharacterPtr picked = wrong->character();
    e.selectAnswerPiece(*wrong);
    EXPECT_EQ(profile->getCharacterConfusions(eligible[5]->id()), QStringList{picked->id()});
    EXPECT_EQ(GameState::profileManager->getProfile(profile->id)->getCharacterConfusions(eligible[5]->id()),
              QStringList{picked->id()});

    // Either way round, every time.
    for (int draw = 0; draw < 20; ++draw) {
        const CharacterList answers = e.getSimilarCharacters(eligible[5], 5);
        EXPECT_EQ(std::count(answers.cbegin(), answers.cend(), picked), 1);
        const CharacterList back = e.getSimilarCharacters(picked, 5);
        EXPECT_NE(std::find(back.cbegin(), back.cend(), eligible[5]), back.cend());
    }

    // The classic schedule keeps no confusions.
    GameState::profileManager->deleteProfile(profile->id);
    auto classic = useProfile();
    for (const CharacterPtr& character : eligible) {
        answer(*classic, *character, 5);
    }
    RoundEngine& c = newEngine();
    c.start();
    for (const auto& piece : c.bottomPieces()) {
        if (piece->takesInput() && piece->character() != c.currentCharacter()) {
            c.selectAnswerPiece(*piece);
        }
    }
    EXPECT_GT(classic->statistics.pickWrong, 0);
    for (const CharacterProficiency& record : classic->proficiencies) {
        EXPECT_TRUE(record.confusions().isEmpty());
    }
}

TEST_F(SpacedReviewTest, LookAlikesAreOfferedWithinTheAnswerRules) {
    auto profile = spacedProfile({{u"シ"_qs, "shi", 1},
                                  {u"ツ"_qs, "tsu", 3},
                                  {u"チ"_qs, "chi", 1},
                                  {u"テ"_qs, "te", 4},
                                  {u"ヂ"_qs, "ji", 5, "katakana", {}, {"dakuten"}},
                                  {u"ジ"_qs, "ji", 1, "katakana", {}, {"dakuten"}},
                                  {u"し"_qs, "shi", 1, "hiragana"},
                                  {u"つ"_qs, "tsu", 1, "hiragana"},
                                  {u"ア"_qs, "a", 1},
                                  {u"イ"_qs, "i", 1},
                                  {u"ウ"_qs, "u", 1},
                                  {u"エ"_qs, "e", 1},
                                  {u"オ"_qs, "o", 1}});
    profile->alphabets << QStringLiteral("hiragana");
    profile->getEligibleCharacters(true);
    RoundEngine& e = newEngine();
    for (int draw = 0; draw < 30; ++draw) {
        const QStringList forShi = symbols(e.getSimilarCharacters(character(u"シ"_qs), 5));
        EXPECT_TRUE(forShi.contains(u"ツ"_qs)) << forShi.join(' ').toStdString();
        EXPECT_FALSE(forShi.contains(u"し"_qs) || forShi.contains(u"つ"_qs));
        const QStringList forChi = symbols(e.getSimilarCharacters(character(u"チ"_qs), 5));
        EXPECT_TRUE(forChi.contains(u"テ"_qs) && forChi.contains(u"ヂ"_qs)) << forChi.join(' ').toStdString();
        // Two answers never share a romanization.
        EXPECT_FALSE(forChi.contains(u"ジ"_qs));
        EXPECT_EQ(forChi.size(), 5);
    }
}

} // namespace
} // namespace tessaru::testing

namespace tessaru::testing {
namespace {

TEST_F(SpacedReviewTest, ATypedSoundOfAnotherCharacterIsAConfusionWithIt) {
    auto profile = spacedProfile(
        {{u"シ"_qs, "shi", 1}, {u"ツ"_qs, "tsu", 1}, {u"ア"_qs, "a", 1}, {u"し"_qs, "shi", 1, "hiragana"}});
    profile->method = QString(LearningProfile::METHOD_TYPE);
    const auto& eligible = profile->getEligibleCharacters();
    for (const CharacterPtr& c : eligible) {
        remember(*profile, *c, 0, 10, true);
    }
    remember(*profile, *character(u"シ"_qs), 20, 10, true);
    RoundEngine& e = newEngine();
    e.start();
    ASSERT_EQ(e.currentCharacter(), character(u"シ"_qs));
    EXPECT_EQ(e.answerTyped(QStringLiteral("tsu")), RoundEngine::TypedResult::Wrong);
    EXPECT_EQ(e.answerTyped(QStringLiteral("xyz")), RoundEngine::TypedResult::Wrong);
    EXPECT_EQ(profile->getCharacterConfusions(character(u"シ"_qs)->id()), QStringList{character(u"ツ"_qs)->id()});
}

} // namespace
} // namespace tessaru::testing
