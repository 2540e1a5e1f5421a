/*
 * Tests the memory model behind spaced review and how its state is stored in a profile. A
 * MemoryState holds a stability in days and millisecond timestamps; each answer yields a new state
 * whose growth depends on the recall estimated for the time elapsed. The later tests follow that
 * state through CharacterProficiency and LearningProfile into JSON and back, beside records of the
 * classic schedule that carry none. Time comes from Clock, which tests move by hand, so teaching,
 * advancing the clock and answering must happen in that order.
 */
#include "ModelFixtures.h"

#include "model/CharacterProficiency.h"
#include "model/LearningProfile.h"
#include "model/MemoryState.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <limits>

namespace tessaru {
namespace {

using namespace tessaru::testing;

// Stabilities are counted in days, and a day has 1440 minutes.
constexpr double kMinuteDays = 1.0 / 1440;

class MemoryStateTest : public ModelTest {};

// Builds a state last answered at kNow and due one stability later, so a stability of 2 is due
// after two days.
MemoryState stateOf(double stabilityDays, bool learned = false) {
    MemoryState state;
    state.lastAnswered = kNow;
    state.stability = stabilityDays;
    state.due = kNow + stabilityDays * kDayMs;
    state.learned = learned;
    return state;
}

// Worked by hand from the formulas in MemoryState.h.
TEST_F(MemoryStateTest, AnswersMoveStabilityAndDueAsTheFormulasSay) {
    const struct {
        const char* what;
        double stability;
        double elapsedDays;
        bool right;
        bool learnedBefore;
        // In the row that keeps learned, 27 is 9 times the stability of 3. That gives R = 54/55
        // and a growth factor of 1 + 20/55, so 3 becomes about 4.09. A wrong answer leaves 0.3 of
        // the stability but at least one minute: 2 minutes would drop to 0.6 and are raised to 1.
        double stabilityAfter;
        // Right answers after a day or more earn the mark, while those after half a day or less do
        // not. Once earned, it survives a quick repeat and a wrong answer.
        bool learnedAfter;
    } cases[] = {
        // R = 0.9, b = 1: S * 3.
        {"right on time", 1, 1, true, false, 3, true},
        // R = 1 / (1 + 1 / 12960) = 12960 / 12961, b = 10 / 12961: S * (1 + 20 / 12961).
        {"right a minute later", 1, kMinuteDays, true, false, 1 + 20.0 / 12961, false},
        // R = 9 / 11, b = 20 / 11: S * (1 + 40 / 11).
        {"right after twice the stability", 1, 2, true, false, 51.0 / 11, true},
        // R = 0.5, b = 5: 1 + 10 is capped at 10.
        {"right long overdue", 1, 9, true, false, 10, true},
        {"right on time within the day", 0.5, 0.5, true, false, 1.5, false},
        {"right within the day keeps learned", 3, 0.5, true, true, 3 * (1 + 2 * (1 - 1 / (1 + 0.5 / 27)) * 10), true},
        {"wrong", 1, 1, false, false, 0.3, false},
        {"wrong once learned", 1, 1, false, true, 0.3, true},
        {"wrong at the smallest stability", 2 * kMinuteDays, kMinuteDays, false, false, kMinuteDays, false},
        // A clock set back counts as no time: R = 1, nothing grows.
        {"right before the last answer", 2, -1, true, false, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const double now = kNow + c.elapsedDays * kDayMs;
        const MemoryState after = stateOf(c.stability, c.learnedBefore).afterAnswer(c.right, now);
        EXPECT_NEAR(after.stability, c.stabilityAfter, 1e-9);
        EXPECT_EQ(after.learned, c.learnedAfter);
        // Holds for the clock set back as well: the answer time is taken as given, even when it
        // lies before the previous one.
        EXPECT_EQ(after.lastAnswered, now);
        // At a target of 0.9 the interval is the stability itself.
        EXPECT_NEAR(after.due, now + c.stabilityAfter * kDayMs, 1e-3);
    }
}

TEST_F(MemoryStateTest, RecallFallsAlongThePowerCurve) {
    // Recall is 1 / (1 + t / (9 * S)). For 27 days at stability 3 that is 1 / (1 + 1) = 0.5, and a
    // time equal to the stability gives 0.9. Negative times count as zero.
    const struct {
        double elapsedDays;
        double stability;
        double recall;
    } cases[] = {{0, 1, 1.0}, {1, 1, 0.9}, {9, 1, 0.5}, {2, 1, 9.0 / 11}, {27, 3, 0.5}, {-5, 1, 1.0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(MemoryState::recall(c.elapsedDays, c.stability), c.recall, 1e-12) << c.elapsedDays;
    }
    const MemoryState taught = MemoryState::taught(kNow);
    // Teaching is no recall, so the state starts small: a stability of two minutes, due two
    // minutes later and not learned.
    EXPECT_DOUBLE_EQ(taught.stability, 2 * kMinuteDays);
    EXPECT_NEAR(taught.due, kNow + 2 * 60000.0, 1e-3);
    EXPECT_FALSE(taught.learned);
}

TEST_F(MemoryStateTest, OverdueRatioMeasuresLatenessInStabilities) {
    const MemoryState state = stateOf(2);
    EXPECT_DOUBLE_EQ(state.overdueRatio(kNow + 2 * kDayMs), 0);
    // Three days after the answer the state is one day late, and 1 / 2 gives 0.5. Before the due
    // time the ratio is negative.
    EXPECT_DOUBLE_EQ(state.overdueRatio(kNow + 3 * kDayMs), 0.5);
    EXPECT_LT(state.overdueRatio(kNow), 0);
    EXPECT_TRUE(state.isDue(kNow + 2 * kDayMs));
    // The due moment itself counts as due, and one millisecond earlier does not.
    EXPECT_FALSE(state.isDue(kNow + 2 * kDayMs - 1));
}

TEST_F(MemoryStateTest, StabilityStaysWithinItsBounds) {
    MemoryState state = stateOf(MemoryState::STABILITY_MAX);
    // Waiting nine stabilities brings recall down to 0.5, which would multiply the stability many
    // times over if the upper bound did not hold it.
    state = state.afterAnswer(true, kNow + 9 * MemoryState::STABILITY_MAX * kDayMs);
    EXPECT_DOUBLE_EQ(state.stability, MemoryState::STABILITY_MAX);
    EXPECT_TRUE(std::isfinite(state.due));
}

// A record as the classic schedule stores it (keys in the store's order).
const QByteArray kClassicRecord =
    R"({"alphabets":["katakana"],"canShowTips":true,"excludeGroups":[],"hasCompleted":false,"hasPlayed":true,)"
    R"("hideAnswers":false,"id":"0a1b2c3d-0a1b-0a1b-0a1b-0a1b2c3d4e5f","includeGroups":["gojuon"],"method":"read",)"
    R"("name":"Kana","proficiencies":[{"answers":[true,false,true],"characterId":"30a2","lastTimePlayed":-807049216,)"
    R"("lastTimePlayedMs":1700000000000},{"answers":[true],"characterId":"30a4","lastTimePlayed":12345}],)"
    R"("scriptId":"kana","statistics":{"finishedPlayTime":0,"finishedTime":0,"firstPlayTime":1700000000000,)"
    R"("pickRight":3,"pickWrong":1,"playTime":42000},"system":"hepburn","tipsRead":[{"firstTimeRead":5,"id":)"
    R"("tooltipGameIntro","lastTimeRead":5,"timesRead":1}],"useAlternateCharacters":false})";

// QJsonObject keeps its keys sorted and the compact format adds no blanks, so equal profiles give
// equal bytes and can be compared as text.
QByteArray encode(const LearningProfile& profile) {
    return QJsonDocument(profile.toObject()).toJson(QJsonDocument::Compact);
}

TEST_F(MemoryStateTest, AClassicRecordReadsAndWritesAsItWas) {
    // In the record of 30a2, lastTimePlayed is the low 32 bits of lastTimePlayedMs read as a
    // signed number, hence negative. The record of 30a4 lacks the longer key. Both forms must come
    // back unchanged.
    LearningProfile profile = LearningProfile::fromObject(QJsonDocument::fromJson(kClassicRecord).object());
    // An absent key reads as no value, which is kept apart from a stored false so that writing the
    // profile does not add the key.
    EXPECT_FALSE(profile.spacedReview.has_value());
    EXPECT_FALSE(profile.usesSpacedReview());
    EXPECT_EQ(encode(profile).toStdString(), kClassicRecord.toStdString());

    // Playing it on the classic schedule adds none of the spaced-review keys.
    profile.markCharacterProficiency(QStringLiteral("30a2"), false);
    // The stored data has no record for 30a6, so this creates one, while 30a2 above extends an
    // existing record.
    profile.markCharacterProficiency(QStringLiteral("30a6"), true);
    for (const QJsonValue& record : profile.toObject().value(LearningProfile::KEY_PROFICIENCIES).toArray()) {
        // The untouched record of 30a4 still has no lastTimePlayedMs. That key sorts last, so
        // taking the first three names gives exactly the list expected without it.
        EXPECT_EQ(record.toObject().keys(),
                  QStringList({"answers", "characterId", "lastTimePlayed", "lastTimePlayedMs"})
                      .mid(0, record.toObject().contains(QStringLiteral("lastTimePlayedMs")) ? 4 : 3));
    }
    EXPECT_FALSE(profile.toObject().contains(LearningProfile::KEY_SPACED_REVIEW));
}

TEST_F(MemoryStateTest, ASpacedRecordKeepsItsStateAndConfusions) {
    LearningProfile profile = LearningProfile::fromObject(QJsonDocument::fromJson(kClassicRecord).object());
    profile.spacedReview = true;
    profile.markCharacterTaught(QStringLiteral("30a6"));
    // Advances by exactly the stability that teaching gives, so recall is 0.9 and the right answer
    // triples the stability.
    Clock::setWallMs(kNow + 2 * 60000.0);
    profile.markCharacterProficiency(QStringLiteral("30a6"), true);
    profile.markCharacterConfusion(QStringLiteral("30a6"), QStringLiteral("30a2"));
    profile.markCharacterConfusion(QStringLiteral("30a6"), QStringLiteral("30a4"));
    // Naming 30a2 again moves it to the end instead of listing it twice, so the order read back is
    // 30a4, 30a2.
    profile.markCharacterConfusion(QStringLiteral("30a6"), QStringLiteral("30a2"));

    const QByteArray stored = encode(profile);
    const LearningProfile read = LearningProfile::fromObject(QJsonDocument::fromJson(stored).object());
    EXPECT_EQ(read.spacedReview, std::optional<bool>(true));
    EXPECT_EQ(encode(read).toStdString(), stored.toStdString());
    const std::optional<MemoryState> memory = read.getCharacterMemory(QStringLiteral("30a6"));
    ASSERT_TRUE(memory);
    // Taught (2 minutes), then right on time: 6 minutes.
    EXPECT_NEAR(memory->stability, 6 * kMinuteDays, 1e-12);
    // Being taught is not counted as a play; only the one answer is.
    EXPECT_EQ(read.getCharacterTimesPlayed(QStringLiteral("30a6")), 1);
    EXPECT_EQ(read.getCharacterConfusions(QStringLiteral("30a6")), QStringList({"30a4", "30a2"}));

    // Switched back to classic, the state is kept but not used.
    LearningProfile classic = read;
    classic.spacedReview = false;
    classic.markCharacterProficiency(QStringLiteral("30a6"), true);
    EXPECT_NEAR(classic.getCharacterMemory(QStringLiteral("30a6"))->stability, 6 * kMinuteDays, 1e-12);
    // Switching back stores an explicit false, unlike a profile that never had the setting and has
    // no such key.
    EXPECT_EQ(classic.toObject().value(LearningProfile::KEY_SPACED_REVIEW), QJsonValue(false));
}

TEST_F(MemoryStateTest, UnusableStateKeysReadSafely) {
    const struct {
        const char* what;
        const char* record;
        // When this is false, the stability column is only a filler and is not compared. A state
        // needs its keys present and numeric: a missing due or a stability given as text yields
        // none, while a numeric stability out of range is brought to the nearest bound.
        bool hasState;
        double stability;
    } cases[] = {
        {"no keys", R"({"characterId":"30a2","answers":[true]})", false, 0},
        {"no due", R"({"characterId":"30a2","lastAnswered":1,"stability":2})", false, 0},
        {"stability a text", R"({"characterId":"30a2","lastAnswered":1,"stability":"2","due":3})", false, 0},
        {"zero stability", R"({"characterId":"30a2","lastAnswered":1,"stability":0,"due":3})", true, kMinuteDays},
        {"negative stability", R"({"characterId":"30a2","lastAnswered":1,"stability":-4,"due":3})", true, kMinuteDays},
        {"huge stability", R"({"characterId":"30a2","lastAnswered":1,"stability":1e300,"due":3})", true,
         MemoryState::STABILITY_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CharacterProficiency record =
            CharacterProficiency::fromObject(QJsonDocument::fromJson(c.record).object());
        // Has to stop the test on a mismatch, because the next check dereferences the optional.
        ASSERT_EQ(record.memory().has_value(), c.hasState);
        if (c.hasState) {
            EXPECT_DOUBLE_EQ(record.memory()->stability, c.stability);
        }
    }
}

TEST_F(MemoryStateTest, AHistoryWithoutStateStartsAsTaughtAtItsLastAnswer) {
    CharacterProficiency record(QStringLiteral("30a2"));
    // Without any answer there is no moment to start from, so nothing is derived.
    EXPECT_FALSE(record.memoryOrDerived());
    record.markProficiency(true);
    // Three days pass before the state is derived, so finding kNow in lastAnswered shows that it
    // comes from the recorded answer and not from the current time.
    Clock::setWallMs(kNow + 3 * kDayMs);
    const std::optional<MemoryState> derived = record.memoryOrDerived();
    ASSERT_TRUE(derived);
    EXPECT_DOUBLE_EQ(derived->lastAnswered, kNow);
    // A taught state is due after two minutes, so an old history comes up for review at once.
    EXPECT_TRUE(derived->isDue(Clock::wallMs()));
    // Its first recall on the new schedule is after a gap of days: learned.
    record.markRecall(true);
    EXPECT_TRUE(record.memory()->learned);
    EXPECT_DOUBLE_EQ(record.spacedGrade(), 1.0);
}

TEST_F(MemoryStateTest, ConfusionsKeepTheLatestSixDistinct) {
    CharacterProficiency record(QStringLiteral("30a2"));
    // Eight are added and six are kept, so id0 and id1 drop out and id2 to id7 remain.
    for (int i = 0; i < 8; ++i) {
        record.addConfusion(QStringLiteral("id%1").arg(i));
    }
    // An id already in the list moves to the end and takes no extra place, so id2 is not pushed
    // out.
    record.addConfusion(QStringLiteral("id3"));
    EXPECT_EQ(record.confusions(), QStringList({"id2", "id4", "id5", "id6", "id7", "id3"}));
}

} // namespace
} // namespace tessaru
