/*
 * Works out the stage size, zoom and offset for a window from its arguments alone. fit() takes the
 * window's own shape if isPhoneShaped() accepts it, else the last stage put through phoneShaped();
 * atLeast() then enforces the smallest size before the zoom and the centring are computed.
 */
#include "platform/StageFit.h"

#include <algorithm>
#include <cmath>

namespace tessaru {

bool StageFit::isPhoneShaped(QSizeF size) {
    if (!(size.width() > 0) || !(size.height() > 0))
        return false;
    const double aspect = size.height() / size.width();
    return aspect >= MIN_ASPECT && aspect <= MAX_ASPECT;
}

QSize StageFit::phoneShaped(QSize size) {
    int w = std::max(1, std::min(size.width(), size.height()));
    int h = std::max(1, std::max(size.width(), size.height()));
    // Too long a shape loses height, 400 × 1200 becoming 400 × 1000; too square a one loses width,
    // 1000 × 1000 becoming 769 × 1000.
    if (h > w * MAX_ASPECT)
        h = static_cast<int>(std::floor(w * MAX_ASPECT));
    else if (h < w * MIN_ASPECT)
        w = std::max(1, static_cast<int>(std::floor(h / MIN_ASPECT)));
    return {w, h};
}

QSize StageFit::atLeast(QSize size, QSizeF minimum) {
    const double w = std::max(1, size.width());
    const double h = std::max(1, size.height());
    const double k = std::max({1.0, minimum.width() / w, minimum.height() / h});
    if (k == 1.0)
        return {static_cast<int>(w), static_cast<int>(h)};
    // Rounds up so neither side ends below the minimum: 300 × 600 with a minimum of 320 × 480
    // grows to 320 × 640. The tiny subtraction keeps a rounding error from adding a pixel.
    return {static_cast<int>(std::ceil(w * k - 1e-9)), static_cast<int>(std::ceil(h * k - 1e-9))};
}

StageFit StageFit::fit(QSizeF window, double baseScale, QSize lastStage, double pixelsPerPoint) {
    const QSizeF minimum(MIN_WIDTH * pixelsPerPoint, MIN_HEIGHT * pixelsPerPoint);
    StageFit f;
    if (isPhoneShaped(window)) {
        f.stage = QSize(std::max(1, static_cast<int>(std::lround(window.width() / baseScale))),
                        std::max(1, static_cast<int>(std::lround(window.height() / baseScale))));
        // A phone-shaped window that is too small falls through with its own shape: 200 × 400 at
        // base zoom 1 gets a 320 × 640 stage at scale 0.625.
        if (f.stage.width() >= minimum.width() && f.stage.height() >= minimum.height()) {
            f.scale = baseScale;
            return f;
        }
    } else {
        f.stage = phoneShaped(lastStage);
        // A window that would show the kept stage larger than the base zoom gets a larger stage
        // instead, the window's height (or width) tall at that zoom: bars on two sides only.
        const double fill = std::min(window.width() / f.stage.width(), window.height() / f.stage.height());
        if (fill > baseScale) {
            const double k = fill / baseScale;
            f.stage = QSize(static_cast<int>(std::floor(f.stage.width() * k)),
                            static_cast<int>(std::floor(f.stage.height() * k)));
        }
    }
    f.stage = atLeast(f.stage, minimum);
    f.scale = std::min({window.width() / f.stage.width(), window.height() / f.stage.height(), baseScale});
    // A window with an empty side would give scale 0, and WindowHost divides by the scale.
    if (!(f.scale > 0))
        f.scale = baseScale;
    f.letterboxed = true;
    f.offset = QPointF(std::max(0.0, std::round((window.width() - f.stage.width() * f.scale) / 2)),
                       std::max(0.0, std::round((window.height() - f.stage.height() * f.scale) / 2)));
    return f;
}

} // namespace tessaru
