/*
 * Advances the tweens of one engine list on a frame tick: onFrame reads the clock, counts the
 * frame and calls update on the live slots. There update runs the start callbacks, writes
 * interpolated values to the target and returns false once the tween is over. Removal by name, by
 * index or through the death of the target merely flags a slot; onFrame is the one place that
 * erases it. Callbacks and setters can therefore add, remove or query tweens in the middle of a
 * pass without upsetting its index. Times are wrapping 32-bit milliseconds or frame counts,
 * compared by the sign of their difference.
 */
#include "ZTween.h"

#include "foundation/Clock.h"
#include "foundation/FrameTicker.h"

#include <cmath>
#include <limits>
#include <memory>

namespace tessaru {

namespace {
// 32-bit times wrap modulo 2^32; differences are taken in the same ring, so a tween that spans
// the wrap of the clock (after ~24.8 days) still runs its course.
int32_t wrapAdd(int32_t a, int32_t b) {
    // Signed overflow is undefined, so the sum is made in unsigned arithmetic: 2147483647 + 1
    // gives -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t wrapSub(int32_t a, int32_t b) {
    // A time just past the wrap still counts as later: -2147483646 minus 2147483646 gives 4.
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// Truncates and wraps into the signed 32-bit range; NaN and infinities give 0.
int32_t toInt32(double value) {
    if (!std::isfinite(value))
        return 0;
    constexpr double kRing = 4294967296.0;
    double m = std::fmod(std::trunc(value), kRing);
    // fmod keeps the sign of its dividend, and a negative double must not be cast to an unsigned
    // type. So -1.5 is cut to -1, becomes 4294967295 here and ends as -1.
    if (m < 0)
        m += kRing;
    return static_cast<int32_t>(static_cast<uint32_t>(m));
}

int32_t clockNow() {
    return static_cast<int32_t>(static_cast<uint32_t>(Clock::msSinceStart()));
}
} // namespace

struct ZTween::Engine {
    // Slots in list order; a removed tween stays in its slot, flagged, until a frame pass takes it out.
    std::vector<std::unique_ptr<ZTween>> tweens;
    // Holds the clock as last read. After setup it changes in onFrame and updateTime, so tweens
    // added one after another between those calls are created at the same time.
    int32_t currentTime{0};
    int32_t currentTimeFrame{0};
    bool inPass{false};
};

ZTween::Engine& ZTween::engine() {
    // Never destroyed: targets that die during static destruction still find the engine.
    static Engine* const instance = [] {
        // The setup works on this pointer and not through engine(), because entering engine()
        // again while its static is being initialized is undefined behaviour.
        auto* created = new Engine;
        created->currentTime = clockNow();
        TweenTarget::setDestroyedHook(&ZTween::onTargetDestroyed);
        // Every live tween that is not paused needs the next frame; a paused one waits for resume().
        auto wake = [created] {
            for (const auto& slot : created->tweens) {
                if (slot && !slot->m_removed && !slot->_paused)
                    return FrameTicker::NOW;
            }
            // Flagged slots ask for no frame either; they stay in the list until a later pass.
            return FrameTicker::NEVER;
        };
        auto tick = [] { ZTween::onFrame(); };
        FrameTicker::add(created, tick, wake);
        return created;
    }();
    return *instance;
}

void ZTween::onFrame() {
    Engine& e = engine();
    // A frame ticked from inside a tween callback is ignored: the running pass owns the list.
    if (e.inPass)
        return;
    e.currentTime = clockNow();
    e.currentTimeFrame = wrapAdd(e.currentTimeFrame, 1);

    // Clears the flag even when a callback throws; left set, it would make later frames return at
    // once.
    struct PassGuard {
        bool& flag;
        explicit PassGuard(bool& f) : flag(f) { flag = true; }
        ~PassGuard() { flag = false; }
    } guard(e.inPass);
    // Tweens appended by callbacks lie beyond n and are first updated in the next frame.
    size_t n = e.tweens.size();
    size_t i = 0;
    while (i < n) {
        // This pointer outlasts a push_back made by a callback: the vector may move its
        // unique_ptrs, but the tweens they own stay where they are.
        ZTween* tween = e.tweens[i].get();
        if (!tween->m_removed && tween->update(e.currentTime, e.currentTimeFrame)) {
            ++i;
            continue;
        }
        // The tween is moved out, its slot erased, and it is destroyed last, so code reached from
        // its destruction finds no null slot; the queries call matches() without a null test. The
        // index stays put because the next tween slides into it: with n = 3 and i = 1, the former
        // slot 2 is now slot 1 and n is 2.
        std::unique_ptr<ZTween> ended = std::move(e.tweens[i]);
        e.tweens.erase(e.tweens.begin() + static_cast<std::ptrdiff_t>(i));
        --n;
        // Destroying the tween releases its callbacks, which may reach back into the engine.
        ended.reset();
    }
}

// The target is being destroyed, so its address is compared and nothing is read through it.
// m_removed hides the tween from the queries, while m_targetGone stops an update that is already
// running further up the call stack. The loop goes on after a match because one target can have
// several tweens.
void ZTween::onTargetDestroyed(const TweenTarget* target) {
    for (const auto& slot : engine().tweens) {
        if (slot && slot->_target == target) {
            slot->_target = nullptr;
            slot->m_targetGone = true;
            slot->m_removed = true;
        }
    }
}

ZTween* ZTween::add(TweenTarget* target, std::initializer_list<std::pair<QString, double>> values,
                    ZTweenParams params) {
    return addValues(target, std::span(values.begin(), values.size()), std::move(params));
}

ZTween* ZTween::add(TweenTarget* target, const ZTweenValues& values, ZTweenParams params) {
    return addValues(target, std::span(values), std::move(params));
}

ZTween* ZTween::addValues(TweenTarget* target, std::span<const std::pair<QString, double>> values,
                          ZTweenParams params) {
    std::unique_ptr<ZTween> tween(new ZTween(target, values, std::move(params)));
    ZTween* raw = tween.get();
    engine().tweens.push_back(std::move(tween));
    return raw;
}

bool ZTween::removeNames(const TweenTarget* target, std::span<const QAnyStringView> names) {
    bool dropped = false;
    for (const auto& slot : engine().tweens) {
        // Matches by target alone; the names are dealt with by removeProperties. For a tween of x
        // and y, removing x leaves y running and does not count as dropped, while removing both
        // flags the slot.
        if (!slot->matches(target, {}))
            continue;
        if (names.empty() || slot->removeProperties(names)) {
            slot->m_removed = true;
            dropped = true;
        }
    }
    return dropped;
}

bool ZTween::hasTweenNames(const TweenTarget* target, std::span<const QAnyStringView> names) {
    for (const auto& slot : engine().tweens) {
        if (slot->matches(target, names))
            return true;
    }
    return false;
}

std::vector<ZTween*> ZTween::getTweensNames(const TweenTarget* target, std::span<const QAnyStringView> names) {
    std::vector<ZTween*> found;
    for (const auto& slot : engine().tweens) {
        if (slot->matches(target, names))
            found.push_back(slot.get());
    }
    return found;
}

bool ZTween::setPausedNames(const TweenTarget* target, std::span<const QAnyStringView> names, bool paused) {
    bool changed = false;
    for (const auto& slot : engine().tweens) {
        if (!slot->matches(target, names) || slot->_paused == paused)
            continue;
        if (paused)
            slot->pause();
        else
            slot->resume();
        changed = true;
    }
    return changed;
}

void ZTween::updateTime() {
    // Without this a tween is timed from the last frame. If that was at 1000 ms, a half-second
    // tween added at 1400 would complete at 1500; after this call it completes at 1900.
    engine().currentTime = clockNow();
}

void ZTween::removeTweenByIndex(int index) {
    auto& tweens = engine().tweens;
    // Flagged slots count towards the index until a pass erases them.
    if (index >= 0 && static_cast<size_t>(index) < tweens.size())
        tweens[static_cast<size_t>(index)]->m_removed = true;
}

int32_t ZTween::currentTime() {
    return engine().currentTime;
}
int32_t ZTween::currentTimeFrame() {
    return engine().currentTimeFrame;
}

ZTween::ZTween(TweenTarget* target, std::span<const std::pair<QString, double>> values, ZTweenParams params)
    : _target(target) {
    m_properties.reserve(values.size());
    for (const auto& [name, value] : values)
        m_properties.emplace_back(name, value);
    m_timeCreated = engine().currentTime;
    m_timeStart = m_timeCreated;
    m_timeComplete = m_timeStart;
    // With creation at 5000, time 0.5 and delay 0.2, setTime puts completion at 5500 and stores
    // the duration 500; setDelay then moves the start to 5200 and completion to 5700. With neither
    // given, the tween completes on its first update.
    if (params.time && !std::isnan(*params.time))
        setTime(*params.time);
    if (params.delay && !std::isnan(*params.delay))
        setDelay(*params.delay);
    if (!params.transition.isEmpty())
        m_transition = std::move(params.transition);
    _onStart.add(std::move(params.onStart));
    _onUpdate.add(std::move(params.onUpdate));
    _onComplete.add(std::move(params.onComplete));
}

ZTween::~ZTween() = default;

// Returning true keeps the slot, false lets onFrame destroy the tween. The target may die in any
// callback or setter, hence the m_targetGone test after each of them.
bool ZTween::update(int32_t currentTime, int32_t currentTimeFrame) {
    if (m_targetGone)
        return false;
    if (_paused)
        return true;
    const int32_t now = _useFrames ? currentTimeFrame : currentTime;
    if (!m_started) {
        // A negative difference means that the delay is still running.
        if (wrapSub(now, m_timeStart) < 0)
            return true;
        // The start callbacks run first, so that they may still set the value the tween starts from.
        _onStart.dispatch();
        if (m_targetGone)
            return false;
        for (ZTweenProperty& property : m_properties) {
            const double value =
                _target ? _target->tweenValue(property.name) : std::numeric_limits<double>::quiet_NaN();
            // With no target, or a value the target reports as NaN, the tween starts at its end
            // value. The change is then 0 and the property holds that value throughout.
            property.valueStart = std::isnan(value) ? property.valueComplete : value;
            property.valueChange = property.valueComplete - property.valueStart;
        }
        m_started = true;
    }
    // The end values are written directly, not through the transition, so the tween lands on them
    // exactly. The last update callback runs before the completion callback.
    if (wrapSub(now, m_timeComplete) >= 0) {
        if (!writeValues(1.0, true))
            return false;
        _onUpdate.dispatch();
        if (m_targetGone)
            return false;
        _onComplete.dispatch();
        return false;
    }
    // With start 5200, duration 500 and now 5325 the progress is 125 / 500 = 0.25. A tween of zero
    // duration starts and completes at the same moment, so once its start has passed it ends in
    // the branch above and does not divide by zero here.
    const double progress = static_cast<double>(wrapSub(now, m_timeStart)) / static_cast<double>(m_timeDuration);
    if (!writeValues(m_transition(progress), false))
        return false;
    _onUpdate.dispatch();
    return !m_targetGone;
}

bool ZTween::writeValues(double t, bool atEnd) {
    // Size and target are read again on each step because a setter can change both. A null target
    // that was not destroyed writes nothing and still gives true, so such a tween goes on calling
    // back.
    for (size_t i = 0; i < m_properties.size() && _target; ++i) {
        const ZTweenProperty& property = m_properties[i];
        const double value = atEnd ? property.valueComplete : property.valueStart + t * property.valueChange;
        // A copy shares the text (no allocation) and survives a setter that takes properties out.
        const QString name = property.name;
        _target->setTweenValue(name, value);
        if (m_targetGone)
            return false;
    }
    return !m_targetGone;
}

bool ZTween::matches(const TweenTarget* target, std::span<const QAnyStringView> names) const {
    if (m_removed || _target != target)
        return false;
    if (names.empty())
        return true;
    for (const auto& property : m_properties) {
        for (const auto& name : names) {
            if (QAnyStringView::equal(property.name, name))
                return true;
        }
    }
    return false;
}

bool ZTween::removeProperties(std::span<const QAnyStringView> names) {
    std::erase_if(m_properties, [names](const ZTweenProperty& property) {
        for (const auto& name : names) {
            if (QAnyStringView::equal(property.name, name))
                return true;
        }
        return false;
    });
    return m_properties.empty();
}

void ZTween::pause() {
    // A second pause must not overwrite m_timePaused, or resume() would shift the times by too
    // little.
    if (_paused)
        return;
    _paused = true;
    m_timePaused = engineNow();
}

void ZTween::resume() {
    if (!_paused)
        return;
    _paused = false;
    // Both ends move by the time spent paused, which keeps the progress. Start 1000 and completion
    // 2000, paused at 1400 and resumed at 3400, become 3000 and 4000, still 400 ms in.
    const int32_t pausedFor = wrapSub(engineNow(), m_timePaused);
    m_timeStart = wrapAdd(m_timeStart, pausedFor);
    m_timeComplete = wrapAdd(m_timeComplete, pausedFor);
}

int32_t ZTween::engineNow() const {
    const Engine& e = engine();
    return _useFrames ? e.currentTimeFrame : e.currentTime;
}

double ZTween::delay() const {
    return static_cast<double>(wrapSub(m_timeStart, m_timeCreated)) / unit();
}

void ZTween::setDelay(double delay) {
    // Counted from creation, not from now, and cut to whole units: 0.0015 s gives 1 ms. NaN counts
    // as 0.
    m_timeStart = wrapAdd(m_timeCreated, toInt32(delay * unit()));
    m_timeComplete = wrapAdd(m_timeStart, m_timeDuration);
}

double ZTween::time() const {
    return static_cast<double>(wrapSub(m_timeComplete, m_timeStart)) / unit();
}

void ZTween::setTime(double time) {
    m_timeComplete = wrapAdd(m_timeStart, toInt32(time * unit()));
    m_timeDuration = wrapSub(m_timeComplete, m_timeStart);
}

void ZTween::setUseFrames(bool useFrames) {
    // Both are read before the flag changes, since unit() depends on it; a time of 30 seconds
    // becomes 30 frames, and 0.5 becomes 0. The delay then counts afresh from the present value of
    // the new counter.
    const double keptDelay = delay();
    const double keptTime = time();
    _useFrames = useFrames;
    m_timeCreated = engineNow();
    setDelay(keptDelay);
    setTime(keptTime);
}

} // namespace tessaru
