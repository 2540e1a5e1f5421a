#include "pages/StretchedImages.h"
#include "ui/ImageLibrary.h"

#include <gtest/gtest.h>

namespace tessaru {
namespace {

class StretchedImagesTest : public testing::Test {
protected:
    ~StretchedImagesTest() override { StretchedImages::clear(); }
};

// One image per name and size, painted for that size, and none of it kept from before the library
// forgot its images.
TEST_F(StretchedImagesTest, ImagesAreMadeOncePerNameAndSizeAtThatSize) {
    const QString paper = QString::fromLatin1(ImageLibrary::BACKGROUND_DIRTY_PAPER);
    const QString header = QString::fromLatin1(ImageLibrary::BACKGROUND_HEADER);
    const auto first = StretchedImages::get(paper, 300, 500);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width(), 300);
    EXPECT_EQ(first->height(), 500);
    EXPECT_FALSE(first->transparent());
    EXPECT_EQ(StretchedImages::get(paper, 300, 500), first);
    EXPECT_NE(StretchedImages::get(paper, 300, 501), first);
    const auto bar = StretchedImages::get(header, 300, 40);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->width(), 300);
    EXPECT_EQ(bar->height(), 40);
    ImageLibrary::clearCache();
    EXPECT_NE(StretchedImages::get(paper, 300, 500), first);
}

// Pictures shown elsewhere stay however many are made; of those no longer shown, only a few
// screens' worth are kept.
TEST_F(StretchedImagesTest, PicturesNoLongerShownAreKeptOnlyUpToAFewScreensWorth) {
    const QString header = QString::fromLatin1(ImageLibrary::BACKGROUND_HEADER);
    const auto shown = StretchedImages::get(header, 1000, 1000);
    for (int i = 1; i <= 8; ++i)
        (void)StretchedImages::get(header, 1000, 1000 + i);
    EXPECT_EQ(StretchedImages::get(header, 1000, 1000), shown);
    EXPECT_LE(StretchedImages::bytes(), qsizetype{24 + 4 + 4} << 20);
    EXPECT_GE(StretchedImages::bytes(), qsizetype{12} << 20);
}

// A picture prepared ahead (a texture, painted on a worker) is the one get() then returns.
TEST_F(StretchedImagesTest, APreparedPictureIsTheOneReturned) {
    const QString paper = QString::fromLatin1(ImageLibrary::BACKGROUND_DIRTY_PAPER);
    StretchedImages::prepare(paper, 200, 300);
    const auto prepared = StretchedImages::get(paper, 200, 300);
    ASSERT_TRUE(prepared);
    EXPECT_TRUE(StretchedImages::isReady(paper, 200, 300));
    EXPECT_EQ(prepared->image(), ImageLibrary::imageAt(paper, QSize(200, 300)));
    EXPECT_EQ(StretchedImages::get(paper, 200, 300), prepared);
    EXPECT_FALSE(StretchedImages::isReady(paper, 200, 301));
}

// On a dense screen a painted texture is held at half the resolution (a quarter of the memory) and
// shown at the size asked for; bars and narrower screens keep every pixel.
TEST_F(StretchedImagesTest, TexturesOfWideScreensAreHeldAtHalfTheResolution) {
    const QString paper = QString::fromLatin1(ImageLibrary::BACKGROUND_DIRTY_PAPER);
    const QString header = QString::fromLatin1(ImageLibrary::BACKGROUND_HEADER);
    const auto wide = StretchedImages::get(paper, 1081, 2001);
    ASSERT_TRUE(wide);
    EXPECT_TRUE(wide->isScaledUp());
    EXPECT_EQ(wide->width(), 1081);
    EXPECT_EQ(wide->height(), 2001);
    EXPECT_EQ(wide->image().size(), QSize(541, 1001));
    // A phone a little narrower, or one shown smaller in a window, keeps its textures reduced.
    const auto narrower = StretchedImages::get(paper, 1037, 2246);
    EXPECT_TRUE(narrower->isScaledUp());
    EXPECT_EQ(narrower->image().size(), QSize(519, 1123));
    EXPECT_FALSE(StretchedImages::get(paper, 959, 2000)->isScaledUp());
    const auto bar = StretchedImages::get(header, 1200, 200);
    EXPECT_FALSE(bar->isScaledUp());
    EXPECT_EQ(bar->image().size(), QSize(1200, 200));
}

// Pictures made ahead wait for their page however many passing sizes are asked for meanwhile (a
// page laid out at its default size first).
TEST_F(StretchedImagesTest, PicturesMadeAheadOutlastPassingSizes) {
    const QString paper = QString::fromLatin1(ImageLibrary::BACKGROUND_DIRTY_PAPER);
    const QString header = QString::fromLatin1(ImageLibrary::BACKGROUND_HEADER);
    StretchedImages::prepare(paper, 300, 500);
    StretchedImages::prepare(header, 300, 40);
    ASSERT_TRUE(StretchedImages::isReady(header, 300, 40));
    for (int i = 1; i <= 12; ++i)
        (void)StretchedImages::get(header, 100, 10 + i);
    StretchedImages::finishPreparations();
    EXPECT_TRUE(StretchedImages::isReady(paper, 300, 500));
    EXPECT_TRUE(StretchedImages::isReady(header, 300, 40));
    EXPECT_FALSE(StretchedImages::isReady(header, 100, 11));
}

// A page's backgrounds at the screen's size, no longer shown, outlast the many small sizes later
// pages pass through before they have their own; only as many small ones are kept.
TEST_F(StretchedImagesTest, ScreenSizedPicturesOutlastSmallPassingSizes) {
    const QString paper = QString::fromLatin1(ImageLibrary::BACKGROUND_DIRTY_PAPER);
    const QString header = QString::fromLatin1(ImageLibrary::BACKGROUND_HEADER);
    (void)StretchedImages::get(paper, 1080, 2000);
    (void)StretchedImages::get(header, 1080, 170);
    for (int i = 1; i <= 12; ++i) {
        (void)StretchedImages::get(header, 100, 10 + i);
        (void)StretchedImages::get(header, 1080, 10 + i);
    }
    EXPECT_TRUE(StretchedImages::isReady(paper, 1080, 2000));
    EXPECT_TRUE(StretchedImages::isReady(header, 1080, 170));
    EXPECT_TRUE(StretchedImages::isReady(header, 1080, 22));
    EXPECT_FALSE(StretchedImages::isReady(header, 100, 11));
}

TEST_F(StretchedImagesTest, UnknownNamesAndEmptySizesGiveNothing) {
    const QString paper = QString::fromLatin1(ImageLibrary::BACKGROUND_DIRTY_PAPER);
    EXPECT_FALSE(StretchedImages::get(QStringLiteral("no-such-picture"), 10, 10));
    EXPECT_FALSE(StretchedImages::get(paper, 0, 10));
    EXPECT_FALSE(StretchedImages::get(paper, 10, -1));
    EXPECT_TRUE(ImageLibrary::imageAt(QStringLiteral("no-such-picture"), QSize(10, 10)).isNull());
    EXPECT_TRUE(ImageLibrary::imageAt(paper, QSize()).isNull());
}

} // namespace
} // namespace tessaru
