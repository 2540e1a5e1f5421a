#pragma once

#include "display/BitmapData.h"

#include <QString>

#include <memory>

namespace tessaru {

// Backgrounds made for the area they cover, once per size and shared: every information page shows
// the same paper, header and footer at the same size, so each is painted once (ImageLibrary paints
// textures and bars at any size) and then drawn at identity scale (an opaque picture stays opaque,
// the fastest to draw).
class StretchedImages {
public:
    StretchedImages() = delete;

    // The named picture made for width × height pixels; null for an unknown name or an empty
    // size. The pixels are shared: do not draw into them.
    [[nodiscard]] static std::shared_ptr<BitmapData> get(const QString& name, int width, int height);
    // Forgets every image (images made before ImageLibrary::clearCache() are not returned either).
    static void clear();
};

} // namespace tessaru
