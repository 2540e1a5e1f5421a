/*
 * Stores a colour as red, green, blue and alpha and works out its HSV view on demand; only the hue
 * is also remembered, in _h. Packed numbers and text are turned into fractions and end in
 * fromRGB(), whose setters keep the components in range. The HSV setters read the other two HSV
 * components back from the current colour and rebuild red, green and blue in setFromHSV(), so the
 * order in which they are called matters.
 */
#include "Color.h"

#include "Console.h"
#include "MathUtils.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace tessaru {

namespace {

// Components are kept in [0, 1] by the setters, so the rounded byte is always in range.
int channelByte(double component) {
    // Rounds halves up: 0.5 becomes 127.5 + 0.5 = 128.
    return static_cast<int>(std::floor(component * 255.0 + 0.5));
}

// The cast keeps the low 32 bits, so a negative number from toAARRGGBB() unpacks correctly:
// −16777216 is 0xFF000000, and shift 24 gives 255/255 = 1.
double channelOf(int64_t value, int shift) {
    return static_cast<double>((static_cast<uint32_t>(value) >> shift) & 255U) / 255.0;
}

// NaN is tested first because it compares false with both limits, so clamping cannot be relied on
// to remove it.
double storedComponent(double value) {
    return std::isnan(value) ? 0.0 : MathUtils::clamp(value, 0.0, 1.0);
}

// Gives the shortest text that reads back as the same double.
QString number(double value) {
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Names must be lower-case, since fromString() compares them with lower-cased text.
constexpr std::array<std::pair<const char16_t*, int32_t>, 16> kNamedColors{{
    {u"aqua", 0x00ffff},
    {u"black", 0x000000},
    {u"blue", 0x0000ff},
    {u"fuchsia", 0xff00ff},
    {u"gray", 0x808080},
    {u"green", 0x008000},
    {u"lime", 0x00ff00},
    {u"maroon", 0x800000},
    {u"navy", 0x000080},
    {u"olive", 0x808000},
    {u"purple", 0x800080},
    {u"red", 0xff0000},
    {u"silver", 0xc0c0c0},
    {u"teal", 0x008080},
    {u"white", 0xffffff},
    {u"yellow", 0xffff00},
}};

} // namespace

// Expects digits already lower-cased by fromString(); the whole text is passed along only for the
// error message.
Color Color::fromHexDigits(const QString& text, QStringView digits) {
    QString expanded;
    const qsizetype count = digits.size();
    if (count == 3 || count == 4) {
        for (QChar c : digits) {
            // Short forms double each digit: "#f80" becomes "ff8800".
            expanded += c;
            expanded += c;
        }
    } else if (count == 6 || count == 8) {
        expanded = digits.toString();
    } else {
        error("ERROR! Wrong number of atributes in color number");
        return {};
    }
    bool ok = false;
    const uint value = expanded.toUInt(&ok, 16);
    // toUInt would also take a sign or "0x"; only plain hex digits make a colour.
    const bool plainHex = std::all_of(digits.begin(), digits.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f');
    });
    if (!ok || !plainHex) {
        error(QStringLiteral("ERROR! Impossible to parse color name [") + text + QLatin1Char(']'));
        return {};
    }
    // The expanded length decides whether there is alpha, so "#8f00" becomes "88ff0000" and is
    // read with alpha 0x88.
    return expanded.size() == 8 ? fromAARRGGBB(value) : fromRRGGBB(value);
}

Color Color::fromRRGGBB(int64_t value) {
    return fromRGB(channelOf(value, 16), channelOf(value, 8), channelOf(value, 0));
}

Color Color::fromAARRGGBB(int64_t value) {
    return fromRGB(channelOf(value, 16), channelOf(value, 8), channelOf(value, 0), channelOf(value, 24));
}

Color Color::fromRGB(double r, double g, double b, double a) {
    Color color;
    color.setR(r);
    color.setG(g);
    color.setB(b);
    color.setA(a);
    return color;
}

// Value must precede saturation: on the initial black, setS() would scale a value of 0 and the
// saturation would be lost. The hue survives either way because setH() remembers it.
Color Color::fromHSV(double h, double s, double v, double a) {
    Color color;
    color.setV(v);
    color.setS(s);
    color.setH(h);
    color.setA(a);
    return color;
}

Color Color::fromString(QStringView source) {
    const QString text = source.toString().toLower().remove(QLatin1Char(' '));
    if (text.startsWith(QLatin1Char('#'))) {
        return fromHexDigits(text, QStringView(text).mid(1));
    }
    if (text.startsWith(u"rgb(") && text.endsWith(QLatin1Char(')'))) {
        // Drops the four characters of "rgb(" and the closing bracket: "rgb(1,2,3)" has 10
        // characters, leaving the 5 of "1,2,3".
        const QStringView inner = QStringView(text).mid(4, text.size() - 5);
        const auto parts = inner.split(QLatin1Char(','));
        if (parts.size() != 3 && parts.size() != 4) {
            error("ERROR! Wrong number of parameter in color function");
            return {};
        }
        // Alpha uses the same scale as the colours: "50%" is 0.5 and "128" is 128/255.
        return fromRGB(getColorFunctionNumber(parts[0], 1.0), getColorFunctionNumber(parts[1], 1.0),
                       getColorFunctionNumber(parts[2], 1.0),
                       parts.size() == 4 ? getColorFunctionNumber(parts[3], 1.0) : 1.0);
    }
    for (const auto& [name, value] : kNamedColors) {
        if (text == QStringView(name)) {
            return fromRRGGBB(value);
        }
    }
    error(QStringLiteral("ERROR! Impossible to parse color name [") + text + QLatin1Char(']'));
    return {};
}

Color Color::clone() const {
    return fromRGB(_r, _g, _b, _a);
}

void Color::setR(double value) {
    _r = storedComponent(value);
}
void Color::setG(double value) {
    _g = storedComponent(value);
}
void Color::setB(double value) {
    _b = storedComponent(value);
}
void Color::setA(double value) {
    _a = storedComponent(value);
}

// Picks the 120-degree zone of the largest component and offsets it by the difference of the other
// two, relative to the range.
double Color::h() const {
    const double max = std::max({_r, _g, _b});
    const double min = std::min({_r, _g, _b});
    // A grey would divide by a zero range, so the hue stored by setH() is used instead; for a
    // colour built from RGB that is 0.
    if (max == min) {
        return _h;
    }
    const double range = max - min;
    if (_r == max) {
        // fmod keeps the sign, so red 1, green 0, blue 0.5 reads as −30.
        return std::fmod(60.0 * (_g - _b) / range, 360.0);
    }
    if (_g == max) {
        return 60.0 * (_b - _r) / range + 120.0;
    }
    return 60.0 * (_r - _g) / range + 240.0;
}

double Color::s() const {
    const double max = std::max({_r, _g, _b});
    const double min = std::min({_r, _g, _b});
    // The equality test also covers black, where max is 0 and the division would be undefined.
    return max == min ? 0.0 : 1.0 - min / max;
}

double Color::v() const {
    return std::max({_r, _g, _b});
}

// On a grey the components do not change, so _h is the only trace of the new hue until setS()
// gives the colour some saturation.
void Color::setH(double value) {
    const double wrapped = MathUtils::rangeMod(value, 0.0, 360.0);
    // A hue that is not a number is refused (and logged by setFromHSV); the remembered one stays.
    if (!std::isnan(wrapped)) {
        _h = wrapped;
    }
    setFromHSV(wrapped, s(), v());
}

void Color::setS(double value) {
    setFromHSV(h(), MathUtils::clamp(value, 0.0, 1.0), v());
}

void Color::setV(double value) {
    setFromHSV(h(), s(), MathUtils::clamp(value, 0.0, 1.0));
}

void Color::setFromHSV(double h, double s, double v) {
    // Wrapping the sector lets a negative hue from h() through: −30 gives floor(−0.5) = −1, which
    // becomes sector 5.
    const double sector = MathUtils::rangeMod(std::floor(h / 60.0), 0.0, 6.0);
    // Must come before the switch, because converting NaN to int is undefined. The colour is left
    // as it was.
    if (std::isnan(sector)) {
        error("ERROR!", sector);
        return;
    }
    // f is the position within the sector; p is the lowest component, q falls and t rises across
    // it. Hue 90 with s = v = 1 is sector 1 with f = 0.5, giving red 0.5, green 1, blue 0.
    const double f = h / 60.0 - std::floor(h / 60.0);
    const double p = v * (1.0 - s);
    const double q = v * (1.0 - f * s);
    const double t = v * (1.0 - (1.0 - f) * s);
    double r = v;
    double g = t;
    double b = p;
    switch (static_cast<int>(sector)) {
    case 0:
        break;
    case 1:
        r = q, g = v, b = p;
        break;
    case 2:
        r = p, g = v, b = t;
        break;
    case 3:
        r = p, g = q, b = v;
        break;
    case 4:
        r = t, g = p, b = v;
        break;
    default:
        r = v, g = p, b = q;
        break;
    }
    setR(r);
    setG(g);
    setB(b);
}

int32_t Color::toRRGGBB() const {
    return (channelByte(_r) << 16) | (channelByte(_g) << 8) | channelByte(_b);
}

int32_t Color::toAARRGGBB() const {
    // Assembled unsigned, since an alpha byte of 128 or more reaches the sign bit.
    const uint32_t bits = (static_cast<uint32_t>(channelByte(_a)) << 24) | static_cast<uint32_t>(toRRGGBB());
    return static_cast<int32_t>(bits);
}

ColorTransform Color::toColorTransform() const {
    return {0.0, 0.0, 0.0, 1.0, _r * 255.0, _g * 255.0, _b * 255.0, 0.0};
}

ColorTransform Color::toColorTransformAlpha() const {
    ColorTransform transform = toColorTransform();
    transform.alphaMultiplier = _a;
    return transform;
}

QString Color::toString() const {
    return QStringLiteral("[r=%1,g=%2,b=%3,a=%4]").arg(number(_r), number(_g), number(_b), number(_a));
}

// An f outside 0 to 1 extrapolates, and the setters then clamp each component.
Color Color::interpolate(const Color& c1, const Color& c2, double f) {
    return fromRGB(c1._r * f + c2._r * (1.0 - f), c1._g * f + c2._g * (1.0 - f), c1._b * f + c2._b * (1.0 - f),
                   c1._a * f + c2._a * (1.0 - f));
}

int32_t Color::interpolateRRGGBB(int64_t c1, int64_t c2, double f) {
    return interpolate(fromRRGGBB(c1), fromRRGGBB(c2), f).toRRGGBB();
}

Color Color::interpolateHSV(const Color& c1, const Color& c2, double f) {
    double h1 = c1.h();
    double h2 = c2.h();
    // Moves the larger hue down a turn when the gap exceeds half the circle: 350 and 10 become −10
    // and 10, so f = 0.5 gives 0 rather than 180.
    if (h1 - h2 > 180.0) {
        h1 -= 360.0;
    } else if (h2 - h1 > 180.0) {
        h2 -= 360.0;
    }
    Color result;
    // Value goes before saturation here for the same reason as in fromHSV().
    result.setV(c1.v() * f + c2.v() * (1.0 - f));
    result.setS(c1.s() * f + c2.s() * (1.0 - f));
    result.setH(MathUtils::rangeMod(h1 * f + h2 * (1.0 - f), 0.0, 360.0));
    result.setA(c1._a * f + c2._a * (1.0 - f));
    return result;
}

double Color::getColorFunctionNumber(QStringView text, double max) {
    const QStringView trimmed = text.trimmed();
    const double value = MathUtils::parseFloat(trimmed);
    // The clamp comes before the scaling, so "150%" yields exactly max.
    const double fraction = trimmed.endsWith(QLatin1Char('%')) ? value / 100.0 : value / 255.0;
    return MathUtils::clamp(fraction, 0.0, 1.0) * max;
}

// Compares doubles exactly and leaves out _h, so two equal greys that remember different hues are
// equal.
bool Color::operator==(const Color& other) const {
    return _r == other._r && _g == other._g && _b == other._b && _a == other._a;
}

} // namespace tessaru
