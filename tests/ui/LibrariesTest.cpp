/*
 * Checks the font, image and symbol libraries and the texture painter, partly by the objects they
 * return and partly by pixels grabbed from a headless stage. Image tests set a density first,
 * which also empties the image cache, and then ask for pictures. Two kinds of sameness are used:
 * comparing two QImages compares their pixels, while an equal cacheKey() means that they share the
 * same data, so it tells a cached picture from one painted again.
 */
#include "LogCapture.h"
#include "ScopedDevice.h"

#include "display/SvgImage.h"
#include "foundation/AppUtils.h"
#include "foundation/Console.h"
#include "foundation/Random.h"
#include "platform/HeadlessHost.h"
#include "ui/FontLibrary.h"
#include "ui/ImageLibrary.h"
#include "ui/SlicedSvgImage.h"
#include "ui/SymbolLibrary.h"
#include "ui/TexturePainter.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace tessaru {
namespace {

// Runs a test at a screen density (DPI ÷ 96 on a phone) and restores the device afterwards.
class DensityFixture : public testing::Test {
protected:
    // The cache is static and outlives the test, so it is emptied here. This runs before m_device
    // is destroyed and the old device comes back.
    void TearDown() override { ImageLibrary::clearCache(); }
    // The cache is emptied after the device changes, so whatever is made next is made at the new
    // density. A failed ASSERT in here leaves only this helper, and the calling test goes on.
    void useDensity(double d) {
        testing_support::ScopedDevice::set(testing_support::phoneDevice(d));
        ImageLibrary::clearCache();
        ASSERT_DOUBLE_EQ(AppUtils::getScreenDensityScale(), d);
    }

private:
    // Takes the device in use when the fixture is built. gtest builds a new fixture for each test,
    // so a density set in one does not leak into the next.
    testing_support::ScopedDevice m_device{AppUtils::getDeviceInfo()};
};

// Opaque pixels in a rectangle of an image (count of pixels that differ from `background`).
int inked(const QImage& image, const QRect& rect, QRgb background) {
    int n = 0;
    // QRect's bottom() and right() are the last row and column inside it, hence the <= in both
    // loops. The rectangle must lie within the image, as pixel() is not valid outside it.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixel(x, y) != background)
                ++n;
    return n;
}

TEST(FontLibraryTest, EveryNameIsRegisteredFromTheAssets) {
    EXPECT_EQ(FontLibrary::names().size(), 6);
    for (const QString& name : FontLibrary::names()) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(FontLibrary::isRegistered(name));
    }
    // The editable face is the same file as the plain one.
    EXPECT_EQ(FontLibrary::font("DroidSansEditable", 12).families().value(0),
              FontLibrary::font("DroidSans", 12).families().value(0));
    // Without this, the check above would also pass if both names fell back to one default family.
    EXPECT_NE(FontLibrary::font("MSMincho", 12).families().value(0),
              FontLibrary::font("DroidSans", 12).families().value(0));
}

using ImageLibraryTest = DensityFixture;

TEST_F(ImageLibraryTest, EveryNameMakesANewPictureOfItsNaturalSize) {
    const struct {
        const char* name;
        QSize natural;
    } sizes[] = {
        {ImageLibrary::BACKGROUND_PIECE_BIG, {148, 148}},   {ImageLibrary::BACKGROUND_PIECE_SMALL_A, {98, 98}},
        {ImageLibrary::BACKGROUND_PIECE_SMALL_B, {98, 98}}, {ImageLibrary::BACKGROUND_PIECE_SMALL_C, {98, 98}},
        {ImageLibrary::BACKGROUND_HEADER, {640, 100}},      {ImageLibrary::BACKGROUND_FOOTER, {640, 100}},
        {ImageLibrary::BACKGROUND_WOOD, {540, 960}},        {ImageLibrary::BACKGROUND_DIRTY_PAPER, {540, 960}},
        {ImageLibrary::BACKGROUND_GAME, {540, 960}},        {ImageLibrary::THUMB_METHOD_READ, {200, 150}},
        {ImageLibrary::THUMB_METHOD_WRITE, {200, 150}},     {ImageLibrary::THUMB_METHOD_TYPE, {200, 150}},
        {ImageLibrary::THUMB_METHOD_DRAW, {200, 150}},
    };
    // Ties the table to the library: a picture added there without a row here fails.
    EXPECT_EQ(ImageLibrary::names().size(), static_cast<qsizetype>(std::size(sizes)));
    for (double d : {1.0, 3.0}) {
        useDensity(d);
        for (const auto& s : sizes) {
            SCOPED_TRACE(std::string(s.name) + " at " + std::to_string(d));
            auto a = ImageLibrary::create(s.name);
            auto b = ImageLibrary::create(s.name);
            ASSERT_TRUE(a && b);
            EXPECT_NE(a, b);
            EXPECT_EQ(a->naturalSize(), QSizeF(s.natural));
            // The display size stays natural at both densities and only the bitmap behind it may
            // be larger: at density 3 the big piece still reports 148.
            EXPECT_DOUBLE_EQ(a->width(), s.natural.width());
            EXPECT_DOUBLE_EQ(a->height(), s.natural.height());
            ASSERT_TRUE(a->bitmapData());
            EXPECT_FALSE(a->bitmapData()->isDisposed());
            EXPECT_GE(a->bitmapData()->width(), s.natural.width());
        }
    }
}

// A face made ahead on a worker is the picture made on demand, at the screen's density.
TEST_F(ImageLibraryTest, AFaceMadeAheadIsTheOneMadeOnDemand) {
    useDensity(2.0);
    const QString face = QString::fromLatin1(ImageLibrary::BACKGROUND_PIECE_SMALL_A);
    const QImage onDemand = ImageLibrary::image(face);
    // Without this the second image could be the first one out of the cache, and comparing them
    // would prove nothing.
    ImageLibrary::clearCache();
    ImageLibrary::prepare(face);
    const QImage ahead = ImageLibrary::image(face);
    // 98 units at density 2 make 196 pixels.
    EXPECT_EQ(ahead.size(), QSize(196, 196));
    EXPECT_EQ(ahead, onDemand);
}

// A method's picture is made for the widest the wizard shows it (0.4 of the screen's width), never
// above the density; one made ahead on a worker is the one made on demand.
TEST_F(ImageLibraryTest, AMethodPictureIsMadeForItsShownWidth) {
    useDensity(4.0);
    const QString method = QString::fromLatin1(ImageLibrary::THUMB_METHOD_TYPE);
    {
        HeadlessHost host(1080, 2340);
        const QImage onDemand = ImageLibrary::image(method);
        // 0.4 × 1080 is 432, and the 200 × 150 shape makes that 324 high. Density 4 would allow
        // 800 × 600, so the shown width decides.
        EXPECT_EQ(onDemand.size(), QSize(432, 324));
        ImageLibrary::clearCache();
        ImageLibrary::prepare(method);
        EXPECT_EQ(ImageLibrary::image(method), onDemand);
    }
    // 0.4 × 3000 would be 1200, so now the density decides: 4 × 200 by 4 × 150. The cache is not
    // emptied first, so the 432 wide picture made for the narrower screen must not be handed out
    // again.
    HeadlessHost wide(3000, 4000);
    EXPECT_EQ(ImageLibrary::image(method).size(), QSize(800, 600));
}

TEST_F(ImageLibraryTest, PiecesAreDrawnAtTheScreenDensity) {
    useDensity(3.0);
    auto face = ImageLibrary::create(ImageLibrary::BACKGROUND_PIECE_BIG);
    // 148 units × 3.
    EXPECT_EQ(face->bitmapData()->width(), 444);
    EXPECT_TRUE(face->bitmapData()->transparent());
    // Stretched to its pixels on screen, it is drawn one to one, centre opaque and warm.
    HeadlessHost host(500, 500);
    face->setWidth(444);
    face->setHeight(444);
    host.stage().addChild(face);
    host.frame();
    const QRgb centre = host.grab().pixel(222, 210);
    EXPECT_GT(qRed(centre), 200);
    EXPECT_GT(qRed(centre), qBlue(centre));
    // The shadow edge lies right and below the tile; the top-left corner stays clear.
    EXPECT_EQ(host.grab().pixel(1, 1), qRgb(0, 0, 0));

    // The scale of a piece stops at 4: at density 8 it is 392 pixels wide, not 784.
    useDensity(8.0);
    EXPECT_EQ(ImageLibrary::create(ImageLibrary::BACKGROUND_PIECE_SMALL_A)->bitmapData()->width(), 4 * 98);
}

TEST_F(ImageLibraryTest, OpaqueBarsAndTexturesHaveNoAlphaChannelAndFacesKeepTheirs) {
    useDensity(3.0);
    const QSize screen(1080, 300);
    for (const char* name :
         {ImageLibrary::BACKGROUND_HEADER, ImageLibrary::BACKGROUND_FOOTER, ImageLibrary::BACKGROUND_DIRTY_PAPER}) {
        SCOPED_TRACE(name);
        // Faces need their alpha for the clear corner outside the tile; these pictures fill their
        // whole area.
        EXPECT_FALSE(ImageLibrary::imageAt(name, screen).hasAlphaChannel());
    }
    EXPECT_TRUE(ImageLibrary::image(ImageLibrary::BACKGROUND_PIECE_BIG).hasAlphaChannel());
}

TEST_F(ImageLibraryTest, DisposingAPictureKeepsTheLibrarysImage) {
    useDensity(1.0);
    auto first = ImageLibrary::create(ImageLibrary::BACKGROUND_PIECE_SMALL_B);
    first->dispose();
    EXPECT_TRUE(first->isDisposed());
    // The size outlives the bitmap, so a disposed picture still reports its natural width.
    EXPECT_EQ(first->width(), 98.0);
    auto second = ImageLibrary::create(ImageLibrary::BACKGROUND_PIECE_SMALL_B);
    EXPECT_FALSE(second->bitmapData()->isDisposed());
    // Equal keys from two calls show that the image is kept, not painted for each call.
    EXPECT_EQ(ImageLibrary::image(ImageLibrary::BACKGROUND_PIECE_SMALL_B).cacheKey(),
              ImageLibrary::image(ImageLibrary::BACKGROUND_PIECE_SMALL_B).cacheKey());
}

// Releasing keeps the pictures something still shows, and the methods' pictures (the wizard would
// paint them again in a tap), and forgets the others.
TEST_F(ImageLibraryTest, ReleasingKeepsWhatIsShownAndForgetsTheRest) {
    useDensity(1.0);
    // Has to live until the end of the test, since this picture is what keeps the image in use
    // when the unused ones are released.
    auto shown = ImageLibrary::create(ImageLibrary::BACKGROUND_PIECE_SMALL_A);
    // Keys are noted instead of images, because a copy of a QImage shares its data and would
    // itself hold on to it.
    const qint64 shownKey = ImageLibrary::image(ImageLibrary::BACKGROUND_PIECE_SMALL_A).cacheKey();
    qint64 goneKey = 0;
    qint64 methodKey = 0;
    {
        // This picture and the method's die at the closing brace, so nothing shows either of them
        // when releaseUnused() runs. Only the method's image is expected to survive that.
        auto gone = ImageLibrary::create(ImageLibrary::BACKGROUND_PIECE_SMALL_C);
        goneKey = ImageLibrary::image(ImageLibrary::BACKGROUND_PIECE_SMALL_C).cacheKey();
        auto method = ImageLibrary::create(ImageLibrary::THUMB_METHOD_READ);
        methodKey = ImageLibrary::image(ImageLibrary::THUMB_METHOD_READ).cacheKey();
    }
    ImageLibrary::releaseUnused();
    EXPECT_EQ(ImageLibrary::image(ImageLibrary::BACKGROUND_PIECE_SMALL_A).cacheKey(), shownKey);
    EXPECT_EQ(ImageLibrary::image(ImageLibrary::THUMB_METHOD_READ).cacheKey(), methodKey);
    const QImage again = ImageLibrary::image(ImageLibrary::BACKGROUND_PIECE_SMALL_C);
    // A new key with the old size means that the piece was forgotten and painted again.
    EXPECT_NE(again.cacheKey(), goneKey);
    EXPECT_EQ(again.size(), QSize(98, 98));
}

TEST_F(ImageLibraryTest, UnknownNameGivesNothing) {
    testing_support::LogCapture log;
    // A reference taken before the calls, so it has to show the lines they log later.
    const QStringList& lines = log.lines();
    EXPECT_EQ(ImageLibrary::create("no_such_picture"), nullptr);
    EXPECT_EQ(SymbolLibrary::create("no_such_icon"), nullptr);
    // One line for each failed lookup, in call order. It is an ASSERT because the indexing below
    // needs both lines.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains("no_such_picture"));
    EXPECT_TRUE(lines[1].contains("no_such_icon"));
}

TEST(TexturePainterTest, TexturesAreRepeatableAndLeaveTheProgramsRandomAlone) {
    Random::seed(5);
    // Notes the first number after seed 5, then seeds again. If a painter drew even one number
    // from the program's generator, the last check would get a later number of the sequence.
    const double expected = Random::next();
    Random::seed(5);
    const QSize size(60, 100);
    EXPECT_EQ(TexturePainter::wood(size), TexturePainter::wood(size));
    EXPECT_EQ(TexturePainter::dirtyPaper(size), TexturePainter::dirtyPaper(size));
    EXPECT_EQ(TexturePainter::gameBackground(size), TexturePainter::gameBackground(size));
    EXPECT_EQ(Random::next(), expected);
}

using SymbolLibraryTest = DensityFixture;

TEST_F(SymbolLibraryTest, EveryIconRendersAtOneAndThreeTimes) {
    EXPECT_EQ(SymbolLibrary::names().size(), 17);
    for (double d : {1.0, 3.0}) {
        for (const QString& name : SymbolLibrary::names()) {
            SCOPED_TRACE(name.toStdString() + " at " + std::to_string(d));
            auto icon = SymbolLibrary::create(name);
            ASSERT_TRUE(icon);
            EXPECT_NE(icon, SymbolLibrary::create(name));
            EXPECT_GT(icon->width(), 0);
            EXPECT_GT(icon->height(), 0);
            HeadlessHost host(200, 200);
            // The same colour as the one given to inked() below. Being neither black nor white, it
            // lets ink of either colour count.
            host.stage().setColor(0x102030);
            // The test sets no device density; the icon itself is scaled.
            icon->setScale(d);
            icon->setPosition(5, 5);
            host.stage().addChild(icon);
            host.frame();
            // Bounds are widened to whole pixels and then cut to the 200 × 200 shot, because
            // inked() reads every pixel of the box. A box left empty would mean that the icon lies
            // off the stage.
            const QRect box = icon->getBounds(nullptr).toAlignedRect().intersected(QRect(0, 0, 200, 200));
            ASSERT_FALSE(box.isEmpty());
            const int ink = inked(host.grab(), box, qRgb(0x10, 0x20, 0x30));
            // More than a twentieth of the box must be drawn: over 45 pixels for a box of 30 × 30.
            // The low share leaves room for thin line icons.
            EXPECT_GT(ink, box.width() * box.height() / 20);
        }
    }
}

TEST_F(SymbolLibraryTest, IconsShareOneParsedDocument) {
    auto a = std::dynamic_pointer_cast<SvgImage>(SymbolLibrary::create(SymbolLibrary::ICON_PLAY));
    auto b = std::dynamic_pointer_cast<SvgImage>(SymbolLibrary::create(SymbolLibrary::ICON_PLAY));
    ASSERT_TRUE(a && b);
    // The two icons are separate objects, yet they must point to the same renderer.
    EXPECT_EQ(a->renderer(), b->renderer());
    EXPECT_EQ(a->naturalSize(), QSizeF(10, 10));
}

TEST_F(SymbolLibraryTest, StretchedBackgroundKeepsItsCorners) {
    HeadlessHost host(400, 100);
    host.stage().setColor(0x000000);
    auto button = SymbolLibrary::create(SymbolLibrary::ICON_FORM_BUTTON);
    ASSERT_TRUE(std::dynamic_pointer_cast<SlicedSvgImage>(button));
    button->setWidth(360);
    button->setHeight(60);
    EXPECT_DOUBLE_EQ(button->width(), 360);
    EXPECT_DOUBLE_EQ(button->height(), 60);
    host.stage().addChild(button);
    host.frame();
    const QImage shot = host.grab();
    // Corners stay round at the smaller stretch (× 2): the corner pixel is clear, a pixel a few
    // units in is the panel.
    EXPECT_EQ(shot.pixel(0, 0), qRgb(0, 0, 0));
    // Column 359 is the last one of a button 360 wide.
    EXPECT_EQ(shot.pixel(359, 0), qRgb(0, 0, 0));
    EXPECT_GT(qRed(shot.pixel(180, 30)), 200);
    EXPECT_GT(qRed(shot.pixel(12, 30)), 200);
    // The mirror of the pixel before it: 360 − 12 is 348.
    EXPECT_GT(qRed(shot.pixel(348, 30)), 200);
    // No seam where the stretched parts meet.
    for (int x = 10; x < 350; ++x)
        ASSERT_GT(qRed(shot.pixel(x, 30)), 200) << x;
}

} // namespace
} // namespace tessaru
