#pragma once

#include "AssetLoader.h"

namespace tessaru {

// Loads a file as raw bytes (XML, style sheets).
class TextLoader final : public AssetLoader {
public:
    TextLoader() = default;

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
