// The start-up: loading phases in either order, stage 2 created once, the string list and its
// optional translation, the hidden loading bar and sizes passed on to stage 2.

#include "AppTestSupport.h"

#include "foundation/AssetLibrary.h"
#include "foundation/LoaderEvent.h"
#include "ui/RectangleProgressBar.h"

namespace tessaru::testing_app {
namespace {

class LaunchTest : public AppTest {
protected:
    // Delivers events until the data and the string list are in (without running frames).
    static void loadData(const ApplicationFrame1& frame) {
        for (int i = 0; i < 200 && !frame.additionalDataLoaded(); ++i)
            HeadlessLaunch::processEvents();
    }
    [[nodiscard]] int stage2Count() const {
        int count = 0;
        for (const auto& child : launched().frame1()->children())
            count += dynamic_cast<ApplicationFrame2*>(child.get()) ? 1 : 0;
        return count;
    }
};

TEST_F(LaunchTest, DataBeforeContentFillsTheStringsAtOnceAndStage2WaitsForTheSixthFullTick) {
    ApplicationFrame1Abstract::ContentBytes content{50, 100};
    ApplicationFrame1Abstract::setContentSource([&content] { return content; });
    HeadlessLaunch& app = launch(false);
    const ApplicationFrame1& frame = *app.frame1();
    loadData(frame);
    host.advance(HeadlessHost::FRAME_MS); // the content figure is read on the frame tick
    ASSERT_TRUE(frame.dataLoaded());
    EXPECT_TRUE(frame.additionalDataLoaded());
    EXPECT_EQ(StringList::getList().getCurrentLanguages(), QStringList{"en"});
    EXPECT_FALSE(frame.contentLoaded());
    EXPECT_EQ(app.frame2(), nullptr);
    // Content half in (100 × 0.5), data and strings whole (10 + 10), stage 2 not started: of 130.
    EXPECT_DOUBLE_EQ(frame.getTotalLoadingPhase(), 70.0 / 130.0);
    ASSERT_TRUE(frame.preloader());
    EXPECT_FALSE(frame.preloader()->visible());
    EXPECT_DOUBLE_EQ(frame.preloader()->amount(), 70.0 / 130.0);

    // A later, smaller figure from the platform does not move the bar back.
    content = {20, 100};
    host.advance(HeadlessHost::FRAME_MS);
    EXPECT_DOUBLE_EQ(frame.preloader()->amount(), 70.0 / 130.0);

    content = {100, 100};
    for (int tick = 1; tick <= 5; ++tick) {
        host.advance(HeadlessHost::FRAME_MS);
        EXPECT_EQ(app.frame2(), nullptr) << "tick " << tick;
    }
    host.advance(HeadlessHost::FRAME_MS);
    ASSERT_NE(app.frame2(), nullptr);
    EXPECT_TRUE(frame.frame2DataLoaded());
    EXPECT_NE(app.main(), nullptr);
    EXPECT_EQ(frame.preloader(), nullptr); // removed once stage 2 is up
}

TEST_F(LaunchTest, ContentBeforeDataCreatesStage2InsideTheDataCompletionExactlyOnce) {
    HeadlessLaunch& app = launch(false);
    const ApplicationFrame1& frame = *app.frame1();
    EXPECT_TRUE(frame.contentLoaded());        // the installed program is all there at once
    host.advance(10 * HeadlessHost::FRAME_MS); // no events delivered: the files stay unread
    EXPECT_FALSE(frame.dataLoaded());
    EXPECT_EQ(app.frame2(), nullptr);

    loadData(frame);
    ASSERT_NE(app.frame2(), nullptr) << "created within the data completion, before any further frame";
    EXPECT_TRUE(app.frame2()->isInited());
    EXPECT_EQ(stage2Count(), 1);
    EXPECT_EQ(app.frame1()->getChildIndex(app.frame2()), 0);

    // Further completions change nothing.
    ApplicationFrame2* first = app.frame2();
    app.frame1()->onContentLoadingComplete();
    app.frame1()->dataLibrary()->dispatchEvent(LoaderEvent::COMPLETE);
    host.advance(10 * HeadlessHost::FRAME_MS);
    EXPECT_EQ(app.frame2(), first);
    EXPECT_EQ(stage2Count(), 1);
    EXPECT_DOUBLE_EQ(frame.getTotalLoadingPhase(), 1.0);
}

TEST_F(LaunchTest, TranslationMergesOverTheStringsOnlyWhenInstalled) {
    const QByteArray localized = R"(<?xml version="1.0" encoding="UTF-8"?>
<strings><group name="generic"><string name="button-ok">Okay</string>
<string name="only-in-translation">Hello</string></group></strings>)";
    for (const bool installed : {false, true}) {
        SCOPED_TRACE(installed ? "installed" : "absent");
        restoreStrings();
        ownDataFiles();
        if (installed)
            writeDataFile(ApplicationFrame1::URL_STRINGS_LOCALIZED, localized);
        HeadlessLaunch& app = launch();
        const StringList& strings = StringList::getList();
        EXPECT_EQ(strings.getString("generic/button-ok"), installed ? "Okay" : "OK");
        EXPECT_EQ(strings.getString("generic/button-back"), "Back"); // entries it lacks stay
        EXPECT_EQ(app.frame1()->dataLibrary()->getAssetItemInfoByName(
                      ApplicationConstants::NAME_XML_STRINGS_LOCALIZED) != nullptr,
                  installed);
        if (installed) {
            EXPECT_EQ(strings.getString("generic/only-in-translation"), "Hello");
        }
        EXPECT_NE(app.main(), nullptr);
    }
}

TEST_F(LaunchTest, ResizingTheScreenAfterStartUpResizesStage2) {
    HeadlessLaunch& app = launch();
    ASSERT_NE(app.frame2(), nullptr);
    EXPECT_EQ(app.frame2()->width(), WIDTH);
    EXPECT_EQ(app.frame2()->height(), HEIGHT);
    host.stage().resize(360, 640);
    EXPECT_EQ(app.frame2()->width(), 360);
    EXPECT_EQ(app.frame2()->height(), 640);
    EXPECT_EQ(main()->width(), 360);
    EXPECT_EQ(main()->height(), 640);
}

TEST_F(LaunchTest, Stage2InitialisesAnalyticsBeforeMainSoTheMenuIsReported) {
    launch();
    advance(SETTLE_MS);
    EXPECT_TRUE(analytics->started);
    EXPECT_EQ(analytics->screens, QStringList{"MainPage"});
    EXPECT_EQ(AnalyticsUtils::verbose(), AppUtils::isDebugBuild());
    EXPECT_FALSE(AnalyticsUtils::simulated());
}

TEST_F(LaunchTest, SafeAreasBecomeThePaddings) {
    DeviceInfo iphone;
    iphone.system = OperatingSystem::IOS;
    iphone.operatingSystemText = QStringLiteral("iPhone OS 16.0 iPhone14,2");
    iphone.runtime = RuntimeKind::Application;
    iphone.dpi = 192; // scale 2: a notched phone has 72 above and 36 below
    AppUtils::setDeviceInfo(iphone);
    launch();
    EXPECT_EQ(ApplicationConstants::PADDING_TOP, 72);
    EXPECT_EQ(ApplicationConstants::PADDING_BOTTOM, 36);
    EXPECT_EQ(PageServices::paddingTop(), 72);
    EXPECT_EQ(PageServices::paddingBottom(), 36);
}

} // namespace
} // namespace tessaru::testing_app
