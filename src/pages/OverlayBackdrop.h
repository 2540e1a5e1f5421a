#pragma once

#include <QImage>
#include <QSize>
#include <QTransform>

#include <cstdint>
#include <memory>

class QElapsedTimer;

namespace tessaru {

class BitmapData;
class DisplayObject;

// The blurred, tinted still image behind an open overlay layer, made a step at a time so that no
// frame does much of it: the pages are drawn a band at a time into a small buffer, each band
// averaged down into the reduced image at once (no screen-sized image is drawn); then the reduced
// image is blurred and tinted; then it is enlarged into the image shown. From a blur that reduces
// by 2 or more, the image shown has half the layer's resolution and is drawn with each pixel
// doubled: the blur leaves no detail that the doubling could lose, and it takes a quarter of the
// memory. That image is borrowed from the shared bitmap pool; the bands are drawn in its memory
// before it is filled.
class OverlayBackdrop {
public:
    enum class Step { Idle, Drawing, Blurring, Enlarging };

    // The pixels of the image shown behind a layer of `layerSize` (what the pool keeps ready).
    [[nodiscard]] static QSize imageSize(QSize layerSize, double blur);
    // Asks the pool to keep an image ready for a layer of that size.
    static void reserve(QSize layerSize, double blur);

    OverlayBackdrop() = default;
    ~OverlayBackdrop();
    OverlayBackdrop(const OverlayBackdrop&) = delete;
    OverlayBackdrop& operator=(const OverlayBackdrop&) = delete;

    [[nodiscard]] Step step() const { return m_step; }
    // The layer size of the image being made (while not Idle).
    [[nodiscard]] QSize size() const { return m_size; }
    // Starts an image of `pages` (`toLayer` maps them into the layer) for a layer of `size`.
    void start(QSize size, double blur, uint32_t tint, double tintAlpha);
    // Draws and reduces bands of the pages until `budgetNs` of `frame` is spent; whether all are
    // done. The caller hides whatever must not be part of the image while this runs.
    bool drawWithin(const DisplayObject& pages, const QTransform& toLayer, const QElapsedTimer& frame,
                    int64_t budgetNs);
    void blurAndTint();
    // The image shown at the layer's size, borrowed from the pool (returned by its user).
    [[nodiscard]] std::shared_ptr<BitmapData> enlarge();
    void cancel();

private:
    Step m_step{Step::Idle};
    QSize m_size;
    double m_blur{0};
    uint32_t m_tint{0};
    double m_tintAlpha{0};
    QImage m_small;
    // The image that is shown in the end, borrowed at the start.
    std::shared_ptr<BitmapData> m_target;
    int m_nextRow{0};
};

} // namespace tessaru
