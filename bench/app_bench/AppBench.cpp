// The whole application on the headless host, frame by frame, a sitting played by taps: launch to
// the first painted main menu, the cover's fade, the new-game wizard three times (the last to its
// groups page, flicked and wheeled through), a game of rounds answered right, settings and the
// statistics page (with a dialog) from the round's buttons, a tip and the next one, the game
// closed, the profile selector of three profiles turned by the wheel, back to the menu; each tap's
// answer (the frames from the release to the first that paints, the handler included);
// the peak memory, the yardstick (one opaque full-screen QImage blit) measured in the same run, and
// every frame over the 8.3 ms budget with its cause (the step it belongs to, the cached parts it
// rasterized, the pixels it painted, the memory it added); a dialog over the statistics and a tip
// chain over a round are part of it. With --gallery: the interface gallery
// scrolled once from top to bottom, its memory before and after.
// Build in Release and run: build/<dir>/bench/app_bench/app_bench [--pin N] [--size WxH] [--dpi D]
// [--rounds N] [--cold] (nothing prepared while the cover fades) [--gallery] [--trace]

#include "../common/BenchSupport.h"
#include "app/HeadlessLaunch.h"
#include "app/Main.h"
#include "app/gallery/Gallery.h"
#include "display/LayerPool.h"
#include "display/Renderer.h"
#include "foundation/AppUtils.h"
#include "foundation/AssetLoader.h"
#include "game/GameField.h"
#include "game/GamePage.h"
#include "game/GamePiece.h"
#include "game/PieceFace.h"
#include "game/StatsPage.h"
#include "model/GameState.h"
#include "model/LearningProfile.h"
#include "model/LocalStore.h"
#include "model/ProfileManager.h"
#include "pages/AbstractInfoPage.h"
#include "pages/DialogViewer.h"
#include "pages/PageFooter.h"
#include "pages/PageViewer.h"
#include "pages/ScreenPreparation.h"
#include "pages/StretchedImages.h"
#include "pages/TooltipViewer.h"
#include "platform/HeadlessHost.h"
#include "screens/MainPage.h"
#include "screens/NewGame1MethodPage.h"
#include "screens/NewGame4Groups.h"
#include "ui/AssetPaths.h"
#include "ui/BitmapPoll.h"
#include "ui/ScrollView.h"

#include <QBackingStore>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWindow>
#include <cxxabi.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace tessaru;

namespace {

// Only report() compares against this, with <=, so a frame of exactly 8.3 ms is within budget.
// Changing it alters which frames are listed, not what the run does.
constexpr double kBudgetMs = 8.3;

// One record per host advance. `layers` and `addedKb` are differences across the frame, and
// `addedKb` is signed because resident memory can also shrink; `pixels` is the stage's own figure
// for its last painting.
struct Frame {
    std::string step;
    double ms{0};
    uint64_t layers{0};
    int64_t pixels{0};
    long addedKb{0};
};

// A real window showing the stage as the window host does when the phone is drawn at the window's
// size: the stage paints straight into the window's backing store, with no frame of its own.
class WindowPresenter {
public:
    explicit WindowPresenter(Stage& stage) : m_stage(stage), m_store(&m_window) {
        m_window.setSurfaceType(QSurface::RasterSurface);
        m_window.resize(stage.stageWidth(), stage.stageHeight());
        m_window.show();
        m_store.resize(m_window.size());
        stage.setPaintsOwnFrame(false);
        for (int i = 0; i < 400 && !m_window.isExposed(); ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // As the window host does when the window first shows, before the data files are in.
        stage.repaintAll();
        present();
    }
    [[nodiscard]] bool exposed() const { return m_window.isExposed(); }
    // Paints what changed into the backing store and hands it to the window system (whose events
    // the frames' event processing delivers).
    void present() {
        const QRegion region = m_stage.takeDamage();
        if (region.isEmpty())
            return;
        m_store.beginPaint(region);
        if (auto* image = dynamic_cast<QImage*>(m_store.paintDevice()))
            m_stage.paintRegion(*image, region);
        m_store.endPaint();
        m_store.flush(region);
    }
    [[nodiscard]] qsizetype backingStoreBytes() {
        const auto* image = dynamic_cast<const QImage*>(m_store.paintDevice());
        return image ? image->sizeInBytes() : 0;
    }

private:
    Stage& m_stage;
    QWindow m_window;
    QBackingStore m_store;
};

class Recorder {
public:
    Recorder(HeadlessHost& host, bool trace, WindowPresenter* window = nullptr)
        : m_host(host), m_trace(trace), m_window(window) {
        m_sincePrevious.start();
        m_cpuAtPrevious = threadCpuMs();
    }

    // One frame of `step`. Its time runs from the end of the previous frame, so the input given
    // since then (a tap's click handler) and the queued events are inside it, as the learner waits
    // for them.
    void frame(const std::string& step) {
        const uint64_t layers = Renderer::layersBuilt();
        const long rss = bench::currentRssKb();
        HeadlessLaunch::processEvents();
        m_host.advance(HeadlessHost::FRAME_MS);
        if (m_window)
            m_window->present();
        Frame f{step, static_cast<double>(m_sincePrevious.nsecsElapsed()) / 1e6, Renderer::layersBuilt() - layers,
                m_host.stage().lastPaintedPixels(), bench::currentRssKb() - rss};
        // Against the frame's time, what this thread ran: the rest went to other threads on its core.
        const double cpuMs = threadCpuMs() - m_cpuAtPrevious;
        if (m_trace)
            std::printf(
                "  %-28s %6.2f ms (%5.2f on this thread)  %3llu layers  %8lld px  %+6ld KB  %6.1f MB resident\n",
                f.step.c_str(), f.ms, cpuMs, static_cast<unsigned long long>(f.layers),
                static_cast<long long>(f.pixels), f.addedKb, static_cast<double>(bench::currentRssKb()) / 1024.0);
        m_frames.push_back(std::move(f));
        if (m_answered && m_answered()) {
            m_taps.back().frames = m_frames.size() - m_taps.back().firstFrame;
            m_answered = {};
        }
        m_sincePrevious.restart();
        m_cpuAtPrevious = threadCpuMs();
    }
    // A tap on the centre of `node`, named `what`: its release, handler and the frames after it
    // until the first that shows its answer (`answered`: by default, the first that paints) are
    // reported together (see reportTaps).
    void tap(const std::string& what, const DisplayObject& node, std::function<bool()> answered = {}) {
        const QPointF p = node.getRect(nullptr).center();
        m_taps.push_back({what, m_frames.size(), 0});
        m_answered = answered ? std::move(answered) : [this] { return m_host.stage().lastPaintedPixels() > 0; };
        m_host.tap(p.x(), p.y());
    }
    struct Tap {
        std::string what;
        std::size_t firstFrame;
        // The frames from the release to the answer (0: not within the frames recorded).
        std::size_t frames;
    };
    [[nodiscard]] const std::vector<Tap>& taps() const { return m_taps; }
    // Leaves the bench's own work (reports, waits) since the last frame out of the next one.
    void excludeSinceLastFrame() {
        m_sincePrevious.restart();
        m_cpuAtPrevious = threadCpuMs();
    }
    // Frames of `step` until `done` holds or `maxMs` have passed; whether it holds.
    bool until(const std::string& step, const std::function<bool()>& done, double maxMs = 4000) {
        for (double t = 0; t < maxMs && !done(); t += HeadlessHost::FRAME_MS)
            frame(step);
        return done();
    }
    void run(const std::string& step, double ms) {
        for (double t = 0; t < ms; t += HeadlessHost::FRAME_MS)
            frame(step);
    }
    // Frames paced at 60 Hz in real time (what worker threads do meanwhile goes on).
    void runInRealTime(const std::string& step, double ms) {
        untilInRealTime(
            step, [] { return false; }, ms);
    }
    // As until(), paced at 60 Hz in real time: the launch waits for workers as a device would.
    bool untilInRealTime(const std::string& step, const std::function<bool()>& done, double maxMs = 4000) {
        for (double t = 0; t < maxMs && !done(); t += HeadlessHost::FRAME_MS) {
            const auto next = std::chrono::steady_clock::now() +
                              std::chrono::microseconds(static_cast<int64_t>(HeadlessHost::FRAME_MS * 1000));
            frame(step);
            std::this_thread::sleep_until(next);
            excludeSinceLastFrame();
        }
        return done();
    }
    [[nodiscard]] const std::vector<Frame>& frames() const { return m_frames; }

private:
    static double threadCpuMs() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    }

    HeadlessHost& m_host;
    bool m_trace;
    WindowPresenter* m_window;
    QElapsedTimer m_sincePrevious;
    double m_cpuAtPrevious{0};
    std::vector<Frame> m_frames;
    std::vector<Tap> m_taps;
    std::function<bool()> m_answered;
};

double mb(qsizetype bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// Where the resident memory goes at this moment.
// The window of a --window run, or null.
WindowPresenter* g_window = nullptr;

void printMemory(const char* where, HeadlessHost& host, Main& main) {
    const auto pages = main.pageViewer() ? main.pageViewer()->pages() : std::vector<std::shared_ptr<AbstractPage>>{};
    qsizetype pageBytes = 0;
    for (const auto& page : pages)
        pageBytes += Renderer::layerBytes(*page);
    const qsizetype frameBytes = g_window ? g_window->backingStoreBytes() : host.stage().frameBuffer().sizeInBytes();
    std::printf("%s: RSS %.1f MB: %s %.1f MB, overlay background image (pool) %.1f MB, backgrounds "
                "made for the screen %.1f MB, cached rasterizations %.1f MB (of the pages %.1f MB), shared piece faces "
                "%.1f MB, layer pool %.1f MB\n",
                where, bench::currentRssKb() / 1024.0, g_window ? "the window's backing store" : "frame buffer",
                mb(frameBytes), mb(main.getBitmapPoll().bytes()), mb(StretchedImages::bytes()),
                mb(Renderer::layerBytes(host.stage())), mb(pageBytes), mb(PieceFace::sharedBytes()),
                mb(LayerPool::pooledBytes()));
    const struct mallinfo2 mi = mallinfo2();
    std::printf("  heap: in use %.1f MB, free in the heap %.1f MB, mapped blocks %.1f MB\n", mi.uordblks / 1048576.0,
                mi.fordblks / 1048576.0, mi.hblkhd / 1048576.0);
}

// Every cached rasterization of at least 64 KB under `node`, with the kind of node that holds it.
void printLayers(const DisplayObject& node, int depth = 0) {
    // layerBytes() is taken to cover the whole subtree, so the direct children's totals are
    // subtracted to leave what the node itself holds. A node with a total of 300 KB and children
    // of 100 and 150 KB owns 50 KB: it is not printed, but both children can be.
    const qsizetype own = Renderer::layerBytes(node) - [&] {
        qsizetype children = 0;
        if (const auto* list = dynamic_cast<const DisplayObjectContainer*>(&node))
            for (const auto& child : list->children())
                children += Renderer::layerBytes(*child);
        return children;
    }();
    if (own >= 64 * 1024) {
        int status = 0;
        // The demangled name is allocated with malloc and has to be freed here. When demangling
        // fails the result is null, the raw type name is printed instead, and freeing null does
        // nothing.
        char* name = abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status);
        std::printf("  %*s%s %.2f MB\n", depth, "", status == 0 ? name : typeid(node).name(), mb(own));
        std::free(name);
    }
    // Children are visited even when their parent was too small to print, and `depth` grows all
    // the same, so the indentation shows the real nesting.
    if (const auto* list = dynamic_cast<const DisplayObjectContainer*>(&node))
        for (const auto& child : list->children())
            printLayers(*child, depth + 1);
}

// The centre is read at the moment of the call, so the node should be at rest: during a slide the
// tap would aim at a place the node is just passing. The callers wait or let frames run first.
void tapCentre(HeadlessHost& host, const DisplayObject& node) {
    const QPointF p = node.getRect(nullptr).center();
    host.tap(p.x(), p.y());
}

// Finds the answer by comparing each bottom piece's character with the one the engine is asking
// for. Empty slots are skipped, and the result is null while no piece matches, which callers must
// allow for.
std::shared_ptr<GamePiece> rightPiece(const GameField& field) {
    for (std::size_t i = 0; i < field.numBottomPieces(); ++i) {
        auto piece = field.bottomPiece(i);
        if (piece && piece->character() == field.engine().currentCharacter())
            return piece;
    }
    return nullptr;
}

// Only the density and the size come from the options; the rest is fixed so that runs are
// comparable. Both runs call this before they build their host.
void setDevice(const bench::Options& o) {
    DeviceInfo device;
    device.system = OperatingSystem::Android;
    device.operatingSystemText = QStringLiteral("Android 13");
    device.runtime = RuntimeKind::Application;
    device.dpi = o.dpi;
    device.screenWidth = o.width;
    device.screenHeight = o.height;
    AppUtils::setDeviceInfo(device);
}

// Returns the median blit, by which report() divides frame times, and hands the full figures back
// through `stats`.
double yardstick(const bench::Options& o, bench::FrameStats& stats) {
    QImage source(o.width, o.height, QImage::Format_RGB32);
    source.fill(0xFF8A6A4A);
    // 240 blits are above the 200 that frameStats() needs to give a true p99 instead of the worst
    // value.
    stats = bench::frameStats(bench::timeFullScreenBlits(source, 240));
    return stats.p50;
}

void report(const char* what, const std::vector<Frame>& frames, double yard, const bench::FrameStats& blit) {
    std::vector<double> ms;
    for (const auto& f : frames)
        ms.push_back(f.ms);
    // frameStats() sorts its own copy of the costs, so the slow frames listed below stay in the
    // order in which they ran.
    const auto stats = bench::frameStats(ms);
    std::printf("%-44s p50 %6.2f ms  %s  max %6.2f\n", what, stats.p50, bench::tailText(stats, yard).c_str(),
                stats.max);
    std::printf("%-44s p50 %6.2f ms  %s  max %6.2f   <- the yardstick\n", "full-screen QImage blit", blit.p50,
                bench::tailText(blit, yard).c_str(), blit.max);
    int over = 0;
    for (const auto& f : frames) {
        if (f.ms <= kBudgetMs)
            continue;
        ++over;
        // The ratio is to the median blit: a 12 ms frame against a 3 ms blit prints as 4.0×.
        std::printf("  over budget: %-28s %6.2f ms (%4.1f× blit): %llu cached parts rasterized, %lld px painted, "
                    "%+ld KB resident\n",
                    f.step.c_str(), f.ms, f.ms / yard, static_cast<unsigned long long>(f.layers),
                    static_cast<long long>(f.pixels), f.addedKb);
    }
    std::printf("frames over %.1f ms: %d of %zu\n", kBudgetMs, over, frames.size());
}

// For each tap: the frame after the release that first painted (the tap's answer, handler
// included in the first), the time from the release to the end of that frame, and the dearest
// frame until then. A tap answers in time when that frame is the first or second, each within the
// budget.
void reportTaps(const Recorder& rec) {
    std::printf("taps (release to the first frame that shows the answer, the handler in the first frame):\n");
    int late = 0;
    for (const auto& tap : rec.taps()) {
        const auto& frames = rec.frames();
        double sum = 0;
        double dearest = 0;
        const std::size_t end = tap.frames > 0 ? tap.firstFrame + tap.frames : tap.firstFrame;
        for (std::size_t at = tap.firstFrame; at < end && at < frames.size(); ++at) {
            sum += frames[at].ms;
            dearest = std::max(dearest, frames[at].ms);
        }
        const bool inTime = tap.frames > 0 && tap.frames <= 2 && dearest <= kBudgetMs;
        late += inTime ? 0 : 1;
        if (tap.frames == 0)
            std::printf("  %-34s no answer seen   <- late\n", tap.what.c_str());
        else
            std::printf("  %-34s frame %2zu, %6.2f ms of work, dearest frame %6.2f ms%s\n", tap.what.c_str(),
                        tap.frames, sum, dearest, inTime ? "" : "   <- late");
    }
    std::printf("taps answered later than the second frame or over budget: %d of %zu\n", late, rec.taps().size());
}

int runApp(const bench::Options& o, const std::string& pinned, int rounds, bool prepare) {
    QTemporaryDir data;
    LocalStore::setDataDirectory(data.path());
    AssetPaths::setAssetsDir(QStringLiteral(TESSARU_ASSETS_DIR));
    AssetLoader::setBaseDirectory(QStringLiteral(TESSARU_ASSETS_DIR));
    setDevice(o);
    {
        LearningProfile profile;
        profile.id = QStringLiteral("bench");
        profile.name = QStringLiteral("Aiko");
        profile.method = QStringLiteral("read");
        profile.system = QStringLiteral("hepburn");
        profile.alphabets = {QStringLiteral("hiragana")};
        profile.includeGroups = {QStringLiteral("gojuon")};
        profile.canShowTips = false;
        ProfileManager profiles;
        profiles.addProfile(profile);
        // Three profiles in all, for the profile selector.
        for (const char* name : {"Ben", "Chiyo"}) {
            profile.id = QStringLiteral("bench-") + QString::fromLatin1(name);
            profile.name = QString::fromLatin1(name);
            profiles.addProfile(profile);
        }
    }

    QElapsedTimer sinceStart;
    sinceStart.start();
    HeadlessHost host(o.width, o.height);
    std::unique_ptr<WindowPresenter> window;
    if (o.has("--window")) {
        window = std::make_unique<WindowPresenter>(host.stage());
        if (!window->exposed()) {
            std::fprintf(stderr, "app_bench: the window did not show (is there a display?)\n");
            return 1;
        }
        g_window = window.get();
    }
    Recorder rec(host, o.trace, window.get());
    double firstMenuMs = -1;
    {
        HeadlessLaunch launch(host);
        if (!rec.untilInRealTime("launch", [&] {
                return launch.main() != nullptr && launch.main()->pageViewer() &&
                       !launch.main()->pageViewer()->pages().empty();
            })) {
            std::fprintf(stderr, "app_bench: the main menu did not come\n");
            return 1;
        }
        rec.frame("first main menu frame");
        firstMenuMs = static_cast<double>(sinceStart.nsecsElapsed()) / 1e6;
        Main& main = *launch.main();
        PageViewer& viewer = *main.pageViewer();
        // What the program is to do while its cover fades, unless asked to leave it out.
        if (prepare)
            ScreenPreparation::prepareAhead(viewer.width(), viewer.height());
        rec.runInRealTime("cover fade", 2200);

        // The new-game wizard's groups page (the longest list a learner scrolls), flicked through
        // with a finger to its end and back, then back out of the wizard.
        const auto rests = [&](double at) { return !viewer.isMoving() && viewer.position() == at; };
        // A tap that changes page is answered by the slide's first moving frame.
        const auto slides = [&] { return [&viewer, from = viewer.position()] { return viewer.position() != from; }; };
        // The wizard is opened three times: the first pays for what was not made ahead.
        for (int visit = 1; visit <= 3; ++visit) {
            const std::string nth = " (" + std::to_string(visit) + ")";
            if (const auto menu = std::dynamic_pointer_cast<MainPage>(viewer.pages().front())) {
                rec.tap("New game" + nth, *menu->buttonNew(), slides());
                rec.until("slide to the wizard", [&] { return rests(1.0); });
            }
            const auto method = std::dynamic_pointer_cast<NewGame1MethodPage>(viewer.pages().back());
            if (!method)
                break;
            rec.tap("a method" + nth, *method->optionRead());
            rec.run("wizard: a method picked", 300);
            for (int next = 1; next <= 3; ++next) {
                const auto page = std::dynamic_pointer_cast<AbstractInfoPage>(viewer.pages().back());
                if (!page)
                    break;
                rec.tap("Next" + nth, *page->footer()->buttonRight(), slides());
                rec.until("wizard: next page", [&] { return rests(1.0 + next); });
            }
            if (visit == 3)
                break;
            while (viewer.position() > 0.0) {
                const double target = viewer.position() - 1.0;
                const auto page = std::dynamic_pointer_cast<AbstractInfoPage>(viewer.pages().back());
                if (!page)
                    break;
                rec.tap("Back" + nth, *page->footer()->buttonLeft(), slides());
                if (!rec.until("wizard: back", [&] { return rests(target); }))
                    break;
            }
        }
        if (const auto groups = std::dynamic_pointer_cast<NewGame4Groups>(viewer.pages().back())) {
            const QRectF area = groups->scrollContainer()->getRect(nullptr);
            const QPointF low(area.center().x(), area.bottom() - area.height() * 0.1);
            const QPointF high(area.center().x(), area.top() + area.height() * 0.1);
            for (int flick = 0; flick < 2; ++flick) {
                host.drag(low, high, 8, 120);
                rec.run("groups page: flicked down", 900);
            }
            for (int flick = 0; flick < 2; ++flick) {
                host.drag(high, low, 8, 120);
                rec.run("groups page: flicked up", 900);
            }
            // The mouse wheel, a notch a frame down and back up.
            for (const double notch : {-3.0, 3.0}) {
                for (int turn = 0; turn < 8; ++turn) {
                    host.wheel(area.center().x(), area.center().y(), notch);
                    rec.frame("groups page: wheel");
                }
                rec.run("groups page: wheel", 600);
            }
        }
        while (viewer.position() > 0.0) {
            const double target = viewer.position() - 1.0;
            if (const auto page = std::dynamic_pointer_cast<AbstractInfoPage>(viewer.pages().back()))
                rec.tap("Back (3)", *page->footer()->buttonLeft(), slides());
            else
                viewer.goBack();
            if (!rec.until("wizard: back", [&] { return rests(target); }))
                break;
        }

        main.startGame(QStringLiteral("bench"));
        std::shared_ptr<GamePage> page;
        rec.until("slide to the game", [&] {
            page = std::dynamic_pointer_cast<GamePage>(viewer.pages().back());
            return page && !viewer.isMoving() && viewer.position() == 1.0;
        });
        for (int r = 0; r < rounds && page; ++r) {
            const std::string step = "round " + std::to_string(r + 1);
            const auto& field = page->field();
            if (!field || !rec.until(step + " entry", [&] {
                    const auto piece = rightPiece(*field);
                    return piece && field->piecesExitState() == 0.0 && piece->takesInput();
                }))
                break;
            tapCentre(host, *rightPiece(*field));
            rec.run(step + " answered", 1200);
        }
        // Settings and statistics from the round's buttons, each left by its footer's back button.
        if (page && page->headsUpDisplay()) {
            rec.tap("settings", *page->headsUpDisplay()->settingsButton(), slides());
            rec.until("slide to settings", [&] { return rests(2.0); });
            rec.run("settings", 400);
            if (const auto settings = std::dynamic_pointer_cast<AbstractInfoPage>(viewer.pages().back())) {
                rec.tap("back from settings", *settings->footer()->buttonLeft(), slides());
                rec.until("back from settings", [&] { return rests(1.0); });
            }
            rec.run("round", 300);
            rec.tap("statistics", *page->headsUpDisplay()->statsButton(), slides());
        }
        rec.until("slide to statistics", [&] { return rests(2.0); });
        rec.run("statistics", 500);
        printMemory("on the statistics page", host, main);
        rec.excludeSinceLastFrame();
        // A dialog over the statistics page, closed by the back key.
        viewer.showDialog(QStringLiteral("Delete profile"),
                          QStringLiteral("Do you really want to delete this profile? Its answers and statistics "
                                         "will be lost."),
                          {QStringLiteral("Cancel"), QStringLiteral("Delete")}, {0, 1}, PageViewer::ICON_WARNING, true);
        rec.run("dialog opening", 400);
        viewer.dialogViewer().tryToGoBack();
        rec.run("dialog closing", 400);
        if (const auto stats = std::dynamic_pointer_cast<AbstractInfoPage>(viewer.pages().back()))
            rec.tap("back from statistics", *stats->footer()->buttonLeft(), slides());
        rec.run("back to the game", 800);
        // A tip lifting the prompt over the blurred round, then the next tip of its chain.
        if (page && page->field() && page->field()->topPiece()) {
            viewer.showTooltip(QStringLiteral("This is the character to find below."), QStringLiteral("Next"), false,
                               page->field()->topPiece(), QStringLiteral("below"));
            rec.run("tooltip opening", 500);
            if (o.has("--layers")) {
                printMemory("with a tip open", host, main);
                printLayers(host.stage());
                rec.excludeSinceLastFrame();
            }
            viewer.showTooltip(QStringLiteral("Tap the answer that reads the same."), QStringLiteral("Got it"), true,
                               page->field()->topPiece(), QStringLiteral("below"));
            rec.run("tooltip cross-fade", 100);
            printMemory("during the tips' cross-fade", host, main);
            if (o.has("--layers"))
                printLayers(host.stage());
            rec.excludeSinceLastFrame();
            rec.run("tooltip cross-fade", 400);
            viewer.tooltipViewer().tryToGoBack();
            rec.run("tooltip closing", 500);
        }
        if (page && page->headsUpDisplay())
            rec.tap("close the game", *page->headsUpDisplay()->closeButton(), slides());
        else
            viewer.goBack();
        rec.run("back to the menu", 800);
        // The profile selector of the three profiles, its list turned by the wheel, and back.
        if (const auto menu = std::dynamic_pointer_cast<MainPage>(viewer.pages().front());
            menu && menu->buttonContinue()) {
            rec.tap("Continue (profile selector)", *menu->buttonContinue(), slides());
            rec.until("slide to the selector", [&] { return rests(1.0); });
            rec.run("profile selector", 300);
            for (const double notch : {-3.0, 3.0}) {
                host.wheel(o.width / 2.0, o.height / 2.0, notch);
                rec.run("profile selector: wheel", 300);
            }
            if (const auto selector = std::dynamic_pointer_cast<AbstractInfoPage>(viewer.pages().back()))
                rec.tap("back from the selector", *selector->footer()->buttonLeft(), slides());
            rec.run("back to the menu", 800);
        }
        printMemory("at the end of the sitting", host, main);
        rec.excludeSinceLastFrame();
    }
    const long peakKb = bench::peakRssKb();
    bench::FrameStats blit;
    const double yard = yardstick(o, blit);
    std::printf("app_bench: %dx%d at %.0f DPI, Qt raster, %s, %s, %s\n", o.width, o.height, o.dpi, pinned.c_str(),
                prepare ? "pages prepared during the cover's fade" : "nothing prepared ahead (--cold)",
                window ? "in a window (the stage painted into its backing store)" : "headless");
    std::printf("first main menu painted %.0f ms after the process's start-up\n", firstMenuMs);
    report("every frame of the sitting", rec.frames(), yard, blit);
    reportTaps(rec);
    std::printf("peak RSS %.1f MB\n", static_cast<double>(peakKb) / 1024.0);
    LocalStore::setDataDirectory({});
    return 0;
}

// Needs no profile or launch: the gallery is put straight on the stage and its list position is
// set directly, without a finger.
int runGallery(const bench::Options& o, const std::string& pinned) {
    setDevice(o);
    HeadlessHost host(o.width, o.height);
    Recorder rec(host, o.trace);
    const auto root = Gallery::show(host.stage());
    // If the root is not a scroll view the cast gives null, the scroll is skipped and only the
    // frames after showing it are reported.
    auto view = std::dynamic_pointer_cast<ScrollView>(root);
    rec.run("gallery shown", 300);
    const long shownKb = bench::currentRssKb();
    const long shownPeakKb = bench::peakRssKb();
    // Content no taller than the screen has nothing to scroll, and the division below would be by
    // zero or a negative range.
    if (view && view->contentHeight() > o.height) {
        // Half a screen a frame, as a quick fling does.
        const double step = (o.height / 2.0) / (view->contentHeight() - o.height);
        // Positions run from 0 to 1 over the scrollable range. With a 2340 px screen and 11700 px
        // of content the step is 1170 / 9360 = 0.125, which makes eight frames. The bound of 1 +
        // step lets a last uneven step through, clamped to the end: with 0.3 the positions are
        // 0.3, 0.6, 0.9 and 1.0.
        for (double p = step; p < 1.0 + step; p += step) {
            view->setListPosition(std::min(1.0, p));
            rec.frame("gallery scrolled");
        }
        view->setListPosition(0);
        rec.run("gallery back at the top", 300);
    }
    const long afterKb = bench::currentRssKb();
    // Taken before the yardstick allocates its images, as in runApp().
    const long peakKb = bench::peakRssKb();
    bench::FrameStats blit;
    const double yard = yardstick(o, blit);
    std::printf("app_bench --gallery: %dx%d at %.0f DPI, Qt raster, %s\n", o.width, o.height, o.dpi, pinned.c_str());
    report("every frame of the gallery's scroll", rec.frames(), yard, blit);
    std::printf("gallery shown: RSS %.1f MB (peak %.1f); after one scroll to the end and back: RSS %.1f MB (peak "
                "%.1f)\n",
                shownKb / 1024.0, shownPeakKb / 1024.0, afterKb / 1024.0, peakKb / 1024.0);
    root->removeFromParent();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const bench::Options options =
        bench::parseOptions(argc, argv,
                            {{"--rounds", "N", "rounds of the game answered right (10)"},
                             {"--cold", nullptr, "without the backgrounds and faces made ahead"},
                             {"--layers", nullptr, "list the overlay's cached layers at the tip"},
                             {"--gallery", nullptr, "scroll the interface gallery instead of playing"},
                             {"--window", nullptr, "show the sitting in a real window (a display is needed)"},
                             {"--scale", "S",
                              "the phone shown at S times its size, drawn at the window's size as the window "
                              "host does (1)"}});
    const std::string pinned = bench::pinToCore(options.pin);
    const auto app = bench::startProcess(argc, argv, options.has("--window"));
    const int rounds = std::max(1, options.value("--rounds", QStringLiteral("10")).toInt());
    if (options.has("--gallery"))
        return runGallery(options, pinned);
    // A phone shown smaller than itself is the same phone at a lower density, the stage the
    // window's size (as the window host draws it).
    bench::Options shown = options;
    if (const double scale = options.value("--scale", QStringLiteral("1")).toDouble(); scale > 0 && scale != 1) {
        shown.width = static_cast<int>(std::lround(options.width * scale));
        shown.height = static_cast<int>(std::lround(options.height * scale));
        shown.dpi = options.dpi * scale;
    }
    return runApp(shown, pinned, rounds, !options.has("--cold"));
}
