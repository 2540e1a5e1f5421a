/*
 * Checks the viewer's tooltip layer: how balloons replace one another, how they close, where they
 * point and how the focused element is lifted above the blurred page. showTooltip makes a new
 * current balloon, which fades in after a few frames while the previous one fades out. Its third
 * argument decides what the balloon's button does: with false a press is only reported as a click,
 * with true it closes the layer. Events are collected in one list, so the tests can compare both
 * their number and their order, and each test lets the fades settle before it looks at a final
 * state.
 */
#include "PagesTestSupport.h"

#include "display/Renderer.h"
#include "pages/TooltipBalloon.h"
#include "pages/TooltipViewer.h"

#include <algorithm>
#include <cmath>

namespace tessaru::testing_pages {
namespace {

class TooltipTest : public PagesTest {
protected:
    QStringList events;
    // A 50 by 40 box placed at (100, 200), so it covers x 100 to 150 and y 200 to 240. The
    // expected anchors and bitmap bounds below are derived from these numbers.
    std::shared_ptr<Box> element;

    TooltipTest() {
        auto page = addPage<MainPage>();
        element = page->contentContainer()->addChild(std::make_shared<Box>(50, 40, 0x2277DD));
        element->setPosition(100, 200);
        for (const char* type : {PageViewer::EVENT_CLICKED_TOOLTIP_BUTTON, PageViewer::EVENT_CLOSED_TOOLTIP}) {
            const QString name = QString::fromLatin1(type);
            // The name is captured by value because the loop variable is gone by the time an event
            // arrives.
            viewer->addEventListener(name, this, [this, name](const Event&) { events << name; });
        }
    }
    // The events list is destroyed before the base class takes the viewer down, so the listeners
    // that write to it must go first.
    ~TooltipTest() override { viewer->removeEventListeners(this); }

    [[nodiscard]] TooltipViewer& layer() const { return viewer->tooltipViewer(); }
    [[nodiscard]] std::shared_ptr<TooltipBalloon> balloon() const {
        return std::static_pointer_cast<TooltipBalloon>(layer().currentElement());
    }
    // Presses at the centre of the button in stage coordinates, so the input goes through the host
    // like a real touch and reaches the button only if it can be hit there.
    void pressButton() {
        const auto& button = balloon()->button();
        const QPointF centre = button->localToGlobal(QPointF(button->width() / 2, button->height() / 2));
        host.press(centre.x(), centre.y());
        host.release(centre.x(), centre.y());
    }
    // Where the arrow's tip is, in stage coordinates.
    [[nodiscard]] QPointF arrowTip() const {
        // The tip is at (length, 0) in the triangle's own coordinates. Converting that point takes
        // in the triangle's placement and rotation, so it holds for each direction of the arrow.
        const auto& triangle = balloon()->triangle();
        return triangle->localToGlobal(QPointF(triangle->length(), 0));
    }
};

TEST_F(TooltipTest, ATipChainCrossFadesWithoutClosingTheLayer) {
    viewer->showTooltip("First tip", "Next", false, element, TooltipViewer::POSITION_BELOW);
    host.advance(SETTLE_MS);
    // Holding the old balloon keeps its address from being reused, so the later inequality really
    // proves that a new one was made.
    const auto first = balloon();
    pressButton();
    host.advance(SETTLE_MS);
    EXPECT_EQ(events, QStringList{"onClickedTooltipButton"});
    EXPECT_TRUE(layer().isVisible());

    viewer->showTooltip("Last tip", "Got it", true, element, TooltipViewer::POSITION_ABOVE);
    // Twenty frames are about a third of a second, longer than a 0.2 s fade. The layer must stay
    // fully visible in each of them, or the page would flash through between tips.
    for (int i = 0; i < 20; ++i) {
        host.advance(HeadlessHost::FRAME_MS);
        EXPECT_EQ(layer().visibility(), 1.0);
    }
    EXPECT_EQ(layer().elements().size(), 1u);
    EXPECT_NE(balloon(), first);
    EXPECT_EQ(events, QStringList{"onClickedTooltipButton"});

    pressButton();
    // The closed event comes at the end of the 0.2 s fade: not yet after 150 ms, but there after
    // 250 ms. A tip that closes itself reports no click.
    host.advance(150);
    EXPECT_EQ(events.size(), 1);
    host.advance(100);
    EXPECT_EQ(events, (QStringList{"onClickedTooltipButton", "onClosedTooltip"}));
    EXPECT_FALSE(layer().focusedDisplayObjectBitmap());
}

// The first balloon starts to fade out in the frame after the request and takes no press on its
// way out (it would be read as an answer to the next tip); the next one fades in once its images
// are ready, and no frame of its fade rasterizes anything.
TEST_F(TooltipTest, ACrossFadeMovesAtOnceAndTheNextBalloonJoinsOnceReady) {
    viewer->showTooltip("First tip", "Next", false, element, TooltipViewer::POSITION_BELOW);
    host.advance(SETTLE_MS);
    const auto first = balloon();
    // Taken while the first balloon is settled, as it is pressed at this spot after it has started
    // to fade.
    const QPointF firstButton =
        first->button()->localToGlobal(QPointF(first->button()->width() / 2, first->button()->height() / 2));
    viewer->showTooltip("Last tip", "Got it", true, element, TooltipViewer::POSITION_ABOVE);
    const auto next = balloon();
    host.advance(HeadlessHost::FRAME_MS);
    EXPECT_LT(first->visibility(), 1.0);
    host.press(firstButton.x(), firstButton.y());
    host.release(firstButton.x(), firstButton.y());
    uint64_t built = 0;
    // Stops at the first frame that shows the next balloon and keeps the layer count from before
    // that frame. An equal count after the fade means that no layer was built from that frame on.
    ASSERT_TRUE(advanceUntil([&] { return next->visibility() > 0.0; }, &built));
    host.advance(SETTLE_MS);
    EXPECT_EQ(Renderer::layersBuilt(), built);
    EXPECT_EQ(layer().elements(), (std::vector<std::shared_ptr<PageViewerOverlayElement>>{next}));
    EXPECT_EQ(next->visibility(), 1.0);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(layer().isVisible());
}

// A balloon replaced before its fade started is dropped unseen; closing the layer meanwhile
// leaves the newest balloon to fade out with it.
TEST_F(TooltipTest, ABalloonReplacedOrClosedBeforeItsFadeIsHandledAtOnce) {
    for (const bool close : {false, true}) {
        viewer->showTooltip("First tip", "Next", false, element, TooltipViewer::POSITION_BELOW);
        host.advance(SETTLE_MS);
        viewer->showTooltip("Second tip", "Next", false, element, TooltipViewer::POSITION_BELOW);
        const auto unseen = balloon();
        // The balloon has not begun to fade in, yet closing leaves it as the only element at
        // visibility 1: the old one is removed at once and the layer's own fade hides the rest.
        if (close) {
            EXPECT_TRUE(layer().tryToGoBack());
            EXPECT_EQ(layer().elements().size(), 1u);
            EXPECT_EQ(unseen->visibility(), 1.0);
            host.advance(SETTLE_MS);
            EXPECT_TRUE(layer().elements().empty());
            EXPECT_FALSE(layer().isVisible());
            continue;
        }
        viewer->showTooltip("Third tip", "Got it", true, element, TooltipViewer::POSITION_ABOVE);
        // The two are the first balloon, still fading out, and the third. The second was never
        // seen, so it leaves the list without a fade.
        EXPECT_EQ(layer().elements().size(), 2u);
        EXPECT_EQ(std::find(layer().elements().begin(), layer().elements().end(), unseen), layer().elements().end());
        host.advance(SETTLE_MS);
        ASSERT_EQ(layer().elements().size(), 1u);
        EXPECT_EQ(balloon()->visibility(), 1.0);
        // Closes the layer so that the next round starts with it hidden. Each round thus adds one
        // closed event, two in the end.
        EXPECT_TRUE(layer().tryToGoBack());
        host.advance(SETTLE_MS);
    }
    EXPECT_EQ(events, (QStringList{"onClosedTooltip", "onClosedTooltip"}));
}

TEST_F(TooltipTest, BackKeyClosesATipThatWouldNotCloseItself) {
    viewer->showTooltip("A tip", "Next", false, element, TooltipViewer::POSITION_BELOW);
    host.advance(SETTLE_MS);
    // The layer takes the key before the page stack does, even for a tip whose own button would
    // not close it.
    EXPECT_TRUE(host.back());
    host.advance(SETTLE_MS);
    EXPECT_EQ(events, QStringList{"onClosedTooltip"});
    EXPECT_EQ(viewer->pages().size(), 1u);
}

TEST_F(TooltipTest, ArrowTipTouchesTheFocusedElement) {
    struct Case {
        const char* position;
        QPointF tip;
    };
    // The tip meets the middle of the element's facing side: below gives (100 + 50 / 2, 200 + 40)
    // = (125, 240), and left gives (100, 200 + 40 / 2) = (100, 220).
    const Case cases[] = {{TooltipViewer::POSITION_BELOW, {125, 240}},
                          {TooltipViewer::POSITION_ABOVE, {125, 200}},
                          {TooltipViewer::POSITION_LEFT, {100, 220}},
                          {TooltipViewer::POSITION_RIGHT, {150, 220}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        viewer->showTooltip("Look here", "OK", true, element, c.position);
        host.advance(SETTLE_MS);
        const auto b = balloon();
        EXPECT_EQ(b->anchorX(), c.tip.x());
        EXPECT_EQ(b->anchorY(), c.tip.y());
        // The anchor is compared exactly, but the tip has been through a transform, so tiny
        // rounding errors are allowed.
        EXPECT_NEAR(arrowTip().x(), c.tip.x(), 1e-9);
        EXPECT_NEAR(arrowTip().y(), c.tip.y(), 1e-9);
        const double a = TooltipBalloon::ARROW_SIZE();
        if (QString::fromLatin1(c.position) == QLatin1String("below")) {
            // The arrow fills the gap between element and box, so the box starts one arrow size
            // under the element's lower edge at 240, or ends one above its upper edge at 200.
            EXPECT_EQ(b->box()->y(), 240 + a);
            EXPECT_GT(b->message()->y(), b->box()->y());
        } else if (QString::fromLatin1(c.position) == QLatin1String("above")) {
            EXPECT_EQ(b->box()->y() + b->box()->height(), 200 - a);
            EXPECT_LT(b->button()->y() + b->button()->height(), 200 - a);
        }
        EXPECT_EQ(b->box()->x() >= TooltipViewer::BALLOON_SIDE_MARGIN(), true);
    }
}

TEST_F(TooltipTest, WithoutElementOrPositionTheBalloonIsCentredWithoutArrow) {
    viewer->showTooltip("Welcome", "OK", true);
    host.advance(SETTLE_MS);
    const auto b = balloon();
    EXPECT_FALSE(b->triangle()->visible());
    EXPECT_FALSE(layer().focusedDisplayObjectBitmap());
    const double margin = TooltipViewer::BALLOON_SIDE_MARGIN();
    EXPECT_EQ(b->box()->x(), margin);
    EXPECT_EQ(b->box()->width(), WIDTH - 2 * margin);
    // The box's middle lies one margin above the middle of the screen, to within a pixel.
    EXPECT_NEAR(b->box()->y() + b->box()->height() / 2, HEIGHT / 2.0 - margin, 1.0);
}

TEST_F(TooltipTest, FractionalElementIsLiftedSharpAndReusedDuringTheFade) {
    element->setPosition(100.5, 200.25);
    viewer->showTooltip("Sharp", "OK", false, element, TooltipViewer::POSITION_BELOW);
    // Stops in the middle of the layer's fade, so the bitmap seen here can be compared with the
    // one left after it.
    ASSERT_TRUE(advanceUntil([&] { return layer().visibility() > 0.0; }));
    ASSERT_LT(layer().visibility(), 1.0);
    const auto lifted = layer().focusedDisplayObjectBitmap();
    ASSERT_TRUE(lifted);
    // The element covers x 100.5 to 150.5 and y 200.25 to 240.25. Rounded outwards to whole pixels
    // and widened by 4 on each side, that is x 96 to 155 and y 196 to 245, hence 59 by 49.
    EXPECT_EQ(lifted->x(), 96);
    EXPECT_EQ(lifted->y(), 196);
    EXPECT_EQ(lifted->bitmapData()->width(), 59);
    EXPECT_EQ(lifted->bitmapData()->height(), 49);
    EXPECT_TRUE(lifted->bitmapData()->transparent());
    host.advance(SETTLE_MS);
    EXPECT_EQ(layer().focusedDisplayObjectBitmap(), lifted);
    const QImage screen = host.grab();
    EXPECT_EQ(screen.pixel(125, 220), 0xFF2277DD);
    // Outside the element the screen is the blurred page under the light grey cover.
    EXPECT_NE(screen.pixel(125, 190), 0xFFFFFFFF);
    EXPECT_NE(screen.pixel(125, 190), 0xFF2277DD);

    // A new request must lift the element again from its new place: 140.5 rounds down to 140, less
    // 4 is 136. The anchor keeps the fraction, 140.5 + 25 = 165.5.
    element->setX(140.5);
    viewer->showTooltip("Moved", "OK", false, element, TooltipViewer::POSITION_BELOW);
    host.advance(SETTLE_MS);
    ASSERT_TRUE(layer().focusedDisplayObjectBitmap());
    EXPECT_EQ(layer().focusedDisplayObjectBitmap()->x(), 136);
    EXPECT_EQ(balloon()->anchorX(), 165.5);
}

TEST_F(TooltipTest, AFocusedElementThatDiesIsDropped) {
    viewer->showTooltip("Gone soon", "OK", false, element, TooltipViewer::POSITION_BELOW);
    host.advance(SETTLE_MS);
    // Removing the element and resetting the pointer gives up the parent's and the fixture's
    // references. The layer must then drop its lifted copy when the background is updated.
    element->removeFromParent();
    element.reset();
    layer().updateBackground();
    EXPECT_FALSE(layer().focusedDisplayObjectBitmap());
}

} // namespace
} // namespace tessaru::testing_pages
