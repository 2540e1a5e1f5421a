#include "LogCapture.h"

#include "foundation/Console.h"
#include "foundation/FrameTicker.h"
#include "ui/BitmapPoll.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <chrono>
#include <thread>

namespace tessaru {
namespace {

TEST(BitmapPollTest, SameSizeAndTransparencyReuseTheBitmap) {
    BitmapPoll pool;
    auto first = pool.borrowBitmap(100, 50);
    EXPECT_EQ(first->width(), 100);
    EXPECT_EQ(first->height(), 50);
    EXPECT_FALSE(first->transparent());
    EXPECT_EQ(first->image().pixel(0, 0), qRgb(0, 0, 0));
    first->fillRect(QRect(0, 0, 10, 10), 0xFFFF0000);
    pool.returnBitmap(first);

    auto again = pool.borrowBitmap(100, 50);
    EXPECT_EQ(again, first);
    // The old pixels come back as they were left.
    EXPECT_EQ(again->image().pixel(0, 0), qRgb(255, 0, 0));

    const struct {
        const char* name;
        int w, h;
        bool transparent;
    } others[] = {{"taller", 100, 51}, {"wider", 101, 50}, {"transparent", 100, 50, true}};
    pool.returnBitmap(again);
    for (const auto& o : others) {
        SCOPED_TRACE(o.name);
        auto b = pool.borrowBitmap(o.w, o.h, o.transparent);
        EXPECT_NE(b, first);
        EXPECT_EQ(b->transparent(), o.transparent);
        if (o.transparent) {
            EXPECT_EQ(b->image().pixel(0, 0), 0u);
        }
    }
    EXPECT_EQ(pool.numAvailable(), 1u);
    EXPECT_EQ(pool.numInUse(), 3u);
}

TEST(BitmapPollTest, FirstAvailableMatchIsLentAndTwoBorrowsGetTwoBitmaps) {
    BitmapPoll pool;
    auto a = pool.borrowBitmap(20, 20);
    auto b = pool.borrowBitmap(20, 20);
    EXPECT_NE(a, b);
    pool.returnBitmap(b);
    pool.returnBitmap(a);
    EXPECT_EQ(pool.borrowBitmap(20, 20), b);
    EXPECT_EQ(pool.borrowBitmap(20, 20), a);
}

TEST(BitmapPollTest, ReturningTwiceOrAStrangerLogsAndChangesNothing) {
    BitmapPoll pool;
    testing_support::LogCapture log;
    const QStringList& lines = log.lines();
    auto lent = pool.borrowBitmap(10, 10);
    pool.returnBitmap(lent);
    EXPECT_TRUE(lines.isEmpty());
    pool.returnBitmap(lent);
    pool.returnBitmap(std::make_shared<BitmapData>(10, 10, false));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains("The bitmap being returned is not listed as used"));
    EXPECT_EQ(pool.numAvailable(), 1u);
    EXPECT_EQ(pool.numInUse(), 0u);
}

// Ticks frames until the pool has finished its reservation (a worker makes the bitmaps).
bool tickUntilReserved(const BitmapPoll& pool) {
    for (int i = 0; i < 2000 && FrameTicker::has(&pool); ++i) {
        FrameTicker::tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return !FrameTicker::has(&pool);
}

// Reserved bitmaps are made one after another off the interface thread and become available at a
// frame's tick; the ones already lent count towards the number.
TEST(BitmapPollTest, ReserveMakesBitmapsUntilThePoolHoldsTheCount) {
    BitmapPoll pool;
    const auto lent = pool.borrowBitmap(64, 32, false);
    const auto other = pool.borrowBitmap(64, 32, true);
    pool.reserve(64, 32, false, 3);
    EXPECT_EQ(pool.numAvailable(), 0u);
    ASSERT_TRUE(tickUntilReserved(pool));
    EXPECT_EQ(pool.numAvailable(), 2u);
    const auto a = pool.borrowBitmap(64, 32, false);
    const auto b = pool.borrowBitmap(64, 32, false);
    EXPECT_EQ(pool.numAvailable() + pool.numInUse(), 4u);
    EXPECT_EQ(a->image().pixel(0, 0), 0xFF000000u);
    EXPECT_FALSE(a->transparent());

    pool.reserve(16, 16, true, 1);
    EXPECT_TRUE(FrameTicker::has(&pool));
    ASSERT_TRUE(tickUntilReserved(pool));
    const auto clear = pool.borrowBitmap(16, 16, true);
    EXPECT_TRUE(clear->transparent());
    EXPECT_EQ(clear->image().pixel(15, 15), 0u);
}

// A bitmap being made for a reservation that a later one replaced is not kept.
TEST(BitmapPollTest, ABitmapMadeForAReplacedReservationIsDropped) {
    BitmapPoll pool;
    pool.reserve(1024, 600, false, 1);
    FrameTicker::tick();
    pool.reserve(32, 32, false, 1);
    ASSERT_TRUE(tickUntilReserved(pool));
    EXPECT_EQ(pool.numAvailable(), 1u);
    EXPECT_EQ(pool.borrowBitmap(32, 32, false)->width(), 32);
    EXPECT_EQ(pool.numAvailable(), 0u);
}

// A window resized to a new screen size: the pool keeps bitmaps of the new size only.
TEST(BitmapPollTest, AReservationOfANewSizeLetsGoOfAvailableBitmapsOfOtherSizes) {
    BitmapPoll pool;
    const auto old = pool.borrowBitmap(64, 32, false);
    const auto lent = pool.borrowBitmap(64, 32, false);
    pool.returnBitmap(old);
    pool.returnBitmap(pool.borrowBitmap(16, 16, true));
    ASSERT_EQ(pool.numAvailable(), 2u);
    pool.reserve(80, 40, false, 1);
    ASSERT_TRUE(tickUntilReserved(pool));
    EXPECT_EQ(pool.numAvailable(), 2u); // the new one and the transparent one
    EXPECT_EQ(pool.numInUse(), 1u);     // a lent one stays lent
    EXPECT_EQ(pool.borrowBitmap(80, 40, false)->width(), 80);
    EXPECT_EQ(pool.borrowBitmap(16, 16, true)->width(), 16);
    EXPECT_EQ(pool.numAvailable(), 0u);
}

TEST(BitmapPollTest, APoolThatDiesWithAReservationStopsMakingBitmaps) {
    const void* address = nullptr;
    {
        BitmapPoll pool;
        pool.reserve(8, 8, false, 2);
        address = &pool;
        EXPECT_TRUE(FrameTicker::has(address));
        FrameTicker::tick();
    }
    EXPECT_FALSE(FrameTicker::has(address));
    FrameTicker::tick();
}

} // namespace
} // namespace tessaru
