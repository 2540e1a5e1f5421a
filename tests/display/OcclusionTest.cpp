/*
 * Checks that painting skips content hidden under opaque content, and that skipping it changes no
 * pixel. Scenes are painted through a HeadlessHost, and the paint counters of the CountingSquare
 * nodes tell whether a hidden node was left out. The resulting frame is then compared exactly with
 * reference(), which draws the same tree in full over the background colour. The last test does
 * the same for a subtree drawn into a BitmapData, with no stage involved. Counters are read before
 * and after a forced repaint, so the first frame's painting does not count.
 */
#include "CountingSquare.h"
#include "display/Bitmap.h"
#include "display/Renderer.h"
#include "display/Sprite.h"
#include "platform/HeadlessHost.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace tessaru;

namespace {

constexpr int kSize = 120;
constexpr uint32_t kStageColor = 0x204060;

// Both colours are opaque whatever the format, so two covers made with different formats look
// alike and differ only in whether their format has an alpha channel. The bands are 3 rows high
// and repeat every 6 rows, which makes a picture drawn at the wrong height show up in compare().
std::shared_ptr<BitmapData> stripes(int width, int height, QImage::Format format) {
    QImage image(width, height, format);
    // A new QImage holds undefined pixels, and the loop paints just half of the rows.
    image.fill(QColor(0, 200, 40));
    QPainter p(&image);
    for (int y = 0; y < height; y += 6)
        p.fillRect(0, y, width, 3, QColor(230, 230, 20));
    // The painter must let go of the image before it is moved into the BitmapData.
    p.end();
    return std::make_shared<BitmapData>(std::move(image));
}

// The stage drawn without leaving anything out, over its background colour.
QImage reference(const Stage& stage) {
    QImage image(kSize, kSize, QImage::Format_RGB32);
    // fromRgb() takes the colour as opaque, although kStageColor has no alpha bits set.
    image.fill(QColor::fromRgb(kStageColor));
    QImage target = image;
    Renderer::drawSubtree(target, stage, QTransform());
    return target;
}

// "same", or the first pixel where the frame differs from the reference.
std::string compare(const QImage& frame, const QImage& expected) {
    // Goes row by row, so the place reported is the topmost difference, and the leftmost one in
    // that row. The frame must be at least as large as the expected image.
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (frame.pixel(x, y) != expected.pixel(x, y))
                return "differs at " + std::to_string(x) + "," + std::to_string(y);
    return "same";
}

// Keeps hold of the two counted squares, whose counters the test reads after the frames.
struct Scene {
    std::shared_ptr<CountingSquare> below;
    std::shared_ptr<CountingSquare> above;
};

// A counted square over the stage, then `cover` (which adds whatever may hide it), then a small square on top.
Scene build(Stage& stage, const std::function<void(Stage&)>& cover) {
    // Children are painted in the order they are added, so cover() has to run between the two
    // squares: what it adds lies over the first and under the second.
    stage.setColor(kStageColor);
    Scene scene;
    scene.below = stage.addChild(std::make_shared<CountingSquare>(0xFF0000, kSize));
    cover(stage);
    scene.above = stage.addChild(std::make_shared<CountingSquare>(0xFFFFFF, 10));
    scene.above->setPosition(50, 50);
    return scene;
}

} // namespace

TEST(Occlusion, OpaqueContentHidesWhatIsBelowAndOnlyThat) {
    struct Case {
        const char* name;
        std::function<void(Stage&)> cover;
        // Whether the counted square below may be skipped when the whole stage is repainted.
        bool hidesBelow;
    };
    const Case cases[] = {
        {"opaque bitmap over the stage",
         [](Stage& s) { s.addChild(std::make_shared<Bitmap>(stripes(kSize, kSize, QImage::Format_RGB32))); }, true},
        {"opaque box over the stage", [](Stage& s) { s.addChild(std::make_shared<CountingSquare>(0x3366CC, kSize)); },
         true},
        {"bitmap inside a moved, unclipped parent",
         [](Stage& s) {
             auto parent = s.addChild(std::make_shared<Sprite>());
             // The child is 140 px wide and starts at -10, so it reaches 130 and still covers 0 to
             // 120.
             parent->setPosition(-10, -10);
             parent->addChild(std::make_shared<Bitmap>(stripes(kSize + 20, kSize + 20, QImage::Format_RGB32)));
         },
         true},
        {"bitmap at a half-pixel place",
         [](Stage& s) {
             auto b = s.addChild(std::make_shared<Bitmap>(stripes(kSize, kSize, QImage::Format_RGB32)));
             // The first row and column are only half covered, so the square below shows through
             // at those edges.
             b->setPosition(0.5, 0.5);
         },
         false},
        {"scaled box still covering the stage",
         [](Stage& s) {
             auto box = s.addChild(std::make_shared<CountingSquare>(0x3366CC, 100));
             // 100 px at scale 1.3 gives 130 px, from -3.3 to 126.7, which leaves no edge of the
             // stage open.
             box->setPosition(-3.3, -3.3);
             box->setScale(1.3);
         },
         true},
        {"bitmap with an alpha channel",
         [](Stage& s) {
             // All its pixels are opaque, but the format allows others, and that alone keeps the
             // square below painted.
             s.addChild(std::make_shared<Bitmap>(stripes(kSize, kSize, QImage::Format_ARGB32_Premultiplied)));
         },
         false},
        {"translucent bitmap",
         [](Stage& s) {
             s.addChild(std::make_shared<Bitmap>(stripes(kSize, kSize, QImage::Format_RGB32)))->setAlpha(0.6);
         },
         false},
        {"opaque bitmap under a translucent parent",
         [](Stage& s) {
             auto parent = s.addChild(std::make_shared<Sprite>());
             // The parent's alpha passes down to the bitmap, so even 0.99 lets a little of the
             // square through.
             parent->setAlpha(0.99);
             parent->addChild(std::make_shared<Bitmap>(stripes(kSize, kSize, QImage::Format_RGB32)));
         },
         false},
        {"rotated box",
         [](Stage& s) {
             // At 240 px it still covers the whole stage after turning by 5 degrees, yet a rotated
             // box is not counted as hiding anything.
             auto box = s.addChild(std::make_shared<CountingSquare>(0x3366CC, 2 * kSize));
             box->setPosition(-kSize / 2.0, -kSize / 2.0);
             box->setRotation(5);
         },
         false},
        {"box cached as a bitmap",
         [](Stage& s) { s.addChild(std::make_shared<CountingSquare>(0x3366CC, kSize))->setCacheAsBitmap(true); },
         false},
        {"box covering a part", [](Stage& s) { s.addChild(std::make_shared<CountingSquare>(0x3366CC, kSize - 40)); },
         false},
        {"bitmap clipped by its parent's scroll rectangle",
         [](Stage& s) {
             auto parent = s.addChild(std::make_shared<Sprite>());
             // Shows the upper 60 rows of the bitmap and leaves the lower half of the stage open.
             parent->setScrollRect(QRectF(0, 0, kSize, kSize / 2.0));
             parent->addChild(std::make_shared<Bitmap>(stripes(kSize, kSize, QImage::Format_RGB32)));
         },
         false},
        {"masked bitmap",
         [](Stage& s) {
             // The mask is as large as the stage, so nothing is really cut off; having a mask is
             // enough to rule the bitmap out.
             auto mask = s.addChild(std::make_shared<CountingSquare>(0, kSize));
             auto b = s.addChild(std::make_shared<Bitmap>(stripes(kSize, kSize, QImage::Format_RGB32)));
             b->setMask(mask);
         },
         false},
        {"hidden bitmap",
         [](Stage& s) {
             s.addChild(std::make_shared<Bitmap>(stripes(kSize, kSize, QImage::Format_RGB32)))->setVisible(false);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each case keeps nodes and counters of one case out of the next.
        HeadlessHost host(kSize, kSize);
        const Scene scene = build(host.stage(), c.cover);
        host.frame();
        const int belowPaints = scene.below->paints;
        const int abovePaints = scene.above->paints;
        // Makes the whole stage due again. Without it the second frame would have nothing to paint
        // and both counters would stand still.
        host.stage().repaintAll();
        host.frame();
        // Counters are compared before reference() runs, as that draws the same nodes once more.
        EXPECT_EQ(scene.below->paints - belowPaints, c.hidesBelow ? 0 : 1);
        EXPECT_EQ(scene.above->paints - abovePaints, 1);
        EXPECT_EQ(compare(host.stage().frameBuffer(), reference(host.stage())), "same");
    }
}

TEST(Occlusion, TheBackgroundShowsWhereNoOpaqueContentCoversTheRepaintedArea) {
    HeadlessHost host(kSize, kSize);
    host.stage().setColor(kStageColor);
    auto moving = host.stage().addChild(std::make_shared<CountingSquare>(0xFF0000, 20));
    // Lies wholly under the left half at first, from 30 to 50 both ways.
    moving->setPosition(30, 30);
    auto left = host.stage().addChild(std::make_shared<Bitmap>(stripes(kSize / 2, kSize, QImage::Format_RGB32)));
    auto right = host.stage().addChild(std::make_shared<Bitmap>(stripes(kSize / 2, kSize, QImage::Format_RGB32)));
    right->setPosition(kSize / 2.0, 0);
    host.frame();
    // Two halves cover the whole stage between them; then one moves away and uncovers its half.
    EXPECT_EQ(compare(host.stage().frameBuffer(), reference(host.stage())), "same");
    // Moves the right half down by 40 px, which opens x 60 to 120 and y 0 to 40. The square then
    // goes to x 80 to 100 and y 10 to 30, inside that gap.
    right->setY(kSize / 3.0);
    moving->setPosition(80, 10);
    host.frame();
    EXPECT_EQ(compare(host.stage().frameBuffer(), reference(host.stage())), "same");
    // Pixel 115,5 is right of the square and above the moved bitmap, so the plain background must
    // be there.
    EXPECT_EQ(host.stage().frameBuffer().pixel(kSize - 5, 5), 0xFF000000u | kStageColor);
}

TEST(Occlusion, ContentWhollyUnderLaterOpaqueContentIsNotPainted) {
    // The two rounds show the same picture; the cover's format is the one thing that changes.
    for (const bool opaqueCover : {true, false}) {
        SCOPED_TRACE(opaqueCover ? "opaque cover" : "cover with an alpha channel");
        HeadlessHost host(kSize, kSize);
        host.stage().setColor(kStageColor);
        auto whole = host.stage().addChild(std::make_shared<CountingSquare>(0xFF0000, kSize));
        auto small = host.stage().addChild(std::make_shared<CountingSquare>(0x00FF00, 20));
        // Spans 10 to 30, well inside the cover's 60 columns.
        small->setPosition(10, 10);
        const auto format = opaqueCover ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
        host.stage().addChild(std::make_shared<Bitmap>(stripes(kSize / 2, kSize, format)));
        host.frame();
        const int wholePaints = whole->paints;
        const int smallPaints = small->paints;
        host.stage().repaintAll();
        host.frame();
        EXPECT_EQ(whole->paints - wholePaints, 1); // half of it shows
        EXPECT_EQ(small->paints - smallPaints, opaqueCover ? 0 : 1);
        EXPECT_EQ(compare(host.stage().frameBuffer(), reference(host.stage())), "same");
    }
}

TEST(Occlusion, ASubtreeDrawnIntoABitmapFillsOnlyWhatItLeavesOpen) {
    struct Case {
        const char* name;
        // Builds the tree without a stage, as the drawing goes straight into a bitmap.
        std::function<std::shared_ptr<Sprite>()> make;
    };
    const Case cases[] = {
        {"opaque picture over a square",
         [] {
             auto root = std::make_shared<Sprite>();
             root->addChild(std::make_shared<CountingSquare>(0xFF0000, 40));
             root->addChild(std::make_shared<Bitmap>(stripes(kSize, kSize, QImage::Format_RGB32)));
             root->addChild(std::make_shared<CountingSquare>(0xFFFFFF, 10))->setPosition(30, 30);
             return root;
         }},
        {"the node's own box covers all",
         [] {
             // Here the root's own content does the covering, while its child is painted above it
             // and must still show.
             auto root = std::make_shared<CountingSquare>(0x3366CC, kSize);
             root->addChild(std::make_shared<CountingSquare>(0xFFFFFF, 10))->setPosition(30, 30);
             return std::static_pointer_cast<Sprite>(root);
         }},
        {"half covered",
         [] {
             auto root = std::make_shared<Sprite>();
             root->addChild(std::make_shared<Bitmap>(stripes(kSize / 2, kSize, QImage::Format_RGB32)));
             // Sits at x 80 to 90, in the half the bitmap leaves open, so it needs the fill around
             // it.
             root->addChild(std::make_shared<CountingSquare>(0xFFFFFF, 10))->setPosition(80, 30);
             return root;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto root = c.make();
        // A lent bitmap with someone else's pixels in it.
        BitmapData data(kSize, kSize, false, 0x00FF00);
        // The last argument is the colour for the parts the subtree leaves open. In the half
        // covered case, columns 60 to 119 must turn black outside the small square, with none of
        // the old green left.
        data.draw(*root, QTransform(), std::nullopt, 0xFF000000u);
        QImage expected(kSize, kSize, QImage::Format_RGB32);
        expected.fill(Qt::black);
        Renderer::drawSubtree(expected, *root, QTransform());
        EXPECT_EQ(compare(data.image(), expected), "same");
    }
}
