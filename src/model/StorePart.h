#pragma once

#include <QByteArray>

#include <functional>
#include <memory>
#include <mutex>

namespace tessaru {

// One piece of a store document: its encoded bytes, or an encoder that makes them when they are
// first needed, on whichever thread needs them first (the store's writer, usually). An encoder
// must work on its own copies and touch nothing that another thread uses. Shared, never changed
// once made.
class StorePart {
public:
    explicit StorePart(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    explicit StorePart(std::function<QByteArray()> encoder) : m_encoder(std::move(encoder)) {}

    [[nodiscard]] const QByteArray& bytes() const {
        std::call_once(m_once, [this] {
            if (m_encoder) {
                m_bytes = m_encoder();
                m_encoder = nullptr;
            }
        });
        return m_bytes;
    }

private:
    mutable std::once_flag m_once;
    mutable std::function<QByteArray()> m_encoder;
    mutable QByteArray m_bytes;
};

using StorePartPtr = std::shared_ptr<const StorePart>;

} // namespace tessaru
