#pragma once

namespace tessaru {

// The display's per-channel colour adjustment: each channel (0 to 255, alpha too) becomes
// channel × multiplier + offset, clamped to 0…255 when drawn. The default changes nothing.
struct ColorTransform {
    double redMultiplier{1.0};
    double greenMultiplier{1.0};
    double blueMultiplier{1.0};
    double alphaMultiplier{1.0};
    double redOffset{0.0};
    double greenOffset{0.0};
    double blueOffset{0.0};
    double alphaOffset{0.0};

    [[nodiscard]] bool isIdentity() const { return *this == ColorTransform{}; }

    // The transform that applies `inner` first and then this one (a parent's transform over a child's).
    [[nodiscard]] ColorTransform concat(const ColorTransform& inner) const {
        return {redMultiplier * inner.redMultiplier,
                greenMultiplier * inner.greenMultiplier,
                blueMultiplier * inner.blueMultiplier,
                alphaMultiplier * inner.alphaMultiplier,
                redMultiplier * inner.redOffset + redOffset,
                greenMultiplier * inner.greenOffset + greenOffset,
                blueMultiplier * inner.blueOffset + blueOffset,
                alphaMultiplier * inner.alphaOffset + alphaOffset};
    }

    bool operator==(const ColorTransform&) const = default;
};

} // namespace tessaru
