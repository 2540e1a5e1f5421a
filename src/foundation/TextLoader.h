#pragma once

#include "AssetLoader.h"

#include <QDomDocument>

#include <optional>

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
    // The bytes parsed as an XML document (XMLUtils::parseDocument): null, with the reason, when
    // they are not one. Whether they were is kept with the bytes.
    [[nodiscard]] QDomDocument document(QString* error = nullptr) const;
    // Whether the bytes are an XML document, parsing them only when no document was asked for yet.
    [[nodiscard]] bool isWellFormed(QString* error = nullptr) const;

protected:
    bool takeContent(const QByteArray& bytes, QString& error) override;
    void clearContent() override {
        m_data.clear();
        m_parseError.reset();
    }

private:
    QByteArray m_data;
    mutable std::optional<QString> m_parseError; // empty once parsed without one
};

} // namespace tessaru
