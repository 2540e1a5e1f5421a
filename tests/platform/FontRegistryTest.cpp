#include "platform/FontRegistry.h"
#include "display/Stage.h"
#include "display/TextLine.h"

#include <QFile>
#include <QFontInfo>
#include <QTemporaryDir>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace tessaru;

namespace {
std::shared_ptr<QTextLayout> layoutLine(const QString& text, const QFont& font) {
    auto layout = std::make_shared<QTextLayout>(text, font, FontRegistry::layoutDevice());
    layout->beginLayout();
    QTextLine line = layout->createLine();
    line.setLineWidth(1e6);
    layout->endLayout();
    return layout;
}

// Rows of the image holding any pixel darker than mid grey.
std::pair<int, int> inkRows(const QImage& img) {
    int top = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
    return {top, bottom};
}
} // namespace

TEST(FontRegistry, RegistersTheFontsAndSizesThemInPixels) {
    ASSERT_TRUE(FontRegistry::registerFonts(QStringLiteral(TESSARU_ASSETS_DIR "/fonts")));
    for (const char* name : {"MSMincho", "DroidSansJapanese", "DroidSans", "DroidSansEditable",
                             "HelveticaLightCondensed", "HelveticaBoldCondensed", "NotoColorEmoji"})
        EXPECT_TRUE(FontRegistry::isRegistered(QString::fromLatin1(name))) << name;
    // Emoji come in colour before the Japanese font, which has some in black and white.
    const QStringList chain = FontRegistry::font(QStringLiteral("DroidSans"), 12).families();
    ASSERT_EQ(chain.size(), 3);
    EXPECT_EQ(chain[1], FontRegistry::font(QStringLiteral("NotoColorEmoji"), 12).families().value(0));
    EXPECT_EQ(chain[2], FontRegistry::font(QStringLiteral("DroidSansJapanese"), 12).families().value(0));

    Stage stage(300, 200);
    stage.setColor(0xFFFFFF);
    auto layout = layoutLine(QStringLiteral("H"), FontRegistry::font(QStringLiteral("DroidSans"), 100.5));
    auto line = stage.addChild(std::make_shared<TextLine>(layout, 0, Qt::black));
    line->setPosition(10, 10);
    stage.paint();
    const auto [top, bottom] = inkRows(stage.frameBuffer());
    // Roboto's capital H is 0.711 em high: the fractional pixel size is kept on the 72-DPI device.
    EXPECT_NEAR(bottom - top + 1, 0.711 * 100.5, 1.5);
    // The line's own position inside the layout does not move it: its top is the node's origin.
    EXPECT_GT(top, 10);
    EXPECT_LT(top, 10 + layout->lineAt(0).ascent());
}

TEST(FontRegistry, UnknownNameFallsBackToTheBodyFont) {
    ASSERT_TRUE(FontRegistry::registerFonts(QStringLiteral(TESSARU_ASSETS_DIR "/fonts")));
    const QFont unknown = FontRegistry::font(QStringLiteral("Comic Sans"), 12);
    const QFont body = FontRegistry::font(QStringLiteral("DroidSans"), 12);
    EXPECT_EQ(unknown.families(), body.families());
    EXPECT_EQ(FontRegistry::font(QStringLiteral("HelveticaBoldCondensed"), 12).weight(), QFont::Bold);
}

// An installed game has no font copies of its own: each file comes from where its package put it.
TEST(FontRegistry, FindsAFontMissingFromTheFolderWhereItsPackageInstalledIt) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    for (const char* file : {"ipaexm.ttf", "DroidSansFallback.ttf", "Roboto-Regular.ttf", "RobotoCondensed-Light.ttf",
                             "RobotoCondensed-Bold.ttf", "NotoColorEmoji.ttf"}) {
        const QString path = FontRegistry::locate(empty.path(), QString::fromLatin1(file));
        EXPECT_TRUE(QFileInfo(path).isFile()) << file;
        EXPECT_FALSE(path.startsWith(empty.path())) << file;
        EXPECT_TRUE(path.endsWith(QLatin1Char('/') + QLatin1String(file))) << path.toStdString();
    }
    EXPECT_TRUE(FontRegistry::registerFonts(empty.path()));

    // A copy in the folder wins; a link that leads nowhere does not count as one.
    const QString copy = empty.filePath(QStringLiteral("ipaexm.ttf"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TESSARU_ASSETS_DIR "/fonts/ipaexm.ttf"), copy));
    EXPECT_EQ(FontRegistry::locate(empty.path(), QStringLiteral("ipaexm.ttf")), copy);
    ASSERT_TRUE(QFile::link(QStringLiteral("../nowhere/Roboto-Regular.ttf"), empty.filePath("Roboto-Regular.ttf")));
    EXPECT_NE(FontRegistry::locate(empty.path(), QStringLiteral("Roboto-Regular.ttf")),
              empty.filePath("Roboto-Regular.ttf"));

    // A file no package has is reported at the folder's path.
    EXPECT_EQ(FontRegistry::locate(empty.path(), QStringLiteral("NoSuchFont.ttf")), empty.filePath("NoSuchFont.ttf"));
}
