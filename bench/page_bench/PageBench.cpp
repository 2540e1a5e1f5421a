// Frame costs of the page framework on the headless host at phone size (1080 × 2340, 460 DPI) with
// the real assets: page slides between information pages, a dialog, a menu and a tooltip opening
// over a full page, a tooltip chain's cross-fade, idle frames, next to one full-screen QImage blit
// measured in the same run. Each run starts with the frame that asks for the slide or the opening;
// the frames before it moves (the new page's rasterization, the still images, the blurred
// background, the group images of the fades) are part of the run. p99 over so few frames is the
// worst one. Build in Release and run: build/<dir>/bench/page_bench/page_bench [--out DIR] (DIR gets
// a PNG of one frame of each run); PAGE_BENCH_TRACE=1 prints every frame and the memory after each
// run.

#include "../common/BenchSupport.h"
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
#include "platform/HeadlessHost.h"
#include "ui/BitmapPoll.h"
#include "ui/CheckBox.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace tessaru;

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 2340;
constexpr double kDpi = 460.0;

struct Stats {
    double first{0};
    double p50{0};
    double p99{0};
    double max{0};
    int frames{0};
};

Stats summarize(std::vector<double> ms) {
    Stats s;
    if (ms.empty())
        return s;
    s.first = ms.front();
    s.frames = static_cast<int>(ms.size());
    std::sort(ms.begin(), ms.end());
    s.p50 = bench::percentile(ms, 0.5);
    s.p99 = bench::percentile(ms, 0.99);
    s.max = ms.back();
    return s;
}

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

class Bench {
public:
    explicit Bench(QString outDir) : m_outDir(std::move(outDir)) {
        viewer = host.stage().addChild(std::make_shared<PageViewer>());
        viewer->setWidth(kWidth);
        viewer->setHeight(kHeight);
    }
    ~Bench() {
        for (const auto& page : viewer->pages())
            page->dispose();
    }

    // Frames at 60 Hz for `ms`, each timed (one frame per host step); a PNG of one when asked.
    Stats run(double ms, const char* name) {
        std::vector<double> costs;
        const int frames = static_cast<int>(ms / HeadlessHost::FRAME_MS);
        QElapsedTimer t;
        for (int i = 0; i < frames; ++i) {
            t.start();
            const auto startNs = std::chrono::steady_clock::now().time_since_epoch().count();
            host.advance(HeadlessHost::FRAME_MS);
            costs.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
            if (qEnvironmentVariableIsSet("PAGE_BENCH_TRACE"))
                std::printf("  %s frame %2d: %6.3f ms %8lld px  at %lld\n", name, i, costs.back(),
                            static_cast<long long>(host.stage().lastPaintedPixels()), static_cast<long long>(startNs));
            if (!m_outDir.isEmpty() && i == frames / 4)
                host.grab().save(QDir(m_outDir).filePath(QStringLiteral("%1.png").arg(QString::fromLatin1(name))));
        }
        if (qEnvironmentVariableIsSet("PAGE_BENCH_TRACE"))
            std::printf("  after %s: RSS %.1f MB, peak %.1f MB\n", name, bench::currentRssKb() / 1024.0,
                        bench::peakRssKb() / 1024.0);
        return summarize(costs);
    }
    void settle() { host.advance(800); }

    HeadlessHost host{kWidth, kHeight};
    std::shared_ptr<PageViewer> viewer;
    QString m_outDir;
};

Stats blitBaseline() {
    QImage source(kWidth, kHeight, QImage::Format_RGB32);
    source.fill(0xFF8A6A4A);
    return summarize(bench::timeFullScreenBlits(source));
}

void print(const char* name, const Stats& s, const Stats& blit) {
    std::printf("%-40s first %6.2f  p50 %6.2f  p99 %6.2f  max %6.2f ms  (p99 %5.2f× blit, %d frames)\n", name, s.first,
                s.p50, s.p99, s.max, s.p99 / blit.p50, s.frames);
}

void loadStrings() {
    QFile file(QStringLiteral(TESSARU_ASSETS_DIR "/data/strings.xml"));
    QDomDocument document;
    if (file.open(QIODevice::ReadOnly) && XMLUtils::parseDocument(file.readAll(), document))
        StringList::getList().setFromXML(document);
}

} // namespace

int main(int argc, char** argv) {
    const auto app = bench::startProcess(argc, argv);
    loadStrings();
    QString outDir;
    for (int i = 1; i + 1 < argc; ++i)
        if (QString::fromLocal8Bit(argv[i]) == QLatin1String("--out"))
            outDir = QString::fromLocal8Bit(argv[i + 1]);
    if (!outDir.isEmpty())
        QDir().mkpath(outDir);

    DeviceInfo device;
    device.system = OperatingSystem::Android;
    device.runtime = RuntimeKind::Application;
    device.dpi = kDpi;
    device.screenWidth = kWidth;
    device.screenHeight = kHeight;
    AppUtils::setDeviceInfo(device);
    BitmapPoll poll;
    PageServices::setBitmapPoll(&poll);

    Bench bench(outDir);
    // The process's first information page paints its paper and bars for the screen's size.
    bench.viewer->addPage(AbstractPage::make<BenchPage>());
    const Stats firstPage = bench.run(800, "first-page");
    const Stats idle = bench.run(300, "idle");

    bench.viewer->addPage(AbstractPage::make<BenchPage>());
    const Stats firstSlide = bench.run(600, "slide-forward");
    bench.viewer->goBack();
    const Stats backSlide = bench.run(600, "slide-back");
    const std::size_t bitmaps = poll.numAvailable() + poll.numInUse();
    for (int i = 0; i < 5; ++i) {
        bench.viewer->addPage(AbstractPage::make<BenchPage>());
        bench.settle();
        bench.viewer->goBack();
        bench.settle();
    }
    bench.viewer->addPage(AbstractPage::make<BenchPage>());
    const Stats laterSlide = bench.run(600, "slide-later");
    const bool noNewBitmaps = poll.numAvailable() + poll.numInUse() == bitmaps;

    bench.viewer->showDialog(QStringLiteral("Delete profile"),
                             QStringLiteral("Do you really want to delete this profile? Its answers and statistics "
                                            "will be lost."),
                             {QStringLiteral("Cancel"), QStringLiteral("Delete")}, {0, 1}, PageViewer::ICON_WARNING,
                             true);
    const Stats dialogOpen = bench.run(400, "dialog-open");
    const Stats dialogIdle = bench.run(300, "dialog-idle");
    bench.viewer->dialogViewer().tryToGoBack();
    const Stats dialogClose = bench.run(400, "dialog-close");

    bench.viewer->showMenu({QStringLiteral("Statistics"), QStringLiteral("Settings"), QStringLiteral("Main menu")},
                           {1, 2, 3}, true);
    const Stats menuOpen = bench.run(400, "menu-open");
    bench.viewer->menuViewer().tryToGoBack();
    bench.settle();

    const auto focus = bench.viewer->pages().back()->contentContainer()->getChildAt(
        bench.viewer->pages().back()->contentContainer()->numChildren() - 1);
    bench.viewer->showTooltip(QStringLiteral("Tap a box to include or leave out a group."), QStringLiteral("Next"),
                              false, focus, QStringLiteral("below"));
    const Stats tooltipOpen = bench.run(400, "tooltip-open");
    bench.viewer->showTooltip(QStringLiteral("The groups you leave out never appear in a round."),
                              QStringLiteral("Got it"), true, focus, QStringLiteral("above"));
    const Stats tooltipNext = bench.run(400, "tooltip-next");

    // Read before the yardstick's two full-screen images are made (which would also tune the
    // allocator's thresholds for everything measured after them).
    const long peakKb = bench::peakRssKb();
    const Stats blit = blitBaseline();
    std::printf("page_bench: %dx%d at %.0f DPI (density %.2f), one core, Qt raster\n", kWidth, kHeight, kDpi,
                AppUtils::getScreenDensityScale());
    print("full-screen QImage blit", blit, blit);
    print("first information page shown", firstPage, blit);
    print("idle frame, information page", idle, blit);
    print("first page slide (0.5 s)", firstSlide, blit);
    print("back slide", backSlide, blit);
    print("slide after 5 round trips", laterSlide, blit);
    print("dialog opening over a full page (0.2 s)", dialogOpen, blit);
    print("dialog open, idle", dialogIdle, blit);
    print("dialog closing (back key)", dialogClose, blit);
    print("menu opening", menuOpen, blit);
    print("tooltip opening with lifted element", tooltipOpen, blit);
    print("tooltip cross-fade to the next tip", tooltipNext, blit);
    std::printf("snapshot bitmaps in the pool: %zu (%s new ones after the first slide)\n",
                poll.numAvailable() + poll.numInUse(), noNewBitmaps ? "no" : "SOME");
    std::printf("peak RSS %.1f MB\n", static_cast<double>(peakKb) / 1024.0);
    PageServices::setBitmapPoll(nullptr);
    return 0;
}
