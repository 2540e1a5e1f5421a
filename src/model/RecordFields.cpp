/*
 * Reads single fields from JSON records without failing, and brings numbers into forms that can be
 * stored and read back. Each reader checks the type of the value first and converts only
 * afterwards; readTime also relies on finiteOrZero.
 */
#include "model/RecordFields.h"

#include "foundation/MathUtils.h"

#include <QJsonArray>

#include <cmath>

namespace tessaru {

QString RecordFields::readText(const QJsonObject& record, QLatin1StringView key) {
    const QJsonValue value = record.value(key);
    return value.isString() ? value.toString() : QString();
}

bool RecordFields::readBool(const QJsonObject& record, QLatin1StringView key, bool fallback) {
    const QJsonValue value = record.value(key);
    return value.isBool() ? value.toBool() : fallback;
}

int32_t RecordFields::readInt32(const QJsonObject& record, QLatin1StringView key, int32_t fallback) {
    const QJsonValue value = record.value(key);
    // The finite check keeps NaN and infinity away from the integer conversion.
    if (!value.isDouble() || !std::isfinite(value.toDouble())) {
        return fallback;
    }
    return MathUtils::toInt32(value.toDouble());
}

double RecordFields::readTime(const QJsonObject& record, QLatin1StringView key) {
    const QJsonValue value = record.value(key);
    return value.isDouble() ? finiteOrZero(value.toDouble()) : 0.0;
}

QStringList RecordFields::readTextList(const QJsonObject& record, QLatin1StringView key) {
    QStringList list;
    const QJsonValue value = record.value(key);
    if (!value.isArray()) {
        return list;
    }
    const QJsonArray array = value.toArray();
    list.reserve(array.size());
    for (const QJsonValue element : array) {
        // Skipped elements leave no gap, so positions in the result can differ from those in the
        // array.
        if (element.isString()) {
            list.append(element.toString());
        }
    }
    return list;
}

int32_t RecordFields::toInt32(double value) {
    return MathUtils::toInt32(value);
}

int32_t RecordFields::add(int32_t a, int64_t b) {
    // Unsigned arithmetic wraps where signed addition would be undefined: 2147483647 + 1 gives
    // -2147483648. Only the low 32 bits of b count, so adding 2^32 + 5 adds 5.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(static_cast<uint64_t>(b)));
}

double RecordFields::finiteOrZero(double value) {
    return std::isfinite(value) ? value : 0.0;
}

double RecordFields::wholeMs(double value) {
    constexpr double exactLimit = 9007199254740992.0; // 2^53
    // Cuts toward zero, so 12.9 gives 12 and -12.9 gives -12. The limit also keeps the result
    // within the range of a 64-bit integer, which callers that cast it depend on.
    return std::isfinite(value) && std::fabs(value) <= exactLimit ? std::trunc(value) : 0.0;
}

} // namespace tessaru
