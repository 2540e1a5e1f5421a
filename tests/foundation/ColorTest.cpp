/*
 * Checks the Color value type from packed integers and text through to HSV, mixing, colour
 * transforms and cloning. Most expectations go through toRRGGBB or toAARRGGBB, so they also cover
 * the rounding of components in 0 to 1 to eight bits. Each test builds its own colours and needs
 * no fixture; the malformed texts are the one case that also reads the log, through LogCapture.
 */
#include "LogCapture.h"

#include "foundation/Color.h"
#include "foundation/Console.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tessaru;

TEST(ColorPacked, RoundTripsAndSignedAlpha) {
    EXPECT_EQ(Color::fromRRGGBB(0x4abd22).toRRGGBB(), 0x4abd22);
    EXPECT_DOUBLE_EQ(Color::fromRRGGBB(0x4abd22).a(), 1.0);
    EXPECT_EQ(Color::fromRRGGBB(0x12345678).toRRGGBB(), 0x345678); // alpha bits ignored
    // The packed form is a signed 32-bit value, so an alpha of 0x80 or more sets the sign bit and
    // the number turns negative. The expected literal is unsigned and has to be cast before it can
    // compare equal.
    EXPECT_EQ(Color::fromAARRGGBB(0x80ff0000).toAARRGGBB(), static_cast<int32_t>(0x80ff0000U));
    EXPECT_LT(Color::fromAARRGGBB(0x80ff0000).toAARRGGBB(), 0);
    EXPECT_EQ(Color::fromAARRGGBB(0x7f00ff00).toAARRGGBB(), 0x7f00ff00);
    EXPECT_EQ(Color::fromAARRGGBB(-1).toAARRGGBB(), -1);
    // Halves round upwards: 0.5 × 255 = 127.5 → 128.
    EXPECT_EQ(Color::fromRGB(0.5, 0, 0).toRRGGBB(), 0x800000);
    // A default colour has alpha 0 too, the same transparent black that a failed parse gives.
    EXPECT_EQ(Color().toAARRGGBB(), 0);
}

TEST(ColorComponents, SettersClamp) {
    Color c;
    c.setR(2);
    c.setG(-1);
    // NaN fails every ordered comparison, so a plain clamp could let it through; the setter has to
    // turn it into 0.
    c.setB(std::numeric_limits<double>::quiet_NaN());
    c.setA(0.25);
    EXPECT_DOUBLE_EQ(c.r(), 1.0);
    EXPECT_DOUBLE_EQ(c.g(), 0.0);
    EXPECT_DOUBLE_EQ(c.b(), 0.0);
    EXPECT_DOUBLE_EQ(c.a(), 0.25);
    EXPECT_EQ(c.toString(), "[r=1,g=0,b=0,a=0.25]");
}

TEST(ColorFromString, ReadsEveryForm) {
    struct Case {
        const char* text;
        // Wider than the result because a literal such as 0xffff8800 does not fit int32_t and
        // would be a narrowing error in the braces; the cast happens at the comparison.
        int64_t aarrggbb;
    };
    // Short forms double each digit and put alpha first, so #8f80 reads as 88 ff 88 00. In rgb() a
    // percentage scales 255, so 50% is 127.5 and rounds to 0x80, while 300 and -5 are clamped to
    // ff and 00. A fourth argument is the alpha.
    const Case cases[] = {
        {"#f80", 0xffff8800},
        {" #FF8800 ", 0xffff8800},
        {"#ff8800", 0xffff8800},
        {"#8f80", 0x88ff8800},
        {"#80ff0000", 0x80ff0000},
        {"rgb(100%, 0, 50%)", 0xffff0080},
        {"RGB(255, 128, 0)", 0xffff8000},
        {"rgb(255,0,0,50%)", 0x80ff0000},
        {"rgb(300, -5, 0, 255)", 0xffff0000},
        {"Olive", 0xff808000},
        {"silver", 0xffc0c0c0},
        {"aqua", 0xff00ffff},
        {"fuchsia", 0xffff00ff},
        {"teal", 0xff008080},
        {"navy", 0xff000080},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Color::fromString(QString::fromLatin1(c.text)).toAARRGGBB(), static_cast<int32_t>(c.aarrggbb))
            << c.text;
    }
    EXPECT_EQ(Color::fromString(u"#f80"), Color::fromRRGGBB(0xff8800));
}

TEST(ColorFromString, MalformedTextsAreLoggedAndGiveTransparentBlack) {
    const char* const wrongCount = "ERROR! Wrong number of atributes in color number";
    const char* const wrongArguments = "ERROR! Wrong number of parameter in color function";
    struct Case {
        const char* text;
        const char* line;
    };
    // The digit count is judged before the digits: #12345 fails on its count, #ggg on its letters.
    // #-12 has a valid count, but a lenient number parser would take the sign. The name is
    // lowercased and stripped of spaces before it is reported, and an rgb( without its closing
    // bracket is treated as a name.
    const Case cases[] = {
        {"#12345", wrongCount},
        {"#", wrongCount},
        {"#1234567", wrongCount},
        {"#ggg", "ERROR! Impossible to parse color name [#ggg]"},
        {"#-12", "ERROR! Impossible to parse color name [#-12]"},
        {"rgb(1,2)", wrongArguments},
        {"rgb(1,2,3,4,5)", wrongArguments},
        {"Dark Orange", "ERROR! Impossible to parse color name [darkorange]"},
        {"", "ERROR! Impossible to parse color name []"},
        {"rgb(1,2,3", "ERROR! Impossible to parse color name [rgb(1,2,3]"},
    };
    testing_support::LogCapture log;
    // Refers to the list inside log, so it follows each clear and each new line.
    const QStringList& lines = log.lines();
    for (const Case& c : cases) {
        log.clear();
        EXPECT_EQ(Color::fromString(QString::fromLatin1(c.text)).toAARRGGBB(), 0) << c.text;
        ASSERT_EQ(lines.size(), 1) << c.text;
        // Start and end are checked apart because the frame number and caller stand between them.
        EXPECT_TRUE(lines[0].startsWith(Console::prefixError())) << lines[0].toStdString();
        EXPECT_TRUE(lines[0].endsWith(QString::fromLatin1(c.line))) << lines[0].toStdString();
    }
}

TEST(ColorHsv, ViewAndSetters) {
    EXPECT_EQ(Color::fromHSV(120, 1, 1).toRRGGBB(), 0x00ff00);
    EXPECT_EQ(Color::fromHSV(0, 1, 1).toRRGGBB(), 0xff0000);
    EXPECT_EQ(Color::fromHSV(240, 1, 0.5).toRRGGBB(), 0x000080);
    EXPECT_EQ(Color::fromHSV(-120, 1, 1).toRRGGBB(), 0x0000ff);
    EXPECT_EQ(Color::fromHSV(60, 0, 1).toRRGGBB(), 0xffffff);

    // At saturation 0 the three components are equal and no longer tell the hue, so the colour has
    // to remember 200 itself for setS(1) to bring it back.
    Color c = Color::fromHSV(200, 1, 1);
    c.setS(0);
    EXPECT_EQ(c.toRRGGBB(), 0xffffff);
    c.setS(1);
    EXPECT_NEAR(c.h(), 200.0, 1e-9);

    Color red = Color::fromRRGGBB(0xff0000);
    red.setH(480); // wraps to 120
    EXPECT_EQ(red.toRRGGBB(), 0x00ff00);

    // Here the hue is 60 × (0 − 64) / 255, about −15, and is not moved up to 345.
    const Color reddish = Color::fromRRGGBB(0xff0040);
    EXPECT_LT(reddish.h(), 0.0); // hues of a red-dominated colour lie in (−60, 60)
    EXPECT_NEAR(reddish.s(), 1.0, 1e-12);
    EXPECT_NEAR(Color::fromRRGGBB(0x808080).v(), 128.0 / 255.0, 1e-12);

    Color keep = Color::fromRRGGBB(0x336699);
    keep.setH(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(keep.toRRGGBB(), 0x336699);
}

TEST(ColorMixing, InterpolateAndShortestHue) {
    const Color white = Color::fromRRGGBB(0xffffff);
    const Color black = Color::fromRRGGBB(0x000000);
    // The factor is the weight of the first colour: 0.25 × 255 = 63.75, which rounds to 64, or
    // 0x40.
    EXPECT_EQ(Color::interpolate(white, black, 0.25).toRRGGBB(), 0x404040);
    EXPECT_EQ(Color::interpolate(white, black, 1).toRRGGBB(), 0xffffff);
    EXPECT_EQ(Color::interpolateRRGGBB(0xff0000, 0x0000ff, 0.5), 0x800080);

    // From 350 to 10 the short way is 20 degrees through 0; averaging the plain numbers would give
    // 180, cyan.
    const Color mid = Color::interpolateHSV(Color::fromHSV(350, 1, 1), Color::fromHSV(10, 1, 1), 0.5);
    EXPECT_NEAR(mid.h(), 0.0, 1e-9);
    EXPECT_EQ(mid.toRRGGBB(), 0xff0000);
    const Color other = Color::interpolateHSV(Color::fromHSV(10, 1, 1), Color::fromHSV(350, 1, 1), 0.5);
    EXPECT_EQ(other.toRRGGBB(), 0xff0000);
    EXPECT_DOUBLE_EQ(Color::interpolateHSV(Color::fromHSV(0, 1, 1, 0), Color::fromHSV(0, 1, 1, 1), 0.5).a(), 0.5);
}

TEST(ColorTransforms, PaintInColour) {
    const Color c = Color::fromAARRGGBB(0x804abd22);
    // Multipliers of 0 wipe the source colour and the offsets, on a 0 to 255 scale, put this one
    // in its place. The alpha 0x80 of c is left out here and enters through toColorTransformAlpha.
    const ColorTransform t = c.toColorTransform();
    EXPECT_EQ(t.redMultiplier, 0.0);
    EXPECT_EQ(t.alphaMultiplier, 1.0);
    EXPECT_DOUBLE_EQ(t.redOffset, 0x4a);
    EXPECT_DOUBLE_EQ(t.greenOffset, 0xbd);
    EXPECT_DOUBLE_EQ(t.blueOffset, 0x22);
    EXPECT_EQ(t.alphaOffset, 0.0);
    EXPECT_DOUBLE_EQ(c.toColorTransformAlpha().alphaMultiplier, 128.0 / 255.0);

    EXPECT_TRUE(ColorTransform{}.isIdentity());
    const ColorTransform half{0.5, 0.5, 0.5, 0.5, 10, 10, 10, 0};
    // t is applied first and half to its result, so red ends at 0.5 × 74 + 10 = 47 whatever the
    // source was.
    const ColorTransform both = half.concat(t);
    EXPECT_DOUBLE_EQ(both.redOffset, 0.5 * 0x4a + 10);
    EXPECT_DOUBLE_EQ(both.redMultiplier, 0.0);
    EXPECT_DOUBLE_EQ(both.alphaMultiplier, 0.5);
}

TEST(ColorClone, CopiesComponentsNotHue) {
    // A grey keeps the hue it was made with, but a clone takes the components alone and derives
    // hue 0 from them. Equality ignores the remembered hue, so both still compare equal.
    Color grey = Color::fromHSV(200, 0, 0.5);
    EXPECT_DOUBLE_EQ(grey.h(), 200.0);
    const Color copy = grey.clone();
    EXPECT_EQ(copy, grey);
    EXPECT_DOUBLE_EQ(copy.h(), 0.0);
}
