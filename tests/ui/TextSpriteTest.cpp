/*
 * Checks how a text node breaks text into lines, places them, measures itself and draws. Most
 * tests build a node, change a setting and compare width, height and line positions with figures
 * taken from the lines themselves, so they do not depend on exact font metrics. Setters only mark
 * the layout as outdated; reading a size or the lines, or drawing a frame on a stage, brings it up
 * to date. The last test checks the area a single line reports for its glyph outlines.
 */
#include "ui/TextSprite.h"
#include "display/TextLine.h"
#include "platform/HeadlessHost.h"
#include "ui/RenderUtils.h"
#include "ui/TextSpriteAlign.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <cmath>
#include <ostream>
#include <stdexcept>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace tessaru {
namespace {

constexpr double kSize = 20.0;

// The node is not on a stage, so its layout waits until a test reads a size or its lines.
std::shared_ptr<TextSprite> makeText(const QString& text, double size = kSize) {
    auto t = std::make_shared<TextSprite>(QStringLiteral("DroidSans"), size, 0x000000);
    t->setText(text);
    return t;
}

// The line number must exist: at() throws std::out_of_range otherwise, which fails the test
// instead of reading past the end.
double lineWidth(const TextSprite& t, int i) {
    return t.lines().at(static_cast<size_t>(i))->line().naturalTextWidth();
}
double lineHeight(const TextSprite& t, int i) {
    return t.lines().at(static_cast<size_t>(i))->line().height();
}
// The layout holds the whole text, so the line's own part is cut out by start and length. A line
// break that ends the line is included.
QString lineText(const TextSprite& t, int i) {
    const QTextLine l = t.lines().at(static_cast<size_t>(i))->line();
    return t.lines().at(static_cast<size_t>(i))->layout()->text().mid(l.textStart(), l.textLength());
}

TEST(TextSpriteTest, FontSizesAreDevicePixels) {
    for (double size : {11.0, 20.0, 44.0})
        EXPECT_EQ(QFontInfo(makeText("x", size)->format().font()).pixelSize(), static_cast<int>(size)) << size;
}

TEST(TextSpriteTest, EmptyTextPlacesNoLine) {
    auto t = makeText("");
    EXPECT_TRUE(t->lines().empty());
    EXPECT_EQ(t->width(), 0);
    EXPECT_EQ(t->height(), 0);
    // With no line there is nothing to take an ascent from, so it is NaN rather than 0; callers
    // have to test for that before calculating with it.
    EXPECT_TRUE(std::isnan(t->ascent()));
    EXPECT_FALSE(t->lastTextLine().isValid());
    EXPECT_EQ(t->textLineCreationResult(), "complete");
}

TEST(TextSpriteTest, AutoSizeLineTakesTheTextsWidthAndMetrics) {
    auto t = makeText("AB");
    ASSERT_EQ(t->lines().size(), 1u);
    EXPECT_GT(t->width(), 10);
    EXPECT_DOUBLE_EQ(t->width(), lineWidth(*t, 0));
    EXPECT_DOUBLE_EQ(t->height(), lineHeight(*t, 0));
    EXPECT_GT(t->ascent(), t->descent());
    EXPECT_DOUBLE_EQ(t->baseline(), t->ascent());
    EXPECT_NEAR(t->ascent() + t->descent(), lineHeight(*t, 0), 1.0);
    // The reported width includes the node's own scale, while the line keeps its unscaled width.
    t->setScaleX(2);
    EXPECT_DOUBLE_EQ(t->width(), 2 * lineWidth(*t, 0));
}

TEST(TextSpriteTest, BlockAlignmentPlacesTheBlockAroundTheOrigin) {
    auto t = makeText("AB");
    t->setAlign(TextSpriteAlign::Center);
    t->setBlockAlignHorizontal(TextSpriteAlign::Center);
    t->setBlockAlignVertical(TextSpriteAlign::Middle);
    // Measured in the node's own coordinates, so the origin is the node's position. Alignment
    // moves the inner container and leaves the node where it is.
    const QRectF box = t->textContainer()->getRect(t.get());
    EXPECT_NEAR(box.center().x(), 0, 1.0);
    EXPECT_NEAR(box.center().y(), 0, 1.0);
    EXPECT_DOUBLE_EQ(t->textContainer()->x(), -t->width() / 2);
    EXPECT_DOUBLE_EQ(t->textContainer()->y(), -t->height() / 2);

    struct Case {
        TextSpriteAlign h;
        TextSpriteAlign v;
        double x;
        double y;
    };
    using A = TextSpriteAlign;
    // Read once for all cases, because block alignment shifts the container without changing the
    // size of the text. For example, a block 30 wide aligned right sits at x = -30.
    const double w = t->width();
    const double h = t->height();
    // The last case gives each axis a value of the other one.
    for (const Case& c : {Case{A::Left, A::Top, 0, 0}, Case{A::Right, A::Bottom, -w, -h},
                          Case{A::Center, A::Top, -w / 2, 0}, Case{A::Middle, A::Center, -w / 2, -h / 2}}) {
        t->setBlockAlignHorizontal(c.h);
        t->setBlockAlignVertical(c.v);
        EXPECT_DOUBLE_EQ(t->textContainer()->x(), c.x) << static_cast<int>(c.h);
        EXPECT_DOUBLE_EQ(t->textContainer()->y(), c.y) << static_cast<int>(c.v);
    }
}

TEST(TextSpriteTest, HeightCannotBeSetAndBaselineBlockAlignmentIsRefused) {
    auto t = makeText("AB");
    EXPECT_THROW(t->setHeight(10), std::logic_error);
    t->setBlockAlignVertical(TextSpriteAlign::Bottom);
    // The value is refused before it is stored. Otherwise the alignment would already have
    // changed, and the next layout would have to place a block it cannot place.
    EXPECT_THROW(t->setBlockAlignVertical(TextSpriteAlign::Baseline), std::invalid_argument);
    // The node keeps its alignment and goes on laying out.
    EXPECT_EQ(t->blockAlignVertical(), TextSpriteAlign::Bottom);
    EXPECT_NO_THROW(t->setText("ABC"));
    EXPECT_DOUBLE_EQ(t->textContainer()->y(), -t->height());
}

TEST(TextSpriteTest, LineFeedsForceLinesAndTheBlockIsAsWideAsTheWidest) {
    // The last line feed ends the line of B and does not open a fifth one, whereas the two feeds
    // in a row do give a blank line.
    auto t = makeText("A\nWWWW\n\nB\n");
    ASSERT_EQ(t->lines().size(), 4u);
    EXPECT_EQ(lineText(*t, 0).size(), 2); // "A" and its line feed
    EXPECT_EQ(lineText(*t, 2).size(), 1); // the blank line
    EXPECT_DOUBLE_EQ(t->width(), lineWidth(*t, 1));
    EXPECT_GT(lineWidth(*t, 1), lineWidth(*t, 0));
    EXPECT_DOUBLE_EQ(t->lines()[1]->y(), lineHeight(*t, 0));
    EXPECT_DOUBLE_EQ(t->height(), 4 * lineHeight(*t, 0));
    // A carriage return breaks as well.
    EXPECT_EQ(makeText("A\rB")->lines().size(), 2u);
}

TEST(TextSpriteTest, LeadingIsAddedBelowEveryLineIncludingTheLast) {
    auto t = makeText("A\nB");
    t->setLeading(5);
    const double h = lineHeight(*t, 0);
    EXPECT_DOUBLE_EQ(t->height(), 2 * h + 10);
    EXPECT_DOUBLE_EQ(t->lines()[1]->y(), h + 5);
    // This second measure counts from the font size: 20 + 5 = 25. Setting it to 28 therefore gives
    // a leading of 8, and two lines add 16 to the height.
    EXPECT_DOUBLE_EQ(t->leadingAsPhotoshop(), kSize + 5);
    t->setLeadingAsPhotoshop(kSize + 8);
    EXPECT_DOUBLE_EQ(t->leading(), 8);
    EXPECT_DOUBLE_EQ(t->height(), 2 * h + 16);
}

TEST(TextSpriteTest, MaxHeightStopsAtTheLastLineThatFits) {
    auto t = makeText("A\nB\nC\nD");
    const double h = lineHeight(*t, 0);
    struct Case {
        double maxHeight;
        double leading;
        size_t lines;
    };
    // Every line needs its height plus the leading, the last one too. With a leading of 2, two
    // lines need exactly 2h + 4, so 2h + 3 leaves room for one. Below one line's height nothing is
    // placed.
    for (const Case& c : {Case{2 * h + 1, 0, 2}, Case{2 * h, 0, 2}, Case{2 * h - 1, 0, 1}, Case{2 * h + 4, 2, 2},
                          Case{2 * h + 3, 2, 1}, Case{h - 1, 0, 0}}) {
        t->setLeading(c.leading);
        t->setMaxHeight(c.maxHeight);
        EXPECT_EQ(t->lines().size(), c.lines) << c.maxHeight;
        EXPECT_DOUBLE_EQ(t->height(), static_cast<double>(c.lines) * (h + c.leading)) << c.maxHeight;
        // "success" means that text is left over after the last line placed; "complete" means that
        // the text has run out.
        EXPECT_EQ(t->textLineCreationResult(), "success");
    }
    t->setMaxHeight(TextSprite::NO_LIMIT);
    EXPECT_EQ(t->lines().size(), 4u);
    EXPECT_EQ(t->textLineCreationResult(), "complete");
}

TEST(TextSpriteTest, WrapsAtWordsToTheSetWidthAndKeepsEveryCharacter) {
    const QString text = "The quick brown fox jumps over the lazy dog";
    auto t = makeText(text);
    const double unwrapped = t->width();
    t->setWidth(120);
    // Setting a width ends auto-sizing, and from then on width() gives the set value, however
    // short the lines are.
    EXPECT_FALSE(t->autoSize());
    EXPECT_DOUBLE_EQ(t->width(), 120);
    ASSERT_GT(t->lines().size(), 2u);
    QString joined;
    for (int i = 0; i < static_cast<int>(t->lines().size()); ++i) {
        EXPECT_LE(lineWidth(*t, i), 120) << i;
        const QString part = lineText(*t, i);
        // The last line has no break after it and so need not end in a space. The others keep
        // theirs, which is why the parts join up to the original text.
        if (i + 1 < static_cast<int>(t->lines().size())) {
            EXPECT_TRUE(part.endsWith(' ')) << part.toStdString(); // broken between words
        }
        joined += part;
    }
    EXPECT_EQ(joined, text);
    EXPECT_DOUBLE_EQ(t->height(), static_cast<double>(t->lines().size()) * lineHeight(*t, 0));
    // Back to one line.
    t->setAutoSize(true);
    EXPECT_EQ(t->lines().size(), 1u);
    EXPECT_DOUBLE_EQ(t->width(), unwrapped);
}

TEST(TextSpriteTest, AWordWiderThanTheWidthIsBrokenAndLayoutProgresses) {
    auto t = makeText("Supercalifragilistic");
    t->setWidth(40);
    EXPECT_GT(t->lines().size(), 3u);
    t->setWidth(1);
    // Each line takes at least one character even if it is too wide. Without that rule the layout
    // would never get through the text.
    EXPECT_EQ(t->lines().size(), 20u); // one character per line
}

TEST(TextSpriteTest, SettingTheCurrentWidthInAutoSizeSwitchesToWrapping) {
    auto t = makeText("Tap here now");
    const double w = t->width();
    // The number is the same but the mode is not: a setter that returned early on an equal value
    // would leave auto-sizing on, and the longer text would stay on one line.
    t->setWidth(w);
    EXPECT_FALSE(t->autoSize());
    t->setText("Tap here now and later");
    EXPECT_DOUBLE_EQ(t->width(), w);
    EXPECT_EQ(t->lines().size(), 2u);
}

TEST(TextSpriteTest, LinesAlignInsideTheBlock) {
    auto t = makeText("WWWWWW\nA");
    const double w = t->width();
    const double a = lineWidth(*t, 1);
    struct Case {
        TextSpriteAlign align;
        double x;
    };
    // The first line is as wide as the block and stays at 0 throughout; only the short one moves.
    // A vertical value such as Top counts as left here.
    for (const Case& c : {Case{TextSpriteAlign::Left, 0}, Case{TextSpriteAlign::Right, w - a},
                          Case{TextSpriteAlign::Center, w / 2 - a / 2}, Case{TextSpriteAlign::Top, 0}}) {
        t->setAlign(c.align);
        EXPECT_DOUBLE_EQ(t->lines()[1]->x(), c.x) << static_cast<int>(c.align);
        EXPECT_DOUBLE_EQ(t->lines()[0]->x(), 0) << static_cast<int>(c.align);
    }
}

TEST(TextSpriteTest, TrackingAddsSpacePerCharacterAndConvertsFromThousandths) {
    auto t = makeText("ABCDE");
    const double w0 = t->width();
    // The 4 is split into 2 on each side of a character. Five characters therefore add 20 to the
    // width, the outer halves included.
    t->setTracking(4);
    EXPECT_NEAR(t->width(), w0 + 5 * 4, 0.01);
    EXPECT_DOUBLE_EQ(t->format().trackingLeft, 2);
    EXPECT_DOUBLE_EQ(t->format().trackingRight, 2);
    // Half the tracking lies before the first character.
    EXPECT_DOUBLE_EQ(t->lines()[0]->x(), 2);
    // Thousandths of the font size: 100 / 1000 * 20 = 2.
    t->setTrackingAsPhotoshop(100);
    EXPECT_DOUBLE_EQ(t->tracking(), 2);
    EXPECT_DOUBLE_EQ(t->trackingAsPhotoshop(), 100);
    t->setTracking(-2);
    EXPECT_NEAR(t->width(), w0 - 5 * 2, 0.01);
}

TEST(TextSpriteTest, TrackingSearchReachesTheTargetWithinTheLastStep) {
    auto t = makeText("TESSARU", 30);
    // That is 0.78125 / 1000 * 30 * 7, or about 0.164 pixels, the nearest the search can be relied
    // on to come.
    const double natural = t->width();
    // The last pass walks in steps of 0.78125 thousandths of an em, 7 characters wide.
    const double lastStepWidth = 0.78125 / 1000 * 30 * 7;
    for (double target : {natural * 1.5, natural * 0.8, natural + 3}) {
        t->setTrackingForWidth(target);
        EXPECT_NEAR(t->width(), target, lastStepWidth + 1e-6) << target;
        EXPECT_NE(t->tracking(), 0) << target;
    }
    // The search before this left some tracking behind. Asking for the natural width has to bring
    // it back to exactly 0, not merely close.
    t->setTrackingForWidth(natural);
    EXPECT_EQ(t->tracking(), 0);
    EXPECT_DOUBLE_EQ(t->width(), natural);
}

TEST(TextSpriteTest, TrackingSearchStopsAtItsLimits) {
    auto t = makeText("AB", 20);
    // Neither target can be reached, so the search ends at its upper limit of 3000 and then at its
    // lower limit of -1000.
    t->setTrackingForWidth(100000);
    EXPECT_NEAR(t->trackingAsPhotoshop(), 3000, 1e-6);
    t->setTrackingForWidth(-5);
    EXPECT_NEAR(t->trackingAsPhotoshop(), -1000, 1e-6);
    // With a set width the width never changes: the search runs to a limit and ends.
    t->setWidth(50);
    t->setTrackingForWidth(80);
    EXPECT_NEAR(t->trackingAsPhotoshop(), 3000, 1e-6);
}

TEST(TextSpriteTest, CharacterFormatChangesLayOutAgain) {
    auto t = makeText("Hello");
    const double w = t->width();
    t->setFontSize(40);
    EXPECT_NEAR(t->width(), 2 * w, 2.0);
    t->setFontName("HelveticaBoldCondensed");
    EXPECT_NE(t->width(), 0);
    // Only the lower 24 bits are kept, so the leading 12 is dropped and 34, 56 and 78 become red,
    // green and blue.
    t->setColor(0x12345678);
    EXPECT_EQ(t->color(), 0x345678u);
    const QTextLine line = t->lines()[0]->line();
    const auto formats = t->lines()[0]->layout()->formats();
    ASSERT_EQ(formats.size(), 1);
    EXPECT_EQ(formats[0].format.foreground().color(), QColor(0x34, 0x56, 0x78));
    EXPECT_EQ(line.textLength(), 5);
}

TEST(TextSpriteTest, TextContinuesFromAnotherNodesLastLine) {
    auto first = makeText("One two three\n\nfour five six");
    first->setMaxHeight(1.5 * 24); // room for one line of about 24 px
    ASSERT_EQ(first->lines().size(), 1u);
    auto next = makeText("ignored");
    // From here the node shows the text that follows the given line and not its own. What follows
    // is the blank line and then "four five six".
    next->setPreviousTextLine(first->lastTextLine());
    ASSERT_EQ(next->lines().size(), 2u);
    EXPECT_EQ(lineText(*next, 0).size(), 1); // the blank line
    EXPECT_EQ(lineText(*next, 1), "four five six");

    // The blank line is left out before placing, so the next one moves up to y = 0 instead of
    // leaving a gap.
    next->setTrimFirstLineIfBlank(true);
    ASSERT_EQ(next->lines().size(), 1u);
    EXPECT_EQ(lineText(*next, 0), "four five six");
    EXPECT_DOUBLE_EQ(next->lines()[0]->y(), 0);

    // A third node after the end of the text has nothing to show.
    auto last = makeText("");
    last->setPreviousTextLine(next->lastTextLine());
    EXPECT_TRUE(last->lines().empty());
    // The reference stays valid after its node lays out something else.
    first->setText("changed");
    // The narrower width forces a new layout, which starts again from the line that the first node
    // has since replaced.
    next->setWidth(70);
    EXPECT_GE(next->lines().size(), 2u);
}

TEST(TextSpriteTest, CharacterUnderAStagePoint) {
    HeadlessHost host(400, 200);
    auto t = host.stage().addChild(makeText("AB\nCD"));
    t->setPosition(50, 40);
    t->setTracking(10);
    const double h = lineHeight(*t, 0);
    // The two cursor positions enclose B, so their middle lies on it whatever the font's widths
    // are.
    const double a = t->lines()[0]->line().cursorToX(1);
    const double b = t->lines()[0]->line().cursorToX(2);
    EXPECT_EQ(t->getCharAtPosition({50 + 1, 40 + h / 2}), 0);
    EXPECT_EQ(t->getCharAtPosition({50 + (a + b) / 2, 40 + h / 2}), 1);
    // Indexes count through the whole text: A is 0, B is 1, the line feed 2, and so C is 3. Points
    // below, left or right of the lines give -1.
    EXPECT_EQ(t->getCharAtPosition({50 + 1, 40 + 1.5 * h}), 3);
    EXPECT_EQ(t->getCharAtPosition({50 + 1, 40 + 2.5 * h}), -1);
    EXPECT_EQ(t->getCharAtPosition({50 - 3, 40 + h / 2}), -1);
    EXPECT_EQ(t->getCharAtPosition({50 + t->width() + 5, 40 + h / 2}), -1);
    host.move(50 + 1, 40 + 1.5 * h);
    EXPECT_EQ(t->getCharAtMousePosition(), 3);
    // Off the stage there is no mouse position to compare with, so the same question now gives -1.
    t->removeFromParent();
    EXPECT_EQ(t->getCharAtMousePosition(), -1);
}

// Counts the layouts and placements of its lines.
class CountingText : public TextSprite {
public:
    using TextSprite::TextSprite;
    int laidOut = 0;

protected:
    // Runs once for each finished layout, so the counter shows how many layouts a series of
    // setters has cost.
    void onLaidOut() override { ++laidOut; }
};

TEST(TextSpriteTest, SettersLayOutOnceWhenASizeIsReadOrAFrameIsDrawn) {
    auto t = std::make_shared<CountingText>(QStringLiteral("DroidSans"), kSize, 0x000000);
    t->setText("AB\nCD");
    t->setFontSize(30);
    t->setLeading(4);
    t->setAlign(TextSpriteAlign::Center);
    t->setBlockAlignHorizontal(TextSpriteAlign::Center);
    // Five setters have run and nothing is laid out yet. The first read of the width does it once,
    // and the reads after it use that result.
    EXPECT_EQ(t->laidOut, 0);
    EXPECT_GT(t->width(), 0);
    EXPECT_EQ(t->laidOut, 1);
    EXPECT_EQ(t->lines().size(), 2u);
    EXPECT_DOUBLE_EQ(t->height(), lineHeight(*t, 0) + lineHeight(*t, 1) + 8);
    EXPECT_DOUBLE_EQ(t->textContainer()->x(), -t->width() / 2);
    EXPECT_EQ(t->laidOut, 1);

    // On a stage the next frame lays out what nobody read.
    HeadlessHost host(300, 100);
    host.stage().addChild(t);
    t->setText("ABC");
    t->setTracking(2);
    EXPECT_EQ(t->laidOut, 1);
    host.frame();
    EXPECT_EQ(t->laidOut, 2);
    EXPECT_EQ(t->lines().size(), 1u);

    // A node that dies with its layout queued leaves nothing queued behind.
    t->setText("gone");
    // On a stage the change is queued for the next frame. Both the parent and this test hold the
    // node, so both have to let go before it is destroyed and its entry disappears.
    EXPECT_EQ(RenderUtils::numPending(), 1u);
    t->removeFromParent();
    t.reset();
    EXPECT_EQ(RenderUtils::numPending(), 0u);
    host.frame();
}

TEST(TextSpriteTest, DrawsTheTextInItsColourAndTheBorder) {
    HeadlessHost host(300, 100);
    host.stage().setColor(0xFFFFFF);
    auto t = host.stage().addChild(makeText("IIIIIIII", 40));
    t->setColor(0xCC2200);
    t->setTracking(6);
    t->setPosition(20, 10);
    host.frame();
    QImage image = host.grab();
    int reddish = 0;
    for (int x = 20; x < 20 + static_cast<int>(t->width()); ++x) {
        // The row lies ten pixels above the baseline, where it crosses the upright stroke of each
        // letter.
        const QColor c = image.pixelColor(x, 10 + static_cast<int>(t->baseline()) - 10);
        // The full colour is 204, 34, 0 and passes. White background and strongly blended edge
        // pixels fail on green and blue.
        if (c.red() > 150 && c.green() < 80 && c.blue() < 80)
            ++reddish;
    }
    EXPECT_GT(reddish, 8);
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));

    t->setBorder(true);
    host.frame();
    image = host.grab();
    const QColor edge = image.pixelColor(20 + static_cast<int>(t->width() / 2), 10);
    EXPECT_LT(edge.red(), 220); // the half-transparent black outline
    // Equal red and blue mean a neutral grey, so the pixel belongs to the border and not to the
    // red letters.
    EXPECT_EQ(edge.red(), edge.blue());
}

} // namespace
} // namespace tessaru

namespace tessaru {
namespace {

// Opens inkBounds() to the test; nothing else about the line is changed.
class InkProbe : public TextLine {
public:
    using TextLine::TextLine;
    [[nodiscard]] QRectF ink() const { return inkBounds(); }
};

// With tight tracking a glyph's outline reaches past the run's logical box; the area a line is
// cached and repainted in still covers every outline (the right stroke of "か" was cut off).
TEST(TextSpriteTest, InkBoundsCoverEveryGlyphOutlineUnderTightTracking) {
    QFont font(QStringLiteral("DroidSansJapanese"));
    font.setPixelSize(200);
    // Each character advances 40 pixels less than normal at a size of 200, so neighbouring glyphs
    // move closer and the last outline can pass the end of the run.
    font.setLetterSpacing(QFont::AbsoluteSpacing, -40);
    auto layout = std::make_shared<QTextLayout>(QStringLiteral("かき"), font);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    // Wide enough to keep both characters on the one line created here.
    line.setLineWidth(1000);
    layout->endLayout();
    const InkProbe probe(layout, 0);
    int glyphsSeen = 0;
    for (const QGlyphRun& run : line.glyphRuns()) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            // Glyph positions are given in the layout's coordinates. Taking off the line's
            // position makes them relative to the line, as the ink area is.
            const QRectF outline = run.rawFont().boundingRect(glyphs[i]).translated(positions[i] - line.position());
            EXPECT_TRUE(probe.ink().contains(outline)) << i;
            ++glyphsSeen;
        }
    }
    // Without glyph runs the loops would check nothing and the test would pass, so the count makes
    // sure that both characters were compared.
    EXPECT_EQ(glyphsSeen, 2);
}

} // namespace
} // namespace tessaru
