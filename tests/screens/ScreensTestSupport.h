#pragma once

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

// The application's systems, alphabets and groups with a few characters: with hiragana alone only
// "gojuon" and "dakuten" have characters.
inline QByteArray smallScriptXml() {
    return QByteArrayLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<root id="kana">
  <systems>
    <system id="hepburn" name="Revised Hepburn" default="true"/>
    <system id="nihon-shiki" name="Nihon-shiki" old-ids="nippon-shiki"/>
    <system id="kunrei-shiki" name="Kunrei-shiki"/>
  </systems>
  <alphabets>
    <alphabet id="katakana" name="Katakana" default="true"/>
    <alphabet id="hiragana" name="Hiragana" default="true"/>
  </alphabets>
  <groups>
    <group id="gojuon" name="Gojuon" default="true"/>
    <group id="yoon" name="Yoon" default="true"/>
    <group id="dakuten" name="Dakuten" default="true"/>
    <group id="handakuten" name="Handakuten" default="true"/>
    <group id="rare" name="Rare" default="true"/>
    <group id="historical" name="Historical" default="false"/>
  </groups>
  <characters>
    <character symbol="ア" roman="a" level="1" alphabet="katakana" groups="gojuon"/>
    <character symbol="イ" roman="i" level="1" alphabet="katakana" groups="gojuon"/>
    <character symbol="シ" roman="shi" level="3" alphabet="katakana" groups="gojuon" systems="hepburn"/>
    <character symbol="シ" roman="si" level="3" alphabet="katakana" groups="gojuon" systems="nihon-shiki,kunrei-shiki"/>
    <character symbol="キャ" roman="kya" level="5" alphabet="katakana" groups="yoon"/>
    <character symbol="パ" roman="pa" level="5" alphabet="katakana" groups="handakuten"/>
    <character symbol="ヲ" roman="wo" level="6" alphabet="katakana" groups="gojuon,rare"/>
    <character symbol="ヰ" roman="wi" level="7" alphabet="katakana" groups="historical"/>
    <character symbol="あ" roman="a" level="1" alphabet="hiragana" groups="gojuon"/>
    <character symbol="じ" roman="ji" level="4" alphabet="hiragana" groups="dakuten" systems="hepburn"/>
    <character symbol="じ" roman="zi" level="4" alphabet="hiragana" groups="dakuten" systems="nihon-shiki,kunrei-shiki"/>
    <character symbol="が" roman="ga" level="4" alphabet="hiragana" groups="dakuten"/>
  </characters>
</root>)");
}

// A phone-like headless screen (density 1, no safe areas) with the page viewer showing the main
// page; the small script, an empty profile store and the file analytics client in a folder of the
// test's own; the navigation recorded.
class ScreensTest : public testing::Test {
protected:
    static constexpr int WIDTH = 360;
    static constexpr int HEIGHT = 780;
    // Longer than a slide (0.5 s, started a few frames after it is asked for) or a fade (0.3 s).
    static constexpr double SETTLE_MS = 800;

    ScreensTest() {
        useDevice(OperatingSystem::Android);
        PageServices::setBitmapPoll(&poll);
        PageServices::setPaddings(0, 0);
        LocalStore::setDataDirectory(dataDir.path());
        GameState::script = ScriptInformation::fromXMLText(smallScriptXml());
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
        host.advance(SETTLE_MS);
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
    [[nodiscard]] QStringList pageNames() const {
        QStringList names;
        for (const auto& page : viewer->pages())
            names << page->className();
        return names;
    }
    [[nodiscard]] QStringList groups() const {
        QStringList list;
        for (const auto& g : viewer->currentGroups())
            list << QStringLiteral("%1 %2 %3").arg(g.id).arg(g.startPage).arg(g.endPage);
        return list;
    }

    // A tap at the middle of a node, then time for what it starts.
    void tap(const DisplayObject& node, double settleMs = SETTLE_MS) {
        const QPointF centre = node.localToGlobal(QPointF(node.width() / 2, node.height() / 2));
        host.tap(centre.x(), centre.y());
        host.advance(settleMs);
    }
    void tapNext(double settleMs = SETTLE_MS) { tap(*top<AbstractInfoPage>()->footer()->buttonRight(), settleMs); }
    void tapBack(double settleMs = SETTLE_MS) { tap(*top<AbstractInfoPage>()->footer()->buttonLeft(), settleMs); }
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
