/*
 * Opens dialogs and menus over the page viewer and checks their events, fades, blurred background
 * and layout. A request makes a box the layer's current element and the layer fades in; pressing a
 * button reports its value at once, and with auto-close the layer then fades out and reports the
 * closing. The fixture writes these events into one list, so a test can compare their order and
 * values together. Time passes only through the host, so a test can stop in the middle of a fade.
 * Where the moment depends on rasterizing, it waits for a condition instead of a fixed time.
 */
#include "PagesTestSupport.h"

#include "display/DisplayEvents.h"
#include "display/Renderer.h"
#include "pages/Dialog.h"
#include "pages/DialogViewer.h"
#include "pages/MenuDialog.h"
#include "pages/MenuViewer.h"

#include <cmath>
#include <vector>

namespace tessaru::testing_pages {
namespace {

// Records the viewer's dialog and menu events with the value readable at each.
class OverlayTest : public PagesTest {
protected:
    // Entries have the form "type=value", such as "onClickedDialogButton=1", with "null" for a
    // closing that no button caused.
    QStringList events;

    OverlayTest() {
        addPage<MainPage>();
        const auto record = [this](const char* type, bool menu) {
            viewer->addEventListener(QString::fromLatin1(type), this, [this, type, menu](const Event&) {
                // Dialogs and menus keep their clicked values apart, so each event has to read the
                // getter of its own kind.
                const QVariant value =
                    menu ? viewer->getClickedMenuButtonValue() : viewer->getClickedDialogButtonValue();
                events << QStringLiteral("%1=%2").arg(type, value.isNull() ? QStringLiteral("null") : value.toString());
            });
        };
        record(PageViewer::EVENT_CLICKED_DIALOG_BUTTON, false);
        record(PageViewer::EVENT_CLOSED_DIALOG, false);
        record(PageViewer::EVENT_CLICKED_MENU_BUTTON, true);
        record(PageViewer::EVENT_CLOSED_MENU, true);
    }
    // The listeners capture this fixture and are registered under it, so they have to go before it
    // does. The viewer must not be null here.
    ~OverlayTest() override { viewer->removeEventListeners(this); }

    // The cast is unchecked: use it only on a layer whose elements are button boxes. A layer
    // without a current element gives null, which callers must not dereference.
    [[nodiscard]] std::shared_ptr<OverlayButtonBox> current(const PageViewerOverlay& layer) const {
        return std::static_pointer_cast<OverlayButtonBox>(layer.currentElement());
    }
    // Presses and releases the button; boxes act on the press.
    void pressButton(const OverlayButtonBox& box, std::size_t index) {
        // An index out of range throws, which ends the test instead of pressing something else.
        const auto& button = box.buttons().at(index);
        // The button's position is relative to its parents, while the host takes stage
        // coordinates.
        const QPointF centre = button->localToGlobal(QPointF(button->width() / 2, button->height() / 2));
        host.press(centre.x(), centre.y());
        host.release(centre.x(), centre.y());
    }
    void showTwoButtonDialog(bool autoClose = true) {
        // Labels and values pair up by index: Cancel reports 0 and Delete reports 1.
        viewer->showDialog("Delete?", "This cannot be undone.", {"Cancel", "Delete"}, {0, 1}, PageViewer::ICON_WARNING,
                           autoClose);
        host.advance(SETTLE_MS);
    }
};

TEST_F(OverlayTest, PressedButtonReportsItsValueThenTheDialogClosesAfterItsFade) {
    showTwoButtonDialog();
    pressButton(*current(viewer->dialogViewer()), 1);
    // No time has passed since the press, so the click is reported at once and not at the end of
    // the fade.
    EXPECT_EQ(events, QStringList{"onClickedDialogButton=1"});
    // The closing is still outstanding 150 ms after the press and has been reported by 250 ms, so
    // the fade ends between the two.
    host.advance(150);
    EXPECT_EQ(events.size(), 1);
    host.advance(100);
    EXPECT_EQ(events, (QStringList{"onClickedDialogButton=1", "onClosedDialog=1"}));
    EXPECT_FALSE(viewer->dialogViewer().isVisible());
    EXPECT_FALSE(viewer->dialogViewer().visible());
    EXPECT_TRUE(viewer->dialogViewer().elements().empty());
}

TEST_F(OverlayTest, BackKeyClosesWithoutAValue) {
    showTwoButtonDialog();
    // Answers a first dialog with 0, so that a value left over from it would show up in the second
    // one's closing event.
    pressButton(*current(viewer->dialogViewer()), 0);
    host.advance(SETTLE_MS);
    events.clear();
    showTwoButtonDialog();
    EXPECT_TRUE(host.back());
    host.advance(SETTLE_MS);
    EXPECT_EQ(events, QStringList{"onClosedDialog=null"});
    // The dialog used up the back key: the page below was not left.
    EXPECT_EQ(viewer->pages().size(), 1u);
}

TEST_F(OverlayTest, WithoutAutoCloseTheDialogStaysOpen) {
    showTwoButtonDialog(false);
    pressButton(*current(viewer->dialogViewer()), 0);
    pressButton(*current(viewer->dialogViewer()), 1);
    host.advance(SETTLE_MS);
    EXPECT_EQ(events, (QStringList{"onClickedDialogButton=0", "onClickedDialogButton=1"}));
    EXPECT_TRUE(viewer->dialogViewer().isVisible());
    EXPECT_EQ(viewer->dialogViewer().visibility(), 1.0);
}

TEST_F(OverlayTest, SecondDialogCrossFadesAndOneCloseEventFollows) {
    showTwoButtonDialog(false);
    const auto first = current(viewer->dialogViewer());
    viewer->showDialog("Second", "Another question.", {"OK"}, {"ok"}, {}, true);
    // The new dialog is the current element as soon as it is requested, before it can be seen.
    const auto second = current(viewer->dialogViewer());
    ASSERT_NE(first, second);
    // The cross-fade starts only when the second dialog is ready, so the 100 ms below are counted
    // from its first visible frame.
    ASSERT_TRUE(advanceUntil([&] { return second->visibility() > 0.0; }));
    host.advance(100);
    EXPECT_EQ(viewer->dialogViewer().elements().size(), 2u);
    // The dialog on its way out no longer answers.
    pressButton(*first, 1);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_GT(first->visibility(), 0.0);
    EXPECT_LT(first->visibility(), 1.0);
    EXPECT_GT(second->visibility(), 0.0);
    host.advance(150);
    EXPECT_EQ(viewer->dialogViewer().elements().size(), 1u);
    // The replaced dialog is emptied as well as taken out of the layer; the local pointer still
    // holds it.
    EXPECT_TRUE(first->buttons().empty());
    EXPECT_EQ(second->visibility(), 1.0);
    // Only the boxes cross-fade. The layer stays fully shown and reports no closing, since it
    // never closed.
    EXPECT_EQ(viewer->dialogViewer().visibility(), 1.0);
    EXPECT_TRUE(events.isEmpty());

    pressButton(*second, 0);
    host.advance(SETTLE_MS);
    EXPECT_EQ(events, (QStringList{"onClickedDialogButton=ok", "onClosedDialog=ok"}));
}

TEST_F(OverlayTest, AThirdDialogWhileTheFirstStillFadesOutCrossFadesFromTheSecond) {
    showTwoButtonDialog(false);
    const auto first = current(viewer->dialogViewer());
    viewer->showDialog("Second", "Another question.", {"OK"}, {"ok"}, {}, false);
    // Leaves the first dialog a little opacity, so that the third request arrives while two
    // elements are still in the layer.
    ASSERT_TRUE(advanceUntil([&] { return first->visibility() < 0.1; }));
    // The first one's fade ends before the third is ready: it takes the second, on its way out, with it.
    viewer->showDialog("Third", "One more.", {"OK"}, {"third"}, {}, true);
    const auto third = current(viewer->dialogViewer());
    host.advance(SETTLE_MS);
    EXPECT_EQ(viewer->dialogViewer().elements().size(), 1u);
    EXPECT_EQ(current(viewer->dialogViewer()), third);
    EXPECT_EQ(third->visibility(), 1.0);
    pressButton(*third, 0);
    host.advance(SETTLE_MS);
    // Neither replaced dialog leaves an event behind; the list holds only what the third one
    // reported.
    EXPECT_EQ(events, (QStringList{"onClickedDialogButton=third", "onClosedDialog=third"}));
}

TEST_F(OverlayTest, TapsOutsideTheBoxReachNeitherTheDialogNorThePage) {
    // Covers the whole page, so a tap that passed through the layer would be counted wherever it
    // landed.
    auto hit = viewer->pages().front()->contentContainer()->addChild(std::make_shared<Box>(WIDTH, HEIGHT, 0x00FF00));
    int pageClicks = 0;
    hit->addEventListener(MouseEvent::CLICK, this, [&](const Event&) { ++pageClicks; });
    showTwoButtonDialog();
    // Both points lie outside the centred box: one in the top left corner, one near the bottom
    // edge.
    host.tap(5, 5);
    host.tap(WIDTH / 2.0, HEIGHT - 5.0);
    host.advance(SETTLE_MS);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(pageClicks, 0);
    EXPECT_TRUE(viewer->dialogViewer().isVisible());
    // The listener refers to a local counter, so it must not outlive this test.
    hit->removeEventListeners(this);
}

TEST_F(OverlayTest, GoingBackDuringTheFadeOutRestartsItFromTheCurrentOpacity) {
    auto& layer = viewer->dialogViewer();
    // With nothing open there is nothing to close, and the layer leaves the request to others.
    EXPECT_FALSE(layer.tryToGoBack());
    showTwoButtonDialog();
    pressButton(*current(layer), 1);
    host.advance(100);
    const double halfway = layer.visibility();
    EXPECT_GT(halfway, 0.0);
    EXPECT_LT(halfway, 1.0);
    EXPECT_TRUE(layer.tryToGoBack());
    // This is 250 ms after the press, when the first fade would have ended. That no closing is
    // reported yet shows the fade was started again.
    host.advance(150);
    EXPECT_EQ(events.size(), 1);
    // Below the opacity at the restart, so the new fade went on from there and did not jump back
    // to 1.
    EXPECT_LT(layer.visibility(), halfway);
    host.advance(100);
    // The closing is reported once in spite of the two fades, and still with the value of the
    // press.
    EXPECT_EQ(events, (QStringList{"onClickedDialogButton=1", "onClosedDialog=1"}));
}

TEST_F(OverlayTest, ADialogShownWhileTheLayerFadesOutIsKept) {
    showTwoButtonDialog();
    pressButton(*current(viewer->dialogViewer()), 1);
    host.advance(100);
    // Comes 100 ms into the closing fade, before the layer has been emptied.
    viewer->showDialog("Done", "The profile was deleted.", {"OK"}, {2}, {}, true);
    host.advance(SETTLE_MS);
    // No closing is reported: the layer was taken back to full opacity before its fade-out ended.
    EXPECT_EQ(events, QStringList{"onClickedDialogButton=1"});
    EXPECT_EQ(viewer->dialogViewer().visibility(), 1.0);
    const auto shown = std::static_pointer_cast<Dialog>(current(viewer->dialogViewer()));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->title()->text(), "Done");
}

TEST_F(OverlayTest, BlurredBackgroundIsTakenOncePerOpening) {
    auto& layer = viewer->dialogViewer();
    EXPECT_FALSE(layer.backgroundBitmap());
    viewer->showDialog("One", "First.", {"OK"}, {1}, {}, false);
    ASSERT_TRUE(advanceUntil([&] { return layer.backgroundBitmap() != nullptr; }));
    const auto image = layer.backgroundBitmap();
    ASSERT_TRUE(image);
    // The size is that of the whole layer, and the image is opaque since it covers the pages
    // behind it.
    EXPECT_EQ(image->bitmapData()->width(), WIDTH);
    EXPECT_FALSE(image->bitmapData()->transparent());
    host.advance(SETTLE_MS);
    viewer->showDialog("Two", "Second.", {"OK"}, {1}, {}, false);
    host.advance(SETTLE_MS);
    // A second dialog in an open layer keeps the first image; another is taken only after the
    // layer has closed.
    EXPECT_EQ(layer.backgroundBitmap(), image);
    EXPECT_TRUE(layer.tryToGoBack());
    host.advance(SETTLE_MS);
    EXPECT_FALSE(layer.backgroundBitmap());
    viewer->showDialog("Three", "Third.", {"OK"}, {1}, {}, false);
    host.advance(SETTLE_MS);
    ASSERT_TRUE(layer.backgroundBitmap());
    EXPECT_NE(layer.backgroundBitmap(), image);
}

// An opening fades in from the first frame after the request, over the plain tint; the dialog
// joins it once rasterized and the blurred image follows, after which no frame rasterizes
// anything. A closing fade moves in the first frame, which makes its group image, and rasterizes
// nothing after.
TEST_F(OverlayTest, FadesStartAtOnceAndCompositeImagesMadeAhead) {
    auto& layer = viewer->dialogViewer();
    viewer->showDialog("One", "First.", {"OK"}, {1}, {}, false);
    host.advance(HeadlessHost::FRAME_MS);
    // A single frame after the request the layer can already be seen, so the fade did not wait for
    // the dialog or the image.
    EXPECT_GT(layer.visibility(), 0.0);
    uint64_t built = 0;
    ASSERT_TRUE(advanceUntil([&] { return layer.backgroundBitmap() != nullptr; }));
    // The counter is a running total, so each phase is judged against a reading taken at its
    // start. Here the image is in place while the fade is still running.
    built = Renderer::layersBuilt();
    EXPECT_LT(layer.visibility(), 1.0);
    host.advance(SETTLE_MS);
    EXPECT_EQ(Renderer::layersBuilt(), built);
    ASSERT_EQ(layer.visibility(), 1.0);

    EXPECT_TRUE(layer.tryToGoBack());
    // Read again before the closing's first frame, whose one group image is the only increase
    // allowed.
    built = Renderer::layersBuilt();
    host.advance(HeadlessHost::FRAME_MS);
    EXPECT_LT(layer.visibility(), 1.0);
    // The group image of the elements, composited from their rasterized parts.
    EXPECT_EQ(Renderer::layersBuilt(), built + 1);
    built = Renderer::layersBuilt();
    host.advance(SETTLE_MS);
    EXPECT_EQ(Renderer::layersBuilt(), built);
    EXPECT_FALSE(layer.isVisible());
    EXPECT_EQ(events, QStringList{"onClosedDialog=null"});
}

// A dialog asked for during a slide fades in at once over the moving pages and takes its blurred
// image once they rest; the pool then holds that one image.
TEST_F(OverlayTest, ADialogOverASlideWaitsForThePagesToRestForItsImage) {
    auto& layer = viewer->dialogViewer();
    viewer->addPage(AbstractPage::make<RecordingPage>());
    // Stops 100 ms into the slide, so that the dialog is requested while the pages move.
    host.advance(100);
    ASSERT_TRUE(viewer->isMoving());
    viewer->showDialog("One", "First.", {"OK"}, {1}, {}, false);
    host.advance(HeadlessHost::FRAME_MS);
    EXPECT_GT(layer.visibility(), 0.0);
    ASSERT_TRUE(advanceUntil([&] { return layer.backgroundBitmap() != nullptr; }));
    // The wait ended on the frame that brought the image, and by then the pages had come to rest.
    EXPECT_FALSE(viewer->isMoving());
    // Lent and free bitmaps are added up, so a second image taken and already given back would be
    // noticed too.
    EXPECT_EQ(poll.numAvailable() + poll.numInUse(), 1u);
    host.advance(SETTLE_MS);
    EXPECT_EQ(layer.visibility(), 1.0);
}

// On a dense screen the blur reduces the pages a lot: the image behind the layer has half the
// layer's resolution and shows with each pixel doubled, the pages' colours still where they were.
TEST_F(OverlayTest, OnADenseScreenTheBlurredBackgroundHasHalfTheResolution) {
    DeviceInfo device = AppUtils::getDeviceInfo();
    // Only the density changes; it is set before the dialog is requested because the blur is
    // chosen from it.
    device.dpi = 192;
    AppUtils::setDeviceInfo(device);
    // Colours the left half of the page and leaves the right half as it was, so a shifted or
    // mirrored image would show.
    auto left =
        viewer->pages().back()->contentContainer()->addChild(std::make_shared<Box>(WIDTH / 2, HEIGHT, 0xCC3333));
    host.advance(HeadlessHost::FRAME_MS);
    auto& layer = viewer->dialogViewer();
    viewer->showDialog("One", "First.", {"OK"}, {1}, {}, false);
    ASSERT_TRUE(advanceUntil([&] { return layer.backgroundBitmap() != nullptr; }));
    host.advance(SETTLE_MS);
    const auto& data = layer.backgroundBitmap()->bitmapData();
    // The stored pixels are half as many each way, while the bitmap still reports the layer's full
    // size. Code that places it can go on using layer units.
    EXPECT_EQ(data->image().size(), QSize(WIDTH / 2, HEIGHT / 2));
    EXPECT_EQ(QSize(data->width(), data->height()), QSize(WIDTH, HEIGHT));
    const QImage shown = host.grab();
    // Integer halving finds the stored pixel behind a shown one: (4, 6) comes from (2, 3), and (5,
    // 7) would come from the same one. The points lie near the top edge, clear of the dialog.
    for (const QPoint p : {QPoint(4, 6), QPoint(WIDTH - 5, 7), QPoint(WIDTH / 2 + 1, 3)})
        EXPECT_EQ(shown.pixel(p), data->image().pixel(p.x() / 2, p.y() / 2)) << p.x() << "," << p.y();
    const QRgb red = shown.pixel(4, 6);
    const QRgb white = shown.pixel(WIDTH - 5, 7);
    // Blur and tint change the exact values, so the colours are compared by relation: clearly red
    // on the left, neutral and lighter on the right.
    EXPECT_GT(qRed(red), 2 * qGreen(red));
    EXPECT_NEAR(qRed(white), qGreen(white), 2);
    EXPECT_GT(qGreen(white), qGreen(red) + 20);
    left->removeFromParent();
}

// The blurred background starts black, whatever the lent bitmap held before: a dialog over an
// empty viewer shows the cover's tint over black.
TEST_F(PagesTest, WhereNothingIsDrawnTheBlurredBackgroundIsBlack) {
    // Puts a white bitmap of the size the layer needs into the pool, so that leftover contents
    // would be visible in the result.
    const auto used = poll.borrowBitmap(WIDTH, HEIGHT, false);
    used->fillRect(QRect(0, 0, WIDTH, HEIGHT), 0xFFFFFFFFu);
    poll.returnBitmap(used);
    viewer->showDialog("Saved progress", "It could not be read.", {"OK"}, {1}, {}, false);
    host.advance(SETTLE_MS);
    const auto& image = viewer->dialogViewer().backgroundBitmap();
    ASSERT_TRUE(image);
    // The pool must have lent that same bitmap; with another one, the black pixel below would
    // prove nothing.
    EXPECT_EQ(image->bitmapData(), used);
    EXPECT_EQ(image->bitmapData()->image().pixel(5, 5), 0xFF000000u);
}

TEST_F(OverlayTest, DialogIsCentredAboveTheMiddleWithItsButtonRowCentred) {
    showTwoButtonDialog();
    const auto dialog = std::static_pointer_cast<Dialog>(current(viewer->dialogViewer()));
    const double margin = DialogViewer::DIALOG_SIDE_MARGIN();
    const auto& box = dialog->box();
    EXPECT_EQ(box->x(), margin);
    EXPECT_EQ(box->width(), WIDTH - 2 * margin);
    // (HEIGHT - 2 * margin) / 2 equals HEIGHT / 2 - margin, so the box's centre is one margin
    // above the layer's middle.
    EXPECT_NEAR(box->y() + box->height() / 2, (HEIGHT - 2 * margin) / 2, 1.0);
    const auto& left = dialog->buttons()[0];
    const auto& right = dialog->buttons()[1];
    // The row runs from the left edge of the first button to the right edge of the last, and its
    // midpoint is the layer's.
    EXPECT_NEAR((left->x() + right->x() + right->width()) / 2, WIDTH / 2.0, 1.0);
    EXPECT_EQ(left->y(), right->y());
    // Allows the message to start up to half a unit above the title's lower edge, for rounding.
    EXPECT_GT(dialog->message()->y(), dialog->title()->y() + dialog->title()->height() - 0.5);
    EXPECT_NEAR(box->y() + box->height(), left->y() + left->height() + Dialog::PADDING_RECTANGLE(), 1.0);
    ASSERT_TRUE(dialog->icon());
    EXPECT_LT(dialog->icon()->x(), dialog->title()->x());

    // The icon is centred in its column of 30 units and set against the title's middle; the texts
    // end P short of the area's width, measured from the layer's edge.
    const double p = Dialog::PADDING_RECTANGLE();
    const double areaWidth = WIDTH - 2 * margin;
    const auto& icon = dialog->icon();
    const auto& title = dialog->title();
    const auto& message = dialog->message();
    // The column starts at margin + p, and half its 30 units is 15. The title starts after the
    // full 30 and a gap.
    EXPECT_NEAR(icon->x() + icon->width() / 2, margin + p + 15, 0.01);
    // The title's middle is level with a point 0.7 down the icon: an icon 20 high starts 14 above
    // that middle.
    EXPECT_NEAR(icon->y(), title->y() + title->height() * 0.5 - icon->height() * 0.7, 0.01);
    EXPECT_EQ(title->y(), box->y() + p);
    EXPECT_EQ(title->x(), margin + p + 30 + Dialog::MARGIN_HORIZONTAL());
    EXPECT_EQ(message->x(), margin + p);
    // The left edge includes the margin but the right limit does not. With WIDTH 320 and margin
    // and p both 10, the box ends at 310 and the texts at 290.
    EXPECT_NEAR(title->x() + title->width(), areaWidth - p, 0.01);
    EXPECT_NEAR(message->x() + message->width(), areaWidth - p, 0.01);
}

TEST_F(OverlayTest, TheViewerMayDieWhileALayerOpensOrFades) {
    // The three requests overlap on purpose: the dialog is still opening when the menu is asked
    // for, and a page starts to slide in soon after.
    viewer->showDialog("Open", "Opening.", {"OK"}, {1}, {}, true);
    host.advance(HeadlessHost::FRAME_MS);
    viewer->showMenu({"A", "B"}, {1, 2}, true);
    host.advance(100);
    viewer->addPage(AbstractPage::make<RecordingPage>());
    host.advance(100);
    const Stage& stage = host.stage();
    const char* stageEvents[] = {StageEvent::ACTIVATE, StageEvent::DEACTIVATE, StageEvent::KEY_DOWN,
                                 MouseEvent::MOUSE_MOVE, MouseEvent::MOUSE_UP};
    std::vector<const char*> before;
    for (const char* type : stageEvents)
        if (stage.hasEventListener(QString::fromLatin1(type)))
            before.push_back(type);
    // At least one stage listener must exist while the layers are open, or the check after the
    // viewer's end could not fail.
    ASSERT_FALSE(before.empty());
    viewer->removeEventListeners(this);
    // The stage and the fixture each hold the viewer, so both have to let go of it.
    viewer->removeFromParent();
    viewer.reset();
    // Runs past the end of the fades and the slide, so that one still holding on to the viewer
    // would act after its end.
    host.advance(SETTLE_MS);
    for (const char* type : stageEvents)
        EXPECT_FALSE(stage.hasEventListener(QString::fromLatin1(type))) << type;
    // The fixture's destructor uses the viewer, so it needs one again.
    viewer = host.stage().addChild(std::make_shared<PageViewer>());
}

TEST_F(OverlayTest, MenuStacksFullWidthButtonsWithoutGaps) {
    viewer->showMenu({"Statistics", "Settings", "Quit"}, {"stats", "settings", "quit"}, true);
    host.advance(SETTLE_MS);
    const auto menu = current(viewer->menuViewer());
    ASSERT_EQ(menu->buttons().size(), 3u);
    const double margin = MenuViewer::MENU_SIDE_MARGIN();
    const double p = MenuDialog::PADDING_RECTANGLE();
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& button = menu->buttons()[i];
        // Positions and widths are rounded to whole units, so the expected values have to be
        // rounded in the same way.
        EXPECT_EQ(button->x(), std::round(margin + p));
        EXPECT_EQ(button->width(), std::round(WIDTH - 2 * margin - 2 * p));
        if (i > 0) {
            EXPECT_NEAR(button->y(), menu->buttons()[i - 1]->y() + menu->buttons()[i - 1]->height(), 0.5);
        }
    }
    pressButton(*menu, 2);
    host.advance(SETTLE_MS);
    // A menu reports through its own pair of events; no dialog event may appear beside them.
    EXPECT_EQ(events, (QStringList{"onClickedMenuButton=quit", "onClosedMenu=quit"}));
}

} // namespace
} // namespace tessaru::testing_pages
