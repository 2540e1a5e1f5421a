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
    const Case cases[] = {
        {"portrait, narrower", {400, 900}, {800, 1800}, false},
        {"portrait, wider", {600, 900}, {1200, 1800}, false},
        {"landscape", {1600, 900}, last, true},
        {"square", {900, 900}, last, true},
        {"very tall", {300, 1200}, last, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StageFit f = StageFit::fit(c.window, 0.5, last);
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
    // A window too big for the kept stage at the base zoom gets a larger stage of its shape,
    // as tall as the window: bars on two sides only, never on four.
    const StageFit big = StageFit::fit({8000, 4000}, 0.5, last);
    EXPECT_EQ(big.scale, 0.5);
    EXPECT_EQ(big.stage.height(), 8000);
    EXPECT_NEAR(big.stage.width(), 8000.0 * 1080 / 2340, 1);
    EXPECT_EQ(big.offset.y(), 0);
}

TEST(StageFit, AWindowSmallerThanTheNarrowestPhoneShowsThatPhoneZoomedOut) {
    const double density = 2.0; // stage pixels per point
    const QSizeF minimum(StageFit::MIN_WIDTH * density, StageFit::MIN_HEIGHT * density);
    struct Case {
        const char* name;
        QSizeF window;
        QSize last;
    };
    const Case cases[] = {
        {"phone-shaped, too narrow", {150, 400}, {1080, 2340}},
        {"phone-shaped, too short", {300, 400}, {1080, 2340}},
        {"landscape after a small window", {1200, 300}, {600, 800}},
        {"square, tiny", {100, 100}, {400, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StageFit f = StageFit::fit(c.window, 0.5, c.last, density);
        EXPECT_GE(f.stage.width(), minimum.width());
        EXPECT_GE(f.stage.height(), minimum.height());
        EXPECT_TRUE(StageFit::isPhoneShaped(QSizeF(f.stage)));
        EXPECT_TRUE(f.letterboxed);
        EXPECT_LT(f.scale, 0.5);
        EXPECT_LE(f.offset.x() + f.stage.width() * f.scale, c.window.width() + 0.5);
        EXPECT_LE(f.offset.y() + f.stage.height() * f.scale, c.window.height() + 0.5);
    }
    // A phone-shaped window keeps its own shape, zoomed out: no bars at all.
    const StageFit small = StageFit::fit({300, 450}, 0.5, {1080, 2340}, density);
    EXPECT_EQ(small.stage, QSize(640, 960));
    EXPECT_NEAR(small.scale, 300.0 / 640, 1e-9);
    EXPECT_EQ(small.offset, QPointF());
    // Back at a phone shape big enough, the window lays its own stage out again at the base zoom.
    const StageFit back = StageFit::fit({400, 900}, 0.5, small.stage, density);
    EXPECT_EQ(back.stage, QSize(800, 1800));
    EXPECT_EQ(back.scale, 0.5);
    EXPECT_FALSE(back.letterboxed);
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
