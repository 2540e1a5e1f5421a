/*
 * Decodes the bytes by their content, since no format is passed, and treats a null image as
 * failure.
 */
#include "ImageLoader.h"

#include "Console.h"

namespace tessaru {

bool ImageLoader::takeContent(const QByteArray& bytes, QString& error) {
    m_image = QImage::fromData(bytes);
    if (!m_image.isNull())
        return true;
    error = QStringLiteral("Cannot read width for image at ") + url();
    tessaru::error(error);
    return false;
}

} // namespace tessaru
