/*
 * Easing curves that map a progress from 0 to 1 onto an eased value, without any state. Most
 * families have an In form, an Out form and an InOut form that inOut() builds from the other two.
 * combined() plays several curves one after another. Back and elastic curves leave the range 0 to
 * 1 on their way.
 */
#include "Equations.h"

#include <cmath>

namespace tessaru {

namespace {
constexpr double kBackOvershoot = 1.70158;
constexpr double kBounce = 7.5625;

// u = 2t: the In half over the first half of the progress, the Out half over the second.
double inOut(double t, Equations::Function in, Equations::Function out) {
    // With the quad pair, 0.25 gives quadIn(0.5) / 2 = 0.125 and 0.75 gives quadOut(0.5) / 2 + 0.5
    // = 0.875.
    const double u = t * 2;
    if (u < 1)
        return in(u) / 2;
    return out(u - 1) / 2 + 0.5;
}

// The phase shift for an amplitude already raised to at least 1.
double elasticShift(double& a, double p) {
    // Changes the caller's amplitude as well, since asin(1 / a) has no result below 1. A quarter
    // period is what the general formula gives at exactly 1.
    if (a < 1) {
        a = 1;
        return p / 4;
    }
    return p / Equations::TWO_PI * std::asin(1 / a);
}
} // namespace

double Equations::none(double t) {
    return t;
}

double Equations::quadIn(double t) {
    return t * t;
}
double Equations::quadOut(double t) {
    return -t * (t - 2);
}
double Equations::quadInOut(double t) {
    return inOut(t, quadIn, quadOut);
}

double Equations::cubicIn(double t) {
    return t * t * t;
}
double Equations::cubicOut(double t) {
    const double u = t - 1;
    return u * u * u + 1;
}
double Equations::cubicInOut(double t) {
    return inOut(t, cubicIn, cubicOut);
}

double Equations::quartIn(double t) {
    return t * t * t * t;
}
double Equations::quartOut(double t) {
    const double u = t - 1;
    return 1 - u * u * u * u;
}
double Equations::quartInOut(double t) {
    return inOut(t, quartIn, quartOut);
}

double Equations::quintIn(double t) {
    return t * t * t * t * t;
}
double Equations::quintOut(double t) {
    const double u = t - 1;
    return u * u * u * u * u + 1;
}
double Equations::quintInOut(double t) {
    return inOut(t, quintIn, quintOut);
}

double Equations::sineIn(double t) {
    return 1 - std::cos(t * HALF_PI);
}
double Equations::sineOut(double t) {
    return std::sin(t * HALF_PI);
}
double Equations::sineInOut(double t) {
    return inOut(t, sineIn, sineOut);
}

double Equations::expoIn(double t) {
    // Zero is handled apart because the formula would give 2^-10 - 0.001, slightly below 0.
    return t == 0 ? 0 : std::pow(2.0, 10 * (t - 1)) - 0.001;
}
double Equations::expoOut(double t) {
    return t >= 0.999 ? 1 : 1.001 * (1 - std::pow(2.0, -10 * t));
}
double Equations::expoInOut(double t) {
    return inOut(t, expoIn, expoOut);
}

double Equations::circIn(double t) {
    // Progress beyond 1 makes the root negative and the result NaN.
    return 1 - std::sqrt(1 - t * t);
}
double Equations::circOut(double t) {
    const double u = t - 1;
    return std::sqrt(1 - u * u);
}
double Equations::circInOut(double t) {
    return inOut(t, circIn, circOut);
}

double Equations::elasticIn(double t, double a, double p) {
    // Both ends are returned exactly; the decaying wave has not quite died out at the far end of
    // its swing.
    if (t == 0)
        return 0;
    if (t == 1)
        return 1;
    const double s = elasticShift(a, p);
    return -a * std::pow(2.0, 10 * (t - 1)) * std::sin((t - 1 - s) * TWO_PI / p);
}

double Equations::elasticOut(double t, double a, double p) {
    if (t == 0)
        return 0;
    if (t == 1)
        return 1;
    const double s = elasticShift(a, p);
    return a * std::pow(2.0, -10 * t) * std::sin((t - s) * TWO_PI / p) + 1;
}

double Equations::backIn(double t, double s) {
    // Starts by moving backwards: with s = 1.70158, progress 0.5 gives about -0.088. With s = 0
    // this is cubicIn().
    return t * t * ((s + 1) * t - s);
}
double Equations::backOut(double t, double s) {
    const double u = t - 1;
    return u * u * ((s + 1) * u + s) + 1;
}
double Equations::backInOut(double t) {
    return inOut(
        t, [](double u) { return backIn(u, kBackOvershoot); }, [](double u) { return backOut(u, kBackOvershoot); });
}

double Equations::bounceOut(double t) {
    // Four parabolas that meet at height 1. kBounce is 2.75 squared, so the first reaches 1 at t =
    // 1 / 2.75; the later ones dip to 0.75, 0.9375 and 0.984375.
    if (t < 1 / 2.75)
        return kBounce * t * t;
    if (t < 2 / 2.75) {
        const double u = t - 1.5 / 2.75;
        return kBounce * u * u + 0.75;
    }
    if (t < 2.5 / 2.75) {
        const double u = t - 2.25 / 2.75;
        return kBounce * u * u + 0.9375;
    }
    const double u = t - 2.625 / 2.75;
    return kBounce * u * u + 0.984375;
}

double Equations::bounceIn(double t) {
    return 1 - bounceOut(1 - t);
}

double Equations::combined(double t, std::span<const Function> equations) {
    const auto n = static_cast<double>(equations.size());
    if (equations.empty())
        return t;
    // Each function gets an equal share of the progress and runs from 0 to 1 within it. With two
    // functions, 0.75 scales to 1.5 and calls the second with 0.5; progress 1 calls it with 1.
    const double scaled = t * n;
    // Progress outside [0, 1] (or NaN) stays with the first or last function instead of indexing past the list.
    double k = std::floor(scaled);
    if (!(k >= 0))
        k = 0;
    else if (k > n - 1)
        k = n - 1;
    return equations[static_cast<size_t>(k)](scaled - k);
}

} // namespace tessaru
