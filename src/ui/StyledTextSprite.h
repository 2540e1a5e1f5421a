#pragma once

#include "ui/RichTextSprite.h"

#include <limits>

namespace tessaru {

// Rich text in the house style: "DroidSans", colour 0x111111, size 11 × scale × density scale,
// leading 5 × scale, a "small" style at 0.9 of the size and an "a" (link) style in 0x1133FF.
class StyledTextSprite : public RichTextSprite {
public:
    static constexpr double SCALE_TITLE = 1.2;

    explicit StyledTextSprite(double scale = 1);

    [[nodiscard]] double scale() const { return _scale; }
    // Applies the house style for the scale when it changes.
    void setScale(double scale);

protected:
    double _scale{std::numeric_limits<double>::quiet_NaN()};
};

} // namespace tessaru
