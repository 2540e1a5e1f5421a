// Drawn answers graded through the engine: the prompt's kana drawn with its own strokes counts
// right, drawn with its strokes reversed counts wrong, and either feeds the same record as a pick.

#include "RoundFixture.h"

#include "game/engine/DrawingAttempt.h"

#include <QFile>

namespace tessaru::testing {

namespace {

const KanaStrokes& strokeData() {
    static const KanaStrokes data = [] {
        QFile file(QStringLiteral(TESSARU_SOURCE_DIR "/assets/data/strokes.txt"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return KanaStrokes::fromText(QString::fromUtf8(file.readAll()));
    }();
    return data;
}

// Draws the kana on an attempt, every stroke as the data has it or reversed; whether it came out right.
bool draw(const QString& symbol, bool reversed) {
    DrawingAttempt attempt(strokeData().drawingOf(symbol));
    for (const StrokePath& stroke : attempt.drawing().strokes) {
        std::vector<QPointF> points = stroke.sample(24);
        if (reversed)
            std::reverse(points.begin(), points.end());
        attempt.lift(points);
    }
    EXPECT_TRUE(attempt.isOver());
    return attempt.state() == DrawingAttempt::State::Right;
}

} // namespace

class DrawnAnswerTest : public RoundTest {
protected:
    void SetUp() override {
        RoundTest::SetUp();
        useScript({{QStringLiteral("シ"), QStringLiteral("shi")},
                   {QStringLiteral("ツ"), QStringLiteral("tsu")},
                   {QStringLiteral("ソ"), QStringLiteral("so")},
                   {QStringLiteral("ン"), QStringLiteral("n")}});
    }
};

TEST_F(DrawnAnswerTest, ADrawnAnswerIsGradedLikeAPick) {
    for (int wrongTries : {0, 2}) {
        SCOPED_TRACE(wrongTries);
        auto profile = freshProfile(5, QString(LearningProfile::METHOD_DRAW));
        RoundEngine& e = newEngine();
        e.start();
        ASSERT_TRUE(e.answersByDrawing());
        // The prompt shows the sound, and there is nothing to pick.
        EXPECT_FALSE(e.isReading());
        EXPECT_TRUE(e.bottomPieces().empty());
        const CharacterPtr prompt = e.currentCharacter();
        ASSERT_TRUE(prompt);

        for (int i = 0; i < wrongTries; ++i) {
            EXPECT_TRUE(e.answerDrawn(draw(prompt->symbol, true)));
            EXPECT_TRUE(e.isRoundStarted());
            EXPECT_EQ(e.currentCharacter(), prompt);
        }
        EXPECT_TRUE(e.answerDrawn(draw(prompt->symbol, false)));
        EXPECT_EQ(e.topPiece()->rightness(), 1.0);
        EXPECT_FALSE(e.answerDrawn(true)); // the round is over

        EXPECT_EQ(profile->statistics.pickWrong, wrongTries);
        EXPECT_EQ(profile->statistics.pickRight, 1);
        // Only the first answer goes into the record.
        EXPECT_EQ(profile->getCharacterTimesPlayed(prompt->id()), 6);
        const auto record =
            std::find_if(profile->proficiencies.cbegin(), profile->proficiencies.cend(),
                         [&](const CharacterProficiency& p) { return p.characterId() == prompt->id(); });
        ASSERT_NE(record, profile->proficiencies.cend());
        EXPECT_EQ(record->answers().last(), wrongTries == 0);
    }
}

TEST_F(DrawnAnswerTest, OtherMethodsTakeNoDrawnAnswer) {
    freshProfile(5, QString(LearningProfile::METHOD_WRITE));
    RoundEngine& e = newEngine();
    e.start();
    EXPECT_FALSE(e.answersByDrawing());
    EXPECT_FALSE(e.bottomPieces().empty());
    EXPECT_FALSE(e.answerDrawn(true));
}

} // namespace tessaru::testing
