#pragma once

#include "AnalyticsRecorder.h"
#include "ScopedDevice.h"

#include "analytics/AnalyticsUtils.h"
#include "display/Renderer.h"
#include "foundation/AppUtils.h"
#include "pages/AbstractPage.h"
#include "pages/PageServices.h"
#include "pages/PageViewer.h"
#include "platform/HeadlessHost.h"
#include "ui/BitmapPoll.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <memory>

namespace tessaru::testing_pages {

// A page that records its notifications and whether it was disposed.
class RecordingPage : public AbstractPage {
public:
    QStringList calls;
    bool disposed{false};

    void dispose() override {
        disposed = true;
        AbstractPage::dispose();
    }

protected:
    void onPreShow() override { calls << "preShow"; }
    void onPostShow() override { calls << "postShow"; }
    void onPreHide() override { calls << "preHide"; }
    void onPostHide() override { calls << "postHide"; }
    void onPause() override { calls << "pause"; }
    void onResume() override { calls << "resume"; }
};

// Named like the application's pages, so that the screen views read like theirs.
class MainPage : public RecordingPage {};
class WizardPage : public RecordingPage {};
class GamePage : public RecordingPage {};
class FinishPage : public RecordingPage {};
class ProfileSelectorPage : public RecordingPage {};

// The viewer's stack by class name, bottom first, and its groups as "id startPage endPage".
[[nodiscard]] inline QStringList pageNames(const PageViewer& viewer) {
    QStringList names;
    for (const auto& page : viewer.pages())
        names << page->className();
    return names;
}
[[nodiscard]] inline QStringList groups(const PageViewer& viewer) {
    QStringList list;
    for (const auto& g : viewer.currentGroups())
        list << QStringLiteral("%1 %2 %3").arg(g.id).arg(g.startPage).arg(g.endPage);
    return list;
}

// A headless phone-like screen with a page viewer on it, a pool of the test's own and the screen
// views recorded. Density 1 and no safe areas unless a test changes them.
class PagesTest : public ::testing::Test {
protected:
    static constexpr int WIDTH = 320;
    static constexpr int HEIGHT = 480;
    // Longer than a slide (0.5 s) or any fade (0.2 s).
    static constexpr double SETTLE_MS = 700;

    PagesTest() {
        AppUtils::setDeviceInfo(testing_support::phoneDevice(1));
        PageServices::setBitmapPoll(&poll);
        PageServices::setPaddings(0, 0);
        AnalyticsUtils::reset();
        AnalyticsUtils::setVerbose(false);
        AnalyticsUtils::setClient(std::make_unique<testing_support::AnalyticsRecorder>(analytics));
        AnalyticsUtils::init(QStringLiteral("2.4.0"), {}, {}, {}, {});
        viewer = host.stage().addChild(std::make_shared<PageViewer>());
        viewer->setWidth(WIDTH);
        viewer->setHeight(HEIGHT);
    }
    ~PagesTest() override {
        viewer->removeFromParent();
        viewer.reset();
        PageServices::setBitmapPoll(nullptr);
        PageServices::resetPaddings();
        AnalyticsUtils::reset();
    }

    template <class T = RecordingPage> std::shared_ptr<T> addPage() {
        auto page = AbstractPage::make<T>();
        viewer->addPage(page);
        host.advance(SETTLE_MS);
        return page;
    }
    void goBack() {
        viewer->goBack();
        host.advance(SETTLE_MS);
    }
    // Runs frames until `condition` holds (at most a second's worth): slides and fades start once
    // what they show is ready, a few frames after they are asked for, however fast the machine.
    // `frameStart` gets what `Renderer::layersBuilt()` was before the frame in which it began to hold.
    bool advanceUntil(const std::function<bool()>& condition, uint64_t* frameStart = nullptr) {
        for (int i = 0; i < 60 && !condition(); ++i) {
            if (frameStart)
                *frameStart = Renderer::layersBuilt();
            host.advance(HeadlessHost::FRAME_MS);
        }
        return condition();
    }
    [[nodiscard]] QStringList pageNames() const { return testing_pages::pageNames(*viewer); }
    [[nodiscard]] QStringList groups() const { return testing_pages::groups(*viewer); }

    HeadlessHost host{WIDTH, HEIGHT};
    BitmapPoll poll;
    std::shared_ptr<testing_support::AnalyticsRecord> analytics = std::make_shared<testing_support::AnalyticsRecord>();
    // The screens that reached the analytics client.
    QStringList* screens = &analytics->screens;
    std::shared_ptr<PageViewer> viewer;
};

} // namespace tessaru::testing_pages
