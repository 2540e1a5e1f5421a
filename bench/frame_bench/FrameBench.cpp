// Frame costs of the display layer on the headless host (1080 × 2340 unless --size): seven game
// pieces (444 px at 1080 wide) sliding over the game background, seven new pieces shown in one
// frame, a page slide of two full-screen snapshots, idle frames, next to the yardstick (one opaque
// full-screen QImage blit) measured in the same run, and the peak resident memory. Each run starts
// with the frame after the movement is asked for (its first-frame work is in the figure) and gives
// the delay to the first frame whose pixels change.
// Build in Release and run: build/<dir>/bench/frame_bench/frame_bench [--pin N] [--size WxH] [--trace]

#include "../common/BenchSupport.h"
#include "display/Bitmap.h"
#include "display/Sprite.h"
#include "display/TextLine.h"
#include "foundation/Clock.h"
#include "foundation/Equations.h"
#include "foundation/ZTween.h"
#include "platform/FontRegistry.h"
#include "platform/HeadlessHost.h"

#include <QElapsedTimer>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace tessaru;

namespace {

int kWidth = 1080;
int kHeight = 2340;
bool g_trace = false;

struct Stats {
    bench::FrameStats frames;
    int64_t pixels{0};
    // The first frame (1 is the one after the request) whose pixels changed; 0 when none did.
    int changedAt{0};
    double changedMs{0};
};

Stats summarize(const std::vector<double>& ms, int64_t pixels) {
    return {bench::frameStats(ms), pixels, 0, 0};
}

size_t frameHash(const QImage& frame) {
    return qHashBits(frame.constBits(), static_cast<size_t>(frame.sizeInBytes()));
}

// A textured, opaque full-screen picture like the game background.
QImage backgroundImage() {
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, kWidth, kHeight);
    g.setColorAt(0, QColor(0x6b, 0x4a, 0x2f));
    g.setColorAt(1, QColor(0x3a, 0x26, 0x18));
    p.fillRect(img.rect(), g);
    p.setPen(QColor(255, 255, 255, 18));
    for (int y = 0; y < kHeight; y += 7)
        p.drawLine(0, y, kWidth, y + (y % 23) - 11);
    return img;
}

std::shared_ptr<TextLine> caption(const QString& text, double px) {
    auto layout = std::make_shared<QTextLayout>(text, FontRegistry::font(QStringLiteral("MSMincho"), px),
                                                FontRegistry::layoutDevice());
    layout->beginLayout();
    layout->createLine().setLineWidth(1e6);
    layout->endLayout();
    return std::make_shared<TextLine>(layout, 0, Qt::black);
}

// A game piece: a face picture with a bevelled kana caption, cached as one bitmap.
std::shared_ptr<Sprite> piece(const QString& kana, double size) {
    size = std::round(size * kWidth / 1080.0);
    auto p = std::make_shared<Sprite>();
    p->setCacheAsBitmap(true);
    auto face = std::make_shared<BitmapData>(static_cast<int>(size), static_cast<int>(size), true, 0);
    {
        QPainter fp(&face->image());
        fp.setRenderHint(QPainter::Antialiasing);
        fp.setBrush(QColor(0x5a, 0x3e, 0x2b, 90));
        fp.setPen(Qt::NoPen);
        fp.drawRoundedRect(QRectF(8, 12, size - 12, size - 14), size * 0.1, size * 0.1);
        QLinearGradient g(0, 0, 0, size);
        g.setColorAt(0, QColor(0xf7, 0xe9, 0xcf));
        g.setColorAt(1, QColor(0xe3, 0xcc, 0xa3));
        fp.setBrush(g);
        fp.drawRoundedRect(QRectF(4, 3, size - 11, size - 11), size * 0.1, size * 0.1);
    }
    p->addChild(std::make_shared<Bitmap>(face, true));
    auto c = p->addChild(caption(kana, 80 * 1.45 * size / 148));
    const QRectF r = c->getBounds(nullptr);
    c->setPosition((size - r.width()) / 2, (size - r.height()) / 2);
    c->setFilters({BevelFilter{1, 45, 0x4C3A2C, 0.5, 0xFFFFF3, 1.0, 1, 1, 1, 1, BevelType::Outer}});
    return p;
}

// Runs frames at 60 Hz for `ms`, timing each Stage::frame(), and notes the first that changes the
// picture on screen.
Stats runFrames(HeadlessHost& host, double ms) {
    std::vector<double> costs;
    int64_t pixels = 0;
    const int frames = static_cast<int>(ms / HeadlessHost::FRAME_MS);
    const size_t before = frameHash(host.stage().frameBuffer());
    int changedAt = 0;
    double changedMs = 0;
    QElapsedTimer t;
    for (int i = 0; i < frames; ++i) {
        Clock::advance(i % 3 == 2 ? 16 : 17);
        t.start();
        host.stage().frame();
        costs.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        pixels += host.stage().lastPaintedPixels();
        if (changedAt == 0 && host.stage().lastPaintedPixels() > 0 && frameHash(host.stage().frameBuffer()) != before) {
            changedAt = i + 1;
            changedMs = i * HeadlessHost::FRAME_MS + costs.back();
        }
        if (g_trace)
            std::printf("  frame %2d: %6.3f ms %8lld px\n", i + 1, costs.back(),
                        static_cast<long long>(host.stage().lastPaintedPixels()));
    }
    Stats s = summarize(costs, pixels / std::max(1, frames));
    s.changedAt = changedAt;
    s.changedMs = changedMs;
    return s;
}

Stats blitBaseline(const QImage& source) {
    return summarize(bench::timeFullScreenBlits(source, 240), int64_t{kWidth} * kHeight);
}

// The game field's entry slide: e runs from 1 to 0 in 0.8 s; the prompt arrives during the first
// half, the six answers during the last 60 %, each on its own power curve (as the field lays them out).
struct FieldSlide : TweenTarget {
    std::vector<std::shared_ptr<Sprite>> pieces;
    double e{1};
    double tweenValue(const QString&) const override { return e; }
    void setTweenValue(const QString&, double v) override {
        e = v;
        const double W = kWidth;
        const double D = W * 1.5;
        const double w = std::round(444.0 * kWidth / 1080.0);
        const double p = std::clamp(std::abs(e) / 0.6, 0.0, 1.0);
        for (int i = 0; i < 6; ++i) {
            const double q = std::pow(Equations::quadIn(p), 6 - i);
            pieces[static_cast<size_t>(i) + 1]->setX(
                std::round(W / 2 + q * (D - W / 2) - w * (1.5 - i % 3) + 30 * (i % 3 - 1)));
        }
        const double qp = std::clamp((std::abs(e) - 0.5) / 0.5, 0.0, 1.0);
        pieces[0]->setX(std::round(W / 2 + Equations::quartIn(qp) * (D - W / 2) - w / 2));
    }
};

// The game background, made once like the application's picture asset.
const std::shared_ptr<BitmapData>& background() {
    static const auto data = std::make_shared<BitmapData>(backgroundImage());
    return data;
}

std::vector<std::shared_ptr<Sprite>> addRound(Stage& stage) {
    stage.removeChildren();
    stage.addChild(std::make_shared<Bitmap>(background()));
    const QStringList kana{"か", "き", "く", "け", "こ", "さ", "きゃ"};
    std::vector<std::shared_ptr<Sprite>> pieces;
    for (int i = 0; i < 7; ++i) {
        auto p = stage.addChild(piece(kana[i], 444));
        const double k = kWidth / 1080.0;
        p->setY(std::round((i == 0 ? 300 : 1300 + ((i - 1) / 3) * 500) * k));
        pieces.push_back(p);
    }
    return pieces;
}

Stats pieceSlide(HeadlessHost& host, FieldSlide& field) {
    field.pieces = addRound(host.stage());
    field.setTweenValue({}, 1);
    // The round's pieces are made with the request: their first rasterization is in the run.
    ZTween::add(&field, {{QStringLiteral("e"), 0.0}}, {.time = 0.8});
    return runFrames(host, 800);
}

// The worst case: seven new pieces all appearing in the same frame (each rasterized once).
Stats pieceBurst(HeadlessHost& host) {
    std::vector<double> costs;
    const int rounds = qEnvironmentVariableIntValue("FRAME_BENCH_BURSTS") > 0
                           ? qEnvironmentVariableIntValue("FRAME_BENCH_BURSTS")
                           : 10;
    for (int i = 0; i < rounds; ++i) {
        auto pieces = addRound(host.stage());
        const double scale = kWidth / 1080.0;
        for (size_t k = 0; k < pieces.size(); ++k)
            pieces[k]->setX(std::round((k == 0 ? 318 : 30 + ((k - 1) % 3) * 340) * scale));
        QElapsedTimer t;
        t.start();
        host.stage().frame();
        costs.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    return summarize(costs, host.stage().lastPaintedPixels());
}

Stats pageSlide(HeadlessHost& host) {
    Stage& stage = host.stage();
    stage.removeChildren();
    std::vector<std::shared_ptr<Sprite>> pages;
    for (int i = 0; i < 2; ++i) {
        auto page = stage.addChild(std::make_shared<Sprite>());
        // The snapshot of a page, drawn from its content as a page viewer does when a slide starts.
        auto snapshot = std::make_shared<BitmapData>(kWidth, kHeight, false, 0xFF000000);
        snapshot->draw(*std::make_shared<Bitmap>(background()));
        if (i == 1)
            snapshot->image().invertPixels();
        page->addChild(std::make_shared<Bitmap>(snapshot));
        pages.push_back(page);
    }
    // The page viewer's slide: each page's clip window moves by its exit state.
    struct Slide : TweenTarget {
        std::vector<std::shared_ptr<Sprite>>* pages{nullptr};
        double position{0};
        double tweenValue(const QString&) const override { return position; }
        void setTweenValue(const QString&, double v) override {
            position = v;
            for (size_t i = 0; i < pages->size(); ++i) {
                const double exit = static_cast<double>(i) - v;
                (*pages)[i]->setScrollRect(QRectF(-std::round(exit * kWidth), 0, kWidth, kHeight));
            }
        }
    } slide;
    slide.pages = &pages;
    slide.setTweenValue({}, 0);
    host.frame(); // the page at rest, before the tap
    ZTween::add(&slide, {{QStringLiteral("position"), 1.0}},
                {.time = 0.5, .transition = ZTransition(Equations::quartInOut)});
    return runFrames(host, 500);
}

void print(const char* name, const Stats& s, const Stats& blit) {
    std::printf("%-34s p50 %6.3f ms  %s  max %6.3f  %9lld px/frame", name, s.frames.p50,
                bench::tailText(s.frames, blit.frames.p50).c_str(), s.frames.max, static_cast<long long>(s.pixels));
    if (s.changedAt > 0)
        std::printf("  pixels change in frame %d (%.0f ms)", s.changedAt, s.changedMs);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    const bench::Options options = bench::parseOptions(argc, argv);
    const std::string pinned = bench::pinToCore(options.pin);
    kWidth = options.width;
    kHeight = options.height;
    g_trace = options.trace || qEnvironmentVariableIsSet("FRAME_BENCH_TRACE");
    const auto app = bench::startProcess(argc, argv);
    HeadlessHost host(kWidth, kHeight);

    auto rss = [](const char* when) {
        if (g_trace)
            std::printf("  RSS %s: %.1f MB\n", when, bench::currentRssKb() / 1024.0);
    };
    rss("at start");
    FieldSlide field;
    const Stats pieces = pieceSlide(host, field);
    rss("after round");
    const Stats idle = runFrames(host, 500);
    field.pieces.clear();
    const Stats burst = pieceBurst(host);
    rss("after burst");
    const Stats pages = pageSlide(host);
    rss("after page slide");
    const Stats idleAfterPages = runFrames(host, 500);
    // Read before the yardstick's two full-screen images are made (which would also tune the
    // allocator's thresholds for everything measured after them).
    const long peakKb = bench::peakRssKb();
    const Stats blit = blitBaseline(background()->image());

    std::printf("frame_bench: %dx%d, Qt raster, %s\n", kWidth, kHeight, pinned.c_str());
    print("full-screen QImage blit (yardstick)", blit, blit);
    print("round entry, 7 pieces of 444 px", pieces, blit);
    print("idle frame after the round", idle, blit);
    print("7 new pieces shown in one frame", burst, blit);
    print("page slide, 2 snapshots (0.5 s)", pages, blit);
    print("idle frame after the slide", idleAfterPages, blit);
    std::printf("peak RSS %.1f MB\n", static_cast<double>(peakKb) / 1024.0);
    return 0;
}
