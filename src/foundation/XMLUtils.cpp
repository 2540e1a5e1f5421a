/*
 * Parses XML under fixed limits and reads typed values with defaults from the resulting elements.
 * Parsing makes two passes over the same source: a streaming check of depth, element count and
 * document type, then the DOM build, which runs only if the check succeeds. The attribute and
 * child readers first fetch a text that is null when the item is missing, then hand it to the
 * shared read functions, which choose between the converted value and the default. No state is
 * kept between calls.
 */
#include "XMLUtils.h"

#include "MathUtils.h"

#include <QXmlStreamReader>

#include <cmath>

namespace tessaru {

namespace {

// Always returns false, so a caller can report and fail in one statement. The position is where
// the reader stands now, and a null `error` drops the message.
bool refuse(const QXmlStreamReader& reader, const QString& message, QString* error) {
    if (error) {
        *error =
            QStringLiteral("%1 (line %2, column %3)").arg(message).arg(reader.lineNumber()).arg(reader.columnNumber());
    }
    return false;
}

// One streaming pass over the whole document, before any DOM is built: the DOM parser's cost grows
// faster than the square of the nesting depth, and every reader of the tree recurses along it.
template <class Source> bool checkDocument(const Source& source, QString* error) {
    QXmlStreamReader reader(source);
    reader.setNamespaceProcessing(false); // as the DOM parser reads it
    int depth = 0;
    qsizetype elements = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            // Entities are declared in the document type, so refusing it also keeps their
            // expansion away from the DOM parser.
            return refuse(reader, QStringLiteral("document type declarations are not accepted"), error);
        case QXmlStreamReader::StartElement:
            // The root counts as level 1, so exactly MAX_DEPTH levels still pass. Depth falls
            // again at each end tag, while the element count below only grows.
            if (++depth > XMLUtils::MAX_DEPTH) {
                return refuse(reader, QStringLiteral("elements nested deeper than %1 levels").arg(XMLUtils::MAX_DEPTH),
                              error);
            }
            if (++elements > XMLUtils::MAX_ELEMENTS) {
                return refuse(reader, QStringLiteral("more than %1 elements").arg(XMLUtils::MAX_ELEMENTS), error);
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    // atEnd() is also true after an error, so the loop ends the same way for malformed and
    // complete input; this test tells them apart.
    if (reader.hasError()) {
        return refuse(reader, reader.errorString(), error);
    }
    return true;
}

template <class Source> bool parse(const Source& source, QDomDocument& document, QString* error) {
    // Cleared before the check, so that a refused source leaves an empty document and not the
    // previous contents.
    document.clear();
    if (!checkDocument(source, error)) {
        return false;
    }
    QString message;
    int line = 0;
    int column = 0;
    // The false turns namespace processing off, matching the check above; a prefixed name such as
    // "a:b" stays one plain tag name.
    if (!document.setContent(source, false, &message, &line, &column)) {
        document.clear();
        if (error) {
            *error = QStringLiteral("%1 (line %2, column %3)").arg(message).arg(line).arg(column);
        }
        return false;
    }
    return true;
}

QString attributeText(const QDomElement& element, const QString& name) {
    return element.hasAttribute(name) ? element.attribute(name) : QString();
}

QString childText(const QDomElement& element, const QString& name) {
    const QDomElement child = element.firstChildElement(name);
    // text() joins the text of all descendants: a child holding "x" and a nested element with "y"
    // gives "xy".
    return child.isNull() ? QString() : child.text();
}

} // namespace

// Bytes reach the parsers undecoded, so the encoding named in an XML declaration can apply; the
// other overload takes text that is already decoded.
bool XMLUtils::parseDocument(const QByteArray& bytes, QDomDocument& document, QString* error) {
    return parse(bytes, document, error);
}

bool XMLUtils::parseDocument(const QString& text, QDomDocument& document, QString* error) {
    return parse(text, document, error);
}

QString XMLUtils::readString(const QString& text, const QString& defaultValue) {
    // Null and empty are treated alike, so an attribute that is present but empty also gives the
    // default.
    return text.isEmpty() ? defaultValue : text;
}

bool XMLUtils::readBoolean(const QString& text, bool defaultValue) {
    // Only the two words count, in either case: "TRUE" is true, while "1", "yes" and " true" give
    // the default.
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        return false;
    }
    return defaultValue;
}

double XMLUtils::readFloat(const QString& text, double defaultValue) {
    const double value = MathUtils::parseFloat(text);
    // NaN selects the default; a parsed 0 is a real value and is kept.
    return std::isnan(value) ? defaultValue : value;
}

int32_t XMLUtils::readInt(const QString& text, int32_t defaultValue) {
    const double value = MathUtils::parseFloat(text);
    // NaN is replaced before the conversion, so the default never passes through toInt32().
    return std::isnan(value) ? defaultValue : MathUtils::toInt32(value);
}

QString XMLUtils::getAttributeAsString(const QDomElement& element, const QString& name, const QString& defaultValue) {
    return readString(attributeText(element, name), defaultValue);
}

bool XMLUtils::getAttributeAsBoolean(const QDomElement& element, const QString& name, bool defaultValue) {
    return readBoolean(attributeText(element, name), defaultValue);
}

double XMLUtils::getAttributeAsFloat(const QDomElement& element, const QString& name, double defaultValue) {
    return readFloat(attributeText(element, name), defaultValue);
}

int32_t XMLUtils::getAttributeAsInt(const QDomElement& element, const QString& name, int32_t defaultValue) {
    return readInt(attributeText(element, name), defaultValue);
}

QStringList XMLUtils::getAttributeAsStringVector(const QDomElement& element, const QString& name,
                                                 const QString& separator, const QStringList& defaultValue) {
    const QString text = attributeText(element, name);
    // Splitting an empty string would give a list with one empty entry, hence the test. Empty
    // parts inside a text are kept: "a,,b" split at "," gives three entries.
    return text.isEmpty() ? defaultValue : text.split(separator);
}

QString XMLUtils::getNodeAsString(const QDomElement& element, const QString& name, const QString& defaultValue) {
    return readString(childText(element, name), defaultValue);
}

bool XMLUtils::getNodeAsBoolean(const QDomElement& element, const QString& name, bool defaultValue) {
    return readBoolean(childText(element, name), defaultValue);
}

double XMLUtils::getNodeAsFloat(const QDomElement& element, const QString& name, double defaultValue) {
    return readFloat(childText(element, name), defaultValue);
}

int32_t XMLUtils::getNodeAsInteger(const QDomElement& element, const QString& name, int32_t defaultValue) {
    return readInt(childText(element, name), defaultValue);
}

QString XMLUtils::getNodePathAsString(const QDomElement& element, const QString& path, const QString& defaultValue) {
    QDomElement current = element;
    // Follows the first child of each name and does not go back: for "a/b", a second "a" is not
    // tried when the first has no "b". Empty parts are skipped, so "a//b" equals "a/b" and an
    // empty path reads the element's own text.
    for (const QString& name : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (current.isNull()) {
            break;
        }
        current = current.firstChildElement(name);
    }
    return current.isNull() ? defaultValue : readString(current.text(), defaultValue);
}

bool XMLUtils::nestsWithin(const QDomElement& element, int maxDepth) {
    if (element.isNull()) {
        return true;
    }
    // Walks the tree in document order without recursion, so the depth it measures cannot exhaust
    // the stack. `depth` is the level of `current`, with `element` itself at 1. With maxDepth 2, a
    // grandchild raises it to 3, which ends the loop and gives false without visiting the rest.
    int depth = 1;
    QDomElement current = element;
    while (depth <= maxDepth) {
        if (const QDomElement child = current.firstChildElement(); !child.isNull()) {
            current = child;
            ++depth;
            continue;
        }
        // Up to the nearest ancestor (within `element`) that has a next sibling.
        while (current != element) {
            if (const QDomElement next = current.nextSiblingElement(); !next.isNull()) {
                current = next;
                break;
            }
            // The climb stops at `element` and never looks at its siblings, so only this subtree
            // is measured.
            current = current.parentNode().toElement();
            --depth;
        }
        // Back at the start with no sibling left to visit means the whole subtree was within the
        // limit. An element without children gets here at once.
        if (current == element) {
            return true;
        }
    }
    return false;
}

QDomElement XMLUtils::getFirstNode(const QDomNodeList& list) {
    for (int i = 0; i < list.size(); ++i) {
        // toElement() gives a null element for text, comments and other node kinds, which are
        // skipped; a list without elements gives a null element.
        const QDomElement element = list.at(i).toElement();
        if (!element.isNull()) {
            return element;
        }
    }
    return {};
}

} // namespace tessaru
