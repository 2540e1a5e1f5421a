#pragma once

#include "ColorTransform.h"

#include <QString>
#include <QStringView>

#include <cstdint>

namespace tessaru {

// A colour of red, green, blue and alpha components from 0 to 1, with an HSV view of the same
// colour. A new Color is transparent black. The hue last set is remembered, so a grey (which has no
// hue of its own) reports it and a colour taken to grey and back regains its hue.
class Color {
public:
    Color() = default;

    // Packed values: 0xRRGGBB (alpha 1) and 0xAARRGGBB; only the low 32 bits are read.
    [[nodiscard]] static Color fromRRGGBB(int64_t value);
    [[nodiscard]] static Color fromAARRGGBB(int64_t value);
    [[nodiscard]] static Color fromRGB(double r, double g, double b, double a = 1.0);
    [[nodiscard]] static Color fromHSV(double h, double s, double v, double a = 1.0);
    // "#rgb", "#argb", "#rrggbb", "#aarrggbb", "rgb(r, g, b[, a])" or one of the sixteen HTML 4
    // colour names; case and blanks do not matter. Anything else is logged and gives transparent black.
    [[nodiscard]] static Color fromString(QStringView text);
    // Copies r, g, b and a (not the remembered hue).
    [[nodiscard]] Color clone() const;

    [[nodiscard]] double r() const { return _r; }
    [[nodiscard]] double g() const { return _g; }
    [[nodiscard]] double b() const { return _b; }
    [[nodiscard]] double a() const { return _a; }
    // Each setter clamps to [0, 1]; a NaN stores 0.
    void setR(double value);
    void setG(double value);
    void setB(double value);
    void setA(double value);

    // Hue in degrees (a reddish colour may read between −60 and 0), saturation and value from 0 to 1.
    [[nodiscard]] double h() const;
    [[nodiscard]] double s() const;
    [[nodiscard]] double v() const;
    // Each setter keeps the other two HSV components. The hue is wrapped into [0, 360).
    void setH(double value);
    void setS(double value);
    void setV(double value);

    [[nodiscard]] int32_t toRRGGBB() const;
    // Alpha in the top 8 bits, as a signed 32-bit number (negative for alpha ≥ 128/255).
    [[nodiscard]] int32_t toAARRGGBB() const;
    // Paints a node entirely in this colour and keeps the node's own transparency.
    [[nodiscard]] ColorTransform toColorTransform() const;
    // As toColorTransform(), with this colour's alpha as the alpha multiplier.
    [[nodiscard]] ColorTransform toColorTransformAlpha() const;
    // "[r=1,g=0.5,b=0,a=1]".
    [[nodiscard]] QString toString() const;

    // c1 × f + c2 × (1 − f) per component: f = 1 gives c1, f = 0 gives c2.
    [[nodiscard]] static Color interpolate(const Color& c1, const Color& c2, double f);
    [[nodiscard]] static int32_t interpolateRRGGBB(int64_t c1, int64_t c2, double f);
    // Mixes v, s and a linearly and the hue along the shorter way round the circle.
    [[nodiscard]] static Color interpolateHSV(const Color& c1, const Color& c2, double f);

    // One argument of an "rgb(" text as a fraction of max: "50%" is half, "128" is 128/255; clamped.
    [[nodiscard]] static double getColorFunctionNumber(QStringView text, double max);

    // Equal when r, g, b and a are equal.
    [[nodiscard]] bool operator==(const Color& other) const;

private:
    static Color fromHexDigits(const QString& text, QStringView digits);
    void setFromHSV(double h, double s, double v);

    double _r{0.0};
    double _g{0.0};
    double _b{0.0};
    double _a{0.0};
    double _h{0.0};
};

} // namespace tessaru
