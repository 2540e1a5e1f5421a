#pragma once

#include "AssetLoader.h"

#include <QImage>

namespace tessaru {

// Loads a picture file (PNG, JPEG, GIF) into a QImage. A file that does not decode logs "Cannot read
// width for image at {url}" at error level and fails like an unreadable one.
class ImageLoader final : public AssetLoader {
public:
    ImageLoader() = default;

    [[nodiscard]] QString kindName() const override { return QStringLiteral("ImageLoader"); }
    // The decoded picture once loaded; a null image before.
    [[nodiscard]] const QImage& image() const { return m_image; }

protected:
    bool takeContent(const QByteArray& bytes, QString& error) override;
    void clearContent() override { m_image = QImage(); }

private:
    QImage m_image;
};

} // namespace tessaru
