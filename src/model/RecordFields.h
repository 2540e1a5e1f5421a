#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace tessaru {

// Total readers for stored records: a missing key or a value of the wrong type gives the fallback,
// so every stored form can be read. Integer fields are cut and wrapped into 32 bits through integer
// arithmetic; times that are not finite numbers read as 0.
class RecordFields {
public:
    RecordFields() = delete;

    [[nodiscard]] static QString readText(const QJsonObject& record, QLatin1StringView key);
    [[nodiscard]] static bool readBool(const QJsonObject& record, QLatin1StringView key, bool fallback);
    [[nodiscard]] static int32_t readInt32(const QJsonObject& record, QLatin1StringView key, int32_t fallback = 0);
    // A 64-bit real time in milliseconds; 0 ("not yet") when missing, of another type or not finite.
    [[nodiscard]] static double readTime(const QJsonObject& record, QLatin1StringView key);
    // The text elements of an array, in order; elements of other types are skipped.
    [[nodiscard]] static QStringList readTextList(const QJsonObject& record, QLatin1StringView key);

    // A wall-clock time reduced modulo 2^32 into the signed 32-bit range.
    [[nodiscard]] static int32_t toInt32(double value);
    // a + b, wrapped into the signed 32-bit range.
    [[nodiscard]] static int32_t add(int32_t a, int64_t b);
    // `value` when finite, else 0: JSON has no non-finite numbers.
    [[nodiscard]] static double finiteOrZero(double value);
    // A wall-clock time cut to whole milliseconds; 0 when not finite or beyond 2^53 (not exact).
    [[nodiscard]] static double wholeMs(double value);
};

} // namespace tessaru
