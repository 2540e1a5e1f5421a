// Drawn strokes judged against the stroke data: a table of strokes made from the data itself (as
// they are, shaken, shrunk and moved, reversed, out of order, another kana's), the kana told apart
// by the direction of their strokes, and a whole drawn answer.

#include "game/engine/StrokeMatcher.h"
#include "game/engine/DrawingAttempt.h"
#include "model/KanaStrokes.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>
#include <random>

namespace tessaru {
namespace {

const KanaStrokes& data() {
    static const KanaStrokes strokes = [] {
        QFile file(QStringLiteral(TESSARU_SOURCE_DIR "/assets/data/strokes.txt"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return KanaStrokes::fromText(QString::fromUtf8(file.readAll()));
    }();
    return strokes;
}

using Points = std::vector<QPointF>;
using Change = std::function<QPointF(QPointF)>;

// A stroke as a finger would give it: a point every two units or so along the data's path, changed
// as asked.
Points drawn(const StrokePath& stroke, const Change& change = {}) {
    Points points = stroke.sample(std::max(8, int(stroke.length() / 2)));
    if (change)
        for (QPointF& p : points)
            p = change(p);
    return points;
}

Points reversed(Points points) {
    std::reverse(points.begin(), points.end());
    return points;
}

// Plays a whole kana with the given strokes; the verdict of each.
std::vector<StrokeVerdict> play(DrawingAttempt& attempt, const std::vector<Points>& strokes) {
    std::vector<StrokeVerdict> verdicts;
    for (const Points& s : strokes)
        verdicts.push_back(attempt.lift(s));
    return verdicts;
}

std::vector<Points> strokesOf(const QString& symbol, const Change& change = {}) {
    std::vector<Points> result;
    for (const StrokePath& s : data().drawingOf(symbol).strokes)
        result.push_back(drawn(s, change));
    return result;
}

QStringList everySymbol() {
    QStringList symbols;
    for (QChar c : QStringLiteral(
             "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわゐゑをん"
             "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヰヱヲン"
             "がぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽゔゃゅょガギグゲゴザジズゼゾダヂヅデドバビブベボパピプ"
             "ペポヴャュョ"))
        symbols << QString(c);
    symbols << QStringLiteral("きゃ") << QStringLiteral("ショ") << QStringLiteral("ぴゅ");
    return symbols;
}

struct Variant {
    const char* name;
    Change change;
    DrawingAttempt::State expected;
};

// Every kana drawn as the data has it, shaken by a finger's noise, and drawn smaller somewhere else
// on the pad, must count right; the same kana drawn a third of the pad away must not.
TEST(StrokeMatcherTest, EveryKanaDrawnAsTheDataHasItCountsRightWithinTheTolerance) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(-1.5, 1.5);
    const QPointF centre(54.5, 54.5);
    const Variant variants[] = {
        {"as they are", {}, DrawingAttempt::State::Right},
        {"shaken", [&](QPointF p) { return p + QPointF(noise(random), noise(random)); }, DrawingAttempt::State::Right},
        {"shrunk and moved", [&](QPointF p) { return centre + (p - centre) * 0.8 + QPointF(6, -5); },
         DrawingAttempt::State::Right},
        {"grown", [&](QPointF p) { return centre + (p - centre) * 1.15; }, DrawingAttempt::State::Right},
        {"moved a third of the pad", [](QPointF p) { return p + QPointF(36, 0); }, DrawingAttempt::State::Wrong},
    };
    ASSERT_GT(data().characterCount(), 0);
    for (const Variant& variant : variants) {
        for (const QString& symbol : everySymbol()) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(QString::fromUtf8(variant.name), symbol).toStdString());
            DrawingAttempt attempt(data().drawingOf(symbol));
            ASSERT_FALSE(attempt.drawing().isEmpty());
            // The change is made in a 109-unit square over the drawing's box.
            const QRectF box = attempt.drawing().box;
            const double unit = box.height() / KanaStrokes::BOX;
            play(attempt, strokesOf(symbol, [&](QPointF p) {
                     const QPointF local = (p - box.topLeft()) / unit;
                     return box.topLeft() + (variant.change ? variant.change(local) : local) * unit;
                 }));
            EXPECT_EQ(attempt.state(), variant.expected);
        }
    }
}

struct StrokeCase {
    const char* what;
    const char* symbol;
    // The strokes drawn: index into the kana's strokes, negative for the stroke reversed (-1 is the
    // first reversed); a symbol of another kana draws that kana's strokes instead.
    std::vector<int> strokes;
    std::vector<StrokeVerdict> verdicts;
    DrawingAttempt::State state;
    const char* other{nullptr};
};

TEST(StrokeMatcherTest, WrongStrokesAreToldByOrderDirectionAndShape) {
    using V = StrokeVerdict;
    using S = DrawingAttempt::State;
    const StrokeCase cases[] = {
        {"in order", "カ", {0, 1}, {V::Right, V::Right}, S::Right},
        {"the second first", "カ", {1}, {V::WrongOrder}, S::Drawing},
        {"the last stroke reversed", "ア", {0, -2}, {V::Right, V::WrongDirection}, S::Wrong},
        {"シ's rising stroke drawn falling, as in ツ",
         "シ",
         {0, 1, -3},
         {V::Right, V::Right, V::WrongDirection},
         S::Wrong},
        {"ン's rising stroke drawn falling, as in ソ", "ン", {0, -2}, {V::Right, V::WrongDirection}, S::Wrong},
        {"ソ's falling stroke drawn rising, as in ン", "ソ", {0, -2}, {V::Right, V::WrongDirection}, S::Wrong},
        {"dakuten after the kana", "ガ", {0, 1, 2, 3}, {V::Right, V::Right, V::Right, V::Right}, S::Right},
        {"three wrong strokes end it",
         "キ",
         {-1, -2, -3},
         {V::WrongDirection, V::WrongDirection, V::WrongDirection},
         S::Wrong},
    };
    for (const StrokeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const KanaDrawing drawing = data().drawingOf(QString::fromUtf8(c.symbol));
        DrawingAttempt attempt(drawing);
        std::vector<Points> strokes;
        for (int index : c.strokes) {
            const StrokePath& stroke = drawing.strokes[std::size_t(index < 0 ? -index - 1 : index)];
            strokes.push_back(index < 0 ? reversed(drawn(stroke)) : drawn(stroke));
        }
        EXPECT_EQ(play(attempt, strokes), c.verdicts);
        EXPECT_EQ(attempt.state(), c.state);
    }
}

// The look-alikes: drawing one with the other's strokes never counts right.
TEST(StrokeMatcherTest, LookAlikesDrawnWithEachOthersStrokesCountWrong) {
    const std::pair<const char*, const char*> pairs[] = {
        {"シ", "ツ"}, {"ツ", "シ"}, {"ソ", "ン"}, {"ン", "ソ"}, {"ア", "マ"}, {"は", "ほ"}, {"ぬ", "め"}, {"わ", "ね"},
    };
    for (const auto& [expected, drawnKana] : pairs) {
        SCOPED_TRACE(std::string(expected) + " drawn as " + drawnKana);
        DrawingAttempt attempt(data().drawingOf(QString::fromUtf8(expected)));
        play(attempt, strokesOf(QString::fromUtf8(drawnKana)));
        EXPECT_EQ(attempt.state(), DrawingAttempt::State::Wrong);
    }
}

TEST(StrokeMatcherTest, TheToleranceFollowsTheBoxNotTheScreen) {
    // The same ツ judged in a box ten times larger, with its strokes ten times larger, gives the same.
    const KanaDrawing drawing = data().drawingOf(QStringLiteral("ツ"));
    KanaDrawing large = drawing;
    for (StrokePath& s : large.strokes)
        s = s.transformed(10.0, {});
    large.box = QRectF(0, 0, 1090, 1090);
    const StrokeMatcher small(drawing);
    const StrokeMatcher big(large);
    for (std::size_t i = 0; i < drawing.strokes.size(); ++i) {
        const Points shifted = drawn(drawing.strokes[i], [](QPointF p) { return p + QPointF(9, 9); });
        Points scaled = shifted;
        for (QPointF& p : scaled)
            p *= 10.0;
        EXPECT_NEAR(small.distance(shifted, drawing.strokes[i], false), big.distance(scaled, large.strokes[i], false),
                    1e-6);
    }
}

TEST(StrokeMatcherTest, ATapOrAnOverAnswerIsNoStroke) {
    DrawingAttempt attempt(data().drawingOf(QStringLiteral("ノ")));
    EXPECT_EQ(attempt.lift({QPointF(50, 50)}), StrokeVerdict::WrongShape);
    EXPECT_EQ(attempt.state(), DrawingAttempt::State::Wrong); // ノ has one stroke
    EXPECT_EQ(attempt.lift(drawn(attempt.drawing().strokes[0])), StrokeVerdict::WrongShape);
    EXPECT_EQ(attempt.wrongStrokes(), 1);
}

} // namespace
} // namespace tessaru
