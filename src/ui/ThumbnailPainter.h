#pragma once

#include <QImage>
#include <QSize>

class QSvgRenderer;

namespace tessaru {

// Paints the new-game wizard's pictures of the methods: a small board with the prompt tile above
// three answer tiles, the right one framed. Reading shows a kana asking for its romanization;
// writing the other way round; typing shows a kana over an input holding its sound.
class ThumbnailPainter {
public:
    ThumbnailPainter() = delete;

    struct Faces {
        QSvgRenderer* big{nullptr};
        QSvgRenderer* small[3]{nullptr, nullptr, nullptr};
    };
    // `size` in pixels; `scale` is pixels per unit of the picture's natural size.
    enum class Method { Read, Write, Type, Draw };
    [[nodiscard]] static QImage method(Method method, QSize size, double scale, const QImage& background,
                                       const Faces& faces);
};

} // namespace tessaru
