// Start-up: from process start to the first painted main menu, side by side with a bare Qt process
// that registers the five fonts and paints one full-screen frame (the yardstick). The game's
// frames are paced at 60 Hz as a display paces them, so the frames the launch waits for count.
//
//   startup_bench [--runs N]   runs both as child processes N times each (default 15), alternating,
//                          and reports wall time and peak memory of each, and their ratio
//   startup_bench --window [--runs N]   the same in a real window (needs a display, e.g. xvfb-run
//                          with a screen of at least the --size): the game against bare_window, a
//                          separate bare Qt program that opens a window and paints one frame
//   startup_bench --app    one start of the game (phone-sized, offscreen, empty store)
//   startup_bench --window-app   one start of the game in a window
//   startup_bench --bare   one bare process
//   (the common options as every bench takes them; --trace: the moments of each start on standard
//   error; --size and --dpi go on to the children)
//
// A child exits at once after its frame, so that tearing down is not counted.

#include "common/BenchSupport.h"

#include "analytics/AnalyticsUtils.h"
#include "analytics/DroppingAnalyticsClient.h"
#include "app/ApplicationFrame1.h"
#include "app/ApplicationFrame2.h"
#include "app/HeadlessLaunch.h"
#include "app/Main.h"
#include "display/Stage.h"
#include "foundation/AppUtils.h"
#include "foundation/AssetLoader.h"
#include "model/LocalStore.h"
#include "platform/DeviceOptions.h"
#include "platform/HeadlessHost.h"
#include "platform/WindowHost.h"
#include "ui/Box.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace tessaru;

namespace {

int WIDTH = 1080;
int HEIGHT = 2340;
double DPI = 460;

QElapsedTimer& sinceMain() {
    static QElapsedTimer timer;
    return timer;
}

// With --trace, a child names the moments of its start (milliseconds since main()).
bool g_trace = false;
void mark(const char* what) {
    if (g_trace)
        std::fprintf(stderr, "%8.2f ms  %s\n", static_cast<double>(sinceMain().nsecsElapsed()) / 1e6, what);
}

[[noreturn]] void finish() {
    mark("frame painted");
    std::printf("peak_rss_kb %ld\n", bench::peakRssKb());
    std::fflush(stdout);
    std::_Exit(0);
}

int runBare(int argc, char** argv) {
    auto app = bench::startProcess(argc, argv);
    mark("application and fonts");
    QImage frame(WIDTH, HEIGHT, QImage::Format_RGB32);
    QPainter painter(&frame);
    painter.fillRect(frame.rect(), QColor(0x2A1D14));
    painter.setPen(Qt::white);
    painter.setFont(FontRegistry::font(QStringLiteral("HelveticaLightCondensed"), 150));
    painter.drawText(frame.rect(), Qt::AlignCenter, QStringLiteral("TESSARU"));
    painter.end();
    finish();
}

int runApp(int argc, char** argv) {
    auto app = bench::startProcess(argc, argv);
    mark("application and fonts");
    DeviceInfo phone;
    phone.system = OperatingSystem::Android;
    phone.operatingSystemText = QStringLiteral("Android 13");
    phone.runtime = RuntimeKind::Application;
    phone.dpi = DPI;
    phone.screenWidth = WIDTH;
    phone.screenHeight = HEIGHT;
    AppUtils::setDeviceInfo(phone);
    QTemporaryDir data;
    LocalStore::setDataDirectory(data.path());
    AnalyticsUtils::setClient(std::make_unique<DroppingAnalyticsClient>());
    AssetLoader::setBaseDirectory(QStringLiteral(TESSARU_ASSETS_DIR));
    HeadlessHost host(WIDTH, HEIGHT);
    HeadlessLaunch launch(host);
    mark("stage 1 started");
    for (int i = 0; i < 1000 && !launch.frame1()->dataLoaded(); ++i)
        HeadlessLaunch::processEvents();
    mark("data files in, main menu built");
    bool mainMarked = false;
    // Until Main is up and a frame has painted the menu through the fading cover.
    const auto frameTime = std::chrono::microseconds(static_cast<int64_t>(HeadlessHost::FRAME_MS * 1000));
    auto nextFrame = std::chrono::steady_clock::now();
    for (int i = 0; i < 2000; ++i) {
        // Frames come at the display's rate: a frame the launch waits for costs its interval.
        std::this_thread::sleep_until(nextFrame);
        nextFrame += frameTime;
        const int64_t paintsBefore = host.stage().paintCount();
        launch.advance(HeadlessHost::FRAME_MS);
        const Main* main = launch.main();
        if (main && !mainMarked) {
            mark("first frame");
            mainMarked = true;
        }
        if (main && main->cover()->alpha() < 1.0 && host.stage().paintCount() > paintsBefore)
            finish();
    }
    std::fprintf(stderr, "The main menu was never painted\n");
    return 1;
}

// The game as the executable starts it in a window, ended once a frame has put the menu on the
// screen through the fading cover.
int runWindowApp(int argc, char** argv) {
    ProcessMemory::configure();
    QGuiApplication app(argc, argv);
    FontRegistry::registerFonts(QStringLiteral(TESSARU_ASSETS_DIR "/fonts"));
    mark("application and fonts");
    QTemporaryDir data;
    const DeviceOptions options =
        DeviceOptions::parse({QStringLiteral("--size"), QStringLiteral("%1x%2").arg(WIDTH).arg(HEIGHT),
                              QStringLiteral("--dpi"), QString::number(DPI), QStringLiteral("--os"),
                              QStringLiteral("android"), QStringLiteral("--data-dir"), data.path()});
    options.apply();
    AnalyticsUtils::setClient(std::make_unique<DroppingAnalyticsClient>());
    AssetLoader::setBaseDirectory(QStringLiteral(TESSARU_ASSETS_DIR));
    WindowHost window(options);
    const auto root = ApplicationFrame1Abstract::make<ApplicationFrame1>(window.stage());
    window.start();
    mark("window shown");
    int64_t paintsSeen = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const Main* main = Main::getInstance();
        const int64_t paints = window.stage().paintCount();
        if (main && main->cover() && main->cover()->alpha() < 1.0 && paints > paintsSeen)
            finish();
        paintsSeen = paints;
    });
    watch.start(1);
    return QGuiApplication::exec();
}

struct Run {
    double wallMs{0};
    long peakRssKb{0};
    bool ok{false};
};

// The options a child gets after its mode: the screen, and --trace when this run has it.
QStringList childOptions(bool bareWindow) {
    QStringList options{QStringLiteral("--size"), QStringLiteral("%1x%2").arg(WIDTH).arg(HEIGHT)};
    if (!bareWindow)
        options << QStringLiteral("--dpi") << QString::number(DPI);
    if (g_trace && !bareWindow)
        options << QStringLiteral("--trace");
    return options;
}

Run runChild(const QString& program, const QString& mode) {
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    child.start(program, (mode.isEmpty() ? QStringList() : QStringList{mode}) + childOptions(mode.isEmpty()));
    const bool finished = child.waitForFinished(30000);
    Run run;
    run.wallMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    run.ok = finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
        if (line.startsWith("peak_rss_kb "))
            run.peakRssKb = line.mid(12).trimmed().toLong();
    return run;
}

void report(const char* name, std::vector<double> values, const char* unit) {
    std::sort(values.begin(), values.end());
    std::printf("%-22s median %8.1f %s   min %8.1f   max %8.1f\n", name, bench::percentile(values, 0.5), unit,
                values.front(), values.back());
}

int runBoth(int argc, char** argv, bool inWindow, int runs, const std::string& pinned) {
    QCoreApplication app(argc, argv);
    std::printf("startup_bench: %s (the children run on the same core)\n", pinned.c_str());
    const QString program = QCoreApplication::applicationFilePath();
    const QString bareProgram =
        inWindow ? QCoreApplication::applicationDirPath() + QStringLiteral("/../bare_window/bare_window") : program;
    const QString bareMode = inWindow ? QString() : QStringLiteral("--bare");
    const QString gameMode = inWindow ? QStringLiteral("--window-app") : QStringLiteral("--app");
    // One of each first, not counted: the files are then in the page cache for both.
    runChild(bareProgram, bareMode);
    runChild(program, gameMode);
    std::vector<double> bare, game, ratios, bareRss, gameRss;
    for (int i = 0; i < runs; ++i) {
        const Run b = runChild(bareProgram, bareMode);
        const Run a = runChild(program, gameMode);
        if (!a.ok || !b.ok) {
            std::fprintf(stderr, "A child run failed (bare %d, game %d)\n", b.ok, a.ok);
            return 1;
        }
        bare.push_back(b.wallMs);
        game.push_back(a.wallMs);
        ratios.push_back(a.wallMs / b.wallMs);
        bareRss.push_back(static_cast<double>(b.peakRssKb) / 1024.0);
        gameRss.push_back(static_cast<double>(a.peakRssKb) / 1024.0);
    }
    std::printf("Start-up %s, %dx%d at %.0f DPI, %d runs each, alternating (wall time from spawn to exit)\n",
                inWindow ? "in a window" : "headless, frames at 60 Hz", WIDTH, HEIGHT, DPI, runs);
    report(inWindow ? "bare Qt window program" : "bare Qt process", bare, "ms");
    report("game to main menu", game, "ms");
    report("ratio game / bare", ratios, "x ");
    report("peak memory, bare", bareRss, "MB");
    report("peak memory, game", gameRss, "MB");
    std::sort(ratios.begin(), ratios.end());
    std::printf("budget: within 3x the bare process -> median ratio %.2f\n", bench::percentile(ratios, 0.5));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    sinceMain().start();
    const bench::Options options =
        bench::parseOptions(argc, argv,
                            {{"--runs", "N", "child runs of each program (15)"},
                             {"--window", nullptr, "in a real window, against bare_window"},
                             {"--app", nullptr, "one start of the game (a child run)"},
                             {"--window-app", nullptr, "one start of the game in a window (a child run)"},
                             {"--bare", nullptr, "one bare process (a child run)"}});
    g_trace = options.trace;
    WIDTH = options.width;
    HEIGHT = options.height;
    DPI = options.dpi;
    const std::string pinned = bench::pinToCore(options.pin);
    if (options.has("--app"))
        return runApp(argc, argv);
    if (options.has("--window-app"))
        return runWindowApp(argc, argv);
    if (options.has("--bare"))
        return runBare(argc, argv);
    return runBoth(argc, argv, options.has("--window"), std::max(1, options.value("--runs", "15").toInt()), pinned);
}
