// Frame cost of the tween engine: 200 running tweens, and 200 tweens that restart when they end.
// Prints the cost per frame, the allocations per frame (global operator new is counted here) and
// the ratio to one opaque full-screen QImage blit measured in the same run. [--pin N] runs it on one core.
#include "../common/BenchSupport.h"
#include "foundation/Clock.h"
#include "foundation/Equations.h"
#include "foundation/FrameTicker.h"
#include "foundation/ZTween.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace {
// Counts calls of the replaced operator new, while direct malloc calls bypass it. runFrames()
// takes the difference over its loop, so set-up work before the loop stays out of the result.
long g_allocations = 0;
}

void* operator new(std::size_t size) {
    ++g_allocations;
    // malloc(0) may return null, which would look like a failure here, so a request for no bytes
    // asks for one.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Forwards to the scalar form, so an array allocation is counted once.
void* operator new[](std::size_t size) {
    return operator new(size);
}
// Memory from the replaced operator new comes from malloc, so each delete form here must release
// it with free.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace tessaru;

namespace {

constexpr int kTweens = 200;
constexpr int kFrames = 3000;

// A tween target with two properties found by name. An unknown name reads as NaN and is ignored on
// writing.
class Dot : public TweenTarget {
public:
    double x{0.0};
    double alpha{1.0};
    [[nodiscard]] double tweenValue(const QString& name) const override {
        if (name == QLatin1String("x"))
            return x;
        if (name == QLatin1String("alpha"))
            return alpha;
        return std::numeric_limits<double>::quiet_NaN();
    }
    void setTweenValue(const QString& name, double value) override {
        if (name == QLatin1String("x"))
            x = value;
        else if (name == QLatin1String("alpha"))
            alpha = value;
    }
};

struct Stats {
    double medianUs;
    double p99Us;
    double allocationsPerFrame;
};

// Moves the manual clock by 8 before each tick, 24000 over 3000 frames, and times the tick alone.
Stats runFrames() {
    std::vector<double> costs;
    // Reserved before the counter is read, so that push_back never allocates inside the counted
    // loop.
    costs.reserve(kFrames);
    const long before = g_allocations;
    for (int i = 0; i < kFrames; ++i) {
        Clock::advance(8);
        const auto start = std::chrono::steady_clock::now();
        FrameTicker::tick();
        const auto end = std::chrono::steady_clock::now();
        costs.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    const long allocated = g_allocations - before;
    std::sort(costs.begin(), costs.end());
    // The costs must be sorted first: with 3000 frames the median is element 1500 and the p99 is
    // element 2970.
    return {costs[costs.size() / 2], costs[costs.size() * 99 / 100], double(allocated) / kFrames};
}

// Sends the dot to the opposite end and calls itself again on completion, so the cycle never stops
// by itself. With x 0 and alpha 1 the goals are 100 and 0, and from there they are 0 and 1 again.
// The duration grows with i, from 0.2 to 0.399, so the tweens do not all end on the same frame.
// The callback holds a raw pointer, so the dot must exist whenever it runs.
void restart(Dot* dot, int i) {
    ZTween::remove(dot);
    ZTween::add(
        dot, {{"x", dot->x > 50 ? 0.0 : 100.0}, {"alpha", dot->alpha > 0.5 ? 0.0 : 1.0}},
        {.time = 0.2 + 0.001 * i, .transition = Equations::quartInOut, .onComplete = [dot, i] { restart(dot, i); }});
}

// The yardstick every bench shares: the median of opaque full-screen blits, in microseconds.
double blitUs() {
    // The size is repeated as text in main()'s output, so change both together.
    QImage picture(1080, 2340, QImage::Format_RGB32);
    picture.fill(QColor(200, 120, 40));
    std::vector<double> costs = tessaru::bench::timeFullScreenBlits(picture, 240);
    std::sort(costs.begin(), costs.end());
    // The factor 1000 brings the median to the microseconds used by Stats, which lets main()
    // divide one by the other.
    return tessaru::bench::percentile(costs, 0.5) * 1000.0;
}

} // namespace

int main(int argc, char** argv) {
    const tessaru::bench::Options options = tessaru::bench::parseOptions(argc, argv);
    const std::string pinned = tessaru::bench::pinToCore(options.pin);
    // Must be set before QGuiApplication is constructed, which is when Qt picks its platform
    // plugin. A platform chosen by the caller is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    Clock::useManual(0);
    ZTween::updateTime();

    // Each Dot has its own heap object, so the raw pointers given to the tweens do not depend on
    // the vector's storage.
    std::vector<std::unique_ptr<Dot>> dots;
    for (int i = 0; i < kTweens; ++i)
        dots.push_back(std::make_unique<Dot>());

    // A duration of 1e5 outlasts the 24000 that the clock moves in runFrames(), so no tween ends
    // while it is measured. The empty onUpdate gives each tween a callback to carry.
    for (int i = 0; i < kTweens; ++i)
        ZTween::add(dots[i].get(), {{"x", 100.0}, {"alpha", 0.0}},
                    {.time = 1e5, .transition = Equations::quartOut, .onUpdate = [] {}});
    const Stats running = runFrames();
    for (const auto& dot : dots)
        ZTween::remove(dot.get());
    // This tick is outside runFrames(), so work it does after the removals is in neither
    // measurement.
    FrameTicker::tick();

    for (int i = 0; i < kTweens; ++i)
        restart(dots[i].get(), i);
    const Stats restarting = runFrames();

    const double blit = blitUs();
    std::printf("tween_bench: %s\n", pinned.c_str());
    std::printf("full-screen opaque blit (1080x2340, the yardstick): %.1f us\n", blit);
    std::printf("%d running tweens:    median %.1f us, p99 %.1f us per frame (%.4f of a blit), %.2f allocations "
                "per frame\n",
                kTweens, running.medianUs, running.p99Us, running.medianUs / blit, running.allocationsPerFrame);
    std::printf("%d restarting tweens: median %.1f us, p99 %.1f us per frame (%.4f of a blit), %.2f allocations "
                "per frame (each restart allocates its new tween)\n",
                kTweens, restarting.medianUs, restarting.p99Us, restarting.medianUs / blit,
                restarting.allocationsPerFrame);
    dots.clear();
    return 0;
}
