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
