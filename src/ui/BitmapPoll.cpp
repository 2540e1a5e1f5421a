#include "ui/BitmapPoll.h"

#include "foundation/Console.h"

#include <algorithm>

namespace tessaru {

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

} // namespace tessaru
