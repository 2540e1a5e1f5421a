#include "GameScreensFixture.h"

#include "game/FinishPage.h"
#include "pages/Navigation.h"

#include <functional>

namespace tessaru {
namespace {

using testing_game::GameScreensTest;

// Counts the moves asked for; startGameAgain runs `onStartGameAgain` as the application would.
class RecordingNavigation final : public Navigation {
public:
    void startGame(const QString&) override { ++other; }
    void finishGame() override { ++other; }
    void startGameAgain() override {
        ++gamesStartedAgain;
        if (onStartGameAgain)
            onStartGameAgain();
    }
    void startProfileSelector() override { ++other; }
    void finishProfileSelector() override { ++other; }
    void showSettings() override { ++other; }

    int gamesStartedAgain{0};
    int other{0};
    std::function<void()> onStartGameAgain;
};

// The page the game opens with, in place of the game page.
class PageAfter : public AbstractPage {};

class FinishPageTest : public GameScreensTest {
protected:
    FinishPageTest() { Navigation::set(&navigation); }
    ~FinishPageTest() override { Navigation::set(nullptr); }

    std::shared_ptr<FinishPage> showFinishPage() {
        auto profile = useProfile();
        profile->hasCompleted = true;
        profile->statistics.finishedPlayTime = 5025500; // 5025.5 s: reported as 5026
        auto page = AbstractPage::make<FinishPage>();
        viewer->addPage(page);
        return page;
    }
    void tap(const std::shared_ptr<IconTextButton>& button) {
        const QPointF centre = button->localToGlobal(QPointF(button->width() / 2, button->height() / 2));
        host->tap(centre.x(), centre.y());
    }

    RecordingNavigation navigation;
};

TEST_F(FinishPageTest, ReportsTheCompletionOnceWhenItHasArrived) {
    auto page = showFinishPage();
    EXPECT_TRUE(events->empty()); // not before it has arrived
    host->advance(SETTLE_MS);
    ASSERT_EQ(events->size(), 1u);
    EXPECT_EQ(events->front().id, "game:finished:seconds-to-finish");
    EXPECT_EQ(events->front().value, 5026);

    // Arriving again after a page on top has gone reports nothing more.
    viewer->addPage(AbstractPage::make<PageAfter>());
    host->advance(SETTLE_MS);
    viewer->goBack();
    host->advance(SETTLE_MS);
    EXPECT_EQ(events->size(), 1u);
}

TEST_F(FinishPageTest, NextIsTheOnlyWayOnAndActsOnce) {
    navigation.onStartGameAgain = [this] { viewer->addPage(AbstractPage::make<PageAfter>()); };
    auto page = showFinishPage();
    host->advance(SETTLE_MS);
    EXPECT_EQ(page->header()->captionField()->text(), "Well done!");
    EXPECT_TRUE(page->description()->text().startsWith("You have learned every character"));
    EXPECT_EQ(page->footer()->buttonLeft()->visibility(), 0.0);
    EXPECT_EQ(page->footer()->buttonRight()->enabled(), 1.0);

    // The slide starts a few frames after the tap, and the page takes taps until then.
    tap(page->footer()->buttonRight());
    host->advance(HeadlessHost::FRAME_MS);
    tap(page->footer()->buttonRight());
    host->advance(SETTLE_MS);
    EXPECT_EQ(navigation.gamesStartedAgain, 1);
    EXPECT_EQ(navigation.other, 0);
    EXPECT_EQ(viewer->pages().back()->className(), "PageAfter");
    EXPECT_EQ(viewer->pages().size(), 2u);
}

TEST_F(FinishPageTest, PicturesAtOneAndThreeTimesDensity) {
    for (const Shot& shot : phoneShots(QStringLiteral("finish"))) {
        makeScreen(shot);
        auto page = showFinishPage();
        host->advance(SETTLE_MS);
        grab(shot.name);
        const QRectF text = page->description()->getBounds(nullptr);
        EXPECT_GT(text.top(), page->header()->height());
        EXPECT_LT(text.bottom(), page->footer()->y());
    }
}

} // namespace
} // namespace tessaru
