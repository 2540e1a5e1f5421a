#pragma once

#include "display/BitmapFilter.h"
#include "foundation/ColorTransform.h"

#include <QImage>
#include <QMargins>

namespace tessaru {

// The pixel work of filters and colour transforms, on premultiplied ARGB32 images.
class FilterRenderer {
public:
    FilterRenderer() = delete;

    // How far a filter's output reaches beyond its input, in pixels.
    [[nodiscard]] static QMargins padding(const BitmapFilter& filter);
    [[nodiscard]] static QMargins padding(const FilterList& filters);
    // Applies the filter to `image` (which must already have room for its padding).
    static void apply(QImage& image, const BitmapFilter& filter);
    static void applyColorTransform(QImage& image, const ColorTransform& ct);
    // Box blur with `quality` passes; large blurs of large images run at reduced resolution.
    static void blur(QImage& image, double blurX, double blurY, int quality);
};

} // namespace tessaru
