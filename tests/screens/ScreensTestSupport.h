#pragma once

#include "../model/ModelFixtures.h"
#include "../pages/PagesTestSupport.h"

#include "analytics/AnalyticsUtils.h"
#include "analytics/FileAnalyticsClient.h"
#include "foundation/AppUtils.h"
#include "model/GameState.h"
#include "model/LearningProfile.h"
#include "model/LocalStore.h"
#include "model/ProfileManager.h"
#include "model/ScriptInformation.h"
#include "pages/AbstractInfoPage.h"
#include "pages/Navigation.h"
#include "pages/PageServices.h"
#include "pages/PageViewer.h"
#include "platform/HeadlessHost.h"
#include "screens/MainPage.h"
#include "ui/BitmapPoll.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace tessaru::testing_screens {

// Stands for the game page that the application opens.
class GamePage : public AbstractPage {};

// Records the moves asked of the application. startGame with an id does what the application
// does: the stored profile becomes the current one and the game page opens in its page group.
class RecordingNavigation final : public Navigation {
public:
    QStringList calls;

    void startGame(const QString& profileId) override {
        calls << QStringLiteral("startGame %1").arg(profileId).trimmed();
        if (profileId.isEmpty() || !GameState::profileManager)
            return;
        GameState::currentProfile = GameState::profileManager->getProfile(profileId);
        if (!GameState::currentProfile)
            return;
        auto* viewer = PageViewer::getInstance();
        viewer->startPageGroup(PageGroups::GAME_PLAY);
        viewer->addPage(AbstractPage::make<GamePage>());
    }
    void finishGame() override { calls << QStringLiteral("finishGame"); }
    void startGameAgain() override { calls << QStringLiteral("startGameAgain"); }
    void startProfileSelector() override { calls << QStringLiteral("startProfileSelector"); }
    void finishProfileSelector() override { calls << QStringLiteral("finishProfileSelector"); }
    void showSettings() override { calls << QStringLiteral("showSettings"); }
};

// A phone-like headless screen (density 1, no safe areas) with the page viewer showing the main
// page; the model tests' small script (with hiragana alone only "gojuon" and "dakuten" have
// characters, and "handakuten" has none), an empty profile store and the file analytics client in a folder of the
// test's own; the navigation recorded.
class ScreensTest : public ::testing::Test {
protected:
    static constexpr int WIDTH = 360;
    static constexpr int HEIGHT = 780;
    // Longer than a fade (0.3 s).
    static constexpr double SETTLE_MS = 400;

    ScreensTest() {
        useDevice(OperatingSystem::Android);
        PageServices::setBitmapPoll(&poll);
        PageServices::setPaddings(0, 0);
        LocalStore::setDataDirectory(dataDir.path());
        GameState::script = ScriptInformation::fromXMLText(testing::smallScriptXml());
        GameState::profileManager = std::make_shared<ProfileManager>();
        AnalyticsUtils::reset();
        AnalyticsUtils::setVerbose(false);
        auto client = std::make_unique<FileAnalyticsClient>(dataDir.path());
        analyticsFile = client->filePath();
        AnalyticsUtils::setClient(std::move(client));
        AnalyticsUtils::init(QStringLiteral("2.4.0"), {}, {}, {}, {});
        Navigation::set(&navigation);
        viewer = host.stage().addChild(std::make_shared<PageViewer>());
        viewer->setWidth(WIDTH);
        viewer->setHeight(HEIGHT);
        mainPage = AbstractPage::make<MainPage>();
        viewer->addPage(mainPage);
        settle();
    }
    ~ScreensTest() override {
        for (const auto& page : viewer->pages())
            page->dispose();
        viewer->removeFromParent();
        viewer.reset();
        Navigation::set(nullptr);
        AnalyticsUtils::reset();
        GameState::currentProfile.reset();
        GameState::profileManager.reset();
        GameState::script.reset();
        LocalStore::setDataDirectory(QString());
        PageServices::setBitmapPoll(nullptr);
        PageServices::resetPaddings();
    }

    static void useDevice(OperatingSystem system, double density = 1) {
        DeviceInfo device;
        device.system = system;
        device.runtime = RuntimeKind::Application;
        device.dpi = 96 * density;
        AppUtils::setDeviceInfo(device);
    }

    template <class T = AbstractPage> [[nodiscard]] std::shared_ptr<T> top() const {
        return viewer->pages().empty() ? nullptr : std::dynamic_pointer_cast<T>(viewer->pages().back());
    }
    [[nodiscard]] QStringList pageNames() const { return testing_pages::pageNames(*viewer); }
    [[nodiscard]] QStringList groups() const { return testing_pages::groups(*viewer); }

    // Whether a slide was asked for and has not ended (the pages take no taps meanwhile).
    [[nodiscard]] bool sliding() const {
        const auto* pages = viewer->pages().empty() ? nullptr : viewer->pages().front()->parent();
        return viewer->isMoving() || (pages && !pages->mouseChildren());
    }
    // Runs frames until no slide is pending or running, then time for fades. A slide starts once
    // the pages it moves are rasterized within a frame budget of real time: a few frames on a fast
    // machine, more on a loaded one.
    void settle() {
        for (int i = 0; i < 600 && sliding(); ++i)
            host.advance(HeadlessHost::FRAME_MS);
        host.advance(SETTLE_MS);
    }
    [[nodiscard]] static QPointF centreOf(const DisplayObject& node) {
        return node.localToGlobal(QPointF(node.width() / 2, node.height() / 2));
    }
    // A tap at the middle of a node, then time for what it starts.
    void tap(const DisplayObject& node) {
        const QPointF centre = centreOf(node);
        host.tap(centre.x(), centre.y());
        settle();
    }
    void tapNext() { tap(*top<AbstractInfoPage>()->footer()->buttonRight()); }
    void tapBack() { tap(*top<AbstractInfoPage>()->footer()->buttonLeft()); }
    [[nodiscard]] double nextEnabled() const { return top<AbstractInfoPage>()->footer()->buttonRight()->enabled(); }

    // What reached the analytics file: the design events' ids, or the screens started.
    [[nodiscard]] QStringList analyticsLines(const QString& event) const {
        QStringList found;
        QFile file(analyticsFile);
        if (!file.open(QIODevice::ReadOnly))
            return found;
        while (!file.atEnd()) {
            const QJsonObject line = QJsonDocument::fromJson(file.readLine()).object();
            if (line.value("event").toString() != event)
                continue;
            if (event == QLatin1String("design"))
                found << line.value("id").toString();
            else if (line.value("status").toString() == QLatin1String("start"))
                found << line.value("name").toString();
        }
        return found;
    }
    [[nodiscard]] QStringList designEvents() const { return analyticsLines(QStringLiteral("design")); }
    [[nodiscard]] QStringList screenViews() const { return analyticsLines(QStringLiteral("progression")); }

    // A stored profile with a name, for the pages that read the store.
    static void storeProfile(const QString& name) {
        LearningProfile profile;
        profile.id = name + QStringLiteral("-id");
        profile.name = name;
        GameState::profileManager->addProfile(profile);
    }

    QTemporaryDir dataDir;
    QString analyticsFile;
    HeadlessHost host{WIDTH, HEIGHT};
    BitmapPoll poll;
    RecordingNavigation navigation;
    std::shared_ptr<PageViewer> viewer;
    std::shared_ptr<MainPage> mainPage;
};

} // namespace tessaru::testing_screens
