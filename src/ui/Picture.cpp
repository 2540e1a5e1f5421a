#include "ui/Picture.h"

namespace tessaru {

Picture::Picture(const std::shared_ptr<BitmapData>& data, QSizeF naturalSize)
    : m_naturalSize(naturalSize), m_bitmap(std::make_shared<Bitmap>(data)) {
    if (data && data->width() > 0 && data->height() > 0) {
        m_bitmap->setScaleX(naturalSize.width() / data->width());
        m_bitmap->setScaleY(naturalSize.height() / data->height());
    }
    addChild(m_bitmap);
}

QRectF Picture::contentBounds(bool withStrokes) const {
    (void)withStrokes;
    return {QPointF(0, 0), m_naturalSize};
}

void Picture::dispose() {
    // Every picture has its own BitmapData; the cached image it was made from stays with the library.
    if (const auto& data = m_bitmap->bitmapData())
        data->dispose();
    m_bitmap->setBitmapData(nullptr);
}

} // namespace tessaru
