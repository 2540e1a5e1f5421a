/*
 * Checks how ZTween moves the properties of a target over time, on a manual clock, so no test
 * waits for real time. The fixture tests add tweens to a Box, move the clock and tick the frame
 * ticker, then look at the values written and the callbacks that ran. The order within a frame
 * matters: the pass works with the time it finds, so the clock has to move first. The tween list
 * is shared by the whole program, which is why the fixture runs a pass before each test. The last
 * test drives ZTweenSignal alone, without clock or target.
 */
#include "foundation/ZTween.h"
#include "foundation/Clock.h"
#include "foundation/Equations.h"
#include "foundation/FrameTicker.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace tessaru;

namespace {

// Two numeric properties "a" and "b"; any other name is lacking (NaN). Counts writes per name.
class Box : public TweenTarget {
public:
    double a{0.0};
    double b{0.0};
    // Counts every write, also those for names the box lacks, so 0 proves that no tween has
    // touched the box.
    int writes{0};
    QString lastName;
    double lastValue{0.0};
    std::function<void()> onSet;

    [[nodiscard]] double tweenValue(const QString& name) const override {
        if (name == QLatin1String("a"))
            return a;
        if (name == QLatin1String("b"))
            return b;
        // NaN is how a target says that it has no such property; the tween then starts at its end
        // value.
        return std::numeric_limits<double>::quiet_NaN();
    }
    void setTweenValue(const QString& name, double value) override {
        if (name == QLatin1String("a"))
            a = value;
        else if (name == QLatin1String("b"))
            b = value;
        ++writes;
        // Recorded even for an unknown name, as nothing else in the box would show such a write.
        lastName = name;
        lastValue = value;
        if (onSet)
            onSet();
    }
};

class ZTweenTest : public testing::Test {
protected:
    void SetUp() override { startAt(1000); }
    void TearDown() override { Clock::useReal(); }

    // Manual clock at `ms`, and one pass so that slots left by earlier tests are taken out.
    static void startAt(int64_t ms) {
        Clock::useManual(ms);
        FrameTicker::tick();
        // A new tween is timed from the last time ZTween took from the clock, so that must be the
        // new manual time before a test adds one.
        ZTween::updateTime();
    }
    // One frame: the clock moves by `ms`, then a single pass runs at the new time.
    static void frame(int64_t ms) {
        Clock::advance(ms);
        FrameTicker::tick();
    }
    // Runs a pass at every step, unlike one long frame of the same total, so callbacks and
    // removals take effect in between.
    static void frames(int count, int64_t ms) {
        for (int i = 0; i < count; ++i)
            frame(ms);
    }
};

} // namespace

// The 300 ms are cut at 150, 299 and 300, to show that the tween still runs one millisecond before
// its end and finishes exactly on it.
TEST_F(ZTweenTest, LinearTweenIsHalfwayAtHalfTimeAndEndsExactlyOnItsValue) {
    Box box;
    QStringList calls;
    ZTween::add(&box, {{"a", 1.0}},
                {.time = 0.3,
                 .onStart = [&] { calls << "start"; },
                 .onUpdate = [&] { calls << "update"; },
                 .onComplete = [&] { calls << "complete"; }});
    frame(150);
    EXPECT_DOUBLE_EQ(box.a, 0.5);
    EXPECT_EQ(calls, QStringList({"start", "update"}));
    frame(149);
    EXPECT_LT(box.a, 1.0);
    EXPECT_TRUE(ZTween::hasTween(&box));
    // Emptied so that the next check sees the calls of the final frame alone.
    calls.clear();
    frame(1);
    EXPECT_EQ(box.a, 1.0);
    EXPECT_EQ(calls, QStringList({"update", "complete"}));
    EXPECT_FALSE(ZTween::hasTween(&box));
    // A further frame must add no call: a completed tween is gone from the list.
    frame(16);
    EXPECT_EQ(calls.size(), 2);
}

// The last step writes the given end value itself instead of start plus eased change, which can
// miss it through rounding or through an easing that does not reach 1.
TEST_F(ZTweenTest, EndsOnTheEndValueWhateverTheEasingGivesNearOne) {
    Box box;
    box.a = 0.1;
    box.b = 0.1;
    ZTween::add(&box, {{"a", 0.3}}, {.time = 0.1});
    ZTween::add(&box, {{"b", 0.3}}, {.time = 0.1, .transition = Equations::expoIn});
    frame(100);
    EXPECT_EQ(box.a, 0.3); // 0.1 + (0.3 - 0.1) would be 0.30000000000000004
    EXPECT_EQ(box.b, 0.3); // expoIn(1) is 0.999
}

// With no time given the duration is 0, so start, update and complete all come in the one pass
// that reaches the 100 ms delay.
TEST_F(ZTweenTest, ZeroDurationEndsOnItsFirstUpdateAfterTheDelay) {
    Box box;
    QStringList calls;
    ZTween::add(&box, {{"a", 2.0}},
                {.delay = 0.1,
                 .onStart = [&] { calls << "start"; },
                 .onUpdate = [&] { calls << "update"; },
                 .onComplete = [&] { calls << "complete"; }});
    frame(99);
    EXPECT_TRUE(calls.isEmpty());
    frame(1);
    EXPECT_EQ(calls, QStringList({"start", "update", "complete"}));
    EXPECT_EQ(box.a, 2.0);
}

TEST_F(ZTweenTest, DelayedTweenTakesItsStartValueWhenItStarts) {
    Box box;
    int starts = 0;
    ZTween::add(&box, {{"a", 1.0}}, {.time = 0.2, .delay = 0.2, .onStart = [&] { ++starts; }});
    frame(100);
    // Changed while the tween still waits. It reads 0.4 when it starts at 200 ms, so half of its
    // time later it stands at 0.4 + 0.5 * 0.6 = 0.7.
    box.a = 0.4;
    frame(99);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(box.writes, 0);
    frame(1);
    EXPECT_EQ(starts, 1);
    EXPECT_DOUBLE_EQ(box.a, 0.4);
    frame(100);
    EXPECT_DOUBLE_EQ(box.a, 0.7);

    // A start callback runs before the start values are read, so it can set them.
    ZTween::add(&box, {{"b", 0.0}}, {.time = 0.1, .onStart = [&] { box.b = 10; }});
    frame(50);
    // Halfway from 10 to 0. Had the start value been read before the callback, the tween would run
    // from 0 to 0.
    EXPECT_DOUBLE_EQ(box.b, 5.0);
}

// NaN and infinity read back as 0, and fractions of a millisecond are cut off: 0.0015 s is 1.5 ms,
// becomes 1 ms and reads back as 0.001.
TEST_F(ZTweenTest, TimesThatAreNotUsableNumbers) {
    struct Case {
        const char* name;
        ZTweenParams params;
        double time;
        double delay;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"no parameters", {}, 0.0, 0.0},
        {"NaN time", {.time = nan}, 0.0, 0.0},
        {"NaN delay", {.time = 1.0, .delay = nan}, 1.0, 0.0},
        {"infinite time", {.time = inf}, 0.0, 0.0},
        {"truncated to whole ms", {.time = 0.0015, .delay = 0.2509}, 0.001, 0.25},
    };
    Box box;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZTween* tween = ZTween::add(&box, {{"a", 1.0}}, c.params);
        EXPECT_DOUBLE_EQ(tween->time(), c.time);
        EXPECT_DOUBLE_EQ(tween->delay(), c.delay);
        // Clears the list for the next case; the pointer from add is not used after this.
        ZTween::remove(&box);
    }
    // A duration of 0 from a NaN time ends on the first frame.
    ZTween::add(&box, {{"a", 3.0}}, {.time = nan});
    frame(1);
    EXPECT_EQ(box.a, 3.0);
    EXPECT_FALSE(ZTween::hasTween(&box));
}

TEST_F(ZTweenTest, RemovingByNameTakesPropertiesOutAndDropsEmptiedTweens) {
    Box box, other;
    ZTween::add(&box, {{"a", 1.0}, {"b", 1.0}}, {.time = 1.0});
    ZTween::add(&other, {{"a", 1.0}}, {.time = 1.0});
    // False although "a" was taken out: the result tells whether a whole tween went, and this one
    // still has "b".
    EXPECT_FALSE(ZTween::remove(&box, "a"));
    EXPECT_FALSE(ZTween::hasTween(&box, "a"));
    EXPECT_TRUE(ZTween::hasTween(&box, "b"));
    // With several names, one match is enough.
    EXPECT_TRUE(ZTween::hasTween(&box, QString("a"), QString("b")));
    frame(500);
    EXPECT_EQ(box.a, 0.0);
    EXPECT_DOUBLE_EQ(box.b, 0.5);
    EXPECT_DOUBLE_EQ(other.a, 0.5);
    // "b" was the last property left, so the tween itself is dropped and the result is true.
    EXPECT_TRUE(ZTween::remove(&box, "b"));
    EXPECT_FALSE(ZTween::hasTween(&box));
    frame(100);
    // Removing leaves the property at the value last written; it neither jumps to the end nor goes
    // back.
    EXPECT_DOUBLE_EQ(box.b, 0.5);
    EXPECT_TRUE(ZTween::hasTween(&other));

    // Without names every tween of the target goes, and nothing of it is called.
    bool called = false;
    ZTween::add(&box, {{"a", 1.0}}, {.time = 1.0, .onComplete = [&] { called = true; }});
    ZTween::add(&box, {{"b", 0.0}}, {.time = 1.0});
    EXPECT_EQ(ZTween::getTweens(&box).size(), 2u);
    EXPECT_EQ(ZTween::getTweens(&box, "b").size(), 1u);
    EXPECT_TRUE(ZTween::remove(&box));
    EXPECT_FALSE(ZTween::remove(&box));
    // 2000 ms, well past the end that the removed tween would have reached.
    frames(20, 100);
    EXPECT_FALSE(called);
}

// A tween removed from its own update callback gets no further step and no completion, except on
// the final step, where the completion still follows.
TEST_F(ZTweenTest, RemoveFromItsOwnUpdateStopsItUnlessOnTheFinalStep) {
    Box early, last;
    bool earlyCompleted = false, lastCompleted = false;
    ZTween::add(
        &early, {{"a", 1.0}},
        {.time = 0.3, .onUpdate = [&] { ZTween::remove(&early); }, .onComplete = [&] { earlyCompleted = true; }});
    ZTween::add(&last, {{"a", 1.0}},
                {.time = 0.3,
                 .onUpdate =
                     [&] {
                         // The value is exactly 1.0 only on the final step, so this picks that one
                         // update.
                         if (last.a == 1.0)
                             ZTween::remove(&last);
                     },
                 .onComplete = [&] { lastCompleted = true; }});
    frame(100);
    // About a third of the way, written just before the callback removed the tween.
    const double stopped = early.a;
    frames(5, 100);
    EXPECT_FALSE(earlyCompleted);
    EXPECT_EQ(early.a, stopped);
    EXPECT_TRUE(lastCompleted);
    EXPECT_EQ(last.a, 1.0);
}

TEST_F(ZTweenTest, CallbacksMayAddAndRemoveTweensDuringTheFramePass) {
    Box first, second, third, added;
    int addedStarts = 0;
    // first removes the tween before it (third's) and the one after it (second's) while the pass runs.
    ZTween::add(&third, {{"a", 1.0}}, {.time = 1.0});
    ZTween::add(&first, {{"a", 1.0}},
                {.time = 0.1, .onComplete = [&] {
                     ZTween::remove(&third);
                     ZTween::remove(&second);
                     ZTween::add(&added, {{"a", 1.0}}, {.time = 0.1, .onStart = [&] { ++addedStarts; }});
                 }});
    ZTween::add(&second, {{"a", 1.0}}, {.time = 1.0});
    Box after;
    ZTween::add(&after, {{"a", 1.0}}, {.time = 1.0});
    // One pass in the order of adding: third, first, second, after. First reaches its end in it
    // and changes the list on both sides of its own place.
    frame(100);
    EXPECT_EQ(first.a, 1.0);
    EXPECT_DOUBLE_EQ(third.a, 0.1); // updated before it was removed
    EXPECT_EQ(second.writes, 0);    // removed before its turn
    EXPECT_DOUBLE_EQ(after.a, 0.1); // the pass went on past the emptied slots
    EXPECT_EQ(addedStarts, 0);      // added during the pass: first updated next frame
    // The added tween is timed from the pass that added it, so 50 ms is half of its 100 ms.
    frame(50);
    EXPECT_EQ(addedStarts, 1);
    EXPECT_DOUBLE_EQ(added.a, 0.5);
    EXPECT_DOUBLE_EQ(third.a, 0.1);
}

TEST_F(ZTweenTest, PausedTweenResumesWhereItStopped) {
    Box box;
    const int64_t began = Clock::msSinceStart();
    int64_t endedAt = -1;
    ZTween::add(&box, {{"a", 1.0}}, {.time = 1.0, .onComplete = [&] { endedAt = Clock::msSinceStart(); }});
    frame(400);
    EXPECT_TRUE(ZTween::pause(&box));
    // Pausing what is already paused changes nothing and gives false; resuming a running tween
    // below does the same.
    EXPECT_FALSE(ZTween::pause(&box));
    EXPECT_TRUE(ZTween::getTweens(&box).front()->paused());
    frames(20, 100);
    EXPECT_DOUBLE_EQ(box.a, 0.4);
    // No tween of the box moves "b", so there is nothing to resume.
    EXPECT_FALSE(ZTween::resume(&box, "b"));
    EXPECT_TRUE(ZTween::resume(&box, "a"));
    EXPECT_FALSE(ZTween::resume(&box));
    frame(300);
    // 400 ms before the pause and 300 ms after it; the 2000 ms in between do not count.
    EXPECT_DOUBLE_EQ(box.a, 0.7);
    frame(299);
    EXPECT_EQ(endedAt, -1);
    frame(1);
    // 400 ms run, 2000 ms paused and 600 ms run make 3000.
    EXPECT_EQ(endedAt - began, 3000);
}

TEST_F(ZTweenTest, OfTwoTweensOfOnePropertyTheLaterOneShows) {
    Box box;
    ZTween::add(&box, {{"a", 1.0}}, {.time = 1.0});
    frame(100);
    ZTween::add(&box, {{"a", -1.0}}, {.time = 1.0});
    // The later tween starts from the 0.2 the first has just written, 100 ms into its time.
    const double start = 0.2, change = -1.0 - start;
    for (int step = 1; step <= 9; ++step) {
        frame(100);
        EXPECT_DOUBLE_EQ(box.a, start + 0.1 * step * change) << step;
    }
    // After nine steps the clock is 1000 ms past the first add, which ends that tween and leaves
    // the later one with 100 ms to go.
    EXPECT_EQ(ZTween::getTweens(&box).size(), 1u); // the first has ended
    frame(100);
    EXPECT_EQ(box.a, -1.0);
}

// Start and end are both 5.0 here, so each step writes 5.0 and the NaN never reaches the setter.
TEST_F(ZTweenTest, PropertyTheTargetLacksStartsAtItsEndValue) {
    Box box;
    ZTween::add(&box, {{"missing", 5.0}}, {.time = 1.0});
    frame(100);
    EXPECT_EQ(box.lastName, "missing");
    EXPECT_EQ(box.lastValue, 5.0);
    frame(500);
    EXPECT_EQ(box.lastValue, 5.0);
}

TEST_F(ZTweenTest, DestroyedTargetIsNeverWrittenNorCalledBackAgain) {
    // Between frames.
    auto gone = std::make_unique<Box>();
    bool completed = false;
    ZTween::add(gone.get(), {{"a", 1.0}}, {.time = 0.5, .onComplete = [&] { completed = true; }});
    frame(100);
    gone.reset();
    // A write to the freed target would be caught by the sanitizer build.
    frames(10, 100);
    EXPECT_FALSE(completed);

    // From its own start and update callbacks, from another tween's callback earlier in the same
    // pass, and by the release of the callbacks that own it.
    auto inStart = std::make_unique<Box>();
    auto inUpdate = std::make_unique<Box>();
    auto byOther = std::make_unique<Box>();
    auto owned = std::make_shared<Box>();
    int calls = 0;
    Box killer;
    // Added first, so its update runs before the others have their turn, and byOther is gone
    // before it could start.
    ZTween::add(&killer, {{"a", 1.0}}, {.time = 1.0, .onUpdate = [&] { byOther.reset(); }});
    ZTween::add(inStart.get(), {{"a", 1.0}},
                {.time = 1.0, .onStart = [&] { inStart.reset(); }, .onUpdate = [&] { ++calls; }});
    // With 100 ms this is the tween's final step at the first frame. A removal there would still
    // let the completion run, but a destroyed target stops it.
    ZTween::add(inUpdate.get(), {{"a", 1.0}, {"b", 1.0}},
                {.time = 0.1, .onUpdate = [&] { inUpdate.reset(); }, .onComplete = [&] { ++calls; }});
    ZTween::add(byOther.get(), {{"a", 1.0}}, {.time = 1.0, .onStart = [&] { ++calls; }});
    // Kept as a bare address to ask for tweens later; the box behind it is gone by then and must
    // not be read.
    Box* ownedAddress = owned.get();
    ZTween::add(ownedAddress, {{"a", 1.0}}, {.time = 0.1, .onComplete = [owned] {}});
    // Now the completion callback holds the last reference, so the box dies when the ended tween
    // lets go of its callbacks.
    owned.reset();
    frames(3, 100);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(inStart, nullptr);
    EXPECT_EQ(inUpdate, nullptr);
    EXPECT_EQ(byOther, nullptr);
    EXPECT_FALSE(ZTween::hasTween(ownedAddress));
}

TEST_F(ZTweenTest, RunsAcrossTheWrapOfThe32BitClock) {
    // The first two starts cross the signed and the unsigned 32-bit limit about 100 ms into the
    // run; the third lies wholly above 32 bits, where the low half alone would read 5.
    const int64_t starts[] = {int64_t{INT32_MAX} - 100, int64_t{UINT32_MAX} - 100, (int64_t{1} << 33) + 5};
    for (const int64_t start : starts) {
        SCOPED_TRACE(start);
        startAt(start);
        Box box;
        bool completed = false;
        ZTween::add(&box, {{"a", 1.0}}, {.time = 0.3, .delay = 0.05, .onComplete = [&] { completed = true; }});
        frame(200);
        // 200 ms less the 50 ms delay is 150 of 300 ms.
        EXPECT_DOUBLE_EQ(box.a, 0.5);
        frame(150);
        EXPECT_TRUE(completed);
        EXPECT_EQ(box.a, 1.0);
    }
}

TEST_F(ZTweenTest, DelayTimeAndFrameMode) {
    Box box;
    ZTween* tween = ZTween::add(&box, {{"a", 1.0}}, {.time = 30, .delay = 2});
    EXPECT_DOUBLE_EQ(tween->delay(), 2.0);
    EXPECT_DOUBLE_EQ(tween->time(), 30.0);
    tween->setDelay(0.5); // keeps the duration
    EXPECT_DOUBLE_EQ(tween->delay(), 0.5);
    EXPECT_DOUBLE_EQ(tween->time(), 30.0);
    tween->setDelay(0);
    tween->setUseFrames(true); // the numbers stay, the unit becomes frames
    EXPECT_TRUE(tween->useFrames());
    EXPECT_DOUBLE_EQ(tween->time(), 30.0);
    frames(15, 1); // frame ticks count, not milliseconds
    EXPECT_DOUBLE_EQ(box.a, 0.5);
    // Frame 29 of 30: frames of a full second count for one each, just like those of 1 ms.
    frames(14, 1000);
    EXPECT_TRUE(ZTween::hasTween(&box));
    frame(1);
    EXPECT_EQ(box.a, 1.0);
    EXPECT_FALSE(ZTween::hasTween(&box));

    // Changing the time of a running tween moves its end.
    box.a = 0;
    tween = ZTween::add(&box, {{"a", 1.0}}, {.time = 1.0});
    frame(100);
    tween->setTime(0.2);
    frame(50);
    // The tween keeps its start time and start value, so 150 ms into the new 200 ms gives 0.75.
    EXPECT_DOUBLE_EQ(box.a, 0.75);
}

TEST_F(ZTweenTest, RemoveTweenByIndexEmptiesThatSlot) {
    Box first, second;
    ZTween::add(&first, {{"a", 1.0}}, {.time = 1.0});
    ZTween::add(&second, {{"a", 1.0}}, {.time = 1.0});
    ZTween::removeTweenByIndex(0);
    // An index past the end or below 0 is ignored.
    ZTween::removeTweenByIndex(7);
    ZTween::removeTweenByIndex(-1);
    EXPECT_FALSE(ZTween::hasTween(&first));
    frame(500);
    // The emptied slot is taken out by the pass, so the second tween is now at index 0.
    ZTween::removeTweenByIndex(0);
    EXPECT_FALSE(ZTween::hasTween(&second));
    // Removed before any pass ran, so it never wrote.
    EXPECT_EQ(first.writes, 0);
}

TEST_F(ZTweenTest, UpdateTimeTimesANewTweenFromNowInsteadOfTheLastFrame) {
    Box late, prompt;
    Clock::advance(200); // work done since the last frame
    ZTween::add(&late, {{"a", 1.0}}, {.time = 0.4});
    ZTween::updateTime();
    ZTween::add(&prompt, {{"a", 1.0}}, {.time = 0.4});
    // late is timed from the last frame, 300 of 400 ms ago; prompt is timed from updateTime, 100
    // of 400 ms ago.
    frame(100);
    EXPECT_DOUBLE_EQ(late.a, 0.75);
    EXPECT_DOUBLE_EQ(prompt.a, 0.25);
}

TEST_F(ZTweenTest, TweenSignalsTakeFurtherCallbacksByKey) {
    Box box;
    int owner = 0;
    QStringList calls;
    ZTween* tween = ZTween::add(&box, {{"a", 1.0}}, {.time = 0.1, .onComplete = [&] { calls << "params"; }});
    // The callback given in the parameters is already in the signal, so this one is called after
    // it. A second add under the same key is refused and leaves the first in place.
    EXPECT_TRUE(tween->onComplete().add([&] { calls << "owner"; }, &owner));
    EXPECT_FALSE(tween->onComplete().add([&] { calls << "again"; }, &owner));
    frame(100);
    EXPECT_EQ(calls, QStringList({"params", "owner"}));
}

TEST(ZTweenSignal, HoldsAKeyOnceAndDispatchSeesAddsButNotRemovals) {
    ZTweenSignal signal;
    QStringList calls;
    // Only the addresses serve as keys, so four separate objects are four keys although all hold
    // 0.
    const int keyA = 0, keyB = 0, keyC = 0, keyD = 0;
    // a removes itself and b (later in the list), and adds d; c keeps its turn, d is called too.
    EXPECT_TRUE(signal.add(
        [&] {
            calls << "a";
            signal.remove(&keyA);
            signal.remove(&keyB);
            signal.add([&] { calls << "d"; }, &keyD);
        },
        &keyA));
    EXPECT_FALSE(signal.add([&] { calls << "a again"; }, &keyA));
    signal.add([&] { calls << "b"; }, &keyB);
    signal.add([&] { calls << "c"; }, &keyC);
    signal.dispatch();
    EXPECT_EQ(calls, QStringList({"a", "c", "d"}));
    // a and b are out, which leaves c and the newly added d.
    EXPECT_EQ(signal.count(), 2);
    EXPECT_FALSE(signal.has(&keyA));

    // Nothing to do gives false: b went during the dispatch, null names no callback, and an empty
    // callback is not taken in.
    EXPECT_FALSE(signal.remove(&keyB));
    EXPECT_FALSE(signal.remove(nullptr));
    EXPECT_FALSE(signal.add(ZTweenSignal::Callback{}));
    // Callbacks without a key are each held.
    EXPECT_TRUE(signal.add([&] { calls << "free"; }));
    EXPECT_TRUE(signal.add([&] { calls << "free"; }));
    calls.clear();
    signal.dispatch();
    EXPECT_EQ(calls, QStringList({"c", "d", "free", "free"}));
}
