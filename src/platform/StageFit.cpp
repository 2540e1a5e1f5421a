/*
 * Chooses the stage size, zoom and position for a window: a phone-shaped window gets a stage of
 * its own, any other keeps the last one between bars.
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
    // A side is only ever shortened here: 1000x3000 becomes 1000x2500, and 1000x1000 becomes
    // 769x1000.
    if (h > w * MAX_ASPECT)
        h = static_cast<int>(std::floor(w * MAX_ASPECT));
    else if (h < w * MIN_ASPECT)
        w = std::max(1, static_cast<int>(std::floor(h / MIN_ASPECT)));
    return {w, h};
}

StageFit StageFit::fit(QSizeF window, double baseScale, double maxScale, QSize lastStage) {
    StageFit f;
    if (isPhoneShaped(window)) {
        f.scale = baseScale;
        f.stage = QSize(std::max(1, static_cast<int>(std::lround(window.width() / baseScale))),
                        std::max(1, static_cast<int>(std::lround(window.height() / baseScale))));
        return f;
    }
    f.letterboxed = true;
    f.stage = phoneShaped(lastStage);
    // A 1600x900 window keeping a 1080x2340 stage takes the height's ratio, about 0.385, and the
    // stage starts 592 pixels from the left.
    f.scale = std::min({window.width() / f.stage.width(), window.height() / f.stage.height(), maxScale});
    // An empty window would give a zoom of 0, by which window points could not be divided back
    // into stage points.
    if (!(f.scale > 0))
        f.scale = baseScale;
    f.offset = QPointF(std::max(0.0, std::round((window.width() - f.stage.width() * f.scale) / 2)),
                       std::max(0.0, std::round((window.height() - f.stage.height() * f.scale) / 2)));
    return f;
}

} // namespace tessaru
