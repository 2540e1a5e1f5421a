#pragma once

#include <QString>

namespace tessaru {

// Anything a tween can animate: numeric properties read and written by name. A name the target
// lacks reads as NaN (the tween then starts at its end value). The destructor takes the target's
// tweens out of the engine, so a tween can never write to a destroyed target.
class TweenTarget {
public:
    TweenTarget() = default;
    TweenTarget(const TweenTarget&) = delete;
    TweenTarget& operator=(const TweenTarget&) = delete;
    virtual ~TweenTarget();

    [[nodiscard]] virtual double tweenValue(const QString& name) const = 0;
    virtual void setTweenValue(const QString& name, double value) = 0;

    // Installed by the tween engine when it starts; called by every target's destructor.
    using DestroyedHook = void (*)(const TweenTarget*);
    static void setDestroyedHook(DestroyedHook hook);
};

} // namespace tessaru
