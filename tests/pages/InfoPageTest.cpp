/*
 * Puts information pages into the page viewer and checks their bars, footer buttons, description
 * links and release. Input goes through the host as taps and desktop keys; its effect is read back
 * from the page, the viewer's page list or the host's record of opened links. Fades and slides
 * advance with the host's clock, so a test moves time on before it reads a settled state.
 */
#include "PagesTestSupport.h"

#include "pages/AbstractInfoDescriptionPage.h"
#include "pages/AbstractInfoPage.h"
#include "pages/Dialog.h"
#include "pages/DialogViewer.h"
#include "pages/PageFooter.h"
#include "platform/LinkOpener.h"
#include "ui/KeyboardNavigator.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tessaru::testing_pages {
namespace {

class AboutPage : public AbstractInfoDescriptionPage {};

// Counts its "Next" actions.
class CountingInfoPage : public AbstractInfoPage {
public:
    int nextClicks{0};

protected:
    // Does not call the base handler, so a click that gets through changes nothing here but the
    // count.
    void onClickFooterButtonRight() override { ++nextClicks; }
};

class InfoPageTest : public PagesTest {};

TEST_F(InfoPageTest, BarsTakeTheirRatioAndTheSafeAreas) {
    // Set before the page is made, since its bars are measured with the paddings: with 36 and 0
    // the header is 50 + 36 = 86 high, while the footer stays at 50.
    PageServices::setPaddings(36, 0);
    addPage<MainPage>();
    auto page = addPage<AbstractInfoPage>();
    EXPECT_EQ(page->header()->height(), 86);
    EXPECT_EQ(page->header()->width(), WIDTH);
    EXPECT_EQ(page->footer()->height(), 50);
    EXPECT_EQ(page->footer()->y(), HEIGHT - 50);
    EXPECT_EQ(page->footer()->buttonRight()->x() + page->footer()->buttonRight()->width(), WIDTH);
    EXPECT_EQ(page->footer()->buttonLeft()->x(), 0);
}

TEST_F(InfoPageTest, BackIsEnabledAndNextDimmedAndBackGoesBack) {
    addPage<MainPage>();
    auto page = addPage<CountingInfoPage>();
    const auto& back = page->footer()->buttonLeft();
    const auto& next = page->footer()->buttonRight();
    EXPECT_EQ(back->enabled(), 1.0);
    EXPECT_EQ(next->enabled(), 0.0);
    // Dimmed is not hidden: the button has enabled 0 but can still be seen.
    EXPECT_GT(next->visibility(), 0.0);

    // One point serves both taps on Next, so its enabled state is what differs: the first tap
    // leaves the count at 0, the second makes it 1.
    const QPointF nextCentre = next->localToGlobal(QPointF(next->width() / 2, next->height() / 2));
    host.tap(nextCentre.x(), nextCentre.y());
    host.advance(SETTLE_MS);
    EXPECT_EQ(page->nextClicks, 0);
    EXPECT_EQ(viewer->pages().size(), 2u);
    page->footer()->enableButtonRight(true);
    host.advance(SETTLE_MS);
    host.tap(nextCentre.x(), nextCentre.y());
    EXPECT_EQ(page->nextClicks, 1);

    const QPointF backCentre = back->localToGlobal(QPointF(back->width() / 2, back->height() / 2));
    host.tap(backCentre.x(), backCentre.y());
    host.advance(SETTLE_MS);
    EXPECT_EQ(pageNames(), QStringList{"MainPage"});
}

TEST_F(InfoPageTest, FooterButtonsFadeToTheirStateUnlessImmediate) {
    // This footer stands on the stage without a page, so the test itself has to dispose of it and
    // take it off.
    auto footer = host.stage().addChild(std::make_shared<PageFooter>());
    footer->hideButtonLeft();
    footer->enableButtonRight(true);
    footer->setButtonRight("bracket_next", "Next");
    footer->disableButtonRight();
    // The fade must be under way at 150 ms and over at 350 ms, which leaves room for its exact
    // length.
    host.advance(150);
    const double halfway = footer->buttonRight()->enabled();
    EXPECT_GT(halfway, 0.0);
    EXPECT_LT(halfway, 1.0);
    host.advance(200);
    EXPECT_EQ(footer->buttonRight()->enabled(), 0.0);
    // With true the change is immediate: the checks follow without any time passing.
    footer->hideButtonRight(true);
    EXPECT_EQ(footer->buttonRight()->visibility(), 0.0);
    EXPECT_FALSE(footer->buttonRight()->visible());
    footer->dispose();
    footer->removeFromParent();
}

TEST_F(InfoPageTest, DescriptionLinksOpenInTheBrowser) {
    addPage<MainPage>();
    auto page = addPage<AboutPage>();
    page->description()->setText(R"(<a href="https://tessaru.app/kana?a=1&b=2">Read more</a>)");
    host.advance(SETTLE_MS);
    const auto& text = page->description();
    EXPECT_EQ(text->x(), AbstractInfoPage::PADDING_EXTERNAL_H());
    EXPECT_EQ(text->y(), page->header()->height() + AbstractInfoPage::PADDING_EXTERNAL_V());
    // The text is a single link, so a point 10 units in from its left edge at half its height lies
    // on the link.
    const QPointF onLink = text->localToGlobal(QPointF(10, text->height() / 2));
    host.tap(onLink.x(), onLink.y());
    EXPECT_EQ(host.openedLinks(), QStringList{"https://tessaru.app/kana?a=1&b=2"});
}

// Tab rings the description's links in reading order (a placeholder address is no link) and Enter
// opens the ringed one; when no browser opens it, a dialog gives the address to copy.
TEST_F(InfoPageTest, DescriptionLinksAreReachedByTheKeysAndAFailedOpenGivesTheAddress) {
    addPage<MainPage>();
    auto page = addPage<AboutPage>();
    page->description()->setText(R"(See <a href="https://tessaru.app/a">the first</a>, )"
                                 R"(<a href="https://www.example.com/">a placeholder</a> and )"
                                 R"(<a href="https://tessaru.app/b?x=1&y=2">the second</a>.)");
    host.advance(SETTLE_MS);
    const auto& keys = page->description()->linkKeys();
    // Three anchors give two keys, because the example.com one is left out.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0]->href(), "https://tessaru.app/a");
    EXPECT_EQ(keys[1]->href(), "https://tessaru.app/b?x=1&y=2");
    auto* navigator = viewer->keyboard();
    ASSERT_TRUE(navigator);
    while (navigator->focused() != keys[1].get())
        ASSERT_TRUE(host.desktopKey(Qt::Key_Tab));
    EXPECT_TRUE(host.desktopKey(Qt::Key_Return));
    EXPECT_EQ(host.openedLinks(), QStringList{"https://tessaru.app/b?x=1&y=2"});

    // Returning false reports that nothing opened the link. The ring is still on the second link,
    // so Enter asks for the same address again.
    LinkOpener::setHandler([](const QString&, const QString&) { return false; });
    EXPECT_TRUE(host.desktopKey(Qt::Key_Return));
    host.advance(SETTLE_MS);
    ASSERT_TRUE(viewer->dialogViewer().isVisible());
    const auto dialog = std::dynamic_pointer_cast<Dialog>(viewer->dialogViewer().currentElement());
    ASSERT_TRUE(dialog);
    // The message is markup, so the address's & appears there as &amp;. The clipboard below must
    // get the plain address.
    EXPECT_TRUE(dialog->message()->text().contains("https://tessaru.app/b?x=1&amp;y=2"));
    const auto& copy = dialog->buttons().at(0);
    const QPointF at = copy->localToGlobal(QPointF(copy->width() / 2, copy->height() / 2));
    host.tap(at.x(), at.y());
    host.advance(SETTLE_MS);
    // The handler is set through a static call and is not tied to this page, so it is cleared once
    // the dialog is done with.
    LinkOpener::setHandler({});
    EXPECT_FALSE(viewer->dialogViewer().isVisible());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "https://tessaru.app/b?x=1&y=2");
}

TEST_F(InfoPageTest, DisposeReleasesTheBarsAndThePaper) {
    addPage<MainPage>();
    auto page = addPage<AbstractInfoDescriptionPage>();
    // The local pointer keeps the page alive after the viewer has let it go, so its released parts
    // can be looked at.
    goBack();
    EXPECT_FALSE(page->footer()->buttonLeft());
    EXPECT_FALSE(page->footer()->parent());
    EXPECT_FALSE(page->header()->parent());
}

} // namespace
} // namespace tessaru::testing_pages
