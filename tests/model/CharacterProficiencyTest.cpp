/*
 * Pins down how a character's answer record turns right and wrong answers into a grade, and how it
 * stores and rereads its times. A record is filled by `answered` at the current Clock time, the
 * clock may then move on, and grades or elapsed times are read, often from a copy rebuilt with
 * fromObject. The time of the last answer is stored twice, as a wrapped 32-bit value and as a full
 * millisecond companion, and several tests cover a companion that is absent or disagrees.
 */
#include "ModelFixtures.h"

#include "model/CharacterProficiency.h"

#include <QJsonArray>

#include <cmath>
#include <limits>

namespace tessaru {
namespace {

using namespace tessaru::testing;

// Counts on ModelTest to start the clock at kNow: some tests read kNow back as the answer time
// without setting it.
class CharacterProficiencyTest : public ModelTest {};

CharacterProficiency answered(const QList<bool>& answers) {
    CharacterProficiency record(QStringLiteral("30a2"));
    for (const bool answer : answers) {
        record.markProficiency(answer);
    }
    return record;
}

TEST_F(CharacterProficiencyTest, GradeIsTheShareOfRightAmongTheLastSevenAnswers) {
    // The divisor is seven even for a shorter list, so three right answers give 3/7. In the list
    // of ten the wrong answer is third and has left the window, hence 1.0; a wrong eighth answer
    // pushes out the first right one and gives 6/7.
    const struct {
        QList<bool> answers;
        double grade;
    } cases[] = {
        {{}, 0.0},
        {{true, true, true}, 3.0 / 7},
        {{true, true, true, true, true, true, true}, 1.0},
        {{true, true, false, true, true, true, true}, 6.0 / 7},
        {{true, true, false, true, true, true, true, true, true, true}, 1.0},
        {{true, true, true, true, true, true, true, false}, 6.0 / 7},
        {{false, false, false, false, false, false, false}, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers.size());
        const CharacterProficiency record = answered(c.answers);
        EXPECT_DOUBLE_EQ(record.proficiencyGrade(), c.grade);
        EXPECT_EQ(record.timesPlayed(), c.answers.size());
    }
}

TEST_F(CharacterProficiencyTest, KeepsTheLatestTwentyAnswersInOrder) {
    QList<bool> answers;
    for (int i = 0; i < 25; ++i) {
        // An uneven pattern shows up a wrong order or a cut at the wrong end: of answers 0 to 24,
        // mid(5) leaves 5 to 24.
        answers.append(i % 3 == 0);
    }
    const CharacterProficiency record = answered(answers);
    EXPECT_EQ(record.timesPlayed(), 20);
    EXPECT_EQ(record.answers(), answers.mid(5));
}

TEST_F(CharacterProficiencyTest, StoresTheAnswerTimeWrappedToThirtyTwoBits) {
    // 2^32 + 5 wraps to 5 and 2^31 to the lowest int32_t. For kNow the expected value goes through
    // int64_t and uint32_t, because converting a double straight to an integer type that cannot
    // hold it is undefined.
    const struct {
        double wallMs;
        int32_t stored;
    } cases[] = {
        {kTwo32 + 5, 5},
        {2147483648.0, std::numeric_limits<int32_t>::min()},
        {2147483647.0, std::numeric_limits<int32_t>::max()},
        {kNow, static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(kNow)))},
    };
    for (const auto& c : cases) {
        Clock::setWallMs(c.wallMs);
        const CharacterProficiency record = answered({true});
        EXPECT_EQ(record.lastTimePlayed(), c.stored) << c.wallMs;
        EXPECT_EQ(record.toObject().value("lastTimePlayed").toInteger(), c.stored);
        EXPECT_EQ(record.toObject().value("lastTimePlayedMs").toInteger(), static_cast<qint64>(c.wallMs));
        EXPECT_EQ(record.timeSinceLastPlay(), 0);
    }
}

// Seven right answers, then the clock moves on: decay follows the true elapsed time.
TEST_F(CharacterProficiencyTest, GradeDecaysWithTheTrueElapsedTimeAfterAGraceWeek) {
    // After 7 days without loss the grade falls in a straight line over 180 days: 1 - 3/180 =
    // 0.983 at 10 days, 0 at 7 + 180 = 187. 24.85 days lie just below 2^31 ms and 30 days beyond
    // it, so a wrapped difference would give itself away.
    const struct {
        double days;
        double grade;
    } cases[] = {
        {0, 1.0},
        {7, 1.0},
        {10, 1 - 3.0 / 180},
        {20, 1 - 13.0 / 180},
        {24.85, 1 - 17.85 / 180},
        {30, 1 - 23.0 / 180},
        {60, 1 - 53.0 / 180},
        {187, 0.0},
        {-30, 1.0}, // the clock was set back: no decay
    };
    for (const auto& c : cases) {
        Clock::setWallMs(kNow);
        const CharacterProficiency record = answered({true, true, true, true, true, true, true});
        Clock::setWallMs(kNow + c.days * kDayMs);
        // Reread from the stored form, because a record keeps a grade it has once worked out until
        // its next answer.
        const CharacterProficiency reread = CharacterProficiency::fromObject(record.toObject());
        EXPECT_NEAR(reread.proficiencyGrade(), c.grade, 1e-9) << c.days << " days";
    }
}

// Records that hold only the 32-bit time read it as the wrapped difference to now.
TEST_F(CharacterProficiencyTest, LegacyRecordsDecayByTheWrappedThirtyTwoBitDifference) {
    // 30 days are 2,592,000,000 ms and wrap to -1,702,967,296, which counts as no decay. 60 days
    // wrap to 889,032,704 ms, about 10.29 days, so the 3.29 days past the grace week cost 0.0183.
    const struct {
        double days;
        double grade;
    } cases[] = {
        {10, 1 - 3.0 / 180},
        {20, 1 - 13.0 / 180},
        {24.85, 1 - 17.85 / 180},
        {30, 1.0},                                                      // wrapped to a negative time
        {60, 1 - (60 * kDayMs - kTwo32 - 7 * kDayMs) / (180 * kDayMs)}, // about 10.29 days elapsed
    };
    for (const auto& c : cases) {
        Clock::setWallMs(kNow);
        QJsonObject stored = answered({true, true, true, true, true, true, true}).toObject();
        stored.remove("lastTimePlayedMs");
        Clock::setWallMs(kNow + c.days * kDayMs);
        const CharacterProficiency legacy = CharacterProficiency::fromObject(stored);
        EXPECT_NEAR(legacy.proficiencyGrade(), c.grade, 1e-9) << c.days << " days";
    }
    EXPECT_NEAR(1 - (60 * kDayMs - kTwo32 - 7 * kDayMs) / (180 * kDayMs), 1 - 0.0183, 1e-4);
}

TEST_F(CharacterProficiencyTest, CompanionTimeThatDisagreesWithTheThirtyTwoBitValueIsIgnored) {
    const CharacterProficiency record = answered({true, true, true, true, true, true, true});
    QJsonObject stored = record.toObject();
    // 100 days are not a multiple of 2^32 ms, so this time does not wrap to the stored 32-bit
    // value and is dropped. Had it been believed, 110 days would have passed and the grade would
    // be 1 - 103/180 = 0.43.
    stored.insert("lastTimePlayedMs", kNow - 100 * kDayMs); // left behind by an older writer
    Clock::setWallMs(kNow + 10 * kDayMs);
    const CharacterProficiency reread = CharacterProficiency::fromObject(stored);
    EXPECT_EQ(reread.lastTimePlayedMs(), 0);
    EXPECT_NEAR(reread.proficiencyGrade(), 1 - 3.0 / 180, 1e-9);
}

TEST_F(CharacterProficiencyTest, NeverAnsweredMeansNoTimeAndNoDecay) {
    // No time is stored, which reads as 0 and means never answered. Taking that 0 as a real point
    // in time would give a huge elapsed time and wipe out the grade of seven right answers.
    QJsonObject stored{{"characterId", "30a2"}, {"answers", QJsonArray{true, true, true, true, true, true, true}}};
    Clock::setWallMs(kNow + 400 * kDayMs);
    const CharacterProficiency record = CharacterProficiency::fromObject(stored);
    EXPECT_EQ(record.lastTimePlayed(), 0);
    EXPECT_EQ(record.timeSinceLastPlay(), 0);
    EXPECT_EQ(record.elapsedSinceLastPlay(), 0);
    EXPECT_DOUBLE_EQ(record.proficiencyGrade(), 1.0);
    EXPECT_FALSE(record.toObject().contains("lastTimePlayedMs"));
}

TEST_F(CharacterProficiencyTest, GradeIsKeptUntilTheNextAnswer) {
    CharacterProficiency record = answered({true, true, true, true, true, true, true});
    EXPECT_DOUBLE_EQ(record.proficiencyGrade(), 1.0);
    Clock::setWallMs(kNow + 20 * kDayMs);
    // 20 days would cost 13/180, but the grade worked out above is kept. The next answer also
    // renews the time, so the result is a plain 6/7 without decay.
    EXPECT_DOUBLE_EQ(record.proficiencyGrade(), 1.0);
    record.markProficiency(false);
    EXPECT_DOUBLE_EQ(record.proficiencyGrade(), 6.0 / 7);
}

TEST_F(CharacterProficiencyTest, TimeSinceLastPlayWrapsToThirtyTwoBits) {
    const CharacterProficiency record = answered({true});
    // One record serves all cases: unlike the grade, both readings follow the clock at each call.
    // The 32-bit one turns negative at 2^31 ms, and 60 days come back as the positive 889,032,704,
    // while elapsedSinceLastPlay stays exact.
    const struct {
        double elapsedMs;
        int32_t reading;
    } cases[] = {
        {1000, 1000},
        {2147483647.0, 2147483647},
        {2147483648.0, std::numeric_limits<int32_t>::min()},
        {30 * kDayMs, static_cast<int32_t>(30 * kDayMs - kTwo32)},
        {60 * kDayMs, static_cast<int32_t>(60 * kDayMs - kTwo32)},
    };
    for (const auto& c : cases) {
        Clock::setWallMs(kNow + c.elapsedMs);
        EXPECT_EQ(record.timeSinceLastPlay(), c.reading) << c.elapsedMs;
        EXPECT_DOUBLE_EQ(record.elapsedSinceLastPlay(), c.elapsedMs);
    }
}

TEST_F(CharacterProficiencyTest, RoundTripKeepsEveryField) {
    const CharacterProficiency record = answered({true, false, true});
    const QJsonObject stored = record.toObject();
    EXPECT_EQ(stored.keys(), (QStringList{"answers", "characterId", "lastTimePlayed", "lastTimePlayedMs"}));
    EXPECT_EQ(stored.value("answers").toArray(), (QJsonArray{true, false, true}));
    const CharacterProficiency reread = CharacterProficiency::fromObject(stored);
    EXPECT_EQ(reread.toObject(), stored);
    EXPECT_EQ(reread.lastTimePlayedMs(), kNow);
}

// Every stored form reads: wrong types take defaults, numbers beyond 32 bits wrap, long answer
// lists keep their latest 20.
TEST_F(CharacterProficiencyTest, ReadingAnyStoredFormIsTotal) {
    QJsonArray longAnswers;
    for (int i = 0; i < 23; ++i) {
        longAnswers.append(i < 3);
    }
    // Of the mixed answers just the two booleans count; the number, string and null are skipped,
    // not read as wrong answers. Times are cut towards zero (-1.9 gives -1) and wrapped modulo
    // 2^32, so 1e20 leaves 1661992960; NaN and infinity give 0.
    const struct {
        const char* what;
        QJsonValue record;
        QString characterId;
        qsizetype timesPlayed;
        int32_t lastTimePlayed;
    } cases[] = {
        {"not an object", QJsonValue(42), "", 0, 0},
        {"empty", QJsonObject{}, "", 0, 0},
        {"wrong types", QJsonObject{{"characterId", 7}, {"answers", "yes"}, {"lastTimePlayed", "today"}}, "", 0, 0},
        {"mixed answers", QJsonObject{{"answers", QJsonArray{true, 1, "x", false, QJsonValue()}}}, "", 2, 0},
        {"over twenty", QJsonObject{{"answers", longAnswers}}, "", 20, 0},
        {"NaN time", QJsonObject{{"lastTimePlayed", std::nan("")}}, "", 0, 0},
        {"infinite time", QJsonObject{{"lastTimePlayed", HUGE_VAL}}, "", 0, 0},
        {"beyond 32 bits", QJsonObject{{"lastTimePlayed", kTwo32 + 5}}, "", 0, 5},
        {"negative beyond", QJsonObject{{"lastTimePlayed", -kTwo32 - 5}}, "", 0, -5},
        {"huge", QJsonObject{{"lastTimePlayed", 1e20}}, "", 0, 1661992960},
        {"fraction", QJsonObject{{"lastTimePlayed", -1.9}}, "", 0, -1},
        {"companion garbage", QJsonObject{{"lastTimePlayed", 5}, {"lastTimePlayedMs", 1e300}}, "", 0, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CharacterProficiency record = CharacterProficiency::fromObject(c.record);
        EXPECT_EQ(record.characterId(), c.characterId);
        EXPECT_EQ(record.timesPlayed(), c.timesPlayed);
        EXPECT_EQ(record.lastTimePlayed(), c.lastTimePlayed);
        EXPECT_EQ(record.lastTimePlayedMs(), 0);
        EXPECT_TRUE(std::isfinite(record.proficiencyGrade()));
    }
    const CharacterProficiency trimmed = CharacterProficiency::fromObject(QJsonObject{{"answers", longAnswers}});
    EXPECT_EQ(trimmed.answers(), QList<bool>(20, false)); // the three oldest (right) answers were dropped
}

} // namespace
} // namespace tessaru
