#include "TextLoader.h"

#include "XMLUtils.h"

namespace tessaru {

QString TextLoader::text() const {
    QByteArrayView bytes(m_data);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    return QString::fromUtf8(bytes);
}

QDomDocument TextLoader::document(QString* error) const {
    QDomDocument parsed;
    QString reason;
    if (!XMLUtils::parseDocument(m_data, parsed, &reason))
        parsed = QDomDocument();
    m_parseError = reason;
    if (error)
        *error = reason;
    return parsed;
}

bool TextLoader::isWellFormed(QString* error) const {
    if (!m_parseError)
        (void)document();
    if (error)
        *error = *m_parseError;
    return m_parseError->isEmpty();
}

bool TextLoader::takeContent(const QByteArray& bytes, QString& /*error*/) {
    m_data = bytes;
    m_parseError.reset();
    return true;
}

} // namespace tessaru
