/*
 * Keeps the loaded bytes unchanged and decodes them anew on each text() call.
 */
#include "TextLoader.h"

namespace tessaru {

QString TextLoader::text() const {
    QByteArrayView bytes(m_data);
    // Only the decoded text loses the mark; data() still returns it.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    return QString::fromUtf8(bytes);
}

bool TextLoader::takeContent(const QByteArray& bytes, QString& /*error*/) {
    m_data = bytes;
    return true;
}

} // namespace tessaru
