/*
 * Checks the copy that shows each source pixel as a 2 × 2 block, by reading back the target images
 * pixel by pixel. Sources come from pattern(), targets start out in kUntouched, and a painter
 * carries the offset, clip and opacity into PixelDoubling::draw(). copiesDirectly() is asked with
 * the same painter state, so the tests also pin down when the direct way is taken and when it is
 * not. The last test goes through a Bitmap on a stage, where the picture has fewer pixels than its
 * size.
 */
#include "display/PixelDoubling.h"
#include "display/Bitmap.h"
#include "display/BitmapData.h"
#include "display/Renderer.h"
#include "display/Sprite.h"
#include "platform/HeadlessHost.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace tessaru;

namespace {

// Every pixel different, so that a sample taken from the wrong place shows.
QImage pattern(int w, int h) {
    // For the small sizes used here red and green do not wrap: in a 9 × 7 picture red runs from 0
    // to 136 by column and green from 0 to 174 by row.
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 17 % 256, y * 29 % 256, (x * 7 + y * 13) % 256));
    return image;
}

// Its red is 16, which is no multiple of 17, so no pixel of the patterns used here can be mistaken
// for it.
constexpr QRgb kUntouched = 0xFF102030;

struct Case {
    const char* name;
    QImage::Format target;
    QPoint offset;
    // In target coordinates, unlike the clip a translated painter takes.
    QRect clip; // empty: none
    // May be one less than twice the source size, which cuts the last block to a single column or
    // row.
    QSize shown;
    // What copiesDirectly() must answer. The result has to be the same either way.
    bool direct;
};

} // namespace

// The direct copy and the painter's own drawing take the same samples: each source pixel becomes
// a 2 × 2 block, nothing outside the clip or the shown size is touched.
TEST(PixelDoubling, EachPixelBecomesABlockWithinTheClipAndShownSize) {
    const QImage source = pattern(9, 7);
    const Case cases[] = {
        {"whole", QImage::Format_RGB32, {0, 0}, {}, {18, 14}, true},
        {"odd offset", QImage::Format_ARGB32_Premultiplied, {3, 5}, {}, {18, 14}, true},
        {"odd clip", QImage::Format_RGB32, {2, 1}, {5, 3, 7, 9}, {18, 14}, true},
        {"shown one smaller", QImage::Format_RGB32, {0, 0}, {}, {17, 13}, true},
        {"through the painter", QImage::Format_RGB888, {3, 5}, {5, 3, 7, 9}, {17, 13}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Larger than any case needs, so there are pixels on all sides that must stay untouched.
        QImage target(30, 24, c.target);
        target.fill(kUntouched);
        {
            // The inner scope ends the painting before the pixels are read.
            QPainter p(&target);
            p.translate(c.offset);
            if (!c.clip.isEmpty())
                p.setClipRect(c.clip.translated(-c.offset));
            // Asked after the offset and clip are set, as the answer depends on the painter's
            // state.
            EXPECT_EQ(PixelDoubling::copiesDirectly(p, source), c.direct);
            PixelDoubling::draw(p, source, c.shown);
        }
        const QRect shown(c.offset, c.shown);
        const QRect area = c.clip.isEmpty() ? shown : shown.intersected(c.clip);
        for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < target.width(); ++x) {
                // In the odd clip case the area starts at 5,3 with an offset of 2,1, so its first
                // pixel comes from (5 - 2) / 2 = 1 and (3 - 1) / 2 = 1. The copy thus begins in
                // the second column of a block.
                const QRgb expected =
                    area.contains(x, y) ? source.pixel((x - c.offset.x()) / 2, (y - c.offset.y()) / 2) : kUntouched;
                ASSERT_EQ(target.pixel(x, y), expected) << "at " << x << "," << y;
            }
    }
}

// At an opacity below 1 the blocks are laid over the target as the painter lays the picture drawn
// at twice its size (within a unit of rounding), and only inside the clip.
TEST(PixelDoubling, ATranslucentDrawingBlendsLikeThePainter) {
    const QImage source = pattern(9, 7);
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        for (const double opacity : {0.25, 0.6, 0.99}) {
            QImage direct(30, 24, format);
            direct.fill(kUntouched);
            QImage expected = direct.copy();
            {
                QPainter p(&direct);
                p.translate(3, 2);
                // Set after the translation, so on the target it covers x 4 to 17 and y 2 to 12,
                // again starting inside a block.
                p.setClipRect(QRect(1, 0, 14, 11));
                p.setOpacity(opacity);
                EXPECT_TRUE(PixelDoubling::copiesDirectly(p, source));
                PixelDoubling::draw(p, source, {18, 14});
            }
            {
                QPainter p(&expected);
                p.translate(3, 2);
                p.setClipRect(QRect(1, 0, 14, 11));
                p.setOpacity(opacity);
                // Without the smoothing hint the painter takes the nearest pixel, which at twice
                // the size gives the same blocks.
                p.drawImage(QRect(0, 0, 18, 14), source);
            }
            // Channels are compared one by one, alpha included, because one unit of rounding in a
            // higher channel would be a huge step in the whole value.
            for (int y = 0; y < direct.height(); ++y)
                for (int x = 0; x < direct.width(); ++x)
                    for (int shift : {0, 8, 16, 24})
                        ASSERT_NEAR(static_cast<int>(direct.pixel(x, y) >> shift & 0xFF),
                                    static_cast<int>(expected.pixel(x, y) >> shift & 0xFF), 1)
                            << opacity << " at " << x << "," << y;
        }
    }
}

TEST(PixelDoubling, NotCopiedDirectlyWhenTheDrawingWouldResample) {
    const QImage opaque = pattern(4, 4);
    QImage translucent(4, 4, QImage::Format_ARGB32_Premultiplied);
    translucent.fill(0x80402010);
    QImage target(16, 16, QImage::Format_RGB32);
    QPainter p(&target);
    EXPECT_FALSE(PixelDoubling::copiesDirectly(p, translucent));
    // From here on one obstacle is set at a time and undone before the next. Here it is the
    // opacity together with Source mode, as the test above shows that opacity alone does not
    // prevent the copy.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setOpacity(0.5);
    EXPECT_FALSE(PixelDoubling::copiesDirectly(p, opaque));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setOpacity(1);
    // Half a pixel of offset would put the block edges between target pixels.
    p.translate(0.5, 0);
    EXPECT_FALSE(PixelDoubling::copiesDirectly(p, opaque));
    p.resetTransform();
    // With the painter scaling as well, a source pixel would no longer become a 2 × 2 block.
    p.scale(2, 2);
    EXPECT_FALSE(PixelDoubling::copiesDirectly(p, opaque));
}

// A bitmap whose pixels are fewer than its size is laid out, hit and painted at its size.
TEST(PixelDoubling, ABitmapShownLargerThanItsPixelsCoversItsSize) {
    HeadlessHost host(40, 30);
    // 10 × 8 pixels that stand for a picture of 20 × 16.
    auto data = std::make_shared<BitmapData>(pattern(10, 8), QSize(20, 16));
    EXPECT_TRUE(data->isScaledUp());
    EXPECT_EQ(data->width(), 20);
    EXPECT_EQ(data->height(), 16);
    auto bitmap = host.stage().addChild(std::make_shared<Bitmap>(data));
    bitmap->setPosition(5, 3);
    host.frame();
    const QImage& frame = host.stage().frameBuffer();
    // The last pixel of the shown area comes from the last pixel of the data.
    EXPECT_EQ(frame.pixel(5 + 19, 3 + 15), data->image().pixel(9, 7));
    // Column 2 and row 3 both belong to block 1.
    EXPECT_EQ(frame.pixel(5 + 2, 3 + 3), data->image().pixel(1, 1));
    EXPECT_EQ(bitmap->getRect(nullptr), QRectF(5, 3, 20, 16));
    // Disposal takes the larger size away along with the pixels.
    data->dispose();
    EXPECT_EQ(data->width(), 0);
    EXPECT_FALSE(data->isScaledUp());
}
