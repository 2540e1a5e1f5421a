/*
 * Renders the main menu, the about page and the new-game wizard to PNG files on a headless host,
 * once per density. writePngs puts its own device, store folder, script and profile manager into
 * the shared state, then lets a Scene drive the pages by events and frames and grabs the stage
 * after each step. A Scene must end before the state its pages draw on is replaced, so each one
 * lives in its own block. At the end the device and the analytics flag get their earlier values
 * back, while the script, the profile manager and the data folder are cleared.
 */
#include "GalleryScreens.h"

#include "GalleryKit.h"

#include "analytics/AnalyticsUtils.h"
#include "display/DisplayEvents.h"
#include "foundation/AppUtils.h"
#include "foundation/StringList.h"
#include "foundation/XMLUtils.h"
#include "model/GameState.h"
#include "model/LearningProfile.h"
#include "model/LocalStore.h"
#include "model/ProfileManager.h"
#include "model/ScriptInformation.h"
#include "pages/AbstractInfoPage.h"
#include "pages/PageFooter.h"
#include "pages/PageViewer.h"
#include "pages/StretchedImages.h"
#include "platform/HeadlessHost.h"
#include "screens/MainPage.h"
#include "screens/NewGame1MethodPage.h"
#include "screens/NewGame2AlphabetsPage.h"
#include "screens/NewGame5Learning.h"
#include "ui/AssetPaths.h"
#include "ui/ImageLibrary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

namespace tessaru {

namespace {

// In units, multiplied by the density for the stage: at density 3 the screen is 1080 × 2340
// pixels.
constexpr double kScreenWidth = 360;
constexpr double kScreenHeight = 780;
// Longer than any fade.
constexpr double kSettleMs = 400;

// The string list is shared, so a known key that is already there means an earlier load, and the
// file is not read again. False when the file cannot be opened or parsed.
bool loadStrings() {
    auto& strings = StringList::getList();
    if (!strings.getString(QStringLiteral("generic/button-back")).isNull())
        return true;
    QFile file(AssetPaths::path(QStringLiteral("data/strings.xml")));
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !XMLUtils::parseDocument(file.readAll(), document))
        return false;
    strings.setFromXML(document);
    return true;
}

// Null when the file cannot be opened, which writePngs treats like any other failed preparation.
std::shared_ptr<ScriptInformation> loadScript() {
    QFile file(AssetPaths::path(QStringLiteral("data/script.xml")));
    return file.open(QIODevice::ReadOnly) ? ScriptInformation::fromXMLText(file.readAll()) : nullptr;
}

// A phone screen with the page viewer on the main page.
struct Scene {
    // The stage is handed to AppUtils before the first page is made, and the viewer has its size
    // before that page goes in.
    explicit Scene(double density)
        : host(static_cast<int>(std::round(kScreenWidth * density)),
               static_cast<int>(std::round(kScreenHeight * density))) {
        AppUtils::init(&host.stage(), &host.stage());
        host.stage().setColor(0x000000);
        viewer = host.stage().addChild(std::make_shared<PageViewer>());
        viewer->setWidth(host.stage().stageWidth());
        viewer->setHeight(host.stage().stageHeight());
        viewer->addPage(AbstractPage::make<MainPage>());
        settle();
    }
    // Runs before the members are destroyed, so the pages are disposed while the stage still
    // exists, and AppUtils lets go of the stage before the host takes it down.
    ~Scene() {
        for (const auto& page : viewer->pages())
            page->dispose();
        viewer->removeFromParent();
        AppUtils::init(nullptr, nullptr);
    }
    // Null when the top page is of another type. The steps in writePngs use the result directly,
    // so each relies on the step before it having opened the expected page.
    template <class T = AbstractPage> [[nodiscard]] std::shared_ptr<T> top() const {
        return std::dynamic_pointer_cast<T>(viewer->pages().back());
    }
    // Runs frames until no slide is pending or running (a slide starts once its pages are
    // rasterized within a frame budget of real time), then time for fades.
    void settle() {
        // A slide that is still waiting to start does not count as moving; it shows only in the
        // pages' container taking no mouse input, so both are checked.
        const auto sliding = [this] {
            const auto* pages = viewer->pages().front()->parent();
            return viewer->isMoving() || (pages && !pages->mouseChildren());
        };
        // The limit of 600 frames keeps a slide that never ends from hanging the run.
        for (int i = 0; i < 600 && sliding(); ++i)
            host.advance(HeadlessHost::FRAME_MS);
        host.advance(kSettleMs);
    }
    // The wizard's "Next", as a tap on it gives it.
    void next() {
        // Sends the footer's own event instead of a pointer tap. On a page without such a footer
        // nothing is sent and only time passes.
        if (auto page = top<AbstractInfoPage>())
            page->footer()->dispatchEvent(PageFooter::EVENT_CLICK_BUTTON_RIGHT);
        settle();
    }

    // Declared before the viewer and therefore destroyed after it.
    HeadlessHost host;
    std::shared_ptr<PageViewer> viewer;
};

} // namespace

// Returns an empty list when the folder, the store, the strings or the script cannot be had,
// before device, analytics or data folder are changed. An image that cannot be saved is just
// missing from the result.
QStringList GalleryScreens::writePngs(const QString& outDir, const QList<double>& densities) {
    QStringList written;
    QTemporaryDir store;
    auto script = loadScript();
    if (!QDir().mkpath(outDir) || !store.isValid() || !loadStrings() || !script)
        return written;
    const DeviceInfo previousDevice = AppUtils::getDeviceInfo();
    const bool previousSimulated = AnalyticsUtils::simulated();
    AnalyticsUtils::setSimulated(true);
    LocalStore::setDataDirectory(store.path());
    GameState::script = script;

    for (const double density : densities) {
        AppUtils::setDeviceInfo(gallery::phoneAt(density));
        // Emptied so that no image made for the previous density is reused at this one.
        ImageLibrary::clearCache();
        StretchedImages::clear();
        // All densities share one store folder, and the last one left its profile there. The file
        // goes before the new manager is made, so that "main-fresh" again starts without a
        // profile.
        QFile::remove(QDir(store.path()).filePath(ProfileManager::SO_NAME + QStringLiteral(".json")));
        GameState::profileManager = std::make_shared<ProfileManager>();
        const auto save = [&](const QString& name, const QImage& image) {
            // A whole density prints without decimals: "main" at 3.0 becomes
            // "screens-main-3x.png".
            const QString path = QDir(outDir).filePath(QStringLiteral("screens-%1-%2x.png").arg(name).arg(density));
            if (image.save(path))
                written << path;
        };
        {
            Scene scene(density);
            save(QStringLiteral("main-fresh"), scene.host.grab());
            scene.top<MainPage>()->buttonAbout()->dispatchEvent(MouseEvent::CLICK);
            scene.settle();
            save(QStringLiteral("about"), scene.host.grab());
        }
        {
            // The profile is added before the second scene, because the main page is made in the
            // Scene's constructor.
            LearningProfile stored;
            stored.id = QStringLiteral("gallery");
            stored.name = QStringLiteral("Aiko");
            GameState::profileManager->addProfile(stored);
            Scene scene(density);
            save(QStringLiteral("main"), scene.host.grab());

            scene.top<MainPage>()->buttonNew()->dispatchEvent(MouseEvent::CLICK);
            scene.settle();
            save(QStringLiteral("new-1-method"), scene.host.grab());
            scene.top<NewGame1MethodPage>()->optionRead()->simulateClick();
            scene.settle();
            save(QStringLiteral("new-1-method-read"), scene.host.grab());
            scene.next();
            save(QStringLiteral("new-2-alphabets"), scene.host.grab());
            scene.next();
            save(QStringLiteral("new-3-system"), scene.host.grab());
            scene.next();
            save(QStringLiteral("new-4-groups"), scene.host.grab());
            scene.next();
            save(QStringLiteral("new-5-learning"), scene.host.grab());
            scene.top<NewGame5Learning>()->optionLearn()->simulateClick();
            scene.settle();
            scene.next();
            save(QStringLiteral("new-6-name"), scene.host.grab());
            scene.host.type(QStringLiteral("Wolfgang Amadeus Mozart-Weiß"));
            scene.settle();
            save(QStringLiteral("new-6-name-long"), scene.host.grab());
        }
        // Only now, with both scenes gone, does no page need the profile or its manager.
        GameState::currentProfile.reset();
        GameState::profileManager.reset();
    }

    GameState::script.reset();
    // The temporary folder is deleted on return, so the store must stop pointing at it first.
    LocalStore::setDataDirectory(QString());
    AnalyticsUtils::setSimulated(previousSimulated);
    AppUtils::setDeviceInfo(previousDevice);
    ImageLibrary::clearCache();
    StretchedImages::clear();
    return written;
}

} // namespace tessaru
