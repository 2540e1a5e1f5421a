#pragma once

#include "display/Bitmap.h"
#include "display/DisplayObjectContainer.h"

#include <QSizeF>

#include <memory>

namespace tessaru {

// A picture of the image library. At scale 1 it has the asset's pixel size (its natural size,
// which layouts rely on) while its pixels may be rendered at a higher resolution so that it stays
// sharp when stretched on a dense screen. Stretch it through width/height or its scale.
class Picture : public DisplayObjectContainer {
public:
    // `naturalSize` is the asset's pixel size; `data` holds the pixels at any resolution.
    Picture(const std::shared_ptr<BitmapData>& data, QSizeF naturalSize);

    [[nodiscard]] QSizeF naturalSize() const { return m_naturalSize; }
    [[nodiscard]] double pixelWidth() const { return m_naturalSize.width(); }
    [[nodiscard]] double pixelHeight() const { return m_naturalSize.height(); }
    [[nodiscard]] const std::shared_ptr<BitmapData>& bitmapData() const { return m_bitmap->bitmapData(); }
    [[nodiscard]] bool smoothing() const { return m_bitmap->smoothing(); }
    void setSmoothing(bool on) { m_bitmap->setSmoothing(on); }

    // Frees the pixels (this picture's share of them); the picture draws nothing afterwards but
    // keeps its natural size.
    void dispose();
    [[nodiscard]] bool isDisposed() const { return !m_bitmap->bitmapData(); }

protected:
    // The natural rectangle, so that the size holds also once the pixels are gone.
    [[nodiscard]] QRectF contentBounds(bool withStrokes) const override;

private:
    QSizeF m_naturalSize;
    std::shared_ptr<Bitmap> m_bitmap;
};

} // namespace tessaru
