/*
 * Draws a node and its descendants into a BitmapData and checks single pixels for the matrix, the
 * visibility of descendants and the clip. It then shows such an image on a stage to check that
 * drawing into it again leads to a repaint.
 */
#include "display/Bitmap.h"
#include "display/Sprite.h"
#include "display/Stage.h"

#include <gtest/gtest.h>

using namespace tessaru;

TEST(SubtreeImage, DrawsTheSubtreeThroughTheMatrixIgnoringTheNodesOwnPlacement) {
    Stage stage(200, 200);
    auto page = stage.addChild(std::make_shared<Sprite>());
    page->setPosition(500, 500); // off screen and faded: the snapshot ignores both
    page->setAlpha(0.1);
    page->graphics().beginFill(0xFF0000);
    page->graphics().drawRect(0, 0, 10, 10);
    page->graphics().endFill();
    auto child = page->addChild(std::make_shared<Sprite>());
    child->setPosition(10, 0);
    child->graphics().beginFill(0x00FF00);
    child->graphics().drawRect(0, 0, 10, 10);
    child->graphics().endFill();
    auto hidden = page->addChild(std::make_shared<Sprite>());
    hidden->graphics().beginFill(0x0000FF);
    hidden->graphics().drawRect(0, 10, 10, 10);
    hidden->graphics().endFill();
    hidden->setVisible(false); // descendants are drawn as on screen

    BitmapData shot(40, 40, true, 0);
    // At double size the red square covers 0 to 20 and the green child 20 to 40 across. The hidden
    // blue square would cover 20 to 40 down, so (5, 25) has to stay transparent.
    shot.draw(*page, QTransform::fromScale(2, 2));
    const QImage& img = shot.image();
    EXPECT_EQ(img.pixel(5, 5), 0xFFFF0000u);
    EXPECT_EQ(img.pixel(25, 5), 0xFF00FF00u);
    EXPECT_EQ(qAlpha(img.pixel(5, 25)), 0);

    // A clip limits the pixels touched.
    BitmapData clipped(40, 40, true, 0);
    clipped.draw(*page, QTransform(), QRect(0, 0, 5, 5));
    EXPECT_EQ(clipped.image().pixel(2, 2), 0xFFFF0000u);
    EXPECT_EQ(qAlpha(clipped.image().pixel(7, 7)), 0);

    // A bitmap showing the snapshot repaints when it is drawn into again.
    auto view = stage.addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(20, 20, false, 0xFF000000)));
    // Painted once before the draw, so that the second paint has something to redraw just because
    // the bitmap's data changed.
    stage.paint();
    EXPECT_EQ(stage.frameBuffer().pixel(5, 5), 0xFF000000u);
    view->bitmapData()->draw(*page);
    EXPECT_TRUE(stage.paint());
    EXPECT_EQ(stage.frameBuffer().pixel(5, 5), 0xFFFF0000u);
}
