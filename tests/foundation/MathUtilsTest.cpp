/*
 * Checks numeric helpers at their edges: clamping and range mapping, wrapping into a half-open
 * range, seeded random numbers, conversion to 32-bit integers and reading a number from the start
 * of a text. Tables hold inputs with expected results. NaN is checked with isnan, as it compares
 * unequal even to itself. The random test seeds the shared generator first, so its draws are
 * repeatable.
 */
#include "foundation/MathUtils.h"
#include "foundation/Random.h"

#include <gtest/gtest.h>

#include <QString>

#include <array>
#include <cmath>
#include <limits>

using namespace tessaru;

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
} // namespace

TEST(MathUtils, ClampAndMap) {
    EXPECT_EQ(MathUtils::clamp(-1), 0.0);
    EXPECT_EQ(MathUtils::clamp(2), 1.0);
    EXPECT_EQ(MathUtils::clamp(5, 0, 10), 5.0);
    // NaN passes through instead of turning into one of the bounds.
    EXPECT_TRUE(std::isnan(MathUtils::clamp(kNaN)));

    struct Case {
        double value, oldMin, oldMax, newMin, newMax;
        bool clamp;
        double expected;
    };
    // Either range may run downwards: 5 in [10, 0] is halfway and gives 0.5. Clamping then has to
    // order the new bounds, as 2 in [0, 1] mapped to [10, 0] would be -10 and is held at 0. An old
    // range of zero width gives newMin, which avoids a division by zero.
    const Case cases[] = {
        {5, 0, 10, 0, 1, false, 0.5},  {15, 0, 10, 0, 1, true, 1.0},   {15, 0, 10, 0, 1, false, 1.5},
        {3, 2, 2, 7, 9, false, 7.0},   {0.3, 0, 0.6, 0, 1, true, 0.5}, {2, 0, 1, 10, 0, true, 0.0},
        {-1, 0, 1, 10, 0, true, 10.0}, {0.5, 0, 1, 10, 0, true, 5.0},  {5, 10, 0, 0, 1, false, 0.5},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(MathUtils::map(c.value, c.oldMin, c.oldMax, c.newMin, c.newMax, c.clamp), c.expected)
            << c.value << " in [" << c.oldMin << ", " << c.oldMax << "] → [" << c.newMin << ", " << c.newMax << "]";
    }
}

TEST(MathUtils, RangeModWrapsIntoHalfOpenRange) {
    struct Case {
        double value, min, pseudoMax, expected;
    };
    // The range is measured from min: 25 in [10, 20) is 15 past min, leaves 5 after one width of
    // 10, and gives 15. Negative values wrap upwards, so -30 becomes 330. For -1e-17, adding 360
    // rounds to exactly 360, which lies outside the range, so the result has to be 0.
    const Case cases[] = {{-30, 0, 360, 330}, {360, 0, 360, 0}, {7, 0, 6, 1},        {-6, 0, 6, 0},
                          {-720, 0, 360, 0},  {5, 10, 20, 15},  {25, 10, 20, 15},    {-1e-17, 0, 360, 0},
                          {1, 0, 6, 1},       {-1, 0, 6, 5},    {725.5, 0, 360, 5.5}};
    for (const Case& c : cases) {
        const double r = MathUtils::rangeMod(c.value, c.min, c.pseudoMax);
        EXPECT_DOUBLE_EQ(r, c.expected) << c.value;
        EXPECT_GE(r, c.min);
        // The upper bound is excluded; this catches rounding that ends on the bound itself.
        EXPECT_LT(r, c.pseudoMax);
    }
    EXPECT_TRUE(std::isnan(MathUtils::rangeMod(kNaN, 0, 360)));
}

TEST(MathUtils, RoundedRandomIsUniformIndex) {
    Random::seed(42);
    std::array<int, 5> counts{};
    for (int i = 0; i < 50000; ++i) {
        // With rounding on, the upper bound stays excluded and the result can serve as an index: 0
        // to 4 here.
        const double r = MathUtils::random(0, 5, true);
        ASSERT_EQ(r, std::floor(r));
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 5);
        ++counts[static_cast<size_t>(r)];
    }
    for (int count : counts) {
        // 50000 draws over 5 values give 10000 each on average, with a standard deviation of about
        // 89, so 500 is a wide margin. Rounding to nearest would fail here, because the two end
        // values would get half the share of the others.
        EXPECT_NEAR(count, 10000, 500);
    }
    Random::seed(7);
    const double first = MathUtils::random(2, 3);
    // The same seed must restart the same sequence, so the first draw is repeated exactly.
    Random::seed(7);
    EXPECT_EQ(MathUtils::random(2, 3), first);
    EXPECT_GE(first, 2);
    EXPECT_LT(first, 3);
}

TEST(MathUtils, ToInt32WrapsExplicitly) {
    struct Case {
        double value;
        int32_t expected;
    };
    // The fraction is cut towards zero, then the value is taken modulo 2^32 and read as signed:
    // 4294967297.5 becomes 4294967297 and then 1, and -2147483649 becomes 2147483647. 1e300 is a
    // multiple of 2^32 and gives 0. NaN and the infinities give 0 as well; a plain cast of such
    // values is undefined in C++.
    const Case cases[] = {
        {0, 0},
        {-3.9, -3},
        {3.9, 3},
        {2147483647, 2147483647},
        {2147483648.0, -2147483647 - 1},
        {4294967296.0, 0},
        {4294967297.5, 1},
        {-2147483649.0, 2147483647},
        {1.7e12, static_cast<int32_t>(static_cast<uint32_t>(1700000000000LL % 4294967296LL))},
        {1e300, 0},
        {kNaN, 0},
        {kInf, 0},
        {-kInf, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MathUtils::toInt32(c.value), c.expected) << c.value;
    }
}

TEST(MathUtils, LeadingNumbers) {
    struct Case {
        const char* text;
        double asFloat;
        double asInt;
    };
    // Reading stops at the first character that no longer fits. The integer reader knows no
    // exponent or fraction, so "  -3e2x" is -300 as a float but -3 as an integer, and "1e999"
    // overflows to infinity but reads as 1. Hexadecimal is not recognized: "0x1f" stops after the
    // 0.
    const Case cases[] = {
        {"12.5px", 12.5, 12}, {"  -3e2x", -300, -3}, {".5", 0.5, kNaN},        {"5.", 5, 5},
        {"+7", 7, 7},         {"1e", 1, 1},          {"abc", kNaN, kNaN},      {"", kNaN, kNaN},
        {"-", kNaN, kNaN},    {"0x1f", 0, 0},        {"Infinity", kInf, kNaN}, {"-Infinity", -kInf, kNaN},
        {"1e999", kInf, 1},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        const double f = MathUtils::parseFloat(text);
        const double i = MathUtils::parseInt(text);
        // An equality check would fail for an expected NaN even when the result is NaN, hence the
        // separate branch.
        if (std::isnan(c.asFloat)) {
            EXPECT_TRUE(std::isnan(f)) << c.text;
        } else {
            EXPECT_EQ(f, c.asFloat) << c.text;
        }
        if (std::isnan(c.asInt)) {
            EXPECT_TRUE(std::isnan(i)) << c.text;
        } else {
            EXPECT_EQ(i, c.asInt) << c.text;
        }
    }
}
