/*
 * Checks how a window gets its stage: a phone-shaped window gets a stage of its own size divided
 * by the 0.5 zoom, while other windows show the last stage, scaled to fit and centred. A second
 * table checks how a size is turned upright and brought into the phone range, and that the result
 * passes the shape test.
 */
#include "platform/StageFit.h"

#include <gtest/gtest.h>

using namespace tessaru;

TEST(StageFit, PhoneShapedWindowsGetTheirOwnStageAndOthersShowTheLastOneWhole) {
    const QSize last(1080, 2340);
    struct Case {
        const char* name;
        QSizeF window;
        QSize stage;
        bool letterboxed;
    };
    // At 0.5 a 400x900 window holds 800x1800 stage units. The landscape window is limited by its
    // height: 900 / 2340 gives a scale of about 0.385, so the stage is about 415 wide and 1185
    // stay spare across.
    const Case cases[] = {
        {"portrait, narrower", {400, 900}, {800, 1800}, false},
        {"portrait, wider", {600, 900}, {1200, 1800}, false},
        {"landscape", {1600, 900}, last, true},
        {"square", {900, 900}, last, true},
        {"very tall", {300, 1200}, last, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StageFit f = StageFit::fit(c.window, 0.5, 1.0, last);
        EXPECT_EQ(f.stage, c.stage);
        EXPECT_EQ(f.letterboxed, c.letterboxed);
        // Never cut off: the stage lies wholly inside the window.
        EXPECT_GE(f.offset.x(), 0);
        EXPECT_GE(f.offset.y(), 0);
        EXPECT_LE(f.offset.x() + f.stage.width() * f.scale, c.window.width() + 0.5);
        EXPECT_LE(f.offset.y() + f.stage.height() * f.scale, c.window.height() + 0.5);
        if (c.letterboxed) {
            // Centred, touching two opposite edges.
            const double spareX = c.window.width() - f.stage.width() * f.scale;
            const double spareY = c.window.height() - f.stage.height() * f.scale;
            EXPECT_NEAR(f.offset.x(), spareX / 2, 0.5);
            EXPECT_NEAR(f.offset.y(), spareY / 2, 0.5);
            EXPECT_TRUE(spareX < 1 || spareY < 1);
        } else {
            EXPECT_EQ(f.scale, 0.5);
        }
    }
    // A letterboxed stage is not magnified past the largest zoom.
    EXPECT_EQ(StageFit::fit({8000, 4000}, 0.5, 1.0, last).scale, 1.0);
}

TEST(StageFit, AStageIsAlwaysUprightAndPhoneShaped) {
    struct Case {
        QSize in, out;
    };
    // The size is stood upright first, then one side gives way: 1000x1000 narrows to 769, a ratio
    // of 1.3, and 100x1000 shortens to 250, a ratio of 2.5.
    const Case cases[] = {{{1080, 2340}, {1080, 2340}},
                          {{2340, 1080}, {1080, 2340}},
                          {{1000, 1000}, {769, 1000}},
                          {{100, 1000}, {100, 250}},
                          {{0, 0}, {1, 1}}};
    for (const Case& c : cases) {
        EXPECT_EQ(StageFit::phoneShaped(c.in), c.out) << c.in.width() << "x" << c.in.height();
        // An empty size becomes 1x1, which is square, so the shape check leaves it out.
        if (c.in.width() > 0) {
            EXPECT_TRUE(StageFit::isPhoneShaped(QSizeF(StageFit::phoneShaped(c.in))));
        }
    }
}
