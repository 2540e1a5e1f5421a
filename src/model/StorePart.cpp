/*
 * Produces a part's JSON bytes on first demand: bytes() calls value(), which runs the maker, and
 * each step happens once even when several threads ask.
 */
#include "model/StorePart.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tessaru {

QByteArray StorePart::encode(const QJsonValue& value) {
    if (value.isObject()) {
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    }
    if (value.isArray()) {
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    }
    // A scalar is encoded as the single element of an array, without the brackets.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // The number 42 is written as [42], and dropping the first and last byte leaves 42.
    return wrapped.mid(1, wrapped.size() - 2);
}

const QJsonValue& StorePart::value() const {
    std::call_once(m_madeOnce, [this] {
        if (m_maker) {
            m_value = m_maker();
            // Letting go of the maker frees what it captured.
            m_maker = nullptr;
        }
    });
    return m_value;
}

const QByteArray& StorePart::bytes() const {
    if (m_made) {
        std::call_once(m_encodedOnce, [this] { m_bytes = encode(value()); });
    }
    return m_bytes;
}

} // namespace tessaru
