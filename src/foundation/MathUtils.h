#pragma once

#include <QStringView>

#include <cstdint>

namespace tessaru {

// Range arithmetic for animation and layout, random numbers and the number-reading rules of the data
// files. Comparisons follow IEEE rules, so a NaN passes through clamp and map unchanged.
class MathUtils {
public:
    MathUtils() = delete;

    // min if value < min, max if value > max, else value.
    [[nodiscard]] static double clamp(double value, double min = 0.0, double max = 1.0);
    // value carried linearly from [oldMin, oldMax] onto [newMin, newMax]; newMin when oldMin == oldMax.
    // With doClamp the result stays inside the new range, in either orientation.
    [[nodiscard]] static double map(double value, double oldMin, double oldMax, double newMin = 0.0,
                                    double newMax = 1.0, bool doClamp = false);
    // value wrapped into [min, pseudoMax).
    [[nodiscard]] static double rangeMod(double value, double min, double pseudoMax);
    // The nearest whole number, halves rounded up (−2.5 gives −2), so that two values a whole
    // number apart round the same way.
    [[nodiscard]] static double roundHalfUp(double value);
    // min + u × (maxExcluded − min), u from Random::next(); floored when rounded.
    [[nodiscard]] static double random(double min, double maxExcluded, bool rounded = false);

    // The value cut towards zero and wrapped modulo 2^32 into the signed range; NaN and infinities give 0.
    [[nodiscard]] static int32_t toInt32(double value);
    // The leading decimal number of a text (after leading white space: sign, digits, fraction, exponent,
    // or "Infinity"); NaN when the text does not start with one.
    [[nodiscard]] static double parseFloat(QStringView text);
    // The leading decimal integer of a text (after white space, an optional sign); NaN without digits.
    [[nodiscard]] static double parseInt(QStringView text);
};

} // namespace tessaru
