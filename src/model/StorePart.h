#pragma once

#include <QByteArray>
#include <QJsonValue>

#include <functional>
#include <memory>
#include <mutex>

namespace tessaru {

// One piece of a store document: its encoded bytes, or a value made later by a maker, on whichever
// thread needs it first (the store's writer, usually), and encoded there. A maker must work on its
// own copies and touch nothing that another thread uses; it is let go of once it has run. Shared,
// never changed once made.
class StorePart {
public:
    using Maker = std::function<QJsonValue()>;

    explicit StorePart(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    explicit StorePart(Maker maker) : m_made(true), m_maker(std::move(maker)) {}

    // The encoded value (compact JSON; a scalar as the text of the scalar alone).
    [[nodiscard]] static QByteArray encode(const QJsonValue& value);

    [[nodiscard]] bool isMade() const { return m_made; }
    // The made value (made now when it is not yet); undefined for a part given as bytes.
    [[nodiscard]] const QJsonValue& value() const;
    [[nodiscard]] const QByteArray& bytes() const;

private:
    const bool m_made{false};
    mutable std::once_flag m_madeOnce;
    mutable std::once_flag m_encodedOnce;
    mutable Maker m_maker;
    mutable QJsonValue m_value{QJsonValue::Undefined};
    mutable QByteArray m_bytes;
};

using StorePartPtr = std::shared_ptr<const StorePart>;

} // namespace tessaru
