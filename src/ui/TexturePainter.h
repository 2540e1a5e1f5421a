#pragma once

#include <QImage>
#include <QSize>

namespace tessaru {

// Paints the textures of the image library (wood, dirty paper, the game background) by code, at
// any pixel size. The same size always gives the same picture: the grain comes from a fixed seed,
// not from the program's random generator.
class TexturePainter {
public:
    TexturePainter() = delete;

    // Warm vertical planks with grain, seams and a soft vignette (opaque).
    [[nodiscard]] static QImage wood(QSize size);
    // Warm off-white paper with fibres, faint stains and darker edges (opaque).
    [[nodiscard]] static QImage dirtyPaper(QSize size);
    // Deep lacquer red-brown with a faint wave pattern and a vignette (opaque).
    [[nodiscard]] static QImage gameBackground(QSize size);
};

} // namespace tessaru
