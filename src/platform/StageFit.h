#pragma once

#include <QPointF>
#include <QSize>
#include <QSizeF>

namespace tessaru {

// How a desktop window shows the application's portrait, phone-shaped stage. A window of phone
// shape (portrait, height ÷ width from MIN_ASPECT to MAX_ASPECT) gets a stage of its own size
// at the host's base zoom, so the application lays itself out again. Any other window (wider
// than tall, square, or oddly long) keeps the last phone-shaped stage and shows it whole,
// centred and scaled to fit, with plain bars beside it; never rotated, never cut off, and never
// shown larger than the base zoom: a window too big for it at that zoom gets a larger stage of
// the same shape. No stage is laid out smaller than the narrowest phone (MIN_WIDTH × MIN_HEIGHT
// points): a smaller window shows a stage of that size, or of its own shape if larger, zoomed out.
struct StageFit {
    static constexpr double MIN_ASPECT = 1.3;
    static constexpr double MAX_ASPECT = 2.5;
    // The smallest stage, in points (1/160 inch, the measure phones are sized in: 320 × 480 is the
    // smallest phone screen there is).
    static constexpr double MIN_WIDTH = 320;
    static constexpr double MIN_HEIGHT = 480;
    // Stage pixels per point for a screen density scale (DPI ÷ 96).
    [[nodiscard]] static constexpr double pixelsPerPoint(double densityScale) { return densityScale * 96.0 / 160.0; }

    // Stage pixels.
    QSize stage;
    // Window pixels per stage pixel.
    double scale{1.0};
    // Where the stage's top-left corner lies in the window (window pixels).
    QPointF offset;

    // The stage is not the window's own shape at the base zoom: it is shown zoomed out or with bars.
    bool letterboxed{false};

    [[nodiscard]] static bool isPhoneShaped(QSizeF size);
    // The nearest phone shape to `size`: turned upright, then the longer side cut to the aspect limits.
    [[nodiscard]] static QSize phoneShaped(QSize size);
    // `size` grown, keeping its shape, until neither side is below `minimum`.
    [[nodiscard]] static QSize atLeast(QSize size, QSizeF minimum);
    // The fit of a window of `window` pixels: `baseScale` is the zoom of a phone-shaped window,
    // `lastStage` the stage it keeps, `pixelsPerPoint` the stage pixels per point (for the smallest stage).
    [[nodiscard]] static StageFit fit(QSizeF window, double baseScale, QSize lastStage, double pixelsPerPoint = 1.0);
};

} // namespace tessaru
