#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QStringList>

namespace tessaru {

// Conversions between the untyped arrays of stored records and typed lists.
class VectorUtils {
public:
    VectorUtils() = delete;

    // Each element converted to text (numbers in shortest decimal form, "true"/"false", "null"); a value
    // that is not an array gives an empty list.
    [[nodiscard]] static QStringList arrayToStringVector(const QJsonValue& array);
    // Each element converted to a boolean: false for false, 0, NaN, "", null; true otherwise.
    [[nodiscard]] static QList<bool> arrayToBooleanVector(const QJsonValue& array);
    [[nodiscard]] static QJsonArray stringVectorToArray(const QStringList& list);
    [[nodiscard]] static QJsonArray booleanVectorToArray(const QList<bool>& list);
};

} // namespace tessaru
