#pragma once

#include "ui/Picture.h"

#include <QImage>
#include <QPoint>
#include <QTransform>

#include <memory>

namespace tessaru {

// The face picture of a game piece. Every piece of a kind shows the same pixels at the same size,
// so the face's rasterization at device resolution is made once per face image and scale and
// shared by the pieces that show it (as a cached picture's layer, placed on whole device pixels),
// instead of each piece rasterizing its own copy. A piece's own layer then only composites it.
// Interface thread only.
class PieceFace : public Picture {
public:
    // Takes over the pixels and natural size of `picture` (a picture of the image library).
    explicit PieceFace(const Picture& picture);
    ~PieceFace() override;

    // Makes the shared rasterization for `toDevice` (the face's local-to-device transform; only its
    // linear part counts) ahead, unless it is there: for idle time before the face first shows.
    void prepare(const QTransform& toDevice) const;

    // While a keeper lives, rasterizations no face shows any more stay for the next pieces (the
    // next round's); without one they go with the last face that shows them. Bounded in number.
    class Keeper {
    public:
        Keeper();
        ~Keeper();
        Keeper(const Keeper&) = delete;
        Keeper& operator=(const Keeper&) = delete;
    };
    // Bytes of the shared rasterizations held now.
    [[nodiscard]] static qsizetype sharedBytes();

    struct Layer;

protected:
    void paintContent(QPainter& painter) const override;
    [[nodiscard]] QRectF inkBounds() const override;
    // Where the bitmap it stands for would take the pointer.
    [[nodiscard]] bool hitTestContent(QPointF local, bool shape) const override;

private:
    [[nodiscard]] const Layer* layerFor(const QTransform& toDevice) const;

    // The extent the picture's own bitmap gives it (it may differ from the natural rectangle by a
    // rounding error), so that the face covers exactly what a cached picture would.
    QRectF m_extent;
    QRectF m_bitmapRect;
    mutable std::shared_ptr<const Layer> m_layer;
};

} // namespace tessaru
