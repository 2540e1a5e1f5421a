#pragma once

#include "AssetLoader.h"

namespace tessaru {

// Loads a file as raw bytes (XML, style sheets), of at most MAX_BYTES: the data files are a few
// tens of kilobytes, and a document is held several times over while it is parsed.
class TextLoader final : public AssetLoader {
public:
    static constexpr qint64 MAX_BYTES{qint64{4} * 1024 * 1024};

    TextLoader() = default;

    [[nodiscard]] qint64 maxBytes() const override { return MAX_BYTES; }
    [[nodiscard]] QString kindName() const override { return QStringLiteral("TextLoader"); }
    // The file's bytes once loaded; empty before.
    [[nodiscard]] const QByteArray& data() const { return m_data; }
    // The bytes read as UTF-8, without a byte-order mark.
    [[nodiscard]] QString text() const;

protected:
    bool takeContent(const QByteArray& bytes, QString& error) override;
    void clearContent() override { m_data.clear(); }

private:
    QByteArray m_data;
};

} // namespace tessaru
