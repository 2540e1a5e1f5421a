// Frame costs of the page framework on the headless host with the real assets: the first
// information page (its paper and bars made ahead while a start-up cover would fade, as the
// program does), page slides, a dialog, a menu and a tooltip opening over a full page, a dialog
// asked for during a slide, a tooltip chain's cross-fade and idle frames, next to the yardstick (one
// opaque full-screen QImage blit) measured in the same run. A run's first frame holds the request
// itself (making the page or overlay and asking for it, as a tap's handler does) with the frame's
// own work; each gives the delay from the request to the first frame that moves the slide or fade
// (for the cross-fade, also the frame the next tip starts to show in) and to the first frame whose
// pixels change. Then the peak memory and where it goes.
// Build in Release and run: build/<dir>/bench/page_bench/page_bench [--pin N] [--size WxH] [--dpi D]
// [--cold] (no preparation ahead) [--out DIR] (a PNG of one frame of each run) [--trace] (every frame).

#include "../common/BenchSupport.h"
#include "display/LayerPool.h"
#include "display/Renderer.h"
#include "foundation/AppUtils.h"
#include "foundation/Clock.h"
#include "foundation/StringList.h"
#include "foundation/XMLUtils.h"
#include "foundation/ZTween.h"
#include "pages/AbstractInfoDescriptionPage.h"
#include "pages/DialogViewer.h"
#include "pages/MenuViewer.h"
#include "pages/PageServices.h"
#include "pages/PageViewer.h"
#include "pages/StretchedImages.h"
#include "pages/TooltipViewer.h"
#include "platform/HeadlessHost.h"
#include "ui/BitmapPoll.h"
#include "ui/CheckBox.h"
#include "ui/FontLibrary.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

using namespace tessaru;

namespace {

// A wizard-like page: title, a description of a few lines and four check boxes.
class BenchPage : public AbstractInfoDescriptionPage {
protected:
    void init() override {
        m_header->setText(QStringLiteral("Character groups"));
        m_description->setText(
            QStringLiteral("Choose the groups of characters that you want to learn. The basic characters come first; "
                           "the voiced and combined ones follow once you know them.\n<small>You can change the groups "
                           "later in the settings.</small> <a href=\"https://example.org/\">Learn more</a>"));
        const QStringList captions{"Basic  あいうえお", "Voiced  がぎぐげご", "Combined  きゃきゅきょ",
                                   "Extended  ヴァ"};
        for (const auto& caption : captions) {
            auto box = container->addChild(std::make_shared<CheckBox>(caption));
            box->setSelected(m_boxes.size() % 2 == 0);
            m_boxes.push_back(box);
        }
        m_footer->enableButtonRight(true);
    }
    void redrawDescription() override {
        AbstractInfoDescriptionPage::redrawDescription();
        double y = m_description->y() + m_description->height() + 2 * PADDING_EXTERNAL_V();
        for (const auto& box : m_boxes) {
            box->setPosition(2 * PADDING_EXTERNAL_H(), y);
            y += box->height() + 2 * PADDING_EXTERNAL_V();
        }
    }

private:
    std::vector<std::shared_ptr<CheckBox>> m_boxes;
};

// One run: its frame costs, and the frames from the request to the first one that moves (the
// animated value changed) and to the first whose pixels differ from before the request.
struct Run {
    const char* name{""};
    bench::FrameStats stats;
    int movedAt{-1};
    // For a cross-fade: the frame in which the incoming element starts to show.
    int joinedAt{-1};
    int changedAt{-1};
    double changedMs{0};
};

size_t frameHash(const QImage& frame) {
    return qHashBits(frame.constBits(), static_cast<size_t>(frame.sizeInBytes()));
}

class Bench {
public:
    explicit Bench(const bench::Options& options) : m_options(options), host(options.width, options.height) {
        viewer = host.stage().addChild(std::make_shared<PageViewer>());
        viewer->setWidth(options.width);
        viewer->setHeight(options.height);
    }
    ~Bench() {
        for (const auto& page : viewer->pages())
            page->dispose();
    }

    // Frames at 60 Hz for `ms`, each timed (one frame per host step); `moving` reads the value the
    // request animates.
    Run run(double ms, const char* name, const std::function<double()>& moving = {},
            const std::function<double()>& joining = {}) {
        return request({}, ms, name, moving, joining);
    }
    // The same, with `ask` (making and asking for the page or overlay, as a tap's handler does)
    // timed inside the first frame.
    Run request(const std::function<void()>& ask, double ms, const char* name,
                const std::function<double()>& moving = {}, const std::function<double()>& joining = {}) {
        Run r;
        r.name = name;
        std::vector<double> costs;
        const int frames = static_cast<int>(ms / HeadlessHost::FRAME_MS);
        const size_t before = frameHash(host.stage().frameBuffer());
        double start = moving ? moving() : 0.0;
        QElapsedTimer t;
        for (int i = 0; i < frames; ++i) {
            t.start();
            if (i == 0 && ask) {
                ask();
                start = moving ? moving() : 0.0;
            }
            host.advance(HeadlessHost::FRAME_MS);
            costs.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
            if (moving && r.movedAt < 0 && moving() != start)
                r.movedAt = i + 1;
            if (joining && r.joinedAt < 0 && joining() > 0.0)
                r.joinedAt = i + 1;
            if (r.changedAt < 0 && host.stage().lastPaintedPixels() > 0 &&
                frameHash(host.stage().frameBuffer()) != before) {
                r.changedAt = i + 1;
                r.changedMs = i * HeadlessHost::FRAME_MS + costs.back();
            }
            if (m_options.trace)
                std::printf("  %s frame %2d: %6.3f ms %8lld px\n", name, i + 1, costs.back(),
                            static_cast<long long>(host.stage().lastPaintedPixels()));
            if (!m_options.outDir.isEmpty() && i == frames / 4)
                host.grab().save(
                    QDir(m_options.outDir).filePath(QStringLiteral("%1.png").arg(QString::fromLatin1(name))));
        }
        if (m_options.trace)
            std::printf("  after %s: RSS %.1f MB, peak %.1f MB\n", name, bench::currentRssKb() / 1024.0,
                        bench::peakRssKb() / 1024.0);
        r.stats = bench::frameStats(costs);
        return r;
    }
    void settle() { host.advance(800); }
    // Idle frames paced in real time, as while a start-up cover fades (work on other threads goes on).
    void idleInRealTime(double ms) {
        for (double t = 0; t < ms; t += HeadlessHost::FRAME_MS) {
            const auto next = std::chrono::steady_clock::now() +
                              std::chrono::microseconds(static_cast<int64_t>(HeadlessHost::FRAME_MS * 1000));
            host.advance(HeadlessHost::FRAME_MS);
            std::this_thread::sleep_until(next);
        }
    }

    const bench::Options& m_options;
    HeadlessHost host;
    std::shared_ptr<PageViewer> viewer;
};

double blitYardstick(int width, int height, bench::FrameStats& stats) {
    QImage source(width, height, QImage::Format_RGB32);
    source.fill(0xFF8A6A4A);
    stats = bench::frameStats(bench::timeFullScreenBlits(source, 240));
    return stats.p50;
}

void print(const Run& r, double yardstick) {
    std::printf("%-44s p50 %6.2f ms  %s  max %6.2f", r.name, r.stats.p50, bench::tailText(r.stats, yardstick).c_str(),
                r.stats.max);
    if (r.movedAt > 0)
        std::printf("  moves in frame %d", r.movedAt);
    if (r.joinedAt > 0)
        std::printf("  (the next one from frame %d)", r.joinedAt);
    if (r.changedAt > 0)
        std::printf("  pixels change in frame %d (%.0f ms)", r.changedAt, r.changedMs);
    std::printf("\n");
}

void loadStrings() {
    QFile file(QStringLiteral(TESSARU_ASSETS_DIR "/data/strings.xml"));
    QDomDocument document;
    if (file.open(QIODevice::ReadOnly) && XMLUtils::parseDocument(file.readAll(), document))
        StringList::getList().setFromXML(document);
}

double mb(qsizetype bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char** argv) {
    const bench::Options options =
        bench::parseOptions(argc, argv, {{"--cold", nullptr, "without the paper and bars made ahead"}});
    const std::string pinned = bench::pinToCore(options.pin);
    const auto app = bench::startProcess(argc, argv);
    const long processKb = bench::currentRssKb();
    loadStrings();
    const bool cold = options.has("--cold");
    if (!options.outDir.isEmpty())
        QDir().mkpath(options.outDir);

    DeviceInfo device;
    device.system = OperatingSystem::Android;
    device.runtime = RuntimeKind::Application;
    device.dpi = options.dpi;
    device.screenWidth = options.width;
    device.screenHeight = options.height;
    AppUtils::setDeviceInfo(device);
    BitmapPoll poll;
    PageServices::setBitmapPoll(&poll);

    Bench bench(options);
    std::vector<Run> runs;
    // The process's first information page: its paper, bars and fonts are made ready while a cover fades.
    if (!cold) {
        AbstractInfoPage::prepareAhead(options.width, options.height);
        for (const QString& name : FontLibrary::names())
            FontLibrary::warmUp(name);
        bench.idleInRealTime(300);
    }
    const auto addPage = [&] { bench.viewer->addPage(AbstractPage::make<BenchPage>()); };
    runs.push_back(
        bench.request(addPage, 800, cold ? "first information page (cold)" : "first information page (prepared)"));
    runs.push_back(bench.run(300, "idle frame, information page"));

    const auto position = [&] { return bench.viewer->position(); };
    runs.push_back(bench.request(addPage, 600, "first page slide (0.5 s)", position));
    runs.push_back(bench.request([&] { bench.viewer->goBack(); }, 600, "back slide", position));
    const std::size_t bitmaps = poll.numAvailable() + poll.numInUse();
    for (int i = 0; i < 5; ++i) {
        bench.viewer->addPage(AbstractPage::make<BenchPage>());
        bench.settle();
        bench.viewer->goBack();
        bench.settle();
    }
    runs.push_back(bench.request(addPage, 600, "slide after 5 round trips", position));
    const bool noNewBitmaps = poll.numAvailable() + poll.numInUse() == bitmaps;

    auto& dialogs = bench.viewer->dialogViewer();
    const auto dialogShown = [&] { return dialogs.visibility(); };
    const auto showDialog = [&] {
        bench.viewer->showDialog(QStringLiteral("Delete profile"),
                                 QStringLiteral("Do you really want to delete this profile? Its answers and "
                                                "statistics will be lost."),
                                 {QStringLiteral("Cancel"), QStringLiteral("Delete")}, {0, 1}, PageViewer::ICON_WARNING,
                                 true);
    };
    runs.push_back(bench.request(showDialog, 400, "dialog opening over a full page (0.2 s)", dialogShown));
    runs.push_back(bench.run(300, "dialog open, idle"));
    runs.push_back(bench.request([&] { dialogs.tryToGoBack(); }, 400, "dialog closing (back key)", dialogShown));

    auto& menus = bench.viewer->menuViewer();
    runs.push_back(bench.request(
        [&] {
            bench.viewer->showMenu(
                {QStringLiteral("Statistics"), QStringLiteral("Settings"), QStringLiteral("Main menu")}, {1, 2, 3},
                true);
        },
        400, "menu opening", [&] { return menus.visibility(); }));
    menus.tryToGoBack();
    bench.settle();

    auto& tips = bench.viewer->tooltipViewer();
    const auto focus = bench.viewer->pages().back()->contentContainer()->getChildAt(
        bench.viewer->pages().back()->contentContainer()->numChildren() - 1);
    runs.push_back(bench.request(
        [&] {
            bench.viewer->showTooltip(QStringLiteral("Tap a box to include or leave out a group."),
                                      QStringLiteral("Next"), false, focus, QStringLiteral("below"));
        },
        400, "tooltip opening with lifted element", [&] { return tips.visibility(); }));
    const auto firstTip = tips.currentElement();
    bench.viewer->showTooltip(QStringLiteral("The groups you leave out never appear in a round."),
                              QStringLiteral("Got it"), true, focus, QStringLiteral("above"));
    const auto nextTip = tips.currentElement();
    runs.push_back(bench.run(
        400, "tooltip cross-fade to the next tip", [&] { return firstTip ? firstTip->visibility() : 0.0; },
        [&] { return nextTip ? nextTip->visibility() : 0.0; }));
    tips.tryToGoBack();
    bench.settle();

    // A dialog asked for while a slide runs (a page that opens one as it arrives).
    bench.viewer->goBack();
    bench.host.advance(100);
    const std::size_t bitmapsBefore = poll.numAvailable() + poll.numInUse();
    runs.push_back(bench.request(showDialog, 700, "dialog asked for during a slide", dialogShown));
    const bool noExtraImage = poll.numAvailable() + poll.numInUse() == bitmapsBefore;

    // Read before the yardstick's two full-screen images are made (which would also tune the
    // allocator's thresholds for everything measured after them).
    const long peakKb = bench::peakRssKb();
    const qsizetype frameBytes = bench.host.stage().frameBuffer().sizeInBytes();
    const qsizetype poolBytes = poll.bytes();
    const qsizetype backgroundBytes = StretchedImages::bytes();
    const qsizetype layerBytes = Renderer::layerBytes(bench.host.stage());
    const qsizetype layerPoolBytes = LayerPool::pooledBytes();
    bench::FrameStats blit;
    const double yardstick = blitYardstick(options.width, options.height, blit);

    std::printf("page_bench: %dx%d at %.0f DPI (density %.2f), Qt raster, %s\n", options.width, options.height,
                options.dpi, AppUtils::getScreenDensityScale(), pinned.c_str());
    std::printf("%-44s p50 %6.2f ms  %s  max %6.2f   <- the yardstick\n", "full-screen QImage blit", blit.p50,
                bench::tailText(blit, yardstick).c_str(), blit.max);
    int over = 0;
    for (const auto& r : runs) {
        print(r, yardstick);
        over += r.stats.max > 8.3 ? 1 : 0;
    }
    std::printf("runs with a frame over 8.3 ms: %d of %zu\n", over, runs.size());
    std::printf("overlay background images in the pool: %zu (%s new ones after the first slide; %s extra for the "
                "dialog during a slide)\n",
                poll.numAvailable() + poll.numInUse(), noNewBitmaps ? "no" : "SOME", noExtraImage ? "none" : "ONE");
    std::printf("peak RSS %.1f MB\n", static_cast<double>(peakKb) / 1024.0);
    std::printf("memory at the end: process with Qt and fonts %.1f MB, frame buffer %.1f MB, overlay "
                "background image (pool) %.1f MB, paper and bars %.1f MB, cached rasterizations %.1f MB, layer pool "
                "%.1f MB\n",
                static_cast<double>(processKb) / 1024.0, mb(frameBytes), mb(poolBytes), mb(backgroundBytes),
                mb(layerBytes), mb(layerPoolBytes));
    PageServices::setBitmapPoll(nullptr);
    return 0;
}
