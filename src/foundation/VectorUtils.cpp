#include "VectorUtils.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace tessaru {

namespace {

QString elementText(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        // The shortest form that reads back as the same double: 0.1 gives "0.1" and 3.0 gives "3".
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
        // Nested arrays become compact JSON text, so [1, 2] inside the array gives the single
        // entry "[1,2]".
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("undefined");
}

bool elementBoolean(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // NaN is unequal to itself, so the first test rejects it; -0.0 equals 0.0 and is false
        // too.
        return number == number && number != 0.0;
    }
    case QJsonValue::String:
        // Only emptiness counts: "false" and "0" are both true.
        return !value.toString().isEmpty();
    case QJsonValue::Array:
    case QJsonValue::Object:
        return true;
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return false;
}

} // namespace

QStringList VectorUtils::arrayToStringVector(const QJsonValue& array) {
    QStringList list;
    for (const QJsonValue element : array.toArray()) {
        list.append(elementText(element));
    }
    return list;
}

QList<bool> VectorUtils::arrayToBooleanVector(const QJsonValue& array) {
    QList<bool> list;
    for (const QJsonValue element : array.toArray()) {
        list.append(elementBoolean(element));
    }
    return list;
}

QJsonArray VectorUtils::stringVectorToArray(const QStringList& list) {
    return QJsonArray::fromStringList(list);
}

QJsonArray VectorUtils::booleanVectorToArray(const QList<bool>& list) {
    QJsonArray array;
    for (bool value : list) {
        array.append(value);
    }
    return array;
}

} // namespace tessaru
