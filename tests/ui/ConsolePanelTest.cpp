/*
 * Tests the on-screen console through a headless stage, checking both the objects' state and the
 * pixels of grabbed frames. The fixture puts a red box on the stage and creates a panel over it,
 * which installs itself as the screen sink of Console. From there Console::setUseScreen opens and
 * closes the panel, and lines reach it either through a logging call such as info or directly
 * through appendLine. The laid-out text and the picture are read after a host frame has run.
 * Console is state shared by the whole process, so the fixture resets it before and after each
 * test.
 */
#include "ScopedDevice.h"

#include "ui/ConsolePanel.h"

#include "display/DisplayEvents.h"
#include "foundation/AppUtils.h"
#include "foundation/Console.h"
#include "platform/HeadlessHost.h"
#include "ui/Box.h"
#include "ui/TextSprite.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cmath>

namespace tessaru {
namespace {

// Opaque ARGB values as a grabbed image returns them; the boxes take the same colours without the
// alpha byte.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kRed = 0xFFFF0000;

class ConsolePanelTest : public testing::Test {
protected:
    // The reset comes before the panel is created, so no Console setting left by an earlier test
    // can open it. The empty trace sink keeps the logged lines out of the test output.
    ConsolePanelTest() {
        Console::reset();
        Console::setTraceSink([](const QString&) {});
        // Something to cover: a red screen below the panel that counts the clicks it gets.
        under = host->stage().addChild(
            std::make_shared<Box>(host->stage().stageWidth(), host->stage().stageHeight(), 0xFF0000));
        // The listener captures the fixture and is registered under it as owner, so that the
        // destructor can remove it by that key.
        under->addEventListener(MouseEvent::CLICK, this, [this](const Event&) { ++clicks; });
        panel = ConsolePanel::create(host->stage());
    }
    // Releasing the fixture's pointer need not destroy the panel, since an open one is also held
    // by the stage; the sink is therefore cleared explicitly as well. The box is null when a test
    // has already let it go together with the host.
    ~ConsolePanelTest() override {
        Console::reset();
        Console::setTraceSink({});
        panel.reset();
        Console::setScreenSink(nullptr);
        if (under)
            under->removeEventListeners(this);
    }

    [[nodiscard]] Stage& stage() { return host->stage(); }
    // The last child is drawn topmost. The count is checked first so that an empty stage never
    // asks for index -1.
    [[nodiscard]] bool panelOnTop() {
        return stage().numChildren() > 0 && stage().getChildAt(stage().numChildren() - 1) == panel;
    }
    // Runs a frame before grabbing, so that changes made since the last one are in the picture.
    [[nodiscard]] QImage shot() {
        host->frame();
        return host->grab();
    }
    // Pixels darker than mid-grey inside `area`: the ink of black text.
    static int darkPixels(const QImage& image, QRect area) {
        int count = 0;
        // Callers may pass an area that reaches past the image, such as one starting below the
        // text with the full height of 480; clipping keeps pixel() within range.
        area &= image.rect();
        // QRect's bottom and right are inclusive: 20 rows from 0 end at 19. Pure red has a qGray
        // of 87 and counts as dark too, so a result of 0 also proves that the red box does not
        // show through.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += qGray(image.pixel(x, y)) < 96 ? 1 : 0;
        return count;
    }

    // Members are destroyed in reverse order, so the panel and the box are released before the
    // host that owns the stage.
    std::unique_ptr<HeadlessHost> host = std::make_unique<HeadlessHost>(320, 480);
    std::shared_ptr<Box> under;
    std::shared_ptr<ConsolePanel> panel;
    int clicks{0};
};

TEST_F(ConsolePanelTest, InstallsItselfClosed) {
    EXPECT_EQ(Console::screenSink(), panel.get());
    EXPECT_FALSE(panel->isOpen());
    EXPECT_FALSE(stage().contains(panel.get()));
    EXPECT_EQ(shot().pixel(10, 10), kRed);
}

TEST_F(ConsolePanelTest, UseScreenShowsTheLoggedLinesInBlackOnWhiteAboveEverything) {
    Console::setUseScreen(true);
    ASSERT_TRUE(panel->isOpen());
    EXPECT_TRUE(panelOnTop());
    EXPECT_EQ(panel->x(), 0.0);
    EXPECT_EQ(panel->y(), 0.0);
    EXPECT_EQ(panel->background()->width(), 320.0);
    EXPECT_EQ(panel->background()->height(), 480.0);
    EXPECT_EQ(panel->textField()->fontName(), "DroidSans");
    EXPECT_EQ(panel->textField()->fontSize(), ConsolePanel::FONT_SIZE * AppUtils::getScreenDensityScale());
    EXPECT_EQ(panel->textField()->color(), 0x000000u);

    // Nodes added later still lie below once a line is logged.
    auto later = stage().addChild(std::make_shared<Box>(50, 50, 0x00FF00));
    // Console puts its own prefix before the message, hence the comparison with the end of the
    // line only.
    info("Hello from the panel");
    EXPECT_TRUE(panelOnTop());
    ASSERT_EQ(panel->lines().size(), 1u);
    EXPECT_TRUE(panel->lines().back().endsWith(":: Hello from the panel")) << panel->lines().back().toStdString();
    const QImage image = shot();
    EXPECT_TRUE(panel->textField()->text().endsWith("Hello from the panel"));
    // White everywhere but the rows of text at the top, which hold black ink; the green box is covered.
    const int textBottom = static_cast<int>(std::ceil(panel->textField()->y() + panel->textField()->height()));
    // The green box is 50 pixels high. Text that ends above row 45 leaves the pixel at (25, 48)
    // inside the box but clear of ink, so white there means the box is covered.
    ASSERT_LT(textBottom, 45);
    EXPECT_EQ(image.pixel(319, 479), kWhite);
    EXPECT_EQ(image.pixel(10, 200), kWhite);
    EXPECT_EQ(image.pixel(25, 48), kWhite);
    EXPECT_EQ(image.pixel(0, 0), kWhite);
    EXPECT_GT(darkPixels(image, QRect(0, 0, 320, textBottom)), 20);
    EXPECT_EQ(darkPixels(image, QRect(0, textBottom + 1, 320, 480)), 0);
}

TEST_F(ConsolePanelTest, UseScreenOffRemovesThePanelAndReopeningStartsEmpty) {
    Console::setUseScreen(true);
    panel->appendLine("an old line");
    ASSERT_EQ(shot().pixel(300, 400), kWhite);

    Console::setUseScreen(false);
    EXPECT_FALSE(panel->isOpen());
    EXPECT_FALSE(stage().contains(panel.get()));
    EXPECT_EQ(shot().pixel(300, 400), kRed);

    Console::setUseScreen(true);
    EXPECT_TRUE(panelOnTop());
    EXPECT_TRUE(panel->lines().empty());
    const QImage image = shot();
    EXPECT_TRUE(panel->textField()->text().isEmpty());
    EXPECT_EQ(darkPixels(image, image.rect()), 0);
}

TEST_F(ConsolePanelTest, OpensAtOnceWhenCreatedWhileUseScreenIsOn) {
    // With no panel installed, switching the screen on has nothing to open; the new panel has to
    // read the setting when it is created.
    panel.reset();
    Console::setUseScreen(true);
    panel = ConsolePanel::create(stage());
    EXPECT_TRUE(panelOnTop());
    EXPECT_EQ(shot().pixel(5, 470), kWhite);
}

TEST_F(ConsolePanelTest, ResizingTheStageKeepsItFullScreen) {
    Console::setUseScreen(true);
    panel->appendLine("first");
    struct Size {
        int width, height;
    };
    // One size is wider and lower, the next narrower and taller, and the last returns to the
    // start, so each dimension both grows and shrinks.
    for (const Size size : {Size{500, 300}, Size{200, 700}, Size{320, 480}}) {
        stage().resize(size.width, size.height);
        const QImage image = shot();
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        EXPECT_EQ(panel->x(), 0.0);
        EXPECT_EQ(panel->background()->width(), size.width);
        EXPECT_EQ(panel->background()->height(), size.height);
        EXPECT_EQ(image.pixel(size.width - 1, size.height - 1), kWhite);
        EXPECT_EQ(panel->textField()->width(),
                  size.width - 2 * ConsolePanel::GUTTER * AppUtils::getScreenDensityScale());
    }
    // A closed panel no longer follows the stage, and catches up when it opens again.
    Console::setUseScreen(false);
    stage().resize(400, 400);
    Console::setUseScreen(true);
    EXPECT_EQ(panel->background()->width(), 400.0);
    EXPECT_EQ(shot().pixel(399, 399), kWhite);
}

TEST_F(ConsolePanelTest, PointerInputPassesThroughToTheNodesBelow) {
    Console::setUseScreen(true);
    panel->appendLine("a line to tap on");
    host->frame();
    // The first tap lands in the row of text, the second on the blank background; both must reach
    // the box.
    host->tap(20, 8);
    host->tap(200, 300);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ConsolePanelTest, ScrollsToTheLastLineAndWrapsWords) {
    Console::setUseScreen(true);
    for (int i = 0; i < 100; ++i)
        panel->appendLine(QStringLiteral("line %1").arg(i));
    const QImage image = shot();
    const auto& text = panel->textField();
    const double gutter = ConsolePanel::GUTTER * AppUtils::getScreenDensityScale();
    EXPECT_TRUE(text->text().endsWith("line 99"));
    EXPECT_FALSE(text->text().contains(QStringLiteral("line 0\n")));
    // The text is anchored by its bottom edge, one gutter above the panel's, so more rows push its
    // y below zero.
    EXPECT_DOUBLE_EQ(text->y() + text->height(), 480.0 - gutter);
    // The rows above the top are cut off by the panel, and the screen is full of text.
    EXPECT_LT(text->y(), 0.0);
    EXPECT_GT(darkPixels(image, QRect(0, 0, 320, 20)), 0);
    EXPECT_GT(darkPixels(image, QRect(0, 455, 320, 20)), 0);

    // A long line wraps at word boundaries within the panel width, and stays the last one.
    const QString words = QStringLiteral("alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu");
    panel->appendLine(words + " " + words + " " + words);
    host->frame();
    ASSERT_GE(text->lines().size(), 3u);
    const auto& lines = text->lines();
    const auto& last = lines.back();
    EXPECT_TRUE(text->text().endsWith("lambda mu"));
    for (const auto& line : lines)
        EXPECT_LE(line->line().naturalTextWidth(), text->width() + 0.5);
    // The row before the last must end in a space or a line break; a row cut inside a word would
    // end in a letter.
    const QTextLine second = lines[lines.size() - 2]->line();
    const QString secondText = text->text().mid(second.textStart(), second.textLength());
    EXPECT_TRUE(secondText.endsWith(u' ') || secondText.endsWith(u'\n')) << secondText.toStdString();
    EXPECT_NEAR(text->y() + last->y() + last->line().height(), 480.0 - gutter, 0.01);
}

TEST_F(ConsolePanelTest, KeepsTheTextBounded) {
    Console::setUseScreen(true);
    for (int i = 0; i < ConsolePanel::MAX_LINES + 50; ++i)
        panel->appendLine(QStringLiteral("entry %1").arg(i));
    // Entries 0 to 49 are the 50 that exceed the limit, and the oldest go first, which leaves
    // entry 50 in front.
    ASSERT_EQ(panel->lines().size(), static_cast<size_t>(ConsolePanel::MAX_LINES));
    EXPECT_EQ(panel->lines().front(), "entry 50");
    EXPECT_EQ(panel->lines().back(), QStringLiteral("entry %1").arg(ConsolePanel::MAX_LINES + 49));

    panel->appendLine(QString(ConsolePanel::MAX_LINE_LENGTH * 3, u'x'));
    // The ellipsis counts towards the limit: the cut line is exactly MAX_LINE_LENGTH long with the
    // ellipsis as its last character.
    EXPECT_EQ(panel->lines().back().size(), ConsolePanel::MAX_LINE_LENGTH);
    EXPECT_TRUE(panel->lines().back().endsWith(QChar(0x2026)));
    host->frame();
    // Only the tail that can show is laid out.
    EXPECT_LT(panel->textField()->text().size(), ConsolePanel::MAX_LINE_LENGTH + 1000);
}

TEST_F(ConsolePanelTest, UninstallsItselfAndNeverOutlivesItsUse) {
    // A newer panel takes over; the old one is closed and dying does not uninstall the new one.
    Console::setUseScreen(true);
    // Screen output is still on, so the newer panel opens at once.
    auto newer = ConsolePanel::create(stage());
    EXPECT_EQ(Console::screenSink(), newer.get());
    EXPECT_FALSE(panel->isOpen());
    EXPECT_TRUE(newer->isOpen());
    panel.reset();
    EXPECT_EQ(Console::screenSink(), newer.get());

    // An open panel is held by the stage; when the stage goes, so does the panel and its installation.
    std::weak_ptr<ConsolePanel> watch = newer;
    // From here only the stage keeps the panel alive.
    newer.reset();
    ASSERT_FALSE(watch.expired());
    info("still shown");
    host->frame();
    under.reset();
    host.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(Console::screenSink(), nullptr);
    // Screen output is still on but no sink is left; logging must cope with that.
    info("no panel to write to");
}

TEST_F(ConsolePanelTest, DensityScalesTheTextAndWritesAPicture) {
    testing_support::ScopedDevice phone{testing_support::phoneDevice(3)};
    stage().resize(540, 960);
    Console::setUseScreen(true);
    panel->appendLine("[i] [00001] Main.Main() :: Screen DPI is 288");
    panel->appendLine("--- [00002] GameState.(s)loadProfiles() :: 3 profiles read from the local store");
    panel->appendLine("/!\\ [00002] AssetLibrary.load() :: a very long line that goes on and on so that it has to "
                      "wrap at a word boundary onto the next row of the panel");
    panel->appendLine("(X) [00003] PageViewer.show() :: no page named \"settings\"");
    const QImage image = shot();
    // At a density scale of 3 the font size of 10 becomes 30.
    EXPECT_EQ(panel->textField()->fontSize(), 30.0);
    EXPECT_EQ(panel->textField()->x(), 6.0);
    EXPECT_GT(darkPixels(image, QRect(0, 0, 540, 40)), 100);
    EXPECT_EQ(image.pixel(539, 959), kWhite);
    const QString dir = QDir::tempPath() + "/panel";
    // QImage::save does not create directories, so the folder must exist first.
    QDir().mkpath(dir);
    image.save(dir + "/console-panel.png");
    // The counter is padded to five digits and carries on from the lines above: i = 0 gives
    // [00004].
    for (int i = 0; i < 40; ++i)
        panel->appendLine(
            QStringLiteral("--- [%1] Round.next() :: piece %2 of the round").arg(i + 4, 5, 10, QChar(u'0')).arg(i));
    const QImage scrolled = shot();
    EXPECT_GT(darkPixels(scrolled, QRect(0, 900, 540, 54)), 100);
    scrolled.save(dir + "/console-panel-scrolled.png");
}

} // namespace
} // namespace tessaru
