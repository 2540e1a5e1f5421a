#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

namespace tessaru {

// Date conversions for the data files. Dates are QDateTime values in UTC.
class DateUtils {
public:
    DateUtils() = delete;

    // An XML Schema date-time ("1980-01-01T00:00:00-06:00", "2020-05-01", "…T12:30:15.25Z") as a UTC
    // date. None for a text shorter than 10 characters or one whose numbers cannot be read.
    [[nodiscard]] static std::optional<QDateTime> xsdDateTimeToDate(QStringView text);

    // Dates whose millisecond time is a − b and a + b.
    [[nodiscard]] static QDateTime subtraction(const QDateTime& a, const QDateTime& b);
    [[nodiscard]] static QDateTime addition(const QDateTime& a, const QDateTime& b);

    // "1:30:05" → 5405: each ':'-separated part times 60 to the power of the parts after it.
    [[nodiscard]] static double stringSecondsToSeconds(QStringView text);

    // The largest whole unit of a duration in milliseconds, in words ("3 days", "1 hour"); "" below
    // one second. A year is 365.25 days and a month 30.4375 days.
    [[nodiscard]] static QString descriptiveDifference(double durationMs);
    // The same for a date whose millisecond time is the duration (as subtraction() gives).
    [[nodiscard]] static QString descriptiveDifference(const QDateTime& duration);
};

} // namespace tessaru
