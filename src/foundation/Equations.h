#pragma once

#include <initializer_list>
#include <span>

namespace tessaru {

// Easing functions of the progress t (0 to 1): Robert Penner's equations in their normalized
// one-argument form. Each gives 0 at t = 0 and 1 at t = 1, except expoIn(1) = 0.999; elastic and back
// overshoot in between. expoOut reaches 1 from t = 0.999, and expoInOut and backInOut are built from
// their family's In and Out halves (backInOut with the plain overshoot 1.70158).
class Equations {
public:
    Equations() = delete;

    static constexpr double HALF_PI = 1.5707963267948966;
    static constexpr double TWO_PI = 6.283185307179586;

    using Function = double (*)(double);

    static double none(double t);

    static double quadIn(double t);
    static double quadOut(double t);
    static double quadInOut(double t);
    static double cubicIn(double t);
    static double cubicOut(double t);
    static double cubicInOut(double t);
    static double quartIn(double t);
    static double quartOut(double t);
    static double quartInOut(double t);
    static double quintIn(double t);
    static double quintOut(double t);
    static double quintInOut(double t);
    static double sineIn(double t);
    static double sineOut(double t);
    static double sineInOut(double t);
    static double expoIn(double t);
    static double expoOut(double t);
    static double expoInOut(double t);
    static double circIn(double t);
    static double circOut(double t);
    static double circInOut(double t);

    // Amplitude a (below 1 counts as 1) and period p; the one-argument forms use a = 0, p = 0.3.
    static double elasticIn(double t) { return elasticIn(t, 0.0, 0.3); }
    static double elasticIn(double t, double a, double p = 0.3);
    static double elasticOut(double t) { return elasticOut(t, 0.0, 0.3); }
    static double elasticOut(double t, double a, double p = 0.3);

    // Overshoot s; the one-argument forms use s = 1.70158.
    static double backIn(double t) { return backIn(t, 1.70158); }
    static double backIn(double t, double s);
    static double backOut(double t) { return backOut(t, 1.70158); }
    static double backOut(double t, double s);
    static double backInOut(double t);

    static double bounceIn(double t);
    static double bounceOut(double t);

    // Cuts the progress into one equal segment per function; each function runs over its own
    // segment from 0 to 1, its output not offset. Bind the list into a lambda to use it as a tween
    // transition. An empty list is linear.
    static double combined(double t, std::span<const Function> equations);
    static double combined(double t, std::initializer_list<Function> equations) {
        return combined(t, std::span<const Function>(equations.begin(), equations.size()));
    }
};

} // namespace tessaru
