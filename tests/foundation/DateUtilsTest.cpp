/*
 * Checks how date texts are parsed, how dates are added and subtracted, and how a span of time is
 * put into words. Most checks run from tables of input and expected result, and instants are
 * compared as milliseconds since the epoch, so the zone or form of a returned date does not
 * matter. The span tests tie the parts together: what subtraction returns is passed straight to
 * addition and to the wording function.
 */
#include "foundation/DateUtils.h"

#include <gtest/gtest.h>

#include <QTimeZone>

using namespace tessaru;

namespace {
// The explicit UTC zone keeps expected values independent of the machine's local zone.
QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc());
}
} // namespace

TEST(DateUtils, XsdDateTimes) {
    struct Case {
        const char* text;
        QDateTime expected;
    };
    // An offset is subtracted to reach UTC: midnight at -05:30 is 05:30 UTC, and midnight at
    // +01:00 is 23:00 the day before. Without an offset the text counts as UTC.
    const Case cases[] = {
        {"1980-01-01T00:00:00-06:00", utc(1980, 1, 1, 6)},
        {"1980-01-01T00:00:00-05:30", utc(1980, 1, 1, 5, 30)},
        {"1980-01-01T00:00:00+01:00", utc(1979, 12, 31, 23)},
        {"2021-03-04T05:06:07Z", utc(2021, 3, 4, 5, 6, 7)},
        {"2021-03-04t05:06:07.25z", utc(2021, 3, 4, 5, 6, 7, 250)},
        {"2021-03-04T05:06:07.5", utc(2021, 3, 4, 5, 6, 7, 500)},
        {"2021-03-04", utc(2021, 3, 4)},
        {"2020-02-29T12:00:00+00:00", utc(2020, 2, 29, 12)},
        {"2021-02-29", utc(2021, 3, 1)}, // overflowing days roll over like UTC date construction
        {"1969-12-31T23:59:59Z", utc(1969, 12, 31, 23, 59, 59)},
    };
    for (const Case& c : cases) {
        const auto date = DateUtils::xsdDateTimeToDate(QString::fromLatin1(c.text));
        // Stops the test here, because the next line dereferences the optional.
        ASSERT_TRUE(date.has_value()) << c.text;
        EXPECT_EQ(date->toMSecsSinceEpoch(), c.expected.toMSecsSinceEpoch()) << c.text;
    }
    for (const char* bad : {"", "2021-03-0", "abcd-ef-gh", "2021-03-04T", "2021-03-04Tab:cd:ef"}) {
        EXPECT_FALSE(DateUtils::xsdDateTimeToDate(QString::fromLatin1(bad)).has_value()) << bad;
    }
}

TEST(DateUtils, ArithmeticAndSecondsTexts) {
    const QDateTime a = utc(2000, 1, 2);
    const QDateTime b = utc(2000, 1, 1);
    // A difference is itself a date, lying that many milliseconds after the epoch: one day gives
    // 86400000.
    EXPECT_EQ(DateUtils::subtraction(a, b).toMSecsSinceEpoch(), 86400000);
    EXPECT_EQ(DateUtils::addition(a, DateUtils::subtraction(a, b)).toMSecsSinceEpoch(),
              utc(2000, 1, 3).toMSecsSinceEpoch());
    // Fields are weighted by 60 from the right: 1 * 3600 + 30 * 60 + 5 = 5405.
    EXPECT_DOUBLE_EQ(DateUtils::stringSecondsToSeconds(u"1:30:05"), 5405);
    EXPECT_DOUBLE_EQ(DateUtils::stringSecondsToSeconds(u"2:03.5"), 123.5);
    EXPECT_DOUBLE_EQ(DateUtils::stringSecondsToSeconds(u"42"), 42);
}

TEST(DateUtils, DescriptiveDifference) {
    const double second = 1000;
    const double day = 86400 * second;
    struct Case {
        double ms;
        const char* text;
    };
    // Only the largest whole unit is named and the rest is dropped, so 90 seconds read as 1
    // minute. A month is 365.25 / 12 = 30.4375 days, hence 365 days are 11.99 months and read as
    // 11. Spans under one second and negative ones give an empty text.
    const Case cases[] = {
        {999, ""},
        {-5000, ""},
        {second, "1 second"},
        {59 * second, "59 seconds"},
        {90 * second, "1 minute"},
        {2 * 3600 * second, "2 hours"},
        {day, "1 day"},
        {30 * day, "30 days"},
        {30.4375 * day, "1 month"},
        {365 * day, "11 months"},
        {365.25 * day, "1 year"},
        {3 * 365.25 * day, "3 years"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateUtils::descriptiveDifference(c.ms), QString::fromLatin1(c.text)) << c.ms;
    }
    EXPECT_EQ(DateUtils::descriptiveDifference(DateUtils::subtraction(utc(2000, 1, 3), utc(2000, 1, 1))), "2 days");
}
