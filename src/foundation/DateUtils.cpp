/*
 * Converts date texts and durations to UTC dates, seconds and words, working in milliseconds since
 * 1970-01-01. A date-time text is cut at fixed character positions; daysFromCivil() turns its
 * calendar part into a day count, then the time of day is added and the zone offset subtracted.
 * Differences are stored as dates too, so the result of subtraction() can go straight to
 * descriptiveDifference().
 */
#include "DateUtils.h"

#include "MathUtils.h"

#include <QTimeZone>

#include <array>
#include <cmath>

namespace tessaru {

namespace {

constexpr double kSecondMs = 1000.0;
constexpr double kMinuteMs = 60.0 * kSecondMs;
constexpr double kHourMs = 60.0 * kMinuteMs;
constexpr double kDayMs = 24.0 * kHourMs;
constexpr double kMonthMs = 30.4375 * kDayMs;
constexpr double kYearMs = 365.25 * kDayMs;

// Years far outside what a data file holds are refused, so the arithmetic below stays exact.
constexpr double kYearLimit = 100000.0;
// 100 million days of 86,400,000 ms on either side of 1970.
constexpr double kMaxMs = 8.64e15;

// The value must be finite and within kMaxMs: casting a double that does not fit into qint64 is
// undefined.
QDateTime fromMs(double ms) {
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms), QTimeZone::utc());
}

// `to` is exclusive and is cut back to the end of the text; a start beyond the end gives an empty
// view.
QStringView part(QStringView text, qsizetype from, qsizetype to) {
    if (from >= text.size()) {
        return {};
    }
    return text.mid(from, std::min(to, text.size()) - from);
}

// Days since 1970-01-01 of a (proleptic Gregorian) date; month 0 is January and may lie outside
// 0…11, day 1 is the first of the month and may overflow, as UTC date construction allows.
double daysFromCivil(double year, double month, double day) {
    // Carries surplus months into the year: month 12 of 2020 becomes month 0 of 2021, and floor
    // turns month -1 into the December before.
    year += std::floor(month / 12.0);
    month = month - 12.0 * std::floor(month / 12.0);
    // Shift the year to begin in March so that the leap day is the last day.
    const double y = month < 2 ? year - 1 : year;
    // Counts in 400-year blocks of 146,097 days. 1970-01-01 is year 1969, month 10 from March: era
    // 4, year 369 of the block, day 306, so 584388 + 135080 - 719468 = 0.
    const double era = std::floor(y / 400.0);
    const double yoe = y - era * 400.0;
    const double m = month < 2 ? month + 10 : month - 2;
    const double doy = std::floor((153.0 * m + 2.0) / 5.0);
    const double doe = yoe * 365.0 + std::floor(yoe / 4.0) - std::floor(yoe / 100.0) + doy;
    return era * 146097.0 + doe - 719468.0 + (day - 1.0);
}

} // namespace

std::optional<QDateTime> DateUtils::xsdDateTimeToDate(QStringView text) {
    if (text.size() < 10) {
        return std::nullopt;
    }
    const double year = MathUtils::parseInt(part(text, 0, 4));
    const double month = MathUtils::parseInt(part(text, 5, 7)) - 1.0;
    const double day = MathUtils::parseInt(part(text, 8, 10));
    double hours = 0;
    double minutes = 0;
    double seconds = 0;
    double zoneMinutes = 0;
    if (text.size() > 10 && (text[10] == u'T' || text[10] == u't')) {
        hours = MathUtils::parseInt(part(text, 11, 13));
        minutes = MathUtils::parseInt(part(text, 14, 16));
        qsizetype zoneStart = text.size();
        // Position 19 follows the seconds, so the hyphens of the date cannot be taken for a zone
        // sign. Without a zone the time counts as UTC.
        for (qsizetype i = 19; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == u'Z' || c == u'z' || c == u'+' || c == u'-') {
                zoneStart = i;
                break;
            }
        }
        seconds = MathUtils::parseFloat(part(text, 17, zoneStart));
        if (zoneStart < text.size() && (text[zoneStart] == u'+' || text[zoneStart] == u'-')) {
            const QStringView zone = text.mid(zoneStart + 1);
            const qsizetype colon = zone.indexOf(QLatin1Char(':'));
            const double zoneHours = MathUtils::parseInt(colon < 0 ? zone : zone.left(colon));
            const double zoneMins = colon < 0 ? 0.0 : MathUtils::parseInt(zone.mid(colon + 1));
            // The signed offset is subtracted later: "-06:00" gives -360 minutes, so midnight
            // there becomes 06:00 UTC.
            const double sign = text[zoneStart] == u'-' ? -1.0 : 1.0;
            zoneMinutes = sign * (zoneHours * 60.0 + zoneMins);
        }
    }
    for (double value : {year, month, day, hours, minutes, seconds, zoneMinutes}) {
        if (!std::isfinite(value)) {
            return std::nullopt;
        }
    }
    if (std::abs(year) > kYearLimit) {
        return std::nullopt;
    }
    // Splitting off the fraction keeps the sum in whole milliseconds: 15.25 gives 15 s and 250 ms.
    // A fraction that rounds up to 1000 ms carries into the next second.
    const double wholeSeconds = std::floor(seconds);
    const double ms = std::round((seconds - wholeSeconds) * 1000.0);
    const double time = daysFromCivil(year, month, day) * kDayMs + hours * kHourMs + minutes * kMinuteMs +
                        wholeSeconds * kSecondMs + ms - zoneMinutes * kMinuteMs;
    if (!std::isfinite(time) || std::abs(time) > kMaxMs) {
        return std::nullopt;
    }
    return fromMs(time);
}

QDateTime DateUtils::subtraction(const QDateTime& a, const QDateTime& b) {
    return QDateTime::fromMSecsSinceEpoch(a.toMSecsSinceEpoch() - b.toMSecsSinceEpoch(), QTimeZone::utc());
}

QDateTime DateUtils::addition(const QDateTime& a, const QDateTime& b) {
    return QDateTime::fromMSecsSinceEpoch(a.toMSecsSinceEpoch() + b.toMSecsSinceEpoch(), QTimeZone::utc());
}

double DateUtils::stringSecondsToSeconds(QStringView text) {
    const auto parts = text.split(QLatin1Char(':'));
    double total = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        total += MathUtils::parseFloat(parts[i]) * std::pow(60.0, static_cast<double>(parts.size() - 1 - i));
    }
    return total;
}

QString DateUtils::descriptiveDifference(double durationMs) {
    struct Unit {
        double ms;
        const char* singular;
        const char* plural;
    };
    static constexpr std::array<Unit, 6> units{{{kYearMs, "year", "years"},
                                                {kMonthMs, "month", "months"},
                                                {kDayMs, "day", "days"},
                                                {kHourMs, "hour", "hours"},
                                                {kMinuteMs, "minute", "minutes"},
                                                {kSecondMs, "second", "seconds"}}};
    for (const Unit& unit : units) {
        // Units run from largest to smallest and the first that fits at least once wins; the rest
        // is dropped. 45 days give "1 month", 30 days stay "30 days", and a negative duration
        // gives an empty text.
        const double count = std::floor(durationMs / unit.ms);
        if (count >= 1.0) {
            return QString::number(count, 'f', 0) + QLatin1Char(' ') +
                   QLatin1String(count == 1.0 ? unit.singular : unit.plural);
        }
    }
    return {};
}

QString DateUtils::descriptiveDifference(const QDateTime& duration) {
    return descriptiveDifference(static_cast<double>(duration.toMSecsSinceEpoch()));
}

} // namespace tessaru
