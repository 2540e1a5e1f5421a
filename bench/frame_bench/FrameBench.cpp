// Frame costs of the display layer on the headless host (1080 × 2340 at 460 DPI unless --size and
// --dpi): rounds of the game's own pieces sliding in and out over the game background (each
// round's seven new pieces made in the frame the last round's leave), seven new pieces made and
// shown in one frame, a page slide of two full-screen snapshots, idle frames, next to the yardstick
// (one opaque full-screen QImage blit) measured in the same run, the peak resident memory and what
// the shared piece faces hold. Each run starts with the frame after the movement is asked for (its
// first-frame work is in the figure) and gives the delay to the first frame whose pixels change.
// Build in Release and run: build/<dir>/bench/frame_bench/frame_bench [--pin N] [--size WxH]
// [--dpi D] [--trace] [--cold] (the pieces rasterize as they come into view, as with no
// preparation) [--out DIR] (only PNGs of seven new pieces in every state)

#include "../common/BenchSupport.h"
#include "display/Bitmap.h"
#include "display/Sprite.h"
#include "foundation/AppUtils.h"
#include "foundation/Clock.h"
#include "foundation/Equations.h"
#include "foundation/Random.h"
#include "foundation/StringList.h"
#include "foundation/XMLUtils.h"
#include "foundation/ZTween.h"
#include "game/DrawingPad.h"
#include "game/GamePiece.h"
#include "game/KanaChartPage.h"
#include "game/PieceFace.h"
#include "game/PiecePreparation.h"
#include "game/StatsPage.h"
#include "model/GameState.h"
#include "model/LearningProfile.h"
#include "model/ScriptInformation.h"
#include "pages/PageServices.h"
#include "pages/PageViewer.h"
#include "platform/FontRegistry.h"
#include "platform/HeadlessHost.h"
#include "ui/AssetPaths.h"
#include "ui/BitmapPoll.h"
#include "ui/KanaStrokesSprite.h"
#include "ui/ScrollView.h"
#include "ui/StrokeLibrary.h"

#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

using namespace tessaru;

namespace {

int kWidth = 1080;
int kHeight = 2340;
bool g_trace = false;
// What the shared piece faces held at the end of the rounds.
qsizetype g_faceBytes = 0;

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

// Runs frames at 60 Hz for `ms`, timing each Stage::frame(), and notes the first that changes the
// picture on screen. `firstFrameWork` runs inside the first frame's timing (the work the request
// does in the frame that asks for the movement).
Stats runFrames(HeadlessHost& host, double ms, const std::function<void()>& firstFrameWork = {},
                std::vector<double>* collect = nullptr) {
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
        if (i == 0 && firstFrameWork)
            firstFrameWork();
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
    if (collect)
        collect->insert(collect->end(), costs.begin(), costs.end());
    Stats s = summarize(costs, pixels / std::max(1, frames));
    s.changedAt = changedAt;
    s.changedMs = changedMs;
    return s;
}

Stats blitBaseline(const QImage& source) {
    return summarize(bench::timeFullScreenBlits(source, 240), int64_t{kWidth} * kHeight);
}

// The game background, made once like the application's picture asset.
const std::shared_ptr<BitmapData>& background() {
    static const auto data = std::make_shared<BitmapData>(backgroundImage());
    return data;
}

// The board below the heads-up display: the whole width, the lower 80 % of the screen.
QRectF boardRect() {
    return {0, std::round(kHeight * 0.2), static_cast<double>(kWidth), std::round(kHeight * 0.8)};
}

// One round's pieces of the game, made as the round engine makes them: the prompt and six answers
// of a reading round (kana on the prompt, romanizations below) or a writing round, every third
// round in the alternate typeface; sized as the game field sizes them and hidden until laid out.
std::vector<std::shared_ptr<GamePiece>> makeRound(Stage& stage, int round) {
    static const char* const kana[][2] = {{"か", "ka"}, {"き", "ki"}, {"く", "ku"},    {"け", "ke"},
                                          {"こ", "ko"}, {"さ", "sa"}, {"きゃ", "kya"}, {"しゅ", "shu"}};
    const bool reading = round % 2 == 0;
    std::vector<std::shared_ptr<GamePiece>> pieces;
    const double w = std::floor(boardRect().width() / 3.0);
    for (int i = 0; i < 7; ++i) {
        auto c = std::make_shared<ScriptCharacter>();
        const auto* k = kana[(i + round) % 8];
        c->symbol = QString::fromUtf8(k[0]);
        c->roman = QString::fromUtf8(k[1]);
        c->alphabet = QStringLiteral("hiragana");
        const bool big = i == 0;
        auto p = stage.addChild(std::make_shared<GamePiece>(big, c, big == reading, round % 3 == 2, true));
        const double scale = w / 98.0;
        p->setWidth(std::round(p->originalWidth() * scale));
        p->setHeight(std::round(p->originalHeight() * scale));
        p->setVisibility(0);
        pieces.push_back(p);
    }
    return pieces;
}

// Places the round's pieces for the slide state e (1: off to the right, 0: in place, -1: off to
// the left) as the game field does: the prompt moves during the first half of the entry, the six
// answers during the last 60 %, each on its own power curve; pieces that have slid out are hidden.
struct FieldSlide : TweenTarget {
    std::vector<std::shared_ptr<GamePiece>> pieces;
    double e{1};
    double tweenValue(const QString&) const override { return e; }
    void setTweenValue(const QString&, double v) override {
        e = v;
        if (pieces.empty())
            return;
        const QRectF board = boardRect();
        const double W = board.width();
        const double H = board.height();
        const double destination = e >= 0 ? W * 1.5 : -W * 0.5;
        const double p = std::clamp(std::abs(e) / 0.6, 0.0, 1.0);
        const double w = pieces[1]->width();
        const double h = pieces[1]->height();
        for (int i = 0; i < 6; ++i) {
            const auto& piece = pieces[static_cast<size_t>(i) + 1];
            const double travel = std::pow(Equations::quadIn(p), 6 - i);
            piece->setX(std::round(W / 2 + travel * (destination - W / 2) - w * (1.5 - i % 3)));
            piece->setY(board.y() + H - h * (2 - i / 3));
            show(*piece);
        }
        const auto& top = pieces[0];
        const double q = std::clamp((std::abs(e) - 0.5) / 0.5, 0.0, 1.0);
        top->setX(std::round(W / 2 + Equations::quartIn(q) * (destination - W / 2) - top->width() / 2));
        top->setY(std::round(board.y() + (H - 2 * h) / 2 - top->height() / 2));
        show(*top);
    }
    // Sliding out, a piece that has left the screen is hidden (its pixels go then).
    void show(GamePiece& piece) const { piece.setVisibility(e < 0 && piece.x() + piece.width() < 0 ? 0 : 1); }
};

// Rounds as the game field plays them: each round's pieces are made in the frame the last round's
// have left (within the tick, as the round engine makes them, the old ones taken off first), slide
// in in 0.8 s, rest 0.5 s and slide out in 0.7 s. Unless `cold`, the pieces are prepared one a
// frame in the order they come in, and the faces are kept from round to round, as the field does;
// cold, they rasterize as they come into view. A first round, not timed, warms the fonts, glyphs
// and face pictures (the application does so while its cover fades and the game page slides in);
// every frame of the next `rounds` is in the figure.
class Rounds : public TweenTarget {
public:
    Rounds(HeadlessHost& host, bool cold) : m_host(host), m_cold(cold) {
        if (!cold)
            m_faces.emplace();
    }
    ~Rounds() override { ZTween::remove(this); }
    double tweenValue(const QString&) const override { return m_slide.e; }
    void setTweenValue(const QString& name, double v) override { m_slide.setTweenValue(name, v); }

    Stats play(int rounds) {
        Stage& stage = m_host.stage();
        stage.removeChildren();
        stage.addChild(std::make_shared<Bitmap>(background()));
        Random::seed(11);
        m_host.frame();
        std::vector<double> warmUp;
        runRounds(1, warmUp);
        std::vector<double> costs;
        runRounds(rounds, costs);
        g_faceBytes = PieceFace::sharedBytes();
        return summarize(costs, 0);
    }

private:
    void runRounds(int rounds, std::vector<double>& costs) {
        m_left = rounds;
        // A moment that ends within the next tick, where the round starts.
        ZTween::add(this, {{E, m_slide.e}}, {.time = 0.001, .onComplete = [this] { startRound(); }});
        runFrames(m_host, rounds * 2000.0 + 100, {}, &costs);
    }
    void startRound() {
        for (const auto& piece : m_slide.pieces)
            piece->removeFromParent();
        m_slide.pieces.clear();
        if (m_left-- <= 0)
            return;
        m_slide.pieces = makeRound(m_host.stage(), m_round++);
        m_slide.setTweenValue({}, 1);
        if (!m_cold) {
            std::vector<std::weak_ptr<DisplayObject>> order{m_slide.pieces[0]};
            for (size_t i = m_slide.pieces.size() - 1; i > 0; --i)
                order.push_back(m_slide.pieces[i]);
            m_preparation.start(std::move(order));
        }
        ZTween::add(this, {{E, 0.0}},
                    {.time = 0.8, .onComplete = [this] {
                         ZTween::add(
                             this, {{E, 0.0}},
                             {.time = 0.5, .onComplete = [this] {
                                  ZTween::add(this, {{E, -1.0}}, {.time = 0.7, .onComplete = [this] { startRound(); }});
                              }});
                     }});
    }

    static inline const QString E{QStringLiteral("e")};
    HeadlessHost& m_host;
    bool m_cold;
    std::optional<PieceFace::Keeper> m_faces;
    PiecePreparation m_preparation;
    FieldSlide m_slide;
    int m_round{0};
    int m_left{0};
};

// The worst case no round has: seven new pieces made and shown in the same frame (each rasterized
// in it). With `outDir`, each round is also saved as a PNG with its answers in every state (dimmed,
// wrong, right, caption half shown).
Stats pieceBurst(HeadlessHost& host, const QString& outDir = {}) {
    Stage& stage = host.stage();
    std::vector<double> costs;
    Random::seed(11);
    const PieceFace::Keeper faces;
    for (int i = 0; i < 10; ++i) {
        stage.removeChildren();
        stage.addChild(std::make_shared<Bitmap>(background()));
        host.frame();
        QElapsedTimer t;
        t.start();
        FieldSlide field;
        field.pieces = makeRound(stage, i);
        field.setTweenValue({}, 0);
        stage.frame();
        costs.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        if (!outDir.isEmpty()) {
            field.pieces[2]->setDimmed(1);
            field.pieces[3]->setWrongness(1);
            field.pieces[4]->setRightness(1);
            field.pieces[5]->setShowCharStateValue(0.5);
            stage.frame();
            host.grab().save(QStringLiteral("%1/game_pieces_%2.png").arg(outDir).arg(i));
        }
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

// Drawing on the game's pad: kana drawn stroke by stroke over the game background, a finger moving
// 24 px a frame; each frame has the move (or the lift and its judging) and the paint that follows
// the finger. Every other stroke is drawn backwards, so wrong strokes fade and the expected ones
// draw themselves while the next is drawn.
Stats drawing(HeadlessHost& host) {
    Stage& stage = host.stage();
    stage.removeChildren();
    stage.addChild(std::make_shared<Bitmap>(background()));
    auto pad = stage.addChild(std::make_shared<DrawingPad>());
    const double side = std::round(kWidth * 0.9);
    pad->setSide(side);
    pad->setPosition(std::round((kWidth - side) / 2), std::round(kHeight * 0.3));
    host.frame();
    std::vector<double> costs;
    int64_t pixels = 0;
    QElapsedTimer t;
    const auto frame = [&](const std::function<void()>& work) {
        Clock::advance(17);
        t.start();
        work();
        host.stage().frame();
        costs.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        pixels += host.stage().lastPaintedPixels();
    };
    int stroke = 0;
    for (const char* kana : {"ぬ", "あ", "ヲ", "き", "ゆ", "ポ"}) {
        pad->start(StrokeLibrary::strokes().drawingOf(QString::fromUtf8(kana)), true);
        const KanaDrawing& drawn = pad->strokes()->drawing();
        for (const StrokePath& path : drawn.strokes) {
            const double length = path.length() * pad->strokes()->dataToLocal().m11();
            const int steps = std::max(2, int(length / 24.0));
            const bool backwards = ++stroke % 2 == 0;
            const auto at = [&](int i) {
                const double f = double(i) / steps;
                return pad->toLocal(path.pointAtFraction(backwards ? 1.0 - f : f));
            };
            frame([&] { pad->beginStroke(at(0)); });
            for (int i = 1; i <= steps; ++i)
                frame([&] { pad->extendStroke(at(i)); });
            frame([&] { pad->endStroke(); });
            if (pad->isFinished())
                break;
        }
    }
    return summarize(costs, pixels / std::max<int64_t>(1, int64_t(costs.size())));
}

// The kana chart page of a profile of both alphabets, opened from the statistics page as in the
// game: the frames of its slide (its rows rasterized as the page framework spreads them over the
// slide), then two seconds of scrolling down its tables, 30 units a frame.
std::pair<Stats, Stats> chartPage(HeadlessHost& host) {
    QFile strings(AssetPaths::path(QStringLiteral("data/strings.xml")));
    QDomDocument document;
    if (strings.open(QIODevice::ReadOnly) && XMLUtils::parseDocument(strings.readAll(), document))
        StringList::getList().setFromXML(document);
    QFile file(AssetPaths::path(QStringLiteral("data/script.xml")));
    file.open(QIODevice::ReadOnly);
    GameState::script = ScriptInformation::fromXMLText(file.readAll());
    auto profile = std::make_shared<LearningProfile>();
    profile->name = QStringLiteral("Aiko");
    profile->system = QStringLiteral("hepburn");
    profile->alphabets = {QStringLiteral("hiragana"), QStringLiteral("katakana")};
    for (const auto& c : GameState::script->characters)
        for (int i = 0; i < int(c->symbol.size()) % 3 + c->level % 4; ++i)
            profile->markCharacterProficiency(c->id(), i % 2 == 0);
    GameState::currentProfile = profile;
    BitmapPoll poll;
    PageServices::setBitmapPoll(&poll);

    Stage& stage = host.stage();
    stage.removeChildren();
    auto viewer = stage.addChild(std::make_shared<PageViewer>());
    viewer->setWidth(kWidth);
    viewer->setHeight(kHeight);
    viewer->addPage(AbstractPage::make<StatsPage>());
    runFrames(host, 1500);
    viewer->addPage(AbstractPage::make<KanaChartPage>());
    const Stats slide = runFrames(host, 800);
    auto* chart = dynamic_cast<KanaChartPage*>(viewer->pages().back().get());
    std::vector<double> costs;
    int64_t pixels = 0;
    QElapsedTimer t;
    for (int i = 0; chart && i < 120; ++i) {
        Clock::advance(i % 3 == 2 ? 16 : 17);
        t.start();
        chart->scrollView()->scrollBy(30);
        stage.frame();
        costs.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        pixels += stage.lastPaintedPixels();
    }
    for (const auto& page : viewer->pages())
        page->dispose();
    stage.removeChildren();
    GameState::currentProfile.reset();
    PageServices::setBitmapPoll(nullptr);
    return {slide, summarize(costs, pixels / std::max<int64_t>(1, int64_t(costs.size())))};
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
    const bench::Options options =
        bench::parseOptions(argc, argv, {{"--cold", nullptr, "without preparing the pieces one a frame"}});
    const std::string pinned = bench::pinToCore(options.pin);
    kWidth = options.width;
    kHeight = options.height;
    g_trace = options.trace || qEnvironmentVariableIsSet("FRAME_BENCH_TRACE");
    const auto app = bench::startProcess(argc, argv);
    AssetPaths::setAssetsDir(QStringLiteral(TESSARU_ASSETS_DIR));
    DeviceInfo device;
    device.dpi = options.dpi;
    device.screenWidth = kWidth;
    device.screenHeight = kHeight;
    AppUtils::setDeviceInfo(device);
    HeadlessHost host(kWidth, kHeight);

    auto rss = [](const char* when) {
        if (g_trace)
            std::printf("  RSS %s: %.1f MB\n", when, bench::currentRssKb() / 1024.0);
    };
    rss("at start");
    if (!options.outDir.isEmpty()) {
        pieceBurst(host, options.outDir);
        return 0;
    }
    const bool cold = options.has("--cold");
    const Stats rounds = Rounds(host, cold).play(5);
    rss("after the rounds");
    const Stats idle = runFrames(host, 500);
    const double facesMb = static_cast<double>(g_faceBytes) / (1024.0 * 1024.0);
    const Stats burst = pieceBurst(host);
    rss("after burst");
    const Stats pages = pageSlide(host);
    rss("after page slide");
    const Stats idleAfterPages = runFrames(host, 500);
    const Stats drawn = drawing(host);
    const auto [chartSlide, chartScroll] = chartPage(host);
    // Read before the yardstick's two full-screen images are made (which would also tune the
    // allocator's thresholds for everything measured after them).
    const long peakKb = bench::peakRssKb();
    const Stats blit = blitBaseline(background()->image());

    std::printf("frame_bench: %dx%d, Qt raster, %s\n", kWidth, kHeight, pinned.c_str());
    print("full-screen QImage blit (yardstick)", blit, blit);
    print(cold ? "5 rounds, every frame (--cold)" : "5 rounds, every frame", rounds, blit);
    print("idle frame after the rounds", idle, blit);
    print("7 new pieces made, shown in one frame", burst, blit);
    print("page slide, 2 snapshots (0.5 s)", pages, blit);
    print("idle frame after the slide", idleAfterPages, blit);
    print("drawing on the pad, every frame", drawn, blit);
    print("kana chart page sliding in", chartSlide, blit);
    print("kana chart page scrolling (2 s)", chartScroll, blit);
    std::printf("peak RSS %.1f MB; shared piece faces %.1f MB\n", static_cast<double>(peakKb) / 1024.0, facesMb);
    return 0;
}
