#include "ui/BitmapPoll.h"

#include "display/LayerPool.h"
#include "foundation/Console.h"
#include "foundation/FrameTicker.h"

#include <algorithm>

namespace tessaru {

namespace {
constexpr qsizetype kBytesPerFrame = qsizetype{1} << 20;
} // namespace

BitmapPoll::~BitmapPoll() {
    FrameTicker::remove(this);
}

std::shared_ptr<BitmapData> BitmapPoll::borrowBitmap(int32_t width, int32_t height, bool transparent) {
    const auto match = std::find_if(m_available.begin(), m_available.end(), [&](const auto& b) {
        return b->width() == width && b->height() == height && b->transparent() == transparent;
    });
    std::shared_ptr<BitmapData> bitmap;
    if (match != m_available.end()) {
        bitmap = *match;
        m_available.erase(match);
    } else {
        bitmap = std::make_shared<BitmapData>(width, height, transparent, 0);
    }
    m_inUse.push_back(bitmap);
    return bitmap;
}

void BitmapPoll::returnBitmap(const std::shared_ptr<BitmapData>& bitmap) {
    const auto it = std::find(m_inUse.begin(), m_inUse.end(), bitmap);
    if (it == m_inUse.end()) {
        error("The bitmap being returned is not listed as used");
        return;
    }
    m_inUse.erase(it);
    m_available.push_back(bitmap);
}

void BitmapPoll::reserve(int32_t width, int32_t height, bool transparent, std::size_t count) {
    if (width != m_reservation.width || height != m_reservation.height || transparent != m_reservation.transparent) {
        m_pending = QImage();
        m_pendingRows = 0;
    }
    m_reservation = {width, height, transparent, count};
    if (width <= 0 || height <= 0 || countOf(m_reservation) >= count) {
        FrameTicker::remove(this);
        m_pending = QImage();
        return;
    }
    FrameTicker::add(
        this, [this] { makeReserved(); }, [] { return FrameTicker::NOW; });
}

std::size_t BitmapPoll::countOf(const Reservation& r) const {
    const auto matches = [&](const auto& b) {
        return b->width() == r.width && b->height() == r.height && b->transparent() == r.transparent;
    };
    return static_cast<std::size_t>(std::count_if(m_available.begin(), m_available.end(), matches) +
                                    std::count_if(m_inUse.begin(), m_inUse.end(), matches));
}

void BitmapPoll::makeReserved() {
    const Reservation& r = m_reservation;
    if (countOf(r) < r.count) {
        // Fresh memory costs most the first time it is written: a whole screen's worth at once takes
        // a frame or more, so each frame fills only a band of the next bitmap.
        if (m_pending.isNull()) {
            m_pending = LayerPool::allocateImage(
                QSize(r.width, r.height), r.transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
            m_pendingRows = 0;
        }
        const int rowsPerFrame =
            std::max(1, static_cast<int>(kBytesPerFrame / std::max<qsizetype>(1, m_pending.bytesPerLine())));
        const int end = std::min(m_pending.height(), m_pendingRows + rowsPerFrame);
        const uint32_t fill = r.transparent ? 0u : 0xFF000000u;
        for (int y = m_pendingRows; y < end; ++y) {
            auto* line = reinterpret_cast<uint32_t*>(m_pending.scanLine(y));
            std::fill(line, line + m_pending.width(), fill);
        }
        m_pendingRows = end;
        if (m_pendingRows == m_pending.height()) {
            m_available.push_back(std::make_shared<BitmapData>(std::move(m_pending)));
            m_pending = QImage();
        }
    }
    if (countOf(r) >= r.count)
        FrameTicker::remove(this);
}

} // namespace tessaru
