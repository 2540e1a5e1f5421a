/*
 * Derives font size, leading and two named styles from a single scale factor.
 */
#include "ui/StyledTextSprite.h"

#include "foundation/AppUtils.h"

namespace tessaru {

namespace {
const QString kFont = QStringLiteral("DroidSans");
constexpr uint32_t kBodyColor = 0x111111;
constexpr double kLinkColor = 0x1133FF;
} // namespace

StyledTextSprite::StyledTextSprite(double scale) : RichTextSprite(kFont, 10, kBodyColor) {
    setScale(scale);
}

void StyledTextSprite::setScale(double scale) {
    // The member starts as NaN, which equals nothing, so the constructor's call gets through even
    // for scale 1.
    if (scale == _scale)
        return;
    _scale = scale;
    const double size = scale * 11 * AppUtils::getScreenDensityScale();
    // At density 1, scale 1.2 gives a size of 13.2 and "small" text of 11.88.
    setFontSize(size);
    setLeading(5 * scale);
    setStyle(QStringLiteral("small"), kFont, size * 0.9, kBodyColor);
    setStyle(QStringLiteral("a"), kFont, size, kLinkColor);
}

} // namespace tessaru
