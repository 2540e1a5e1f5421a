#pragma once

#include "display/BitmapData.h"

#include <QString>

#include <memory>

namespace tessaru {

// Backgrounds stretched to the area they cover, made once per size and shared: every information
// page shows the same paper, header and footer at the same size, so each is resampled once and then
// drawn at identity scale (an opaque picture stays opaque, the fastest to draw). The pictures come
// from ImageLibrary at the current density.
class StretchedImages {
public:
    StretchedImages() = delete;

    // The named picture resampled (smoothly) to width × height pixels; null for an unknown name or
    // an empty size. The pixels are shared: do not draw into them.
    [[nodiscard]] static std::shared_ptr<BitmapData> get(const QString& name, int width, int height);
    // Forgets every image (after the density changed).
    static void clear();
};

} // namespace tessaru
