/*
 * Paints small scenes through a HeadlessHost and checks the pixels, the painted area and how often
 * content had to be drawn. A test changes nodes, runs a frame and then reads the result, as
 * changes reach the frame buffer when a frame runs. The damage tests look at the region and pixel
 * counts of the last paint, the caching tests at the paints counter of CountingSquare, and the
 * rest mostly at single pixels. No test sets a stage colour, so opaque black means that nothing
 * was painted there. Blended values are allowed to be off by one for rounding.
 */
#include "CountingSquare.h"
#include "display/Bitmap.h"
#include "display/DisplayEvents.h"
#include "display/Renderer.h"
#include "display/Shape.h"
#include "display/Sprite.h"
#include "display/SvgImage.h"
#include "platform/HeadlessHost.h"

#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

using namespace tessaru;

namespace {
// Gives the pixel as 0xAARRGGBB, which is why the expected values carry FF in front.
QRgb at(HeadlessHost& host, int x, int y) {
    return host.stage().frameBuffer().pixel(x, y);
}
} // namespace

TEST(Damage, IdleFramesPaintNothing) {
    HeadlessHost host(400, 400);
    host.stage().addChild(std::make_shared<CountingSquare>(0xFF0000));
    host.advance(20);
    // The first paint is over by now, so from here on the total must not grow.
    const auto painted = host.stage().totalPaintedPixels();
    EXPECT_GT(painted, 0);
    // Shows that frames really ran during the idle second, or the unchanged total would prove
    // nothing.
    EXPECT_GE(host.advance(1000), 59);
    EXPECT_EQ(host.stage().totalPaintedPixels(), painted);
    EXPECT_EQ(host.stage().lastPaintedPixels(), 0);
}

TEST(Damage, AMoveRepaintsOnlyTheOldAndNewArea) {
    HeadlessHost host(400, 400);
    auto square = host.stage().addChild(std::make_shared<CountingSquare>(0x00FF00));
    square->setPosition(10, 10);
    host.frame();
    square->setPosition(200, 200);
    square->setAlpha(0.5); // several changes in one frame: one repaint
    square->setPosition(300, 300);
    // frame() tells whether anything was painted.
    EXPECT_TRUE(host.frame());
    const QRegion& region = host.stage().lastPaintedRegion();
    EXPECT_TRUE(region.contains(QRect(10, 10, 20, 20)));
    EXPECT_TRUE(region.contains(QRect(300, 300, 20, 20)));
    // The square was at 200,200 only between two frames and never reached the screen, so that
    // place needs no repaint.
    EXPECT_FALSE(region.contains(QPoint(200, 200)));
    // Two squares of 20 px cover 800 pixels; the limit of 1800 leaves some margin around each but
    // is far below the 160000 of the stage.
    EXPECT_LT(host.stage().lastPaintedPixels(), 2 * 30 * 30);
    EXPECT_EQ(at(host, 15, 15), 0xFF000000u); // the old place is cleared
    // Half of 255 over black is 127.5. The alpha set before the last move has to survive it.
    EXPECT_NEAR(qGreen(at(host, 305, 305)), 128, 1);
}

TEST(Damage, RemovalAndHiddenChangesAndInvisibleAncestors) {
    HeadlessHost host(200, 200);
    auto parent = host.stage().addChild(std::make_shared<Sprite>());
    auto square = parent->addChild(std::make_shared<CountingSquare>(0xFFFFFF));
    host.frame();
    EXPECT_EQ(at(host, 5, 5), 0xFFFFFFFFu);
    parent->setVisible(false);
    host.frame();
    EXPECT_EQ(at(host, 5, 5), 0xFF000000u);
    square->setPosition(50, 50); // under an invisible parent: nothing to paint
    EXPECT_FALSE(host.frame());
    parent->setVisible(true);
    host.frame();
    // The move made while hidden takes effect once the parent shows again.
    EXPECT_EQ(at(host, 55, 55), 0xFFFFFFFFu);
    // The test still holds the square, so it is leaving the tree, not being destroyed, that clears
    // its place.
    parent->removeChild(square.get());
    host.frame();
    EXPECT_EQ(at(host, 55, 55), 0xFF000000u);
}

TEST(Caching, ACachedNodeMovesWithoutBeingDrawnAgainUntilItsContentChanges) {
    HeadlessHost host(300, 300);
    auto piece = host.stage().addChild(std::make_shared<Sprite>());
    piece->setCacheAsBitmap(true);
    auto face = piece->addChild(std::make_shared<CountingSquare>(0x0000FF));
    host.frame();
    // The first frame draws the face once, into the cache of its parent.
    EXPECT_EQ(face->paints, 1);
    for (int i = 1; i <= 10; ++i) {
        // Fractional places and a falling alpha must both be served from the same cached pixels.
        piece->setPosition(i * 7.3, i * 3.1);
        piece->setAlpha(1.0 - i * 0.05);
        host.frame();
    }
    EXPECT_EQ(face->paints, 1);
    // The last round puts the piece at 73,31, so 80,40 is inside its face.
    EXPECT_NEAR(qBlue(at(host, 80, 40)), 128, 1); // drawn at its last place with alpha 0.5
    face->setX(1);                                // inside the cache: drawn again once
    host.frame();
    // A second frame shows that the fresh cache is kept and not drawn again.
    host.frame();
    EXPECT_EQ(face->paints, 2);
    piece->setScale(2); // a new on-screen size needs a new rasterization
    host.frame();
    EXPECT_EQ(face->paints, 3);
}

TEST(Paint, AlphaScrollRectRotationAndEvenOddHoles) {
    HeadlessHost host(200, 200);
    auto s = host.stage().addChild(std::make_shared<Sprite>());
    s->graphics().beginFill(0xFFFFFF);
    s->graphics().drawRect(0, 0, 40, 40);
    // Both rectangles belong to one fill, so the area they share counts twice and stays open under
    // the even-odd rule.
    s->graphics().drawRect(10, 10, 20, 20); // hole
    s->graphics().endFill();
    auto half = host.stage().addChild(std::make_shared<CountingSquare>(0xFFFFFF, 40));
    half->setPosition(100, 0);
    half->setAlpha(0.25);
    auto clipped = host.stage().addChild(std::make_shared<CountingSquare>(0xFFFFFF, 100));
    clipped->setPosition(0, 100);
    clipped->setScrollRect(QRectF(50, 0, 30, 30)); // shows x 50…80 of the content at x 0…30
    auto turned = host.stage().addChild(std::make_shared<CountingSquare>(0xFFFFFF, 20));
    turned->setPosition(150, 150);
    turned->setRotation(90); // clockwise: covers x 130…150
    host.frame();
    EXPECT_EQ(at(host, 5, 5), 0xFFFFFFFFu);
    EXPECT_EQ(at(host, 20, 20), 0xFF000000u);
    // A quarter of 255 is 63.75.
    EXPECT_NEAR(qRed(at(host, 120, 20)), 64, 1);
    // Shows the content's pixel 65,15, shifted left by the 50 px where the scroll rectangle
    // begins.
    EXPECT_EQ(at(host, 15, 115), 0xFFFFFFFFu);
    EXPECT_EQ(at(host, 35, 115), 0xFF000000u);
    EXPECT_EQ(at(host, 140, 160), 0xFFFFFFFFu);
    // Without the rotation the square would cover this pixel.
    EXPECT_EQ(at(host, 160, 160), 0xFF000000u);
}

TEST(Paint, ColorTransformTintsAndGroupAlphaComposites) {
    HeadlessHost host(200, 100);
    auto icon = host.stage().addChild(std::make_shared<CountingSquare>(0xFFFFFF, 40));
    ColorTransform tint;
    // Zero multipliers drop the square's own white, so the offsets alone make up the result,
    // 0x4ABD22.
    tint.redMultiplier = tint.greenMultiplier = tint.blueMultiplier = 0;
    tint.redOffset = 0x4A;
    tint.greenOffset = 0xBD;
    tint.blueOffset = 0x22;
    icon->setColorTransform(tint);
    // Two overlapping white squares at alpha 0.5: as one group the overlap is no brighter.
    auto group = host.stage().addChild(std::make_shared<Sprite>());
    group->setPosition(100, 0);
    group->addChild(std::make_shared<CountingSquare>(0xFFFFFF, 40));
    // The squares cover x 100 to 140 and 120 to 160 on the stage, so they overlap from 120 to 140.
    group->addChild(std::make_shared<CountingSquare>(0xFFFFFF, 40))->setPosition(20, 0);
    group->setAlpha(0.5);
    host.frame();
    EXPECT_EQ(at(host, 20, 20) & 0xFFFFFF, 0x4ABD22u);
    // The first square gives 127.5, and the second adds half of the remaining 127.5, which makes
    // about 191.
    EXPECT_NEAR(qRed(at(host, 130, 20)), 191, 1); // overlapping halves add up without grouping
    // The squares are now combined at full strength first, and the alpha is applied once to the
    // result.
    group->setCompositeAsGroup(true);
    host.frame();
    EXPECT_NEAR(qRed(at(host, 130, 20)), 128, 1);
    // Only one square covers this pixel, and it must match the overlap.
    EXPECT_NEAR(qRed(at(host, 110, 20)), 128, 1);
}

TEST(Paint, ScaledSmoothedBitmapIsResampledOnce) {
    HeadlessHost host(100, 100);
    // Two pixels side by side, white then black. At scale 50 their centres lie at x 25 and 75, and
    // smoothing blends between those.
    QImage checker(2, 1, QImage::Format_RGB32);
    checker.setPixel(0, 0, 0xFFFFFFFF);
    checker.setPixel(1, 0, 0xFF000000);
    auto data = std::make_shared<BitmapData>(checker);
    auto bitmap = host.stage().addChild(std::make_shared<Bitmap>(data, true));
    bitmap->setScale(50);
    host.frame();
    // Smoothing blends across the middle; the ends keep their colours.
    EXPECT_GT(qRed(at(host, 2, 10)), 200);
    EXPECT_LT(qRed(at(host, 97, 10)), 55);
    // An even blend would be near 127; the wide limits leave room for differences in filtering,
    // but rule out a hard edge.
    const int mid = qRed(at(host, 50, 10));
    EXPECT_GT(mid, 60);
    EXPECT_LT(mid, 195);
    // Changing the pixels repaints the nodes that show them.
    data->fillRect(QRect(0, 0, 2, 1), 0xFF0000FF);
    host.frame();
    EXPECT_EQ(at(host, 50, 10), 0xFF0000FFu);
    // After disposal the bitmap has nothing to show, and its node must be repainted without being
    // touched itself.
    data->dispose();
    host.frame();
    EXPECT_EQ(at(host, 50, 10), 0xFF000000u);
}

TEST(Caching, NodesAboutToSlideInAreRasterizedAheadOneAFrame) {
    HeadlessHost host(200, 200);
    // Its sole job is to change, because a frame with nothing to paint prepares nothing either.
    auto ticker = host.stage().addChild(std::make_shared<CountingSquare>(0xFFFFFF, 4));
    std::vector<std::shared_ptr<CountingSquare>> faces;
    for (int i = 0; i < 3; ++i) {
        auto piece = host.stage().addChild(std::make_shared<Sprite>());
        piece->setCacheAsBitmap(true);
        piece->setPosition(250 + i * 10, 50); // just off the right edge
        faces.push_back(piece->addChild(std::make_shared<CountingSquare>(0x00FF00)));
    }
    auto far = host.stage().addChild(std::make_shared<Sprite>());
    far->setCacheAsBitmap(true);
    far->setX(5000); // far away: not prepared
    auto farFace = far->addChild(std::make_shared<CountingSquare>(0x00FF00));

    host.frame();
    // One piece is prepared per painted frame, which spreads the cost over several frames.
    EXPECT_EQ(faces[0]->paints + faces[1]->paints + faces[2]->paints, 1);
    host.frame(); // nothing changed: nothing painted, nothing prepared
    EXPECT_EQ(faces[0]->paints + faces[1]->paints + faces[2]->paints, 1);
    // Three more painted frames are one more than the two remaining pieces need, so the total also
    // shows that no piece is prepared twice.
    for (int i = 1; i <= 3; ++i) {
        ticker->setX(i); // keep frames painting
        host.frame();
    }
    EXPECT_EQ(faces[0]->paints + faces[1]->paints + faces[2]->paints, 3);
    // Sliding in now costs no rasterization.
    for (int i = 0; i < 3; ++i)
        faces[static_cast<size_t>(i)]->parent()->setX(20 + i * 40);
    // The pieces themselves were moved, to x 20, 60 and 100, and not the faces inside them, so
    // their caches stay valid.
    host.frame();
    EXPECT_EQ(faces[0]->paints + faces[1]->paints + faces[2]->paints, 3);
    EXPECT_EQ(host.stage().frameBuffer().pixel(30, 60), 0xFF00FF00u);
    EXPECT_EQ(farFace->paints, 0);
}

TEST(Paint, MaskClipsAndMovingTheMaskRepaints) {
    HeadlessHost host(100, 100);
    auto content = host.stage().addChild(std::make_shared<CountingSquare>(0xFFFFFF, 100));
    auto mask = host.stage().addChild(std::make_shared<Sprite>());
    mask->graphics().beginFill(0x123456); // a mask's colour never shows
    mask->graphics().drawRect(0, 0, 30, 30);
    mask->graphics().endFill();
    content->setMask(mask);
    host.frame();
    // The mask covers 0 to 30, so 10,10 shows the content and 50,50 does not.
    EXPECT_EQ(at(host, 10, 10), 0xFFFFFFFFu);
    EXPECT_EQ(at(host, 50, 50), 0xFF000000u);
    // Now covers 40 to 70, which swaps the two results. The content itself has not changed, yet it
    // has to be repainted.
    mask->setPosition(40, 40);
    host.frame();
    EXPECT_EQ(at(host, 10, 10), 0xFF000000u);
    EXPECT_EQ(at(host, 50, 50), 0xFFFFFFFFu);
    // A rounded mask clips by its shape.
    mask->graphics().clear();
    mask->graphics().beginFill(0);
    mask->graphics().drawCircle(50, 50, 20);
    mask->graphics().endFill();
    // Back at the origin, so the circle's coordinates are the same as the stage's.
    mask->setPosition(0, 0);
    host.frame();
    EXPECT_EQ(at(host, 50, 50), 0xFFFFFFFFu);
    // Within the circle's bounding box, which starts at 30, but about 24 px from its centre with a
    // radius of 20. Clipping by the box alone would leave it white.
    EXPECT_EQ(at(host, 33, 33), 0xFF000000u);
}

TEST(Caching, HiddenOrRemovedContentGivesUpItsPixels) {
    HeadlessHost host(100, 100);
    auto piece = host.stage().addChild(std::make_shared<Sprite>());
    piece->setCacheAsBitmap(true);
    auto face = piece->addChild(std::make_shared<CountingSquare>(0xFFFFFF));
    host.frame();
    piece->setVisible(false);
    // The frame run while hidden is part of the check: the cached pixels are given up although the
    // piece stays on the stage.
    host.frame();
    piece->setVisible(true);
    host.frame();
    EXPECT_EQ(face->paints, 2); // rasterized again after being hidden
    // No frame runs between removal and return, so leaving the stage is enough to lose the cache.
    host.stage().removeChild(piece.get());
    host.stage().addChild(piece);
    host.frame();
    EXPECT_EQ(face->paints, 3);
    EXPECT_EQ(host.stage().frameBuffer().pixel(5, 5), 0xFFFFFFFFu);
}

TEST(Paint, SvgPicturesAreDrawnAtTheirOnScreenSize) {
    HeadlessHost host(200, 200);
    const QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10" width="10" height="10">
        <circle cx="5" cy="5" r="4" fill="#ff0000"/></svg>)";
    auto renderer = SvgImage::load(svg);
    auto icon = host.stage().addChild(std::make_shared<SvgImage>(renderer));
    EXPECT_EQ(icon->naturalSize(), QSizeF(10, 10));
    icon->setScale(15); // 150 px: drawn from the vectors, not an enlarged 10 px image
    // The circle's centre lands at 20 + 5 × 15 = 95 and its radius becomes 60.
    icon->setPosition(20, 20);
    host.frame();
    EXPECT_EQ(at(host, 95, 95), 0xFFFF0000u);
    EXPECT_EQ(at(host, 95, 38), 0xFFFF0000u); // just inside the top of the circle (y 35)
    EXPECT_EQ(at(host, 95, 32), 0xFF000000u); // just outside it
    EXPECT_EQ(at(host, 30, 30), 0xFF000000u); // outside it, in the corner of the box
    EXPECT_DOUBLE_EQ(icon->width(), 150);
    // Broken data still yields a renderer object, which reports itself as not valid.
    EXPECT_FALSE(SvgImage::load("<svg").get()->isValid());
}

// A smoothed, scaled bitmap prefers a cache of its own; inside a layer it is drawn into the layer
// directly, so that its pixels are not held twice.
TEST(Layers, ContentInsideALayerIsNotCachedASecondTime) {
    HeadlessHost host(200, 200);
    QImage pixels(10, 10, QImage::Format_RGB32);
    // With one colour throughout, smoothing changes no value, so the pixels can be compared
    // exactly.
    pixels.fill(qRgb(200, 40, 10));
    auto alone = host.stage().addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(pixels), true));
    alone->setScale(4);
    auto group = host.stage().addChild(std::make_shared<Sprite>());
    group->setCacheAsBitmap(true);
    group->setPosition(100, 100);
    auto inside = group->addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(pixels), true));
    inside->setScale(4);
    host.frame();
    // Layers are made while painting, so their sizes mean something only after the frame.
    EXPECT_GT(Renderer::layerBytes(*alone), 0);
    EXPECT_GT(Renderer::layerBytes(*group), 0);
    EXPECT_EQ(Renderer::layerBytes(*inside), 0);
    // Both ways of drawing must give the same colour.
    EXPECT_EQ(at(host, 120, 120), qRgb(200, 40, 10));
    EXPECT_EQ(at(host, 20, 20), qRgb(200, 40, 10));
}
