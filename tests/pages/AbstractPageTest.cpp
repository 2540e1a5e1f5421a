#include "PagesTestSupport.h"

#include "display/Renderer.h"
#include "display/Shape.h"
#include "foundation/ZTween.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tessaru::testing_pages {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

class AbstractPageTest : public PagesTest {
protected:
    std::shared_ptr<RecordingPage> page = AbstractPage::make<RecordingPage>();

    AbstractPageTest() {
        host.stage().addChild(page);
        page->setWidth(WIDTH);
        page->setHeight(HEIGHT);
        host.frame();
    }
    ~AbstractPageTest() override { page->dispose(); }
};

// Notifications for sequences of exitState values; "|" marks where each value was set.
TEST_F(AbstractPageTest, ExitStateChangesGiveTheFourNotifications) {
    struct Case {
        std::vector<double> states;
        QStringList calls;
        bool lockedAtEnd;
    };
    const Case cases[] = {
        {{0}, {"preShow", "postShow", "|"}, false},
        {{0, -0.25, -0.75, -1}, {"preShow", "postShow", "|", "preHide", "|", "|", "postHide", "|"}, false},
        {{0, -0.25, -0.75}, {"preShow", "postShow", "|", "preHide", "|", "|"}, true},
        {{1, 0.5, 0}, {"preShow", "|", "preShow", "|", "postShow", "|"}, false},
        {{-1, -0.5, 0}, {"preShow", "|", "preShow", "|", "postShow", "|"}, false},
        {{0.5, 0}, {"preShow", "|", "postShow", "|"}, false},
        {{0, 0, 0}, {"preShow", "postShow", "|", "|", "|"}, false},
        {{0, 0.5, 1}, {"preShow", "postShow", "|", "preHide", "|", "postHide", "|"}, false},
    };
    for (const auto& c : cases) {
        auto fresh = AbstractPage::make<RecordingPage>();
        host.stage().addChild(fresh);
        fresh->setWidth(WIDTH);
        fresh->setHeight(HEIGHT);
        host.frame();
        for (const double state : c.states) {
            fresh->setExitState(state);
            fresh->calls << "|";
        }
        EXPECT_EQ(fresh->calls, c.calls) << c.calls.join(' ').toStdString();
        EXPECT_EQ(fresh->isLocked(), c.lockedAtEnd) << c.calls.join(' ').toStdString();
        fresh->dispose();
        fresh->removeFromParent();
    }
}

TEST_F(AbstractPageTest, OffsetShiftsTheContentByWholePixels) {
    page->setExitState(-0.251);
    ASSERT_TRUE(page->scrollRect().has_value());
    EXPECT_EQ(page->scrollRect()->x(), std::round(0.251 * WIDTH));
    page->setExitState(0.5);
    EXPECT_EQ(page->scrollRect()->x(), -WIDTH / 2);
    EXPECT_EQ(page->scrollRect()->width(), WIDTH);
    // Half a pixel: the page going out and the one coming in still meet without a gap.
    const double half = 160.5 / WIDTH;
    page->setExitState(-half);
    const double out = -page->scrollRect()->x();
    page->setExitState(1 - half);
    EXPECT_EQ(-page->scrollRect()->x(), out + WIDTH);
}

// A page sliding out is drawn live from the cached parts it had on screen, and gives them up once
// it is out of view.
TEST_F(AbstractPageTest, ALeavingPageShowsItsLiveContentAndLetsGoOfItsPartsOnceOut) {
    auto marker = page->contentContainer()->addChild(std::make_shared<Box>(40, 40, 0x3366CC));
    marker->setPosition(20, 20);
    auto cached = page->contentContainer()->addChild(std::make_shared<Shape>());
    cached->graphics().beginFill(0x33CC66);
    cached->graphics().drawCircle(60, 120, 20);
    cached->setFilters({BlurFilter{2, 2, 1}});
    page->setExitState(0);
    host.frame();
    page->setExitState(0.5);
    ASSERT_TRUE(page->isLocked());
    EXPECT_TRUE(page->showsWholeContent());
    marker->setColor(0xCC3333);
    host.frame();
    // Shifted right by half the page, the marker shows at x 180 … 220.
    EXPECT_EQ(host.grab().pixel(200, 40), 0xFFCC3333);
    EXPECT_GT(Renderer::layerBytes(*page->contentContainer()), 0);
    page->setExitState(1);
    EXPECT_FALSE(page->isLocked());
    EXPECT_EQ(Renderer::layerBytes(*page->contentContainer()), 0);
    EXPECT_EQ(poll.numInUse() + poll.numAvailable(), 0u);
}

// A page waiting beside the screen shows its content as it is when it comes into view, whether or
// not the content changed while it waited.
TEST_F(AbstractPageTest, AWaitingPageShowsChangesMadeWhileItWaited) {
    for (const bool change : {false, true}) {
        auto fresh = AbstractPage::make<RecordingPage>();
        host.stage().addChild(fresh);
        fresh->setWidth(WIDTH);
        fresh->setHeight(HEIGHT);
        host.frame();
        auto marker = fresh->contentContainer()->addChild(std::make_shared<Box>(40, 40, 0x3366CC));
        marker->setPosition(20, 20);
        fresh->setExitState(1);
        ASSERT_TRUE(fresh->isLocked());
        if (change)
            marker->setColor(0xCC3333);
        fresh->setExitState(0.5);
        host.frame();
        // Shifted right by half the page, the marker shows at x 180 … 220.
        EXPECT_EQ(host.grab().pixel(200, 40), change ? 0xFFCC3333 : 0xFF3366CC) << change;
        fresh->dispose();
        fresh->removeFromParent();
    }
}

TEST_F(AbstractPageTest, PauseAndResumeAreCalledOncePerChange) {
    page->resume();
    page->pause();
    page->pause();
    EXPECT_TRUE(page->isPaused());
    page->resume();
    page->resume();
    EXPECT_EQ(page->calls, (QStringList{"pause", "resume"}));
}

TEST_F(AbstractPageTest, SizeChangesAreLaidOutOncePerFrame) {
    page->setWidth(200);
    page->setWidth(300);
    EXPECT_EQ(page->contentContainer()->scrollRect()->width(), WIDTH);
    host.frame();
    EXPECT_EQ(page->contentContainer()->scrollRect()->width(), 300);
}

TEST_F(AbstractPageTest, NamesItselfByItsClass) {
    EXPECT_EQ(AbstractPage::make<GamePage>()->className(), "GamePage");
    EXPECT_EQ(page->className(), "RecordingPage");
}

class PageSlideTest : public PagesTest {
protected:
    static constexpr double TIME_HALF_SLIDE_MS = 200;
};

// Sliding pages show their live content: the pool holds the overlays' background image only.
TEST_F(PageSlideTest, SlidesTakeNoImagesFromThePool) {
    addPage<MainPage>();
    std::size_t mostInUse = 0;
    const auto slideEnds = [&] {
        mostInUse = std::max(mostInUse, poll.numInUse());
        return !viewer->isMoving();
    };
    for (int i = 0; i < 3; ++i) {
        viewer->addPage(AbstractPage::make<RecordingPage>());
        ASSERT_TRUE(advanceUntil(slideEnds));
        viewer->goBack();
        ASSERT_TRUE(advanceUntil(slideEnds));
    }
    EXPECT_EQ(mostInUse, 0u);
    EXPECT_LE(poll.numAvailable(), 1u);
}

TEST_F(PageSlideTest, SlidingPagesAreLockedUntilTheyRest) {
    auto main = addPage<MainPage>();
    auto next = AbstractPage::make<RecordingPage>();
    viewer->addPage(next);
    host.advance(250);
    EXPECT_TRUE(main->isLocked());
    EXPECT_TRUE(next->isLocked());
    EXPECT_GT(main->exitState(), -1.0);
    EXPECT_LT(main->exitState(), 0.0);
    host.advance(SETTLE_MS);
    EXPECT_FALSE(main->isLocked());
    EXPECT_FALSE(next->isLocked());
    EXPECT_EQ(main->calls, (QStringList{"preShow", "postShow", "preHide", "postHide"}));
    // The slide moves from the first frame: its first offset is already below 1.
    EXPECT_EQ(next->calls, (QStringList{"preShow", "postShow"}));
}

// Pages with a few parts that are drawn from cached rasterizations.
template <class T = RecordingPage> std::shared_ptr<T> pageWithCachedParts(uint32_t colour) {
    auto page = AbstractPage::make<T>();
    for (int i = 0; i < 6; ++i) {
        auto dot = page->contentContainer()->addChild(std::make_shared<Shape>());
        dot->graphics().beginFill(colour);
        dot->graphics().drawCircle(40 + 45 * i, 100, 20);
    }
    return page;
}

// A slide moves in the first frame after the request, forward and back; the page coming in is
// rasterized while it moves, so that the frame it arrives in, and those after, rasterize nothing;
// a page that slid out keeps no rasterizations.
TEST_F(PageSlideTest, SlidesMoveAtOnceAndArriveRasterized) {
    auto main = pageWithCachedParts<MainPage>(0x3366CC);
    viewer->addPage(main);
    host.advance(SETTLE_MS);
    std::shared_ptr<RecordingPage> next;
    for (const bool back : {false, true}) {
        const double from = viewer->position();
        if (back) {
            viewer->goBack();
        } else {
            next = pageWithCachedParts(0xCC3333);
            viewer->addPage(next);
        }
        host.advance(HeadlessHost::FRAME_MS);
        EXPECT_TRUE(viewer->isMoving()) << back;
        EXPECT_NE(viewer->position(), from) << back;
        uint64_t built = 0;
        ASSERT_TRUE(advanceUntil([&] { return !viewer->isMoving(); }, &built)) << back;
        host.advance(SETTLE_MS);
        EXPECT_EQ(Renderer::layersBuilt(), built) << back;
        const auto& shown = viewer->pages().back();
        EXPECT_EQ(shown, back ? std::static_pointer_cast<AbstractPage>(main) : next);
        EXPECT_FALSE(shown->isLocked());
        EXPECT_GT(Renderer::layerBytes(*shown->contentContainer()), 0) << back;
        if (!back) {
            EXPECT_EQ(Renderer::layerBytes(*main->contentContainer()), 0);
        }
        EXPECT_EQ(host.grab().pixel(40, 100), back ? 0xFF3366CC : 0xFFCC3333) << back;
    }
    EXPECT_EQ(poll.numInUse(), 0u);
}

// A page coming in whose parts take longer to rasterize than a frame may spend shows what is
// ready when it comes into view (its background), and then, in place, the whole page.
TEST_F(PageSlideTest, AnIncomingPageShowsWhatIsReadyUntilAllIs) {
    addPage<MainPage>();
    auto next = AbstractPage::make<RecordingPage>();
    constexpr int columns = 8;
    constexpr int rows = 13;
    const auto partCentre = [](int i) { return QPoint(10 + (i % columns) * 18, 10 + (i / columns) * 35); };
    for (int i = 0; i < columns * rows; ++i) {
        auto part = next->contentContainer()->addChild(std::make_shared<Shape>());
        part->graphics().beginFill(0xCC3333);
        part->graphics().drawCircle(partCentre(i).x(), partCentre(i).y(), 5);
        part->setFilters({BlurFilter{2, 2, 3}});
    }
    const QPoint last = partCentre(columns * rows - 1);
    viewer->addPage(next);
    host.advance(HeadlessHost::FRAME_MS);
    // Straight into view, in the next frame.
    ZTween::remove(viewer.get(), "position");
    viewer->setPosition(0.5);
    host.frame();
    ASSERT_TRUE(next->isLocked());
    ASSERT_FALSE(next->showsWholeContent());
    const int shift = static_cast<int>(std::round(next->exitState() * WIDTH));
    EXPECT_EQ(host.grab().pixel(shift + last.x(), last.y()), 0xFFFFFFFFu);
    int frames = 0;
    ASSERT_TRUE(advanceUntil([&] { return ++frames, next->showsWholeContent(); }));
    EXPECT_GT(frames, 1);
    host.frame();
    EXPECT_NE(host.grab().pixel(shift + last.x(), last.y()), 0xFFFFFFFFu);
}

// Both pages of a slide show their changes as they slide.
TEST_F(PageSlideTest, SlidingPagesShowTheirChanges) {
    for (const bool incoming : {true, false}) {
        auto main = addPage<MainPage>();
        auto next = AbstractPage::make<RecordingPage>();
        const auto& changing = incoming ? next->contentContainer() : main->contentContainer();
        auto marker = changing->addChild(std::make_shared<Box>(40, 40, 0x3366CC));
        marker->setPosition(incoming ? 20 : WIDTH - 60, 20);
        viewer->addPage(next);
        host.advance(2 * HeadlessHost::FRAME_MS);
        marker->setColor(0xCC3333);
        host.advance(TIME_HALF_SLIDE_MS);
        const auto& page = incoming ? std::static_pointer_cast<AbstractPage>(next) : main;
        ASSERT_TRUE(page->isLocked()) << incoming;
        const int shift = static_cast<int>(std::round(page->exitState() * WIDTH));
        EXPECT_EQ(host.grab().pixel(shift + static_cast<int>(marker->x()) + 20, 40), 0xFFCC3333) << incoming;
        viewer->removeFromParent();
        viewer = host.stage().addChild(std::make_shared<PageViewer>());
        viewer->setWidth(WIDTH);
        viewer->setHeight(HEIGHT);
    }
}

} // namespace
} // namespace tessaru::testing_pages
