#pragma once

#include <QPointF>
#include <QSize>
#include <QSizeF>

namespace tessaru {

// How a desktop window shows the application's portrait, phone-shaped stage. A window of phone
// shape (portrait, height ÷ width from MIN_ASPECT to MAX_ASPECT) gets a stage of its own size
// at the host's base zoom, so the application lays itself out again. Any other window (wider
// than tall, square, or oddly long) keeps the last phone-shaped stage and shows it whole,
// centred and scaled to fit, with plain bars beside it; never rotated, never cut off.
struct StageFit {
    static constexpr double MIN_ASPECT = 1.3;
    static constexpr double MAX_ASPECT = 2.5;

    // Stage pixels.
    QSize stage;
    // Window pixels per stage pixel.
    double scale{1.0};
    // Where the stage's top-left corner lies in the window (window pixels).
    QPointF offset;

    // The stage is shown with bars beside it.
    bool letterboxed{false};

    [[nodiscard]] static bool isPhoneShaped(QSizeF size);
    // The nearest phone shape to `size`: turned upright, then the longer side cut to the aspect limits.
    [[nodiscard]] static QSize phoneShaped(QSize size);
    // The fit of a window of `window` pixels: `baseScale` is the zoom of a phone-shaped window,
    // `maxScale` the largest zoom a letterboxed stage may take, `lastStage` the stage it keeps.
    [[nodiscard]] static StageFit fit(QSizeF window, double baseScale, double maxScale, QSize lastStage);
};

} // namespace tessaru
