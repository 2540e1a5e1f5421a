#include "ui/BitmapPoll.h"

#include "foundation/Console.h"
#include "foundation/FrameTicker.h"

#include <algorithm>

namespace tessaru {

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
    m_reservation = {width, height, transparent, count};
    if (width <= 0 || height <= 0 || countOf(m_reservation) >= count) {
        FrameTicker::remove(this);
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
    if (countOf(r) < r.count)
        m_available.push_back(std::make_shared<BitmapData>(r.width, r.height, r.transparent, 0));
    if (countOf(r) >= r.count)
        FrameTicker::remove(this);
}

} // namespace tessaru
