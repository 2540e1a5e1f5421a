#include "TextLoader.h"

#include "XMLUtils.h"

namespace tessaru {

QString TextLoader::text() const {
    QByteArrayView bytes(m_data);
    // Only the decoded text loses the mark; data() still returns it.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    return QString::fromUtf8(bytes);
}

QDomDocument TextLoader::document(QString* error) const {
    QDomDocument parsed;
    QString reason;
    (void)XMLUtils::parseDocument(m_data, parsed, &reason); // leaves the document null on failure
    m_parseError = reason;
    if (error)
        *error = reason;
    return parsed;
}

bool TextLoader::isWellFormed(QString* error) const {
    QString reason;
    if (m_parseError)
        reason = *m_parseError;
    else
        (void)document(&reason);
    if (error)
        *error = reason;
    return reason.isEmpty();
}

bool TextLoader::takeContent(const QByteArray& bytes, QString& /*error*/) {
    m_data = bytes;
    m_parseError.reset();
    return true;
}

} // namespace tessaru
