// Replaces the global operator new to count allocations, so it is built as its own test program.
#include "foundation/Clock.h"
#include "foundation/Equations.h"
#include "foundation/FrameTicker.h"
#include "foundation/ZTween.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace {
// Only ever goes up: frees do not lower it, so a frame that allocates and frees again still shows
// in the difference taken by the test.
long g_allocations = 0;

void* countedAlloc(std::size_t size) {
    ++g_allocations;
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* countedAlignedAlloc(std::size_t size, std::align_val_t align) {
    ++g_allocations;
    const auto a = static_cast<std::size_t>(align);
    // aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up: 20
    // bytes at alignment 16 become 35 / 16 * 16 = 32.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) {
    return countedAlloc(size);
}
void* operator new[](std::size_t size) {
    return countedAlloc(size);
}
// The attempt is counted before malloc runs, so a failed one counts too; the exception then
// becomes the null that this form promises.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return countedAlloc(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return countedAlignedAlloc(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return countedAlignedAlloc(size, align);
}
// Both counted functions take their memory from the malloc family, so free is the right release
// for each form of delete below, sized, aligned or plain.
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
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

using namespace tessaru;

namespace {

// A target whose setter stores the value and allocates nothing.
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

} // namespace

// Sets up 200 tweens first and then counts allocations over 60 frames, so that only the frame pass
// and the calls between frames are measured.
TEST(ZTweenAllocation, FramePassAllocatesNothing) {
    Clock::useManual(0);
    ZTween::updateTime();
    constexpr int kCount = 200;
    std::vector<std::unique_ptr<Dot>> dots;
    int updates = 0, completions = 0;
    for (int i = 0; i < kCount; ++i) {
        dots.push_back(std::make_unique<Dot>());
        Dot* dot = dots.back().get();
        // Different lengths and delays, so that tweens start, step and end in the measured frames;
        // some remove another tween from their callbacks.
        ZTween::add(dot, {{"x", 100.0 + i}, {"alpha", 0.0}},
                    {.time = 0.2 + 0.01 * (i % 50),
                     .delay = 0.005 * (i % 20),
                     .transition = i % 2 ? ZTransition(Equations::quartOut) : ZTransition(Equations::elasticOut),
                     .onStart = [] {},
                     .onUpdate = [&updates] { ++updates; },
                     .onComplete =
                         [&completions, &dots, i] {
                             // Takes only "alpha" from the next target, so its tween still has "x"
                             // to move and can go on to complete.
                             ++completions;
                             if (i + 1 < kCount)
                                 ZTween::remove(dots[static_cast<size_t>(i) + 1].get(), "alpha");
                         }});
    }
    // Read after the last add, because creating targets, tweens and callbacks may allocate.
    const long before = g_allocations;
    // 60 frames of 16 ms cover 960 ms. The longest tween (i = 99) needs 95 ms of delay and 690 ms
    // of time, and the pause of dots[3] adds 160 ms to a tween of 245 ms, so all of them can end
    // within the loop.
    for (int frame = 0; frame < 60; ++frame) {
        Clock::advance(16);
        FrameTicker::tick();
        // Pausing, resuming and emptying a slot between frames allocate nothing either.
        if (frame == 10)
            ZTween::pause(dots[3].get());
        if (frame == 20)
            ZTween::resume(dots[3].get());
        if (frame == 30)
            ZTween::removeTweenByIndex(0);
    }
    // Taken before the expectations, so that nothing the test macros allocate is counted.
    const long allocated = g_allocations - before;
    EXPECT_EQ(allocated, 0);
    // A pass that did nothing would also allocate nothing; these two bounds show that the tweens
    // really ran and ended.
    EXPECT_GT(updates, kCount);
    EXPECT_GT(completions, kCount / 2);
    Clock::useReal();
}
