/*
 * Checks easing functions that map a progress of 0 to 1 onto an eased value, and the wrapper that
 * stores one as a transition. A first table runs its functions at both ends, a second pins values
 * in between, and separate formulas are sampled against the in-out variants. The remaining tests
 * cover the elastic parameters, the chaining of several functions over equal segments, and the
 * kinds of callable a transition accepts. The functions are called without any setup or shared
 * state, so the tests do not depend on their order.
 */
#include "foundation/Equations.h"
#include "foundation/ZTransition.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tessaru;
using E = Equations;

namespace {

// The name serves the failure trace and also selects the one function whose end value differs.
struct Named {
    const char* name;
    E::Function fn;
};

// The member type of fn selects the one-argument overload where a function also takes optional
// shape parameters, as the elastic ones do.
const Named kAll[] = {
    {"none", E::none},
    {"quadIn", E::quadIn},
    {"quadOut", E::quadOut},
    {"quadInOut", E::quadInOut},
    {"cubicIn", E::cubicIn},
    {"cubicOut", E::cubicOut},
    {"cubicInOut", E::cubicInOut},
    {"quartIn", E::quartIn},
    {"quartOut", E::quartOut},
    {"quartInOut", E::quartInOut},
    {"quintIn", E::quintIn},
    {"quintOut", E::quintOut},
    {"quintInOut", E::quintInOut},
    {"sineIn", E::sineIn},
    {"sineOut", E::sineOut},
    {"sineInOut", E::sineInOut},
    {"expoIn", E::expoIn},
    {"expoOut", E::expoOut},
    {"expoInOut", E::expoInOut},
    {"circIn", E::circIn},
    {"circOut", E::circOut},
    {"circInOut", E::circInOut},
    {"elasticIn", E::elasticIn},
    {"elasticOut", E::elasticOut},
    {"backIn", E::backIn},
    {"backOut", E::backOut},
    {"backInOut", E::backInOut},
    {"bounceIn", E::bounceIn},
    {"bounceOut", E::bounceOut},
};

// One sample point: fn called with t should give expected, while name only labels a failure.
struct Case {
    const char* name;
    E::Function fn;
    double t;
    double expected;
};

} // namespace

TEST(Equations, EveryFunctionRunsFromZeroToOne) {
    for (const auto& [name, fn] : kAll) {
        SCOPED_TRACE(name);
        EXPECT_NEAR(fn(0), 0.0, 1e-15);
        // expoIn subtracts 0.001 from its power of two, so it ends at 1 - 0.001 = 0.999 and not at
        // 1.
        if (std::string_view(name) == "expoIn")
            EXPECT_DOUBLE_EQ(fn(1), 0.999);
        else
            EXPECT_NEAR(fn(1), 1.0, 1e-15);
    }
    // The cosine of the double nearest to pi/2 is about 6.1e-17 and not 0, so the result lands on
    // the next double below 1. The exact comparison pins that last bit, which the tolerance above
    // would let through.
    EXPECT_EQ(E::sineIn(1), 1 - std::ldexp(1.0, -53));
}

TEST(Equations, ValuesInBetweenAndTheDepartures) {
    // The values follow from short sums. expoIn(0.5) is 2^-5 - 0.001 = 0.03025, and expoOut(0.5)
    // is 1.001 * (1 - 2^-5) = 0.96971875. An in-out function runs its in form at double speed and
    // half height, then its out form: expoInOut(0.25) is 0.03025 / 2 = 0.015125, and
    // expoInOut(0.75) is 0.5 + 0.96971875 / 2 = 0.984859375. bounceIn mirrors bounceOut, so at 0.5
    // it gives 1 - 0.765625 = 0.234375.
    const Case cases[] = {
        {"none", E::none, 0.5, 0.5},
        {"quadIn", E::quadIn, 0.5, 0.25},
        {"quadOut", E::quadOut, 0.5, 0.75},
        {"quadInOut", E::quadInOut, 0.25, 0.125},
        {"cubicIn", E::cubicIn, 0.5, 0.125},
        {"cubicOut", E::cubicOut, 0.5, 0.875},
        {"quartIn", E::quartIn, 0.5, 0.0625},
        {"quartOut", E::quartOut, 0.5, 0.9375},
        {"quartInOut", E::quartInOut, 0.5, 0.5},
        {"quintIn", E::quintIn, 0.5, 0.03125},
        {"quintOut", E::quintOut, 0.5, 0.96875},
        {"sineIn", E::sineIn, 0.5, 0.2928932188134524},
        {"sineOut", E::sineOut, 0.5, 0.7071067811865475},
        {"sineInOut", E::sineInOut, 0.5, 0.5},
        {"circIn", E::circIn, 0.5, 1 - std::sqrt(0.75)},
        {"circOut", E::circOut, 0.5, std::sqrt(0.75)},
        {"circInOut", E::circInOut, 0.5, 0.5},
        {"expoIn", E::expoIn, 0.5, 0.03025},
        {"expoOut", E::expoOut, 0.5, 0.96971875},
        // expoOut reaches 1 from 0.999 on; expoInOut's second half is expoOut's.
        {"expoOut", E::expoOut, 0.999, 1.0},
        {"expoOut", E::expoOut, 0.9995, 1.0},
        {"expoInOut", E::expoInOut, 0.5, 0.5},
        {"expoInOut", E::expoInOut, 0.25, 0.015125},
        {"expoInOut", E::expoInOut, 0.75, 0.984859375},
        {"expoInOut", E::expoInOut, 0.9996, 1.0},
        {"elasticIn", E::elasticIn, 0.5, -0.015625},
        {"elasticOut", E::elasticOut, 0.5, 1.015625},
        {"elasticOut", E::elasticOut, 0.075, 1.0},
        {"backIn", E::backIn, 0.5, -0.0876975},
        {"backOut", E::backOut, 0.5, 1.0876975},
        // Both halves of backInOut use the plain overshoot (the published form scales it by 1.525).
        {"backInOut", E::backInOut, 0.25, -0.04384875},
        {"backInOut", E::backInOut, 0.75, 1.04384875},
        {"bounceOut", E::bounceOut, 0.5, 0.765625},
        {"bounceOut", E::bounceOut, 0.2, 7.5625 * 0.04},
        {"bounceOut", E::bounceOut, 0.8, 7.5625 * std::pow(0.8 - 0.8181818181818182, 2) + 0.9375},
        {"bounceOut", E::bounceOut, 0.95, 7.5625 * std::pow(0.95 - 0.9545454545454546, 2) + 0.984375},
        {"bounceIn", E::bounceIn, 0.5, 0.234375},
    };
    for (const auto& c : cases) {
        // The trace names function and argument, since a failure inside the loop would otherwise
        // show only the shared line.
        SCOPED_TRACE(testing::Message() << c.name << "(" << c.t << ")");
        EXPECT_NEAR(c.fn(c.t), c.expected, 1e-12);
    }
    // backIn first pulls back below its start: 0.04 * (2.70158 * 0.2 - 1.70158) is about -0.046.
    EXPECT_LT(E::backIn(0.2), 0.0);
}

TEST(Equations, InOutRuleEqualsThePublishedFormulasWhereItShould) {
    // Penner's own in-out forms, normalized to b = 0, c = 1, d = 1.
    auto quad = [](double t) { return t < 0.5 ? 2 * t * t : -0.5 * ((2 * t - 1) * (2 * t - 3) - 1); };
    // Doubling t gives each half its own unit range; subtracting 2 in the second half then makes
    // it run from -1 to 0, so the curve meets 1 at the end. For t = 0.75 this is 1.5 - 2 = -0.5
    // and 0.5 * (-0.125 + 2) = 0.9375.
    auto cubic = [](double t) {
        t *= 2;
        if (t < 1)
            return 0.5 * t * t * t;
        t -= 2;
        return 0.5 * (t * t * t + 2);
    };
    // The even power loses the sign of the shifted t, so the second half is negated here, unlike
    // in the cubic and quintic forms.
    auto quart = [](double t) {
        t *= 2;
        if (t < 1)
            return 0.5 * t * t * t * t;
        t -= 2;
        return -0.5 * (t * t * t * t - 2);
    };
    auto quint = [](double t) {
        t *= 2;
        if (t < 1)
            return 0.5 * t * t * t * t * t;
        t -= 2;
        return 0.5 * (t * t * t * t * t + 2);
    };
    // One cosine covers both halves, so no branch is needed.
    auto sine = [](double t) { return -0.5 * (std::cos(M_PI * t) - 1); };
    auto circ = [](double t) {
        t *= 2;
        if (t < 1)
            return -0.5 * (std::sqrt(1 - t * t) - 1);
        t -= 2;
        return 0.5 * (std::sqrt(1 - t * t) + 1);
    };
    // A step of 1/64 is exact in binary, so the loop really reaches 1.0 and also hits the joint at
    // 0.5; a step such as 0.01 would accumulate rounding and could miss both.
    for (double t = 0; t <= 1.0; t += 1.0 / 64) {
        SCOPED_TRACE(t);
        EXPECT_NEAR(E::quadInOut(t), quad(t), 1e-12);
        EXPECT_NEAR(E::cubicInOut(t), cubic(t), 1e-12);
        EXPECT_NEAR(E::quartInOut(t), quart(t), 1e-12);
        EXPECT_NEAR(E::quintInOut(t), quint(t), 1e-12);
        EXPECT_NEAR(E::sineInOut(t), sine(t), 1e-12);
        EXPECT_NEAR(E::circInOut(t), circ(t), 1e-12);
    }
}

TEST(Equations, ElasticParametersAndSettling) {
    // Amplitude 2 and period 0.45 shift the phase by 0.45 / (2 * pi) * asin(1 / 2) = 0.0375. The
    // value is then 1 + 2 * 2^-5 * sin(0.4625 * 2 * pi / 0.45), about 1.01085.
    EXPECT_NEAR(E::elasticOut(0.5, 2, 0.45), 1.0108530111041831, 1e-12);
    EXPECT_NEAR(E::elasticIn(0.25, 1.5), -0.005524271728019922, 1e-12);
    // An amplitude below 1 counts as 1.
    EXPECT_DOUBLE_EQ(E::elasticOut(0.3, 0.5), E::elasticOut(0.3));
    // The oscillation around 1 shrinks: each later window deviates less.
    double previous = 1e9;
    // The windows start at about 0.1, 0.4 and 0.7. The stretch before 0.1 is left out because
    // there the curve is still rising from 0.
    for (double from = 0.1; from < 1.0; from += 0.3) {
        double worst = 0;
        for (double t = from; t < from + 0.3 && t < 1.0; t += 0.005)
            worst = std::max(worst, std::abs(E::elasticOut(t) - 1));
        EXPECT_LT(worst, previous);
        previous = worst;
    }
    // previous now holds the worst deviation of the last window. From 0.7 on the swing is at most
    // 2^-7, about 0.0078.
    EXPECT_LT(previous, 0.01);
}

TEST(Equations, CombinedRunsEachFunctionOverItsSegment) {
    // With two functions t is doubled: 0.75 becomes 1.5, which is segment 1 at local position 0.5,
    // and none returns that 0.5.
    EXPECT_DOUBLE_EQ(E::combined(0.75, {E::quadIn, E::none}), 0.5);
    // At t = 1 the scaled value 2 would index past the list, so the last segment is kept and runs
    // at local position 1.
    EXPECT_DOUBLE_EQ(E::combined(1, {E::quadIn, E::none}), 1.0);
    EXPECT_DOUBLE_EQ(E::combined(0.25, {E::quadIn, E::none}), 0.25);
    // Not offset: the second segment starts again from its function's value at 0.
    EXPECT_DOUBLE_EQ(E::combined(0.5, {E::quadOut, E::quadIn}), 0.0);
    // A position on a border belongs to the segment that starts there: 3 * (1 / 3) is 1, so
    // quadOut runs at 0 and the end value of the first segment is not used.
    EXPECT_DOUBLE_EQ(E::combined(1.0 / 3, {E::none, E::quadOut, E::none}), 0.0);
    // Out of range, NaN or an empty list never index past the list.
    EXPECT_DOUBLE_EQ(E::combined(-0.5, {E::none, E::none}), -1.0);
    // The index is limited but the local position is not: 1.5 * 2 = 3 in segment 1 leaves 2, and
    // none extrapolates to 2.
    EXPECT_DOUBLE_EQ(E::combined(1.5, {E::none, E::none}), 2.0);
    // Converting NaN to an integer index is undefined in C++, so this input has to be handled
    // apart from the range limits.
    EXPECT_TRUE(std::isnan(E::combined(std::nan(""), {E::none, E::none})));
    // With no functions the progress comes back unchanged.
    EXPECT_DOUBLE_EQ(E::combined(0.3, {}), 0.3);
}

TEST(Equations, TransitionTakesPlainOverloadedAndBoundFunctions) {
    // A default-constructed transition counts as empty, yet it can still be called and acts as the
    // identity.
    const ZTransition linear;
    const ZTransition elastic = E::elasticOut; // the one-argument overload
    const ZTransition bound = [](double t) { return E::combined(t, {E::quadIn, E::none}); };
    // The array is captured by value, which makes this a callable with state of its own rather
    // than one convertible to a plain function pointer.
    const double weights[] = {2.0};
    const ZTransition capturing = [weights](double t) { return weights[0] * t; };
    EXPECT_TRUE(linear.isEmpty());
    EXPECT_DOUBLE_EQ(linear(0.3), 0.3);
    EXPECT_DOUBLE_EQ(elastic(0.075), 1.0);
    EXPECT_DOUBLE_EQ(bound(0.75), 0.5);
    EXPECT_DOUBLE_EQ(capturing(0.25), 0.5);
}
