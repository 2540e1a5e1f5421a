/*
 * Drives a page viewer on a headless screen and checks its page stack, page groups, slides, key
 * handling and pausing. A request such as addPage or goBack starts a slide, the host's clock is
 * advanced until things settle, and the stack, position and recorded calls are then compared. A
 * position is an index into the stack, and a page's exit state is its own index minus that
 * position, held between -1 and 1. Order matters: a request made during a slide does not move the
 * viewer, so the fixture's addPage and goBack helpers wait SETTLE_MS before they return.
 */
#include "PagesTestSupport.h"

#include "display/DisplayEvents.h"
#include "foundation/ZTween.h"
#include "pages/DialogViewer.h"
#include "ui/EmptyMobileButton.h"

#include <algorithm>

namespace tessaru::testing_pages {
namespace {

class PageViewerTest : public PagesTest {};

TEST_F(PageViewerTest, FirstPageIsShownAtOnceAndReportedOnce) {
    auto main = AbstractPage::make<MainPage>();
    viewer->addPage(main);
    // The first page has nothing to slide from, so the viewer is at rest before a frame has run,
    // and one frame is enough for both show notifications.
    EXPECT_FALSE(viewer->isMoving());
    host.frame();
    EXPECT_EQ(viewer->position(), 0.0);
    EXPECT_EQ(main->exitState(), 0.0);
    EXPECT_EQ(main->calls, (QStringList{"preShow", "postShow"}));
    EXPECT_FALSE(main->isLocked());
    host.advance(SETTLE_MS);
    // The whole list is compared after a full settle, so a second report of the same page would
    // fail here.
    EXPECT_EQ(*screens, QStringList{"MainPage"});
    EXPECT_EQ(main->width(), WIDTH);
    EXPECT_EQ(main->height(), HEIGHT);
}

TEST_F(PageViewerTest, NewGameFlowLeavesMainAndGamePages) {
    addPage<MainPage>();
    viewer->startPageGroup("newGame");
    for (int i = 0; i < 6; ++i)
        addPage<WizardPage>();
    EXPECT_EQ(viewer->position(), 6.0);
    // The copy keeps the wizard pages alive once the viewer has let go of them, so their disposed
    // flags can be read below. Index 0, the main page, is skipped.
    std::vector<std::shared_ptr<AbstractPage>> wizard(viewer->pages().begin() + 1, viewer->pages().end());
    viewer->endPageGroup("newGame");
    viewer->startPageGroup("continueGame");
    // The numbers are stack indexes: newGame was opened with page 0 on top and ended at page 6, so
    // it covers pages 1 to 6. The end of -1 marks continueGame as still open.
    EXPECT_EQ(groups(), (QStringList{"newGame 0 6", "continueGame 6 -1"}));
    auto game = addPage<GamePage>();

    EXPECT_EQ(pageNames(), (QStringList{"MainPage", "GamePage"}));
    // GamePage went in at index 7. Taking out pages 1 to 6 brings it to 7 - 6 = 1, and the
    // position and the start of continueGame (6 to 0) have to shift by the same six.
    EXPECT_EQ(viewer->position(), 1.0);
    EXPECT_EQ(groups(), QStringList{"continueGame 0 -1"});
    for (const auto& page : wizard)
        EXPECT_TRUE(std::static_pointer_cast<RecordingPage>(page)->disposed);
    EXPECT_EQ(game->exitState(), 0.0);
    EXPECT_EQ(viewer->pages().front()->exitState(), -1.0);
    // Removing the wizard pages adds no entry: each page was reported when it was shown, and
    // nothing is reported for the pages uncovered or dropped in between.
    EXPECT_EQ(*screens, (QStringList{"MainPage", "WizardPage", "WizardPage", "WizardPage", "WizardPage", "WizardPage",
                                     "WizardPage", "GamePage"}));

    goBack();
    EXPECT_EQ(pageNames(), QStringList{"MainPage"});
    EXPECT_TRUE(viewer->currentGroups().empty());
    EXPECT_TRUE(game->disposed);
    EXPECT_EQ(screens->last(), "MainPage");
}

TEST_F(PageViewerTest, GoingBackInsideTheWizardKeepsThenDropsItsGroup) {
    addPage<MainPage>();
    viewer->startPageGroup("newGame");
    addPage<WizardPage>();
    addPage<WizardPage>();
    auto third = addPage<WizardPage>();
    goBack();
    EXPECT_EQ(viewer->pages().size(), 3u);
    EXPECT_TRUE(third->disposed);
    // Pages 1 and 2 still lie above the group's start at 0, so the group stays open.
    EXPECT_EQ(groups(), QStringList{"newGame 0 -1"});
    // Ending a group that is not open leaves the open one as it is.
    viewer->endPageGroup("settings");
    EXPECT_EQ(groups(), QStringList{"newGame 0 -1"});
    // Two steps lead from index 2 to index 0, the group's start, where the group is dropped
    // without having been ended. Ending it afterwards must find nothing to change.
    goBack();
    goBack();
    EXPECT_EQ(pageNames(), QStringList{"MainPage"});
    EXPECT_TRUE(viewer->currentGroups().empty());
    viewer->endPageGroup("newGame");
    EXPECT_TRUE(viewer->currentGroups().empty());
}

TEST_F(PageViewerTest, FinishingAndPlayingOnReplaceTheGameAndFinishPages) {
    addPage<MainPage>();
    viewer->startPageGroup("continueGame");
    auto game = addPage<GamePage>();
    viewer->endPageGroup("continueGame");
    // This group opens at index 1 with GamePage on top, so FinishPage arrives at index 2. Removing
    // the ended continueGame page then moves FinishPage to 1 and the group's start to 0.
    viewer->startPageGroup("finishGame");
    addPage<FinishPage>();
    EXPECT_EQ(pageNames(), (QStringList{"MainPage", "FinishPage"}));
    EXPECT_TRUE(game->disposed);
    EXPECT_EQ(groups(), QStringList{"finishGame 0 -1"});
    EXPECT_EQ(viewer->position(), 1.0);

    viewer->endPageGroup("finishGame");
    viewer->startPageGroup("continueGame");
    auto again = addPage<GamePage>();
    EXPECT_EQ(pageNames(), (QStringList{"MainPage", "GamePage"}));
    // Compares the objects, since the class name alone could not tell the new GamePage from the
    // disposed one.
    EXPECT_EQ(viewer->pages().back(), again);
    EXPECT_EQ(groups(), QStringList{"continueGame 0 -1"});
}

TEST_F(PageViewerTest, ChoosingAProfileRemovesTheSelector) {
    addPage<MainPage>();
    viewer->startPageGroup("profileSelector");
    addPage<ProfileSelectorPage>();
    viewer->endPageGroup("profileSelector");
    viewer->startPageGroup("continueGame");
    addPage<GamePage>();
    EXPECT_EQ(pageNames(), (QStringList{"MainPage", "GamePage"}));
    EXPECT_EQ(groups(), QStringList{"continueGame 0 -1"});
    EXPECT_EQ(screens->last(), "GamePage");
}

TEST_F(PageViewerTest, RequestsDuringASlideAreDropped) {
    addPage<MainPage>();
    addPage();
    viewer->addPage(AbstractPage::make<RecordingPage>());
    // 100 ms is well inside the 0.5 s slide, so both requests below arrive while the viewer is
    // moving.
    host.advance(100);
    ASSERT_TRUE(viewer->isMoving());
    viewer->goBack();
    auto late = AbstractPage::make<RecordingPage>();
    viewer->addPage(late);
    host.advance(SETTLE_MS);
    // The late page still joins the stack, making four, but no slide to it starts: it waits off
    // screen at exit state 1. The position of 2 is where the running slide was heading, so goBack
    // had no effect either.
    EXPECT_EQ(viewer->pages().size(), 4u);
    EXPECT_EQ(viewer->position(), 2.0);
    EXPECT_EQ(late->exitState(), 1.0);
    EXPECT_FALSE(viewer->isMoving());
}

// A button on the page that adds a page when tapped, as a menu's or a footer's does.
class PageWithButton : public RecordingPage {
public:
    std::shared_ptr<EmptyMobileButton> button;

protected:
    void init() override {
        button = container->addChild(std::make_shared<EmptyMobileButton>());
        button->setWidth(100);
        button->setHeight(100);
        // The listener captures nothing and reaches the viewer through its instance getter, so the
        // page needs no link to the fixture.
        button->addEventListener(MobileButton::EVENT_TOUCH_CLICK, this, [](const Event&) {
            PageViewer::getInstance()->addPage(AbstractPage::make<RecordingPage>());
        });
    }
};

TEST_F(PageViewerTest, ATapActsOnceWhileTheSlideItStartedIsPendingOrMoving) {
    addPage<MainPage>();
    auto page = addPage<PageWithButton>();
    host.tap(50, 50);
    ASSERT_EQ(viewer->pages().size(), 3u);
    // Eight frames are about 133 ms, which spans the wait before the slide and part of the slide
    // itself. If the page still took taps, each could push another page beyond the three.
    for (int i = 0; i < 8; ++i) {
        host.advance(HeadlessHost::FRAME_MS);
        host.tap(50, 50);
    }
    host.advance(SETTLE_MS);
    EXPECT_EQ(viewer->pages().size(), 3u);
    EXPECT_EQ(viewer->position(), 2.0);

    // Back on the page once the slide has ended, its button works again.
    goBack();
    host.tap(50, 50);
    host.advance(SETTLE_MS);
    EXPECT_EQ(viewer->pages().size(), 3u);
    EXPECT_EQ(viewer->position(), 2.0);
}

TEST_F(PageViewerTest, GoBackWithOnePageDoesNothing) {
    auto main = addPage<MainPage>();
    viewer->goBack();
    host.advance(SETTLE_MS);
    EXPECT_EQ(viewer->pages().size(), 1u);
    EXPECT_EQ(*screens, QStringList{"MainPage"});
    // With a single page left, the back key is reported as unhandled.
    EXPECT_FALSE(host.back());
}

TEST_F(PageViewerTest, FractionalPositionSplitsTheTwoPagesAround) {
    for (int i = 0; i < 3; ++i)
        viewer->addPage(AbstractPage::make<RecordingPage>());
    host.advance(SETTLE_MS);
    // Before its first frame, a slide request replaces the pending one: the viewer went straight to 2.
    EXPECT_EQ(viewer->position(), 2.0);
    struct Case {
        double position;
        double exit0, exit1, exit2;
    };
    // Each exit state is index minus position, clamped: at 1.25 the pages get 0 - 1.25 = -1.25,
    // held at -1, then -0.25 and 0.75. Position 7 lies past the stack and acts as 2, the last
    // index. The fractions are exact in binary, so they can be compared for equality.
    const Case cases[] = {{1.25, -1, -0.25, 0.75}, {0.5, -0.5, 0.5, 1}, {2, -1, -1, 0}, {0, 0, 1, 1}, {7, -1, -1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        viewer->setPosition(c.position);
        host.frame();
        EXPECT_EQ(viewer->pages()[0]->exitState(), c.exit0);
        EXPECT_EQ(viewer->pages()[1]->exitState(), c.exit1);
        EXPECT_EQ(viewer->pages()[2]->exitState(), c.exit2);
    }
}

TEST_F(PageViewerTest, BackKeyClosesADialogBeforeGoingBack) {
    addPage<MainPage>();
    addPage();
    viewer->showDialog("Title", "Message", {"OK"}, {1}, {}, true);
    host.advance(SETTLE_MS);
    int closed = 0;
    // The handler writes to a local by reference, so it has to be removed before the test returns.
    viewer->addEventListener(PageViewer::EVENT_CLOSED_DIALOG, this, [&](const Event&) { ++closed; });

    EXPECT_TRUE(host.back());
    host.advance(SETTLE_MS);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(viewer->pages().size(), 2u);

    EXPECT_TRUE(host.back());
    host.advance(SETTLE_MS);
    EXPECT_EQ(viewer->pages().size(), 1u);
    viewer->removeEventListeners(this);
}

TEST_F(PageViewerTest, DesktopBackKeysGoBackAndPageKeysDoNot) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool goesBack;
    };
    const Case cases[] = {{Qt::Key_Escape, {}, true},    {Qt::Key_Left, Qt::AltModifier, true},
                          {Qt::Key_Backspace, {}, true}, {Qt::Key_Back, {}, true},
                          {Qt::Key_PageUp, {}, false},   {Qt::Key_PageDown, {}, false},
                          {Qt::Key_Left, {}, false}};
    addPage<MainPage>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        addPage();
        host.advance(SETTLE_MS);
        EXPECT_EQ(host.desktopKey(c.key, c.modifiers), c.goesBack);
        host.advance(SETTLE_MS);
        EXPECT_EQ(viewer->pages().size(), c.goesBack ? 1u : 2u);
        // The key left the extra page in place, so it is taken off here and the next case again
        // starts with the main page alone.
        if (!c.goesBack)
            viewer->goBack();
        host.advance(SETTLE_MS);
    }
}

TEST_F(PageViewerTest, TabReachesOnlyThePageOnScreenOrTheDialogAboveIt) {
    auto button = [](AbstractPage& page) {
        auto b = page.addChild(std::make_shared<EmptyMobileButton>());
        b->setPosition(20, 200);
        b->setWidth(200);
        b->setHeight(60);
        return b;
    };
    auto first = button(*addPage<MainPage>());
    auto second = button(*addPage());
    ASSERT_NE(viewer->keyboard(), nullptr);
    // The main page's button is still in the stack but its page is off screen, so Tab must not
    // find it.
    EXPECT_EQ(viewer->keyboard()->reachableControls(), std::vector<DisplayObject*>{second.get()});

    viewer->showDialog("Title", "Message", {"OK", "Cancel"}, {1, 2}, {}, true);
    host.advance(SETTLE_MS);
    const std::vector<DisplayObject*> reachable = viewer->keyboard()->reachableControls();
    ASSERT_EQ(reachable.size(), 2u);
    EXPECT_TRUE(std::find(reachable.begin(), reachable.end(), second.get()) == reachable.end());
    int closed = 0;
    viewer->addEventListener(PageViewer::EVENT_CLOSED_DIALOG, this, [&](const Event&) { ++closed; });
    // Two Tabs move the focus to the second button, Cancel, and Return clicks it, which gives the
    // value 2.
    EXPECT_TRUE(host.key(Qt::Key_Tab));
    EXPECT_TRUE(host.key(Qt::Key_Tab));
    EXPECT_TRUE(host.key(Qt::Key_Return));
    host.advance(SETTLE_MS);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(viewer->getClickedDialogButtonValue(), QVariant(2));
    EXPECT_EQ(viewer->keyboard()->reachableControls(), std::vector<DisplayObject*>{second.get()});
    viewer->removeEventListeners(this);
    (void)first;
}

TEST_F(PageViewerTest, DeactivationPausesOnlyThePageOnScreen) {
    auto main = addPage<MainPage>();
    auto second = addPage();
    // Forgets the calls made while the pages were shown and hidden, so that only pausing is
    // compared.
    main->calls.clear();
    second->calls.clear();
    // The second deactivation must not pause again: the list below holds one pause and one resume.
    host.deactivate();
    host.deactivate();
    EXPECT_TRUE(second->isPaused());
    EXPECT_FALSE(main->isPaused());
    host.activate();
    EXPECT_FALSE(second->isPaused());
    EXPECT_EQ(second->calls, (QStringList{"pause", "resume"}));
    EXPECT_TRUE(main->calls.isEmpty());
}

} // namespace
} // namespace tessaru::testing_pages
