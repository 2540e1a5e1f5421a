// Resizing the window while an overlay is open: a tip in a round follows its piece, and every
// layer remakes its blurred background at the new size and keeps its element on screen.

#include "AppTestSupport.h"

#include "game/GameField.h"
#include "game/GamePage.h"
#include "pages/MenuViewer.h"
#include "pages/OverlayButtonBox.h"
#include "pages/TooltipBalloon.h"
#include "pages/TooltipViewer.h"

namespace tessaru::testing_app {
namespace {

struct Size {
    int width, height;
};
// Phone shapes from the narrowest phone up, and a turned one (the stage is rotated).
constexpr Size kSizes[] = {{400, 720}, {320, 480}, {360, 640}, {640, 360}, {320, 480}};

class ResizeWithOverlayTest : public AppTest {
protected:
    void resize(Size size) {
        host.stage().resize(size.width, size.height);
        // The layers follow within two frames; the background is made over a few more.
        advance(10 * HeadlessHost::FRAME_MS);
    }

    // The layer's background is the viewer's size and its element lies inside the viewer.
    void expectFitted(const PageViewerOverlay& layer, const DisplayObject& element) {
        const auto& background = layer.backgroundBitmap();
        ASSERT_NE(background, nullptr);
        ASSERT_NE(background->bitmapData(), nullptr);
        EXPECT_EQ(background->bitmapData()->width(), static_cast<int>(std::ceil(viewer().width())));
        EXPECT_EQ(background->bitmapData()->height(), static_cast<int>(std::ceil(viewer().height())));
        const QRectF inViewer = element.getRect(&viewer());
        const QRectF area(0, 0, viewer().width(), viewer().height());
        EXPECT_TRUE(area.adjusted(-0.5, -0.5, 0.5, 0.5).contains(inViewer))
            << inViewer.x() << "," << inViewer.y() << " " << inViewer.width() << "x" << inViewer.height();
    }
};

TEST_F(ResizeWithOverlayTest, ATipAndItsLiftedPieceFollowThePieceAndEnterStillWorks) {
    storeProfiles({playableProfile(QStringLiteral("kb"), QStringLiteral("Kei"))});
    launch();
    advance(SETTLE_MS);
    EXPECT_TRUE(host.key(Qt::Key_Tab));
    EXPECT_TRUE(host.key(Qt::Key_Return));
    advance(SETTLE_MS);
    ASSERT_EQ(pageNames(), (QStringList{"MainPage", "GamePage"}));
    const auto game = std::dynamic_pointer_cast<GamePage>(viewer().pages().back());
    ASSERT_NE(game, nullptr);
    TooltipViewer& tips = viewer().tooltipViewer();
    // The introduction's welcome, then its first step about the prompt piece.
    for (int i = 0; i < 4 && !(tips.isVisible() && tips.focusedDisplayObjectBitmap()); ++i) {
        host.key(Qt::Key_Return);
        advance(SETTLE_MS);
    }
    ASSERT_TRUE(tips.isVisible());
    ASSERT_NE(tips.focusedDisplayObjectBitmap(), nullptr);
    const auto balloon = std::dynamic_pointer_cast<TooltipBalloon>(tips.currentElement());
    ASSERT_NE(balloon, nullptr);

    for (const Size& size : kSizes) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width).arg(size.height).toStdString());
        resize(size);
        ASSERT_TRUE(tips.isVisible());
        EXPECT_EQ(tips.currentElement(), balloon);
        expectFitted(tips, *balloon);
        // The lifted image covers the piece where it is now, and the arrow touches it.
        const auto top = game->field()->topPiece();
        ASSERT_NE(top, nullptr);
        const QRectF piece = top->getBounds(&viewer());
        ASSERT_TRUE(tips.focusedDisplayObjectRectangle().has_value());
        const QRectF lifted = *tips.focusedDisplayObjectRectangle();
        EXPECT_NEAR(lifted.center().x(), piece.center().x(), 0.5);
        EXPECT_NEAR(lifted.center().y(), piece.center().y(), 0.5);
        const QRectF image = tips.focusedDisplayObjectBitmap()->getBounds(&viewer());
        EXPECT_TRUE(image.adjusted(-1, -1, 1, 1).contains(piece));
        const QRectF pieceRect = top->getRect(&viewer());
        EXPECT_NEAR(balloon->getBounds(&viewer()).top(), pieceRect.bottom(), 2.0);
    }

    // Enter presses the balloon's button: the chain moves on to its next step.
    ASSERT_NE(tips.waitingButton(), nullptr);
    EXPECT_TRUE(host.key(Qt::Key_Return));
    advance(SETTLE_MS);
    EXPECT_NE(tips.currentElement(), balloon);
}

TEST_F(ResizeWithOverlayTest, DialogsAndMenusStayOnScreenOverTheNewLayout) {
    launch();
    advance(SETTLE_MS);
    struct Layer {
        const char* name;
        std::function<void()> open;
        PageViewerOverlay& layer;
    };
    const Layer layers[] = {
        {"dialog",
         [&] {
             viewer().showDialog(QStringLiteral("A title"), QStringLiteral("A message that takes a line or two."),
                                 {QStringLiteral("OK"), QStringLiteral("Cancel")}, {1, 2}, {}, true);
         },
         viewer().dialogViewer()},
        {"menu",
         [&] {
             viewer().showMenu({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")}, {1, 2, 3},
                               true);
         },
         viewer().menuViewer()},
    };
    for (const Layer& l : layers) {
        SCOPED_TRACE(l.name);
        resize({320, 480});
        l.open();
        advance(SETTLE_MS);
        ASSERT_TRUE(l.layer.isVisible());
        const auto element = l.layer.currentElement();
        ASSERT_NE(element, nullptr);
        for (const Size& size : kSizes) {
            SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width).arg(size.height).toStdString());
            resize(size);
            EXPECT_EQ(l.layer.currentElement(), element);
            expectFitted(l.layer, *element);
        }
        EXPECT_TRUE(host.back());
        advance(SETTLE_MS);
        EXPECT_FALSE(l.layer.isVisible());
    }
}

} // namespace
} // namespace tessaru::testing_app
