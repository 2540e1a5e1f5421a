#pragma once

#include "foundation/TweenTarget.h"
#include "foundation/ZTransition.h"
#include "foundation/ZTweenProperty.h"
#include "foundation/ZTweenSignal.h"

#include <QAnyStringView>
#include <QString>

#include <array>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace tessaru {

// The parameters of ZTween::add. Times are in seconds; a time or delay that is absent or NaN is not
// taken (both default to 0). An empty transition is linear (Equations::none). Arguments for the
// callbacks are captured in the lambdas.
struct ZTweenParams {
    std::optional<double> time;
    std::optional<double> delay;
    ZTransition transition;
    ZTweenSignal::Callback onStart;
    ZTweenSignal::Callback onUpdate;
    ZTweenSignal::Callback onComplete;
};

using ZTweenValues = std::vector<std::pair<QString, double>>;

// A property name as the queries take it: QString, a literal, or any other string view.
template <class T>
concept ZTweenName = std::convertible_to<const T&, QAnyStringView>;

// The animation engine and one running tween. A tween moves named numeric properties of a target
// from the values they have when it starts to the given end values, shaped by its transition, and
// calls back on start, after every step and on completion. The engine owns every tween in one global
// list advanced once per frame (FrameTicker), timed by Clock::msSinceStart() as last read. Adding a
// tween never stops another: callers remove(target, name) first. A destroyed target loses its tweens
// at once, and none of them is updated or calls back again.
class ZTween {
public:
    // Starts a tween. The returned tween belongs to the engine; the pointer is valid until the tween
    // ends or is removed (do not keep it past that). Timed from the last frame or updateTime().
    static ZTween* add(TweenTarget* target, std::initializer_list<std::pair<QString, double>> values,
                       ZTweenParams params = {});
    static ZTween* add(TweenTarget* target, const ZTweenValues& values, ZTweenParams params = {});

    // Without names, drops every tween of the target; with names, takes those properties out of the
    // target's tweens and drops a tween left with none. Dropped tweens call nothing. True when at
    // least one tween was dropped.
    template <ZTweenName... Names> static bool remove(const TweenTarget* target, const Names&... names) {
        return removeNames(target, nameList(names...));
    }
    // Whether the target has a tween (animating at least one of the names, when given).
    template <ZTweenName... Names>
    [[nodiscard]] static bool hasTween(const TweenTarget* target, const Names&... names) {
        return hasTweenNames(target, nameList(names...));
    }
    // The target's tweens in list order (those animating at least one of the names, when given).
    template <ZTweenName... Names>
    [[nodiscard]] static std::vector<ZTween*> getTweens(const TweenTarget* target, const Names&... names) {
        return getTweensNames(target, nameList(names...));
    }
    // Pause (resume) the tweens getTweens returns that are running (paused); true when any changed.
    template <ZTweenName... Names> static bool pause(const TweenTarget* target, const Names&... names) {
        return setPausedNames(target, nameList(names...), true);
    }
    template <ZTweenName... Names> static bool resume(const TweenTarget* target, const Names&... names) {
        return setPausedNames(target, nameList(names...), false);
    }

    // Reads the clock now, so that tweens added next are timed from this moment, not the last frame.
    static void updateTime();
    // Empties the slot at that index of the list (ignored when out of range).
    static void removeTweenByIndex(int index);
    // The engine's time: the clock as last read (32-bit ms) and the frames ticked since it started.
    [[nodiscard]] static int32_t currentTime();
    [[nodiscard]] static int32_t currentTimeFrame();

    ZTween(const ZTween&) = delete;
    ZTween& operator=(const ZTween&) = delete;
    ~ZTween();

    // One step at the engine's time (ms) and frame count; false once the tween has ended.
    bool update(int32_t currentTime, int32_t currentTimeFrame);
    void pause();
    void resume();

    // Seconds (frames in frame mode). Setting the delay keeps the duration.
    [[nodiscard]] double delay() const;
    void setDelay(double delay);
    [[nodiscard]] double time() const;
    void setTime(double time);
    [[nodiscard]] bool paused() const { return _paused; }
    // Frame mode counts frame ticks instead of milliseconds; switching keeps delay and time as numbers.
    [[nodiscard]] bool useFrames() const { return _useFrames; }
    void setUseFrames(bool useFrames);
    [[nodiscard]] TweenTarget* target() const { return _target; }
    void setTarget(TweenTarget* target) { _target = target; }
    // The easing function; an empty one is linear. Setting it takes effect from the next step.
    [[nodiscard]] const ZTransition& transition() const { return m_transition; }
    void setTransition(ZTransition transition) { m_transition = std::move(transition); }

    [[nodiscard]] ZTweenSignal& onStart() { return _onStart; }
    [[nodiscard]] ZTweenSignal& onUpdate() { return _onUpdate; }
    [[nodiscard]] ZTweenSignal& onComplete() { return _onComplete; }

    [[nodiscard]] const std::vector<ZTweenProperty>& properties() const { return m_properties; }
    [[nodiscard]] bool started() const { return m_started; }
    [[nodiscard]] int32_t timeCreated() const { return m_timeCreated; }
    [[nodiscard]] int32_t timeStart() const { return m_timeStart; }
    [[nodiscard]] int32_t timeComplete() const { return m_timeComplete; }
    [[nodiscard]] int32_t timeDuration() const { return m_timeDuration; }
    // The engine's time (frame count in frame mode) when the tween was last paused.
    [[nodiscard]] int32_t timePaused() const { return m_timePaused; }

private:
    // Tweens are made by add() only, so that every tween is in the list that a dying target clears.
    ZTween(TweenTarget* target, std::span<const std::pair<QString, double>> values, ZTweenParams params);

    struct Engine;
    static Engine& engine();
    static void onFrame();
    static void onTargetDestroyed(const TweenTarget* target);

    template <class... Names> static std::array<QAnyStringView, sizeof...(Names)> nameList(const Names&... names) {
        return {QAnyStringView(names)...};
    }
    static ZTween* addValues(TweenTarget* target, std::span<const std::pair<QString, double>> values,
                             ZTweenParams params);
    static bool removeNames(const TweenTarget* target, std::span<const QAnyStringView> names);
    static bool hasTweenNames(const TweenTarget* target, std::span<const QAnyStringView> names);
    static std::vector<ZTween*> getTweensNames(const TweenTarget* target, std::span<const QAnyStringView> names);
    static bool setPausedNames(const TweenTarget* target, std::span<const QAnyStringView> names, bool paused);

    // Whether this tween is live, belongs to the target and animates one of the names (any, if none).
    [[nodiscard]] bool matches(const TweenTarget* target, std::span<const QAnyStringView> names) const;
    // Takes the named properties out; true when none is left.
    bool removeProperties(std::span<const QAnyStringView> names);
    // Writes start + t * change (the end values when atEnd) to each property; false when the
    // target died meanwhile.
    bool writeValues(double t, bool atEnd);
    [[nodiscard]] int32_t engineNow() const;
    [[nodiscard]] int32_t unit() const { return _useFrames ? 1 : 1000; }

    TweenTarget* _target{nullptr};
    std::vector<ZTweenProperty> m_properties;
    int32_t m_timeCreated{0};
    int32_t m_timeStart{0};
    int32_t m_timeComplete{0};
    int32_t m_timeDuration{0};
    int32_t m_timePaused{0};
    ZTransition m_transition;
    bool m_started{false};
    bool _paused{false};
    bool _useFrames{false};
    // An empty slot of the engine's list: skipped by every query, taken out by the next frame pass.
    bool m_removed{false};
    // The target was destroyed: nothing is written or called any more.
    bool m_targetGone{false};
    ZTweenSignal _onStart;
    ZTweenSignal _onUpdate;
    ZTweenSignal _onComplete;
};

} // namespace tessaru
