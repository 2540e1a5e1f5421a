#pragma once

#include "ValueNode.h"

#include <QDomDocument>
#include <QDomElement>

namespace tessaru {

// A `data` entry: the element itself, copied into a document of its own so that it does not depend
// on (or change with) the document it was read from.
class ValueXML final : public ValueNode {
public:
    ValueXML(QString name, QStringList languages, const QDomElement& element)
        : ValueNode(std::move(name), std::move(languages), QStringLiteral("data")) {
        m_document.appendChild(m_document.importNode(element, true));
    }

    [[nodiscard]] Kind kind() const override { return Kind::XML; }
    // The stored element; callers that may change it take a copy (cloneNode).
    [[nodiscard]] QDomElement value() const { return m_document.documentElement(); }

private:
    QDomDocument m_document;
};

} // namespace tessaru
