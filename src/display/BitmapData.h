#pragma once

#include "display/BitmapFilter.h"

#include <QImage>
#include <QRect>
#include <QTransform>

#include <cstdint>
#include <optional>
#include <vector>

namespace tessaru {

class Bitmap;
class DisplayObject;

// Pixels shared by any number of Bitmap nodes. Transparent bitmaps are premultiplied ARGB32,
// opaque ones RGB32 (the fastest to draw). Whoever changes the pixels through image() calls
// notifyChanged() so that the nodes showing them repaint; the other operations do it themselves.
class BitmapData {
public:
    // A w × h bitmap filled with `fillArgb` (0xAARRGGBB; the alpha is ignored when opaque).
    BitmapData(int width, int height, bool transparent = true, uint32_t fillArgb = 0);
    explicit BitmapData(QImage image);
    // An image shown at `shownSize`, larger than its pixels: a soft picture (a painted texture) kept
    // at half the resolution, ceil(shownSize / 2) pixels each way, and drawn with each pixel doubled
    // (see PixelDoubling). width() and height() are the shown size; drawing into it and filters work
    // on its pixels.
    BitmapData(QImage image, QSize shownSize);
    BitmapData(const BitmapData&) = delete;
    BitmapData& operator=(const BitmapData&) = delete;
    ~BitmapData();

    [[nodiscard]] int width() const { return m_image.isNull() ? 0 : m_shownSize.width(); }
    [[nodiscard]] int height() const { return m_image.isNull() ? 0 : m_shownSize.height(); }
    // Whether the pixels are fewer than the shown size (see the constructor).
    [[nodiscard]] bool isScaledUp() const { return !m_image.isNull() && m_shownSize != m_image.size(); }
    // Shows the pixels at `size`, at most twice theirs each way (empty: at their own size).
    void setShownSize(QSize size);
    [[nodiscard]] bool transparent() const { return m_transparent; }
    [[nodiscard]] bool isDisposed() const { return m_image.isNull(); }
    [[nodiscard]] const QImage& image() const { return m_image; }
    [[nodiscard]] QImage& image() { return m_image; }
    void notifyChanged();

    void fillRect(const QRect& rect, uint32_t argb);
    // Draws `source` and its subtree into the bitmap: `matrix` maps the source's local space to
    // the bitmap's pixels (the source's own position and transform are ignored, as are its
    // ancestors'); `clip` limits the pixels touched.
    // With a `background` colour (ARGB), the area is first filled with it where the drawing does not
    // cover it with opaque pixels.
    void draw(const DisplayObject& source, const QTransform& matrix = {}, std::optional<QRect> clip = std::nullopt,
              std::optional<uint32_t> background = std::nullopt);
    // Applies a filter in place over the whole bitmap (blurs larger than a few pixels run at a
    // reduced resolution).
    void applyFilter(const BitmapFilter& filter);
    // Frees the pixels; nodes showing them draw nothing afterwards.
    void dispose();

private:
    friend class Bitmap;
    void addViewer(Bitmap* b);
    void removeViewer(Bitmap* b);

    QImage m_image;
    QSize m_shownSize;
    bool m_transparent{true};
    std::vector<Bitmap*> m_viewers;
};

} // namespace tessaru
