// Stroke paths: the SVG path commands the stroke data uses, lengths along the curve, partial paths
// and the layout of a symbol's strokes.

#include "model/StrokePath.h"
#include "model/KanaStrokes.h"

#include <gtest/gtest.h>

#include <QLineF>

namespace tessaru {
namespace {

double gap(QPointF a, QPointF b) {
    return QLineF(a, b).length();
}

struct PathCase {
    const char* data;
    std::size_t segments;
    QPointF end;
    double length; // 0: not checked
};

TEST(StrokePathTest, ParsesEveryCommandAbsoluteAndRelative) {
    const PathCase cases[] = {
        {"M10,10L20,10", 1, {20, 10}, 10},
        {"M10,10l10,0l0,10", 2, {20, 20}, 20},
        {"M0 0 H5 V5 h-5 v-5", 4, {0, 0}, 20},
        {"M0,0 10,0 10,10", 2, {10, 10}, 20},   // pairs after M are lines
        {"M0,0L10,0L10,10Z", 3, {0, 0}, 0},     // Z closes to the start
        {"M0,0C0,0,10,0,10,0", 1, {10, 0}, 10}, // a straight cubic
        {"M0,0c0,0,10,0,10,0s10,0,10,0", 2, {20, 0}, 20},
        {"M0,0Q5,0,10,0T20,0", 2, {20, 0}, 20},
        {"M1.5.5l-0.5-0.5", 1, {1, 0}, 0}, // numbers run together
        {"M1e1,0L2E1,0", 1, {20, 0}, 10},
        {"M0,0L1,0M5,5L6,5", 2, {6, 5}, 2}, // a second subpath
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.data);
        const auto path = StrokePath::parse(QString::fromLatin1(c.data));
        ASSERT_TRUE(path);
        EXPECT_EQ(path->segments().size(), c.segments);
        EXPECT_LT(gap(path->end(), c.end), 1e-9);
        if (c.length > 0) {
            EXPECT_NEAR(path->length(), c.length, 1e-6);
        }
    }
    EXPECT_TRUE(StrokePath::parse(u"M0,0L1,0M5,5L6,5")->segments()[1].jump);
}

TEST(StrokePathTest, RefusesMalformedData) {
    for (const char* data : {"", "M", "M1", "L1,1", "M0,0L1", "M0,0X1,1", "M0,0A1,1,0,0,0,2,2", "M0,0c1,2,3"}) {
        SCOPED_TRACE(data);
        EXPECT_FALSE(StrokePath::parse(QString::fromLatin1(data)));
    }
}

TEST(StrokePathTest, FractionsFollowTheLengthAlongTheCurve) {
    // Two pieces of different lengths: 10 along x, then 30 along y.
    const auto path = StrokePath::parse(u"M0,0l10,0l0,30");
    ASSERT_TRUE(path);
    EXPECT_LT(gap(path->pointAtFraction(0.25), {10, 0}), 1e-6);
    EXPECT_LT(gap(path->pointAtFraction(0.5), {10, 10}), 1e-6);
    EXPECT_LT(gap(path->pointAtFraction(2.0), {10, 30}), 1e-9);
    EXPECT_LT(gap(path->directionAtFraction(0.1), {1, 0}), 1e-6);
    EXPECT_LT(gap(path->directionAtFraction(0.9), {0, 1}), 1e-6);

    const auto half = StrokePath::fromSegments(path->prefix(0.5));
    EXPECT_NEAR(half.length(), 20.0, 1e-6);
    EXPECT_LT(gap(half.end(), {10, 10}), 1e-6);
    EXPECT_EQ(path->prefix(1.0).size(), 2u);
    EXPECT_NEAR(StrokePath::fromSegments(path->prefix(0.0)).length(), 0.0, 1e-9);

    const std::vector<QPointF> points = path->sample(5);
    ASSERT_EQ(points.size(), 5u);
    EXPECT_LT(gap(points[2], {10, 10}), 1e-6);
}

TEST(StrokePathTest, ACurvedPrefixKeepsToTheCurve) {
    const auto path = StrokePath::parse(u"M33,85c3.75,0.88,7.12,0.49,10.38-1.38c17.87-10.24,32.37-23.87,46.12-42.87");
    ASSERT_TRUE(path);
    for (double f : {0.1, 0.37, 0.5, 0.8}) {
        const auto part = StrokePath::fromSegments(path->prefix(f));
        EXPECT_NEAR(part.length(), path->length() * f, path->length() * 0.01) << f;
        EXPECT_LT(gap(part.end(), path->pointAtFraction(f)), 0.05) << f;
    }
}

TEST(StrokePathTest, SymbolsAreLaidOutInOneBox) {
    const KanaStrokes data = KanaStrokes::fromText(QStringLiteral("# a comment\nsource\tkvg\t5\n"
                                                                  "キ\tM10,20l80,0\tM10,50l80,0\tM50,10l0,80\n"
                                                                  "ャ\tM40,50l30,0\tM50,40l5,40\n"
                                                                  "ト\tM10,10X\n"
                                                                  "too long\tM0,0l1,1\n"));
    EXPECT_EQ(data.sourceVersion(), "5");
    EXPECT_EQ(data.characterCount(), 2); // the malformed and the misnamed lines are left out
    EXPECT_FALSE(data.covers(QStringLiteral("ト")));
    EXPECT_FALSE(data.covers(QString()));

    const KanaDrawing single = data.drawingOf(QStringLiteral("キ"));
    EXPECT_EQ(single.box, QRectF(0, 0, 109, 109));
    const KanaDrawing compound = data.drawingOf(QStringLiteral("キャ"));
    ASSERT_EQ(compound.strokes.size(), 5u);
    EXPECT_EQ(compound.kanaOfStroke, (std::vector<int>{0, 0, 0, 1, 1}));
    EXPECT_GT(compound.box.width(), 109 * 1.5);
    EXPECT_GT(compound.strokes[3].start().x(), 109); // the small kana sits after the first

    // A small kana alone is framed closely around its strokes, so it shows large.
    const KanaDrawing small = data.drawingOf(QStringLiteral("ャ"));
    EXPECT_LT(small.box.width(), 60);
    EXPECT_TRUE(small.box.contains(QRectF(40, 40, 30, 40)));
    EXPECT_TRUE(data.drawingOf(QStringLiteral("キト")).isEmpty());
}

} // namespace
} // namespace tessaru
