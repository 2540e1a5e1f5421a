#pragma once

#include "display/BitmapData.h"

#include <QImage>

#include <cstdint>
#include <future>
#include <memory>
#include <vector>

namespace tessaru {

// A pool of off-screen bitmaps that the overlay layers borrow for their blurred backgrounds. A
// borrowed bitmap comes back with the pixels its last user left (they are not cleared) and shown at
// its own size again. The pool keeps the bitmaps it made, in practice one of the size an overlay's
// background takes; a reservation for a new size lets go of the available ones of other sizes.
// Sizes are in pixels (a bitmap may be shown larger, see BitmapData::setShownSize).
class BitmapPoll {
public:
    BitmapPoll() = default;
    ~BitmapPoll();
    BitmapPoll(const BitmapPoll&) = delete;
    BitmapPoll& operator=(const BitmapPoll&) = delete;

    // A bitmap of exactly that size and transparency: the first available match, else the one being
    // made for a reservation of that kind (waited for), else a new one filled with 0 (black, or
    // fully transparent).
    [[nodiscard]] std::shared_ptr<BitmapData> borrowBitmap(int32_t width, int32_t height, bool transparent = false);
    // Makes a borrowed bitmap available again; a bitmap the pool did not lend is left alone (and an
    // error logged).
    void returnBitmap(const std::shared_ptr<BitmapData>& bitmap);
    // Makes bitmaps of that size and transparency ahead of need, one after another on a worker
    // thread (collected at the frames' ticks), until the pool holds `count` of them (lent or not),
    // so that their first borrowers do not pay for fresh memory in the frame that needs them. A
    // later call replaces a reservation still under way; one of another size drops the available
    // bitmaps (of that transparency) of other sizes.
    void reserve(int32_t width, int32_t height, bool transparent, std::size_t count);

    [[nodiscard]] std::size_t numAvailable() const { return m_available.size(); }
    [[nodiscard]] std::size_t numInUse() const { return m_inUse.size(); }
    // Bytes of the pixels of every bitmap the pool made (for benchmarks).
    [[nodiscard]] qsizetype bytes() const;

private:
    struct Reservation {
        int32_t width;
        int32_t height;
        bool transparent;
        std::size_t count;
    };
    [[nodiscard]] std::size_t countOf(const Reservation& r) const;
    void makeReserved();

    Reservation m_reservation{};
    // The reserved bitmap being made on a worker thread (waited for when the pool dies).
    std::future<QImage> m_filling;
    std::vector<std::shared_ptr<BitmapData>> m_available;
    std::vector<std::shared_ptr<BitmapData>> m_inUse;
};

} // namespace tessaru
