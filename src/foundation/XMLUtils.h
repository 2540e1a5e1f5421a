#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>
#include <QString>
#include <QStringList>

namespace tessaru {

// Reading XML: the one document parser of the program and readers of one element's attributes and
// child elements. Each reader returns its default when the element (or attribute, or child) is missing.
class XMLUtils {
public:
    XMLUtils() = delete;

    // Bounds of the documents that parseDocument accepts: element nesting levels (the document element
    // is level 1) and elements in all.
    static constexpr int MAX_DEPTH{128};
    static constexpr qsizetype MAX_ELEMENTS{100000};

    // Parses a document without any DTD processing: a document that declares a DTD (and with it entities
    // or external resources) is refused like a malformed one, and so is one nested deeper than MAX_DEPTH
    // or holding more than MAX_ELEMENTS elements; a quick streaming pass checks all of this before the
    // DOM is built. On failure returns false, leaves `document` empty and writes a message with line and
    // column to `error` when given. Text nodes of white space only are not kept.
    static bool parseDocument(const QByteArray& bytes, QDomDocument& document, QString* error = nullptr);
    static bool parseDocument(const QString& text, QDomDocument& document, QString* error = nullptr);

    // The attribute's text when present and not empty, else the default.
    [[nodiscard]] static QString getAttributeAsString(const QDomElement& element, const QString& name,
                                                      const QString& defaultValue = {});
    // "true" / "false" in any letter case; the default otherwise.
    [[nodiscard]] static bool getAttributeAsBoolean(const QDomElement& element, const QString& name,
                                                    bool defaultValue = false);
    // The attribute's leading decimal number; the default when it does not start with one.
    [[nodiscard]] static double getAttributeAsFloat(const QDomElement& element, const QString& name,
                                                    double defaultValue = 0.0);
    // As getAttributeAsFloat, cut towards zero and wrapped into 32 bits.
    [[nodiscard]] static int32_t getAttributeAsInt(const QDomElement& element, const QString& name,
                                                   int32_t defaultValue = 0);
    // The attribute split at every separator, untrimmed; the default when missing or empty.
    [[nodiscard]] static QStringList getAttributeAsStringVector(const QDomElement& element, const QString& name,
                                                                const QString& separator,
                                                                const QStringList& defaultValue = {});

    // The same readers for the text of the first child element called `name`.
    [[nodiscard]] static QString getNodeAsString(const QDomElement& element, const QString& name,
                                                 const QString& defaultValue = {});
    [[nodiscard]] static bool getNodeAsBoolean(const QDomElement& element, const QString& name,
                                               bool defaultValue = false);
    [[nodiscard]] static double getNodeAsFloat(const QDomElement& element, const QString& name,
                                               double defaultValue = 0.0);
    [[nodiscard]] static int32_t getNodeAsInteger(const QDomElement& element, const QString& name,
                                                  int32_t defaultValue = 0);
    // Follows a "/"-separated path of child element names and returns the last one's text.
    [[nodiscard]] static QString getNodePathAsString(const QDomElement& element, const QString& path,
                                                     const QString& defaultValue = {});
    // Whether the elements under `element` (itself level 1) nest at most `maxDepth` levels deep; walks
    // the tree without recursion, so any depth can be checked. A null element passes.
    [[nodiscard]] static bool nestsWithin(const QDomElement& element, int maxDepth = MAX_DEPTH);
    // The first element of the list, or a null element.
    [[nodiscard]] static QDomElement getFirstNode(const QDomNodeList& list);

    // Shared rules of the readers above, for a text that may be missing (null).
    [[nodiscard]] static QString readString(const QString& text, const QString& defaultValue);
    [[nodiscard]] static bool readBoolean(const QString& text, bool defaultValue);
    [[nodiscard]] static double readFloat(const QString& text, double defaultValue);
    [[nodiscard]] static int32_t readInt(const QString& text, int32_t defaultValue);
};

} // namespace tessaru
