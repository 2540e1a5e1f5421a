/*
 * Writes PNG pictures of the running game without a window, for each scene at 1x and 3x density.
 * For each picture writePngs() seeds a fresh data folder with one profile, launches the game in a
 * HeadlessHost, lets it settle, asks the scene whether its screen is reached and grabs the host's
 * image. The device info, analytics client, asset folder, data folder and image cache are shared
 * by the whole process, so they are set up before a launch and put back afterwards. The first
 * failure ends the run.
 */
#include "Screenshots.h"

#include "ApplicationFrame1.h"
#include "ApplicationFrame2.h"
#include "HeadlessLaunch.h"
#include "Main.h"

#include "analytics/AnalyticsUtils.h"
#include "analytics/DroppingAnalyticsClient.h"
#include "foundation/AppUtils.h"
#include "foundation/AssetLoader.h"
#include "model/LearningProfile.h"
#include "model/LocalStore.h"
#include "model/ProfileManager.h"
#include "platform/HeadlessHost.h"
#include "ui/ImageLibrary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

namespace tessaru {

namespace {

constexpr double WIDTH_UNITS = 360;
constexpr double HEIGHT_UNITS = 780;
// Long enough for the cover's fade and any slide.
constexpr double SETTLE_MS = 2500;

// Logical units times scale give pixels: scale 3 makes a 1080 x 2340 screen at 288 dpi, scale 1 a
// 360 x 780 one at 96 dpi.
DeviceInfo phoneAt(double scale) {
    DeviceInfo info;
    info.system = OperatingSystem::Android;
    info.operatingSystemText = QStringLiteral("Android 13");
    info.manufacturer = QStringLiteral("Android");
    info.runtime = RuntimeKind::Application;
    info.dpi = 96.0 * scale;
    info.screenWidth = static_cast<int>(WIDTH_UNITS * scale);
    info.screenHeight = static_cast<int>(HEIGHT_UNITS * scale);
    return info;
}

struct Scene {
    const char* name;
    // Brings the launched game to the screen; false when it cannot be reached.
    std::function<bool(HeadlessLaunch&, HeadlessHost&)> reach;
    // Launches the game from the folder that holds only the strings file.
    bool badData{false};
};

const std::vector<Scene>& scenes() {
    static const std::vector<Scene> list = {
        {"main-menu", [](HeadlessLaunch& launch, HeadlessHost&) { return launch.main() != nullptr; }},
        {"bad-data", [](HeadlessLaunch& launch, HeadlessHost&) { return launch.frame2()->errorView() != nullptr; },
         true},
    };
    return list;
}

// A store with one profile, as a learner who has created a game has.
void seedStore(const QString& dataDir) {
    // Comes before the manager is made, so that the profile goes to the given folder and not to
    // the learner's own store.
    LocalStore::setDataDirectory(dataDir);
    ProfileManager manager;
    LearningProfile profile;
    profile.id = QStringLiteral("0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f");
    profile.name = QStringLiteral("Aiko");
    manager.addProfile(profile);
}

// QFile::copy() neither creates folders nor overwrites, so the target's folder is made first and
// an existing target gives false. A failed mkpath() shows up as a failed copy.
bool copyFile(const QString& from, const QString& to) {
    QDir().mkpath(QFileInfo(to).absolutePath());
    return QFile::copy(from, to);
}

} // namespace

QStringList Screenshots::screenNames() {
    QStringList names;
    for (const Scene& scene : scenes())
        names << QString::fromLatin1(scene.name);
    return names;
}

bool Screenshots::writePngs(const QString& dir, QStringList& written, QString& error) {
    if (!QDir().mkpath(dir)) {
        error = QStringLiteral("Cannot create the folder %1").arg(dir);
        return false;
    }
    const DeviceInfo deviceBefore = AppUtils::getDeviceInfo();
    const QString assets = AssetLoader::baseDirectory();
    // Without its script file the game shows its bad-data message.
    QTemporaryDir broken;
    if (!broken.isValid() ||
        !copyFile(QDir(assets).filePath(QString::fromLatin1(ApplicationFrame1::URL_STRINGS)),
                  QDir(broken.path()).filePath(QString::fromLatin1(ApplicationFrame1::URL_STRINGS)))) {
        // Returning here needs no clean-up, since no shared state has been changed yet.
        error = QStringLiteral("Cannot prepare the data of the bad-data picture");
        return false;
    }
    bool ok = true;
    for (const double scale : {1.0, 3.0}) {
        AppUtils::setDeviceInfo(phoneAt(scale));
        ImageLibrary::clearCache();
        for (const Scene& scene : scenes()) {
            // Declared before the host and the launch, so the folder is deleted only after both
            // are gone.
            QTemporaryDir data;
            seedStore(data.path());
            AnalyticsUtils::setClient(std::make_unique<DroppingAnalyticsClient>());
            AssetLoader::setBaseDirectory(scene.badData ? broken.path() : assets);
            HeadlessHost host(static_cast<int>(std::lround(WIDTH_UNITS * scale)),
                              static_cast<int>(std::lround(HEIGHT_UNITS * scale)));
            bool reached = false;
            {
                // The inner block destroys the launch while its asset and data folders are still
                // set; they are reset only after it.
                HeadlessLaunch launch(host);
                if (launch.run()) {
                    launch.advance(SETTLE_MS);
                    reached = scene.reach(launch, host);
                    launch.advance(SETTLE_MS);
                }
                // Scale 3.0 prints as 3, which gives names such as main-menu-3x.png.
                const QString file =
                    QDir(dir).filePath(QStringLiteral("%1-%2x.png").arg(QLatin1String(scene.name)).arg(scale));
                // Also taken when run() fails, because reached then stays false.
                if (!reached) {
                    error = QStringLiteral("Cannot reach the screen %1").arg(QLatin1String(scene.name));
                    ok = false;
                } else if (!host.grab().save(file)) {
                    error = QStringLiteral("Cannot write %1").arg(file);
                    ok = false;
                } else {
                    written << file;
                }
            }
            AssetLoader::setBaseDirectory(assets);
            LocalStore::setDataDirectory({});
            // Leaves only after the folders are reset; the same test below ends the outer loop.
            // Pictures already saved stay listed in written.
            if (!ok)
                break;
        }
        if (!ok)
            break;
    }
    AnalyticsUtils::reset();
    AppUtils::setDeviceInfo(deviceBefore);
    ImageLibrary::clearCache();
    return ok;
}

} // namespace tessaru
