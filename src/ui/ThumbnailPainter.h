#pragma once

#include <QImage>
#include <QSize>

class QSvgRenderer;

namespace tessaru {

// Paints the new-game wizard's pictures of the two methods: a small board with the prompt tile
// above three answer tiles, the right one framed. Reading shows a kana asking for its
// romanization; writing the other way round.
class ThumbnailPainter {
public:
    ThumbnailPainter() = delete;

    struct Faces {
        QSvgRenderer* big{nullptr};
        QSvgRenderer* small[3]{nullptr, nullptr, nullptr};
    };
    // `size` in pixels; `scale` is pixels per unit of the picture's natural size.
    [[nodiscard]] static QImage method(bool write, QSize size, double scale, const QImage& background,
                                       const Faces& faces);
};

} // namespace tessaru
