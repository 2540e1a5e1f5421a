#pragma once

#include "AnalyticsRecorder.h"
#include "LogCapture.h"
#include "ScopedDevice.h"

#include "analytics/AnalyticsUtils.h"
#include "foundation/AppUtils.h"
#include "foundation/Clock.h"
#include "foundation/Console.h"
#include "foundation/StringList.h"
#include "foundation/XMLUtils.h"
#include "model/GameState.h"
#include "model/LearningProfile.h"
#include "model/ScriptInformation.h"
#include "pages/PageServices.h"
#include "pages/PageViewer.h"
#include "pages/StretchedImages.h"
#include "platform/HeadlessHost.h"
#include "platform/StageFit.h"
#include "ui/BitmapPoll.h"
#include "ui/ImageLibrary.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <ostream>
#include <vector>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace tessaru::testing_game {

// A wall-clock moment with an ordinary 32-bit reduction (about November 2023).
constexpr double kNow = 1.7e12;

using testing_support::DesignEvent;

// The application's strings and, by default, its script; a headless phone-like screen at density
// 1 without safe areas, with a page viewer, a pool of the test's own, the manual clocks at kNow
// and the design events recorded. Tests may rebuild the screen at another size and density.
class GameScreensTest : public ::testing::Test {
protected:
    static constexpr int WIDTH = 320;
    static constexpr int HEIGHT = 480;
    // Longer than a slide (0.5 s) or any fade.
    static constexpr double SETTLE_MS = 700;

    static void SetUpTestSuite() {
        QFile strings(QStringLiteral(TESSARU_SOURCE_DIR "/assets/data/strings.xml"));
        QDomDocument document;
        ASSERT_TRUE(strings.open(QIODevice::ReadOnly));
        ASSERT_TRUE(XMLUtils::parseDocument(strings.readAll(), document));
        StringList::getList().setFromXML(document);
    }

    GameScreensTest() {
        Console::setUseTrace(true);
        // The millisecond clock only moves on (tweens are timed from its last reading); the wall
        // clock starts at kNow in every test.
        if (Clock::isManual())
            Clock::setWallMs(kNow);
        else
            Clock::useManual(0, kNow);
        PageServices::setBitmapPoll(&poll);
        PageServices::setPaddings(0, 0);
        AnalyticsUtils::reset();
        AnalyticsUtils::setVerbose(false);
        AnalyticsUtils::setClient(std::make_unique<testing_support::AnalyticsRecorder>(analytics));
        AnalyticsUtils::init(QStringLiteral("2.4.0"), {}, {}, {}, {});
        useRealScript();
        makeScreen(WIDTH, HEIGHT, 1);
    }
    ~GameScreensTest() override {
        dropScreen();
        GameState::currentProfile.reset();
        GameState::script.reset();
        PageServices::setBitmapPoll(nullptr);
        PageServices::resetPaddings();
        AnalyticsUtils::reset();
        setDensity(1);
        Console::reset();
    }

    static void setDensity(double d) {
        AppUtils::setDeviceInfo(testing_support::phoneDevice(d));
        ImageLibrary::clearCache();
        StretchedImages::clear();
    }

    // A picture at one density: the screen in device pixels, its paddings and the file's name.
    struct Shot {
        int width;
        int height;
        double density;
        int32_t paddingTop;
        int32_t paddingBottom;
        QString name;
    };
    // A phone at one time density and a tall phone with a notch at three times.
    static std::vector<Shot> phoneShots(const QString& name) {
        return {{360, 640, 1, 0, 0, name + QStringLiteral("-1x")},
                {1080, 2340, 3, 108, 54, name + QStringLiteral("-3x")}};
    }
    // The smallest stage the game lays itself out on, at one and three times density.
    static std::vector<Shot> smallestShots(const QString& name) {
        std::vector<Shot> shots;
        for (double density : {1.0, 3.0}) {
            const double perPoint = StageFit::pixelsPerPoint(density);
            shots.push_back({static_cast<int>(std::ceil(StageFit::MIN_WIDTH * perPoint)),
                             static_cast<int>(std::ceil(StageFit::MIN_HEIGHT * perPoint)), density, 0, 0,
                             name + QStringLiteral("-smallest-%1x").arg(density)});
        }
        return shots;
    }
    // A new screen for the shot, with its paddings.
    void makeScreen(const Shot& shot) {
        makeScreen(shot.width, shot.height, shot.density);
        PageServices::setPaddings(shot.paddingTop, shot.paddingBottom);
    }

    // A new screen of that size and density with an empty page viewer over it.
    void makeScreen(int width, int height, double density) {
        dropScreen();
        setDensity(density);
        host = std::make_unique<HeadlessHost>(width, height);
        viewer = host->stage().addChild(std::make_shared<PageViewer>());
        viewer->setWidth(width);
        viewer->setHeight(height);
    }
    void dropScreen() {
        if (viewer) {
            viewer->removeFromParent();
            viewer.reset();
        }
        host.reset();
    }

    static void useRealScript() {
        QFile file(QStringLiteral(TESSARU_SOURCE_DIR "/assets/data/script.xml"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        GameState::script = ScriptInformation::fromXMLText(file.readAll());
        ASSERT_TRUE(GameState::script);
    }

    // A profile over the script's hiragana in Revised Hepburn, reading, with the default groups,
    // made current.
    static std::shared_ptr<LearningProfile> useProfile(const QString& name = QStringLiteral("Aiko")) {
        auto profile = std::make_shared<LearningProfile>();
        profile->id = QStringLiteral("profile-1");
        profile->name = name;
        profile->scriptId = QStringLiteral("kana");
        profile->method = QString(LearningProfile::METHOD_READ);
        profile->system = QStringLiteral("hepburn");
        profile->alphabets = {QStringLiteral("hiragana")};
        for (const ScriptGroup& group : GameState::script->groups) {
            if (group.isDefault)
                profile->includeGroups << group.id;
        }
        profile->canShowTips = false;
        GameState::currentProfile = profile;
        return profile;
    }

    // Gives the character `rights` right answers (then up to seven wrong ones before them).
    static void answer(LearningProfile& profile, const QString& characterId, int rights, int wrongs = 0) {
        for (int i = 0; i < wrongs; ++i)
            profile.markCharacterProficiency(characterId, false);
        for (int i = 0; i < rights; ++i)
            profile.markCharacterProficiency(characterId, true);
    }

    // Saves the screen as a PNG in the temporary folder's "tessaru-game" and returns it.
    QImage grab(const QString& name) {
        const QImage image = host->grab();
        const QString dir = QDir::tempPath() + QStringLiteral("/tessaru-game");
        QDir().mkpath(dir);
        image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
        return image;
    }

    testing_support::LogCapture log;
    BitmapPoll poll;
    std::shared_ptr<testing_support::AnalyticsRecord> analytics = std::make_shared<testing_support::AnalyticsRecord>();
    std::vector<DesignEvent>* events = &analytics->events;
    std::unique_ptr<HeadlessHost> host;
    std::shared_ptr<PageViewer> viewer;
};

} // namespace tessaru::testing_game
