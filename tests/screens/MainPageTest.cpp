/*
 * Checks the main menu and the About page it opens. One test lays out a menu of its own at a fixed
 * size and works out its positions by arithmetic. The others tap the fixture's menu, then read the
 * page stack, the open groups, the recorded navigation calls or the reported screen views. The
 * About checks run once for each of three operating systems, set before the page opens.
 */
#include "ScreensTestSupport.h"

#include "foundation/StringList.h"
#include "screens/AboutPage.h"
#include "screens/NewGame1MethodPage.h"

#include <cmath>

namespace tessaru::testing_screens {
namespace {

class MainPageTest : public ScreensTest {};

TEST_F(MainPageTest, LayoutFollowsTheScreenAndTheSafeAreas) {
    // 320 units wide at density 1: text scale 320 / 640 × 2.25.
    PageServices::setPaddings(20, 10);
    auto page = AbstractPage::make<MainPage>();
    page->setWidth(320);
    page->setHeight(568);
    host.stage().addChild(page);
    host.frame();
    EXPECT_DOUBLE_EQ(page->textScale(), 1.125);
    EXPECT_DOUBLE_EQ(page->titleField()->fontSize(), 56.25);
    EXPECT_EQ(page->titleField()->y(), 30 + 20);
    EXPECT_NEAR(page->titleField()->width(), 320 - 2 * 24, 3);

    // U = 568 - 2 × 30 - 20 - 10 = 478.
    const auto& big = page->buttonContinue();
    EXPECT_EQ(big->x(), 24);
    EXPECT_EQ(big->width(), 272);
    // Continue starts 35% of U below the top margin and padding: 50 + 167.3, rounded to 217. Its
    // height stays unrounded: 478 × 0.37 = 176.86.
    EXPECT_EQ(big->y(), std::round(30 + 20 + 478 * 0.35));
    EXPECT_DOUBLE_EQ(big->height(), 478 * 0.37);
    EXPECT_DOUBLE_EQ(big->contentScale(), 1.125);

    // The small buttons start at 217 + 176.86 + 12 = 405.86. The same gap of 12 lies between them,
    // so each is (272 - 12) / 2 = 130 wide, and they end above the bottom margin and padding: 568
    // - 30 - 405.86 - 10 = 122.14 high.
    const double smallY = big->y() + big->height() + 12;
    for (const auto& small : {page->buttonNew(), page->buttonAbout()}) {
        EXPECT_DOUBLE_EQ(small->y(), smallY);
        EXPECT_EQ(small->width(), 130);
        EXPECT_DOUBLE_EQ(small->height(), 568 - 30 - smallY - 10);
        EXPECT_DOUBLE_EQ(small->contentScale(), 0.65 * 1.125);
    }
    EXPECT_EQ(page->buttonNew()->x(), 24);
    EXPECT_EQ(page->buttonAbout()->x() + page->buttonAbout()->width(), 320 - 24);

    const auto& line = page->titleLine();
    const double titleBottom = page->titleField()->y() + page->titleField()->height();
    EXPECT_EQ(line->x(), 24);
    EXPECT_EQ(line->width(), 272);
    EXPECT_EQ(line->height(), 2);
    // The line's middle sits 40% of the way from the title down to Continue; the 1 taken off is
    // half its height of 2.
    EXPECT_EQ(line->y(), std::round(titleBottom + (big->y() - titleBottom) * 0.4 - 1));
    EXPECT_GT(line->y(), titleBottom);

    // This page went straight onto the stage, so the test takes it down itself.
    page->dispose();
    page->removeFromParent();
}

TEST_F(MainPageTest, ContinueIsDimmedAndIgnoredWithoutAProfile) {
    EXPECT_EQ(mainPage->buttonContinue()->enabled(), 0.0);
    tap(*mainPage->buttonContinue());
    EXPECT_TRUE(navigation.calls.isEmpty());
    EXPECT_EQ(pageNames(), QStringList{"MainPage"});
}

TEST_F(MainPageTest, ContinueFollowsTheStoreEachTimeTheMenuShows) {
    tap(*mainPage->buttonAbout());
    storeProfile(QStringLiteral("Aiko"));
    // A profile stored while About covers the menu changes nothing yet; the button follows once
    // the menu shows again.
    EXPECT_EQ(mainPage->buttonContinue()->enabled(), 0.0);
    tapBack();
    EXPECT_EQ(mainPage->buttonContinue()->enabled(), 1.0);
    tap(*mainPage->buttonContinue());
    EXPECT_EQ(navigation.calls, QStringList{"startGame"});

    // Back from a page after the last profile was deleted: dimmed again.
    tap(*mainPage->buttonAbout());
    // The id is the stored name plus "-id"; another id would leave the profile in place and
    // Continue at 1.0.
    GameState::profileManager->deleteProfile(QStringLiteral("Aiko-id"));
    tapBack();
    EXPECT_EQ(mainPage->buttonContinue()->enabled(), 0.0);
}

TEST_F(MainPageTest, NewGameOpensTheWizardInItsGroupAndAboutOpensOutsideAny) {
    tap(*mainPage->buttonNew());
    EXPECT_EQ(pageNames(), (QStringList{"MainPage", "NewGame1MethodPage"}));
    EXPECT_EQ(groups(), QStringList{"newGame 0 -1"});
    tapBack();
    EXPECT_TRUE(groups().isEmpty());

    tap(*mainPage->buttonAbout());
    EXPECT_EQ(pageNames(), (QStringList{"MainPage", "AboutPage"}));
    EXPECT_TRUE(groups().isEmpty());
    // Views add up over the whole test, so the return from the wizard counts as a second MainPage.
    EXPECT_EQ(screenViews(), (QStringList{"MainPage", "NewGame1MethodPage", "MainPage", "AboutPage"}));
}

TEST_F(MainPageTest, ASecondTapBeforeTheSlideAddsNothing) {
    // Both taps use one point, taken before the first, with a single frame between them. A wizard
    // opened twice would show as a repeated page name.
    const QPointF centre = centreOf(*mainPage->buttonNew());
    host.tap(centre.x(), centre.y());
    host.advance(HeadlessHost::FRAME_MS);
    host.tap(centre.x(), centre.y());
    settle();
    EXPECT_EQ(pageNames(), (QStringList{"MainPage", "NewGame1MethodPage"}));
    EXPECT_EQ(groups(), QStringList{"newGame 0 -1"});
}

class AboutPageTest : public ScreensTest, public ::testing::WithParamInterface<OperatingSystem> {};

TEST_P(AboutPageTest, ShowsThePlatformsTextAndOnlyBack) {
    useDevice(GetParam());
    tap(*mainPage->buttonAbout());
    auto about = top<AboutPage>();
    ASSERT_TRUE(about);
    const QString body = StringList::getList().getString(
        GetParam() == OperatingSystem::Android ? QStringLiteral("pages/about/body-android")
        : GetParam() == OperatingSystem::IOS   ? QStringLiteral("pages/about/body-ios")
                                               : QStringLiteral("pages/about/body-desktop"));
    EXPECT_EQ(about->description()->text(),
              body + "\n\n" + StringList::getList().getString(QStringLiteral("pages/about/credits/body")));
    EXPECT_EQ(about->header()->captionField()->text(), QStringLiteral("About"));
    EXPECT_EQ(about->footer()->buttonRight()->visibility(), 0.0);

    // The description scrolls between the bars, inside the page margins.
    const auto& view = about->scrollContainer();
    EXPECT_EQ(view->y(), about->header()->height());
    EXPECT_EQ(view->height(), HEIGHT - about->header()->height() - about->footer()->height());
    EXPECT_EQ(about->description()->x(), AbstractInfoPage::PADDING_EXTERNAL_H());
    EXPECT_EQ(about->description()->y(), AbstractInfoPage::PADDING_EXTERNAL_V());
    // One vertical margin lies above the text, already counted in its y, and one below it; the sum
    // is rounded up to a whole unit.
    EXPECT_EQ(view->contentHeight(), std::ceil(about->description()->y() + about->description()->height() +
                                               AbstractInfoPage::PADDING_EXTERNAL_V()));

    tapBack();
    EXPECT_EQ(pageNames(), QStringList{"MainPage"});
}

INSTANTIATE_TEST_SUITE_P(Platforms, AboutPageTest,
                         ::testing::Values(OperatingSystem::Android, OperatingSystem::IOS, OperatingSystem::Linux));

} // namespace
} // namespace tessaru::testing_screens
