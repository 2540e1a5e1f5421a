// The profile selector with many stored profiles (5,000 by default) on the headless host: the frame
// that opens it (the page, its list, the rows in view; the paper and bars made ahead as the program
// makes them) and the slide in, scrolling through the list
// with the wheel and with a finger's flings, and jumps to the end and back, next to the yardstick (one
// opaque full-screen QImage blit) measured in the same run; the rows that exist and the memory.
// Build in Release and run: build/<dir>/bench/selector_bench/selector_bench [--profiles N] and the
// options every bench takes. The store is written into a temporary folder.

#include "../common/BenchSupport.h"
#include "foundation/AppUtils.h"
#include "foundation/Clock.h"
#include "foundation/StringList.h"
#include "foundation/XMLUtils.h"
#include "model/GameState.h"
#include "model/LearningProfile.h"
#include "model/LocalStore.h"
#include "model/ProfileManager.h"
#include "model/ScriptCharacter.h"
#include "model/ScriptInformation.h"
#include "pages/AbstractInfoPage.h"
#include "pages/Navigation.h"
#include "pages/PageServices.h"
#include "pages/PageViewer.h"
#include "platform/HeadlessHost.h"
#include "screens/ProfileList.h"
#include "screens/ProfileSelectorPage.h"
#include "ui/BitmapPoll.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <functional>
#include <vector>

using namespace tessaru;

namespace {

class NoNavigation final : public Navigation {
public:
    void startGame(const QString&) override {}
    void finishGame() override {}
    void startGameAgain() override {}
    void startProfileSelector() override {}
    void finishProfileSelector() override {}
    void showSettings() override {}
};

// The store file of `count` profiles, as the game writes it: every one with a name, the basic
// hiragana groups and a few answered characters, played at different moments.
bool writeStore(const QString& folder, int count) {
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        LearningProfile profile;
        profile.id = QStringLiteral("bench-%1").arg(i);
        profile.name = QStringLiteral("Learner %1").arg(i + 1);
        profile.scriptId = GameState::script->id;
        profile.method = QString(i % 3 == 0 ? LearningProfile::METHOD_WRITE : LearningProfile::METHOD_READ);
        profile.system = QStringLiteral("hepburn");
        profile.alphabets = {QStringLiteral("hiragana")};
        profile.includeGroups = {QStringLiteral("gojuon"), QStringLiteral("yoon")};
        profile.groups = profile.includeGroups;
        Clock::setWallMs(1.7e12 + 60000.0 * ((i * 7919) % count));
        const auto& eligible = profile.getEligibleCharacters();
        for (int c = 0; c < 12 && c < static_cast<int>(eligible.size()); ++c)
            profile.markCharacterProficiency(eligible.at(static_cast<std::size_t>(c))->id(), (c + i) % 4 != 0);
        list.append(profile.toObject());
    }
    QJsonObject content;
    content.insert(ProfileManager::LIST_NAME, list);
    QFile file(QDir(folder).filePath(QString(ProfileManager::SO_NAME) + QStringLiteral(".json")));
    return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(content).toJson(QJsonDocument::Compact)) > 0;
}

struct Run {
    const char* name;
    bench::FrameStats stats;
};

void print(const Run& r, double yardstick) {
    std::printf("%-46s p50 %6.2f ms  %s  max %6.2f\n", r.name, r.stats.p50, bench::tailText(r.stats, yardstick).c_str(),
                r.stats.max);
}

} // namespace

int main(int argc, char** argv) {
    const bench::Options options = bench::parseOptions(argc, argv, {{"--profiles", "N", "stored profiles (5000)"}});
    const int count = std::max(1, options.value("--profiles", QStringLiteral("5000")).toInt());
    const std::string pinned = bench::pinToCore(options.pin);
    const auto app = bench::startProcess(argc, argv);
    {
        QFile strings(QStringLiteral(TESSARU_ASSETS_DIR "/data/strings.xml"));
        QDomDocument document;
        if (strings.open(QIODevice::ReadOnly) && XMLUtils::parseDocument(strings.readAll(), document))
            StringList::getList().setFromXML(document);
        QFile script(QStringLiteral(TESSARU_ASSETS_DIR "/data/script.xml"));
        if (script.open(QIODevice::ReadOnly))
            GameState::script = ScriptInformation::fromXMLText(script.readAll());
    }
    if (!GameState::script) {
        std::fprintf(stderr, "The script file could not be read\n");
        return 1;
    }
    DeviceInfo device;
    device.system = OperatingSystem::Android;
    device.runtime = RuntimeKind::Application;
    device.dpi = options.dpi;
    device.screenWidth = options.width;
    device.screenHeight = options.height;
    AppUtils::setDeviceInfo(device);

    QTemporaryDir data;
    if (!data.isValid()) {
        std::fprintf(stderr, "No temporary folder for the store\n");
        return 1;
    }
    LocalStore::setDataDirectory(data.path());
    HeadlessHost host(options.width, options.height);
    if (!writeStore(data.path(), count)) {
        std::fprintf(stderr, "The store could not be written\n");
        return 1;
    }
    QElapsedTimer storeTimer;
    storeTimer.start();
    GameState::profileManager = std::make_shared<ProfileManager>();
    const double storeMs = static_cast<double>(storeTimer.nsecsElapsed()) / 1e6;
    NoNavigation navigation;
    Navigation::set(&navigation);
    BitmapPoll poll;
    PageServices::setBitmapPoll(&poll);
    auto viewer = host.stage().addChild(std::make_shared<PageViewer>());
    viewer->setWidth(options.width);
    viewer->setHeight(options.height);
    viewer->addPage(AbstractPage::make<AbstractPage>());
    host.advance(1000);
    // As the program does while its cover fades: the information pages' paper and bars are made
    // ahead (on workers, in real time), so that the opening frame is the selector's own work.
    AbstractInfoPage::prepareAhead(options.width, options.height);
    for (int i = 0; i < 30; ++i) {
        host.advance(HeadlessHost::FRAME_MS);
        QThread::msleep(static_cast<unsigned long>(HeadlessHost::FRAME_MS));
    }
    const long beforeKb = bench::currentRssKb();
    QElapsedTimer orderTimer;
    orderTimer.start();
    const std::size_t ordered = GameState::profileManager->profilesByLastPlay().size();
    const double orderMs = static_cast<double>(orderTimer.nsecsElapsed()) / 1e6;
    orderTimer.start();
    (void)GameState::profileManager->getProfileAt(count - 1);
    const double lookUpMs = static_cast<double>(orderTimer.nsecsElapsed()) / 1e6;

    std::vector<Run> runs;
    const auto frames = [&](const char* name, int n, const std::function<void(int)>& before) {
        std::vector<double> costs;
        QElapsedTimer t;
        for (int i = 0; i < n; ++i) {
            t.start();
            if (before)
                before(i);
            host.advance(HeadlessHost::FRAME_MS);
            costs.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
            if (options.trace)
                std::printf("  %s frame %3d: %6.3f ms\n", name, i + 1, costs.back());
        }
        runs.push_back({name, bench::frameStats(costs)});
    };

    // The tap's frame: the page is made (its list and the rows in view) and the slide starts.
    std::shared_ptr<ProfileSelectorPage> page;
    QElapsedTimer makeTimer;
    double makeMs = 0;
    frames("open the selector: request and first frame", 1, [&](int) {
        makeTimer.start();
        page = AbstractPage::make<ProfileSelectorPage>();
        makeMs = static_cast<double>(makeTimer.nsecsElapsed()) / 1e6;
        viewer->addPage(page);
    });
    frames("the selector slides in", 45, {});
    const auto& list = *page->list();
    const double centreX = options.width / 2.0;
    const double centreY = list.y() + list.height() / 2;
    frames("wheel, three steps a frame, 240 frames", 240, [&](int) { host.wheel(centreX, centreY, -3); });
    // A finger flings the list up half a view at a time.
    frames("flings of half a view, 240 frames", 240, [&](int i) {
        const int phase = i % 12;
        const double y = centreY + list.height() / 4 - phase * (list.height() / 2) / 4;
        if (phase == 0)
            host.press(centreX, y);
        else if (phase < 4)
            host.move(centreX, y);
        else if (phase == 4)
            host.release(centreX, y);
    });
    frames("jump to the end, then settle", 30, [&](int i) {
        if (i == 0)
            page->list()->setListPosition(1.0);
    });
    frames("jump to the top, then settle", 30, [&](int i) {
        if (i == 0)
            page->list()->setListPosition(0.0);
    });
    const std::size_t rows = list.getItems().size();
    const long peakKb = bench::peakRssKb();
    const long afterKb = bench::currentRssKb();

    QImage source(options.width, options.height, QImage::Format_RGB32);
    source.fill(0xFF8A6A4A);
    const bench::FrameStats blit = bench::frameStats(bench::timeFullScreenBlits(source, 240));
    std::printf("selector_bench: %d profiles, %dx%d at %.0f DPI (density %.2f), Qt raster, %s\n", count, options.width,
                options.height, options.dpi, AppUtils::getScreenDensityScale(), pinned.c_str());
    std::printf("%-46s p50 %6.2f ms  %s  max %6.2f   <- the yardstick\n", "full-screen QImage blit", blit.p50,
                bench::tailText(blit, blit.p50).c_str(), blit.max);
    std::printf("%-46s %6.2f ms (before the selector, not a frame)\n", "opening the store", storeMs);
    std::printf("%-46s %6.2f ms (%zu profiles; part of the opening frame)\n", "the order by last play", orderMs,
                ordered);
    std::printf("%-46s %6.2f ms (part of each row made)\n", "reading the last profile of the store", lookUpMs);
    std::printf("%-46s %6.2f ms (part of the opening frame)\n", "making the page and its list", makeMs);
    int over = 0;
    for (const Run& r : runs) {
        print(r, blit.p50);
        over += r.stats.max > 8.3 ? 1 : 0;
    }
    std::printf("runs with a frame over 8.3 ms: %d of %zu\n", over, runs.size());
    std::printf("rows that exist at the end: %zu of %d\n", rows, list.rowCount());
    std::printf("memory: before the selector %.1f MB, after %.1f MB, peak %.1f MB\n", beforeKb / 1024.0,
                afterKb / 1024.0, peakKb / 1024.0);

    for (const auto& p : viewer->pages())
        p->dispose();
    viewer->removeFromParent();
    PageServices::setBitmapPoll(nullptr);
    Navigation::set(nullptr);
    GameState::profileManager.reset();
    LocalStore::setDataDirectory({});
    return 0;
}
