#include "ui/BitmapPoll.h"

#include "display/IdleWorker.h"
#include "display/LayerPool.h"
#include "foundation/Console.h"
#include "foundation/FrameTicker.h"

#include <algorithm>
#include <chrono>

namespace tessaru {

BitmapPoll::~BitmapPoll() {
    FrameTicker::remove(this);
}

std::shared_ptr<BitmapData> BitmapPoll::borrowBitmap(int32_t width, int32_t height, bool transparent) {
    const auto match = std::find_if(m_available.begin(), m_available.end(), [&](const auto& b) {
        return b->image().width() == width && b->image().height() == height && b->transparent() == transparent;
    });
    std::shared_ptr<BitmapData> bitmap;
    const Reservation& r = m_reservation;
    if (match != m_available.end()) {
        bitmap = *match;
        m_available.erase(match);
    } else if (m_filling.valid() && r.width == width && r.height == height && r.transparent == transparent) {
        // The one being made is waited for: it started frames ago, and a new one would cost more.
        bitmap = std::make_shared<BitmapData>(m_filling.get());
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
    bitmap->setShownSize({});
    m_available.push_back(bitmap);
}

void BitmapPoll::reserve(int32_t width, int32_t height, bool transparent, std::size_t count) {
    // Bitmaps of an earlier screen size (a window that was resized) are let go of once not lent.
    if (width > 0 && height > 0)
        std::erase_if(m_available, [&](const auto& b) {
            return b->transparent() == transparent && b->image().size() != QSize(width, height);
        });
    m_reservation = {width, height, transparent, count};
    if (width <= 0 || height <= 0 || countOf(m_reservation) >= count) {
        if (!m_filling.valid())
            FrameTicker::remove(this);
        return;
    }
    FrameTicker::add(
        this, [this] { makeReserved(); }, [] { return FrameTicker::NOW; });
}

std::size_t BitmapPoll::countOf(const Reservation& r) const {
    const auto matches = [&](const auto& b) {
        return b->image().size() == QSize(r.width, r.height) && b->transparent() == r.transparent;
    };
    return static_cast<std::size_t>(std::count_if(m_available.begin(), m_available.end(), matches) +
                                    std::count_if(m_inUse.begin(), m_inUse.end(), matches));
}

void BitmapPoll::makeReserved() {
    const Reservation& r = m_reservation;
    if (m_filling.valid()) {
        if (m_filling.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return;
        QImage image = m_filling.get();
        // One made for a reservation that another replaced is dropped.
        if (image.width() == r.width && image.height() == r.height && image.hasAlphaChannel() == r.transparent)
            m_available.push_back(std::make_shared<BitmapData>(std::move(image)));
    }
    if (countOf(r) >= r.count || r.width <= 0 || r.height <= 0) {
        FrameTicker::remove(this);
        return;
    }
    // Fresh memory costs most the first time it is written (a whole screen's worth takes several
    // milliseconds, more when the system has to gather a huge page): that is done in idle time.
    m_filling = IdleWorker::run([size = QSize(r.width, r.height), transparent = r.transparent] {
        QImage image =
            LayerPool::allocateImage(size, transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        // Row by row, on this thread: QImage::fill would hand a large image to Qt's thread pool,
        // whose threads run at the normal priority.
        const uint32_t pixel = transparent ? 0u : 0xFF000000u;
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
            std::fill(row, row + image.width(), pixel);
        }
        return image;
    });
}

qsizetype BitmapPoll::bytes() const {
    qsizetype total = 0;
    for (const auto* list : {&m_available, &m_inUse})
        for (const auto& bitmap : *list)
            total += bitmap->image().sizeInBytes();
    return total;
}

} // namespace tessaru
