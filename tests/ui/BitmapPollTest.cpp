#include "ui/BitmapPoll.h"
#include "foundation/Console.h"
#include "foundation/FrameTicker.h"

#include <gtest/gtest.h>

#include <QStringList>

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
    QStringList lines;
    Console::setTraceSink([&](const QString& line) { lines << line; });
    auto lent = pool.borrowBitmap(10, 10);
    pool.returnBitmap(lent);
    EXPECT_TRUE(lines.isEmpty());
    pool.returnBitmap(lent);
    pool.returnBitmap(std::make_shared<BitmapData>(10, 10, false));
    Console::setTraceSink({});
#ifdef TESSARU_DEBUG_BUILD
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains("The bitmap being returned is not listed as used"));
#else
    EXPECT_TRUE(lines.isEmpty());
#endif
    EXPECT_EQ(pool.numAvailable(), 1u);
    EXPECT_EQ(pool.numInUse(), 0u);
}

// Reserved bitmaps are made one after another, a small one in a frame; the ones already lent count
// towards the number.
TEST(BitmapPollTest, ReserveMakesBitmapsUntilThePoolHoldsTheCount) {
    BitmapPoll pool;
    const auto lent = pool.borrowBitmap(64, 32, false);
    const auto other = pool.borrowBitmap(64, 32, true);
    pool.reserve(64, 32, false, 3);
    EXPECT_EQ(pool.numAvailable(), 0u);
    for (const std::size_t expected : {1u, 2u, 2u}) {
        FrameTicker::tick();
        EXPECT_EQ(pool.numAvailable(), expected);
    }
    EXPECT_FALSE(FrameTicker::has(&pool));
    const auto a = pool.borrowBitmap(64, 32, false);
    const auto b = pool.borrowBitmap(64, 32, false);
    EXPECT_EQ(pool.numAvailable() + pool.numInUse(), 4u);
    EXPECT_EQ(a->image().pixel(0, 0), 0xFF000000u);

    pool.reserve(16, 16, true, 1);
    EXPECT_TRUE(FrameTicker::has(&pool));
}

// A large bitmap is filled a band of rows a frame (a mebibyte: 256 rows of 1024 pixels) and lent
// only once it is whole.
TEST(BitmapPollTest, ALargeReservedBitmapIsFilledOverSeveralFrames) {
    BitmapPoll pool;
    pool.reserve(1024, 600, false, 1);
    for (int frame = 0; frame < 2; ++frame) {
        FrameTicker::tick();
        EXPECT_EQ(pool.numAvailable(), 0u) << frame;
    }
    FrameTicker::tick();
    ASSERT_EQ(pool.numAvailable(), 1u);
    EXPECT_FALSE(FrameTicker::has(&pool));
    const auto bitmap = pool.borrowBitmap(1024, 600, false);
    EXPECT_FALSE(bitmap->transparent());
    for (const QPoint p : {QPoint(0, 0), QPoint(1023, 255), QPoint(0, 256), QPoint(1023, 599)})
        EXPECT_EQ(bitmap->image().pixel(p), 0xFF000000u) << p.x() << "," << p.y();
    EXPECT_EQ(pool.numAvailable() + pool.numInUse(), 1u);
}

TEST(BitmapPollTest, APoolThatDiesWithAReservationStopsMakingBitmaps) {
    const void* address = nullptr;
    {
        BitmapPoll pool;
        pool.reserve(8, 8, false, 2);
        address = &pool;
        EXPECT_TRUE(FrameTicker::has(address));
    }
    EXPECT_FALSE(FrameTicker::has(address));
    FrameTicker::tick();
}

} // namespace
} // namespace tessaru
