/*
 * Holds pixels, edits them in place and tells each registered Bitmap when they change. A null
 * image is the one sign of absent pixels: bad sizes, a failed allocation and dispose() all lead to
 * it, and the drawing operations return at once on it. Viewers are raw pointers, added and removed
 * by the nodes as they take and drop the data.
 */
#include "display/BitmapData.h"

#include "display/Bitmap.h"
#include "display/FilterRenderer.h"
#include "display/LayerPool.h"
#include "display/Renderer.h"

#include <QPainter>

#include <algorithm>

namespace tessaru {

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillArgb) : m_transparent(transparent) {
    if (width <= 0 || height <= 0)
        return;
    m_image = LayerPool::allocateImage(QSize(width, height),
                                       transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (m_image.isNull())
        return;
    // Opaque images keep 0xFF in the top byte, so it is forced here: 0x00336699 fills as
    // 0xFF336699.
    m_image.fill(transparent ? QColor::fromRgba(fillArgb) : QColor::fromRgb(fillArgb | 0xFF000000u));
    m_shownSize = m_image.size();
}

BitmapData::BitmapData(QImage image) : BitmapData(std::move(image), QSize()) {}

BitmapData::BitmapData(QImage image, QSize shownSize)
    : m_shownSize(shownSize.isEmpty() ? image.size() : shownSize), m_transparent(image.hasAlphaChannel()) {
    // The size and the alpha flag are read in the initializer list, before the image is moved away
    // here.
    m_image =
        std::move(image).convertToFormat(m_transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

BitmapData::~BitmapData() {
    for (Bitmap* b : m_viewers)
        b->m_data.reset();
}

void BitmapData::setShownSize(QSize size) {
    // Each side is limited on its own: for 100 × 50 pixels, a request of 300 × 80 becomes 200 ×
    // 80.
    size = size.isEmpty() ? m_image.size() : size.boundedTo(m_image.size() * 2);
    if (size == m_shownSize)
        return;
    m_shownSize = size;
    notifyChanged();
}

void BitmapData::notifyChanged() {
    // Iterates over a copy, so the loop does not depend on the list staying unchanged while nodes
    // react.
    const std::vector<Bitmap*> viewers = m_viewers;
    for (Bitmap* b : viewers)
        b->pixelsChanged();
}

void BitmapData::fillRect(const QRect& rect, uint32_t argb) {
    if (m_image.isNull())
        return;
    QPainter p(&m_image);
    // Source mode replaces pixels instead of blending, so filling with 0 clears a transparent
    // bitmap.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect, m_transparent ? QColor::fromRgba(argb) : QColor::fromRgb(argb | 0xFF000000u));
    p.end();
    notifyChanged();
}

void BitmapData::draw(const DisplayObject& source, const QTransform& matrix, std::optional<QRect> clip,
                      std::optional<uint32_t> background) {
    if (m_image.isNull())
        return;
    if (background && !m_transparent)
        *background |= 0xFF000000u;
    Renderer::drawSubtree(m_image, source, matrix, clip, background);
    notifyChanged();
}

void BitmapData::applyFilter(const BitmapFilter& filter) {
    if (m_image.isNull())
        return;
    if (const auto* blur = std::get_if<BlurFilter>(&filter)) {
        // Both formats keep 32 bits per pixel with alpha on top (opaque images hold 0xFF there).
        FilterRenderer::blur(m_image, blur->blurX, blur->blurY, blur->quality);
    } else {
        // These filters get a premultiplied ARGB image; an opaque bitmap is converted back
        // afterwards to keep its format.
        QImage work = m_image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        FilterRenderer::apply(work, filter);
        m_image = m_transparent ? std::move(work) : work.convertToFormat(QImage::Format_RGB32);
    }
    notifyChanged();
}

void BitmapData::dispose() {
    if (m_image.isNull())
        return;
    m_image = QImage();
    notifyChanged();
}

void BitmapData::addViewer(Bitmap* b) {
    m_viewers.push_back(b);
}

void BitmapData::removeViewer(Bitmap* b) {
    std::erase(m_viewers, b);
}

} // namespace tessaru
