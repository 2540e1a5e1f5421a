#pragma once

#include "LogCapture.h"
#include "ScopedDevice.h"

#include "analytics/AnalyticsUtils.h"
#include "analytics/FileAnalyticsClient.h"
#include "foundation/AppUtils.h"
#include "foundation/Console.h"
#include "foundation/StringList.h"
#include "foundation/StringUtils.h"
#include "foundation/XMLUtils.h"
#include "model/GameState.h"
#include "model/LearningProfile.h"
#include "model/LocalStore.h"
#include "model/ProfileManager.h"
#include "model/ScriptInformation.h"
#include "pages/AbstractInfoPage.h"
#include "pages/AbstractPage.h"
#include "pages/Navigation.h"
#include "pages/OverlayButtonBox.h"
#include "pages/PageServices.h"
#include "pages/PageViewer.h"
#include "pages/PageViewerOverlay.h"
#include "platform/FontRegistry.h"
#include "platform/HeadlessHost.h"
#include "ui/BitmapPoll.h"
#include "ui/ImageLibrary.h"
#include "ui/TextSprite.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace tessaru::testing_screens {

// The application's moves as the pages ask for them.
class RecordingNavigation final : public Navigation {
public:
    QStringList moves;

    void startGame(const QString& profileId) override { moves << "startGame " + profileId; }
    void finishGame() override { moves << "finishGame"; }
    void startGameAgain() override { moves << "startGameAgain"; }
    void startProfileSelector() override { moves << "startProfileSelector"; }
    void finishProfileSelector() override { moves << "finishProfileSelector"; }
    void showSettings() override { moves << "showSettings"; }
};

// A page under the screens being tested, named like the one they return to.
class MainPage : public AbstractPage {};
class GamePage : public AbstractPage {};

// Sets up what the screens need once per process: a GUI application (offscreen), the fonts and
// the interface texts.
inline void ensureApplication() {
    static int argc = 1;
    static char name[] = "screens_tests";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
    static const bool ready = [] {
        FontRegistry::registerFonts(QStringLiteral(TESSARU_ASSETS_DIR "/fonts"));
        if (StringList::getList().getString(QStringLiteral("generic/button-back")).isNull()) {
            QFile strings(QStringLiteral(TESSARU_ASSETS_DIR "/data/strings.xml"));
            QDomDocument document;
            if (strings.open(QIODevice::ReadOnly) && XMLUtils::parseDocument(strings.readAll(), document))
                StringList::getList().setFromXML(document);
        }
        return true;
    }();
    (void)ready;
}

// The text a text node shows, its paragraphs joined by line feeds.
inline QString shownText(const TextSprite& text) {
    QString shown;
    const QTextLayout* paragraph = nullptr;
    for (const auto& line : text.lines()) {
        if (paragraph && line->layout().get() != paragraph)
            shown += QLatin1Char('\n');
        paragraph = line->layout().get();
        const QTextLine layoutLine = line->line();
        shown += paragraph->text().mid(layoutLine.textStart(), layoutLine.textLength());
    }
    return shown;
}

// A headless phone with a page viewer, the real script, an empty profile store and analytics
// written by the file backend, all in a fresh folder; the navigation is recorded and log lines
// are kept. Density 1 and no safe areas unless a test changes them (before the fixture builds).
class ProfileScreensTest : public testing::Test {
protected:
    static constexpr int WIDTH = 360;
    static constexpr int HEIGHT = 640;
    // Longer than a slide (0.5 s) or any fade (0.2 s).
    static constexpr double SETTLE_MS = 800;

    explicit ProfileScreensTest(double density = 1.0) : host(px(WIDTH, density), px(HEIGHT, density)) {
        AppUtils::setDeviceInfo(testing_support::phoneDevice(density, px(WIDTH, density), px(HEIGHT, density)));
        ImageLibrary::clearCache();
        LocalStore::setDataDirectory(dir.path());
        QFile script(QStringLiteral(TESSARU_ASSETS_DIR "/data/script.xml"));
        if (script.open(QIODevice::ReadOnly))
            GameState::script = ScriptInformation::fromXMLText(script.readAll());
        GameState::profileManager = std::make_shared<ProfileManager>();
        PageServices::setBitmapPoll(&poll);
        PageServices::setPaddings(0, 0);
        AnalyticsUtils::reset();
        AnalyticsUtils::setVerbose(false);
        auto client = std::make_unique<FileAnalyticsClient>(dir.path());
        analyticsFile = client->filePath();
        AnalyticsUtils::setClient(std::move(client));
        AnalyticsUtils::init(QStringLiteral("2.4.0"), {}, {}, {}, {});
        Navigation::set(&navigation);
        viewer = host.stage().addChild(std::make_shared<PageViewer>());
        viewer->setWidth(host.stage().stageWidth());
        viewer->setHeight(host.stage().stageHeight());
    }
    ~ProfileScreensTest() override {
        viewer->removeFromParent();
        viewer.reset();
        Navigation::set(nullptr);
        AnalyticsUtils::reset();
        PageServices::setBitmapPoll(nullptr);
        PageServices::resetPaddings();
        GameState::currentProfile.reset();
        GameState::profileManager.reset();
        GameState::script.reset();
        LocalStore::setDataDirectory(QString());
    }

    static int px(int units, double density) { return static_cast<int>(std::round(units * density)); }

    // A learning profile with the script's default groups, stored at the end of the list.
    std::shared_ptr<LearningProfile> storeProfile(const QString& name,
                                                  const std::function<void(LearningProfile&)>& edit = {}) {
        auto profile = std::make_shared<LearningProfile>();
        profile->name = name;
        profile->id = StringUtils::generateGUID();
        profile->scriptId = GameState::script->id;
        profile->method = QString(LearningProfile::METHOD_READ);
        profile->system = QStringLiteral("hepburn");
        profile->alphabets = {QStringLiteral("hiragana")};
        for (const ScriptGroup& group : GameState::script->groups) {
            if (group.isDefault)
                profile->includeGroups << group.id;
        }
        profile->useAlternateCharacters = true;
        if (edit)
            edit(*profile);
        GameState::profileManager->addProfile(*profile);
        return profile;
    }

    // Adds the page and lets its slide finish.
    template <class T> std::shared_ptr<T> addPage() {
        auto page = AbstractPage::make<T>();
        viewer->addPage(page);
        settle();
        return page;
    }
    void settle(double ms = SETTLE_MS) { host.advance(ms); }
    // Runs frames until `condition` holds, at most a second's worth (slides start a few frames
    // after they are asked for, once what they show is ready).
    bool advanceUntil(const std::function<bool()>& condition) {
        for (int i = 0; i < 60 && !condition(); ++i)
            host.advance(HeadlessHost::FRAME_MS);
        return condition();
    }

    [[nodiscard]] static QPointF centreOf(const DisplayObject& node) {
        return node.localToGlobal(QPointF(node.width() / 2, node.height() / 2));
    }
    void tap(const DisplayObject& node) {
        const QPointF at = centreOf(node);
        host.tap(at.x(), at.y());
    }
    // Boxes of dialogs and menus act on the press.
    void pressOverlayButton(const PageViewerOverlay& layer, std::size_t index) {
        const auto box = std::static_pointer_cast<OverlayButtonBox>(layer.currentElement());
        ASSERT_TRUE(box);
        const QPointF at = centreOf(*box->buttons().at(index));
        host.press(at.x(), at.y());
        host.release(at.x(), at.y());
    }
    void tapBack() {
        const auto page = std::dynamic_pointer_cast<AbstractInfoPage>(viewer->pages().back());
        ASSERT_TRUE(page);
        tap(*page->footer()->buttonLeft());
    }

    [[nodiscard]] QStringList pageNames() const {
        QStringList names;
        for (const auto& page : viewer->pages())
            names << page->className();
        return names;
    }
    [[nodiscard]] QStringList storedNames() const {
        QStringList names;
        for (int32_t i = 0; i < GameState::profileManager->numProfiles(); ++i)
            names << GameState::profileManager->getProfileAt(i)->name;
        return names;
    }
    // The analytics file's lines of one kind of event: the ids of design events, the names of
    // progression starts ("progression").
    [[nodiscard]] QStringList analytics(const QString& event) const {
        QStringList found;
        QFile file(analyticsFile);
        if (!file.open(QIODevice::ReadOnly))
            return found;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QJsonObject object = QJsonDocument::fromJson(line).object();
            if (object.value("event").toString() != event)
                continue;
            if (event == "design")
                found << object.value("id").toString();
            else if (event == "progression" && object.value("status").toString() == "start")
                found << object.value("name").toString();
        }
        return found;
    }
    [[nodiscard]] bool logged(const QString& part) const { return log.contains(part); }

    // Made before the host, which needs the application.
    struct Application {
        Application() { ensureApplication(); }
    } application;
    QTemporaryDir dir;
    HeadlessHost host;
    BitmapPoll poll;
    RecordingNavigation navigation;
    QString analyticsFile;
    testing_support::LogCapture log;
    std::shared_ptr<PageViewer> viewer;
};

} // namespace tessaru::testing_screens
