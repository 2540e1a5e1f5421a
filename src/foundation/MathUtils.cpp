/*
 * Numeric helpers that keep no state of their own; random() draws from the shared generator in
 * Random. The two text readers skip white space, scan the longest prefix that forms a number and
 * ignore the rest, so "12px" reads as 12.
 */
#include "MathUtils.h"

#include "Random.h"

#include <cmath>
#include <limits>

namespace tessaru {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool isWhite(QChar c) {
    // Qt does not class U+FEFF, the byte order mark, as a space, so it is tested separately.
    return c.isSpace() || c == QChar(0xFEFF);
}

qsizetype skipWhite(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && isWhite(text[i])) {
        ++i;
    }
    return i;
}

qsizetype skipDigits(QStringView text, qsizetype i) {
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        ++i;
    }
    return i;
}

} // namespace

double MathUtils::clamp(double value, double min, double max) {
    if (value < min) {
        return min;
    }
    if (value > max) {
        return max;
    }
    return value;
}

double MathUtils::map(double value, double oldMin, double oldMax, double newMin, double newMax, bool doClamp) {
    // An old range of zero width would divide by zero below.
    if (oldMin == oldMax) {
        return newMin;
    }
    const double result = (value - oldMin) / (oldMax - oldMin) * (newMax - newMin) + newMin;
    if (!doClamp) {
        return result;
    }
    // clamp() needs its bounds in ascending order, so a reversed range such as 100 to 0 swaps
    // them.
    return newMin < newMax ? clamp(result, newMin, newMax) : clamp(result, newMax, newMin);
}

double MathUtils::rangeMod(double value, double min, double pseudoMax) {
    const double w = pseudoMax - min;
    double r = std::fmod(value - min, w);
    // fmod keeps the sign of its dividend. For rangeMod(-30, 0, 360), r is -30 here and becomes
    // 360 - 30 = 330.
    if (r < 0) {
        r = w - std::fmod(-r, w);
    }
    // fmod of a tiny negative remainder can leave w itself, which lies outside [min, pseudoMax).
    if (r >= w) {
        r -= w;
    }
    return r + min;
}

double MathUtils::roundHalfUp(double value) {
    return std::floor(value + 0.5);
}

double MathUtils::random(double min, double maxExcluded, bool rounded) {
    const double value = min + Random::next() * (maxExcluded - min);
    // random(1, 7, true) gives whole numbers from 1 to 6, since the draw stays below 1.
    return rounded ? std::floor(value) : value;
}

int32_t MathUtils::toInt32(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    const double cut = std::trunc(value);
    const double wrapped = std::fmod(cut, 4294967296.0); // exact, in (-2^32, 2^32)
    // The step through int64_t keeps negative values defined, and the last cast reads the bits as
    // signed: 3000000000 gives -1294967296.
    const auto bits = static_cast<uint32_t>(static_cast<int64_t>(wrapped));
    return static_cast<int32_t>(bits);
}

double MathUtils::parseFloat(QStringView text) {
    qsizetype i = skipWhite(text);
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        ++i;
    }
    if (text.mid(i).startsWith(u"Infinity")) {
        return text[start] == u'-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    const qsizetype intEnd = skipDigits(text, i);
    bool digits = intEnd > i;
    qsizetype end = intEnd;
    // A point is accepted with digits on at least one side: the scan takes "5." and ".5" but not a
    // lone ".".
    if (end < text.size() && text[end] == u'.') {
        const qsizetype fracEnd = skipDigits(text, end + 1);
        if (fracEnd > end + 1 || digits) {
            digits = digits || fracEnd > end + 1;
            end = fracEnd;
        }
    }
    if (!digits) {
        return kNaN;
    }
    if (end < text.size() && (text[end] == u'e' || text[end] == u'E')) {
        qsizetype e = end + 1;
        if (e < text.size() && (text[e] == u'+' || text[e] == u'-')) {
            ++e;
        }
        const qsizetype expEnd = skipDigits(text, e);
        // An exponent mark without digits is left out of the number, so "3em" reads as 3.
        if (expEnd > e) {
            end = expEnd;
        }
    }
    bool ok = false;
    const double value = text.mid(start, end - start).toDouble(&ok);
    if (ok) {
        return value;
    }
    // toDouble refuses numbers that overflow; they read as infinities like any decimal reader gives.
    return text[start] == u'-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
}

double MathUtils::parseInt(QStringView text) {
    qsizetype i = skipWhite(text);
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    const qsizetype end = skipDigits(text, i);
    if (end == i) {
        return kNaN;
    }
    // Summing in a double avoids integer overflow on long digit runs; beyond 2^53 the result may
    // be rounded.
    double value = 0;
    for (qsizetype k = i; k < end; ++k) {
        value = value * 10 + (text[k].unicode() - u'0');
    }
    return negative ? -value : value;
}

} // namespace tessaru
