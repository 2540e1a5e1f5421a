/*
 * Turns rich text into a flat list of pieces by wrapping it in a root element and walking it with
 * a stream reader, and escapes plain text for the same parser. Parsing first refuses characters
 * XML cannot hold, then escapes loose ampersands, then reads tokens while tracking the depth. An
 * error at any point gives up the whole result, so callers never get a partial list.
 */
#include "ui/RichTextMarkup.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>

namespace tessaru {

namespace {
// An ampersand that does not start one of XML's own references is a literal character (link
// addresses with query parameters are written that way).
QString escapeBareAmpersands(const QString& text) {
    // In "a=1&b=2" the ampersand is escaped, while "&lt;" and "&#65;" are left as references. A
    // name outside XML's own five, such as "&copy;", counts as literal text.
    static const QRegularExpression bare(QStringLiteral("&(?!(?:amp|lt|gt|quot|apos|#[0-9]+|#x[0-9A-Fa-f]+);)"));
    QString out = text;
    out.replace(bare, QStringLiteral("&amp;"));
    return out;
}

// Characters that an XML document cannot hold in any form: control characters other than tab and
// line ends, and the two non-characters at the end of the basic plane.
bool isXmlCharacter(QChar c) {
    // Looks at one UTF-16 unit at a time, so the halves of a surrogate pair pass and characters
    // beyond the basic plane are kept.
    const char16_t u = c.unicode();
    return u == u'\t' || u == u'\n' || u == u'\r' || (u >= 0x20 && u != 0xFFFE && u != 0xFFFF);
}

// XML allows a single root element; this wrapper lets the text hold loose characters and several
// elements side by side. Its inside is depth 1 in parse().
const QString kOpen = QStringLiteral("<tessaru-rich-text>");
const QString kClose = QStringLiteral("</tessaru-rich-text>");
} // namespace

std::optional<std::vector<RichTextMarkup::Piece>> RichTextMarkup::parse(const QString& text) {
    // The stream reader drops some of them without an error.
    if (!std::all_of(text.begin(), text.end(), isXmlCharacter))
        return std::nullopt;
    const QString source = kOpen + escapeBareAmpersands(text) + kClose;
    QXmlStreamReader reader(source);
    std::vector<Piece> pieces;
    // The reader may deliver one stretch of text as several tokens; joining them keeps
    // neighbouring text in one piece.
    auto appendText = [&pieces](const QString& t) {
        if (!pieces.empty() && !pieces.back().element)
            pieces.back().text += t;
        else
            pieces.push_back({t, std::nullopt});
    };

    int depth = 0;
    // Holds the reader's offset after the previous token, which is where the next tag begins. An
    // element with nested elements needs it to copy its own markup from the source.
    qint64 tokenStart = 0;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 2) {
                Piece piece{QString(), TextRunData{reader.name().toString(), {}}};
                for (const QXmlStreamAttribute& a : reader.attributes())
                    piece.element->attributes.insert(a.qualifiedName().toString(), a.value().toString());
                const qint64 elementStart = tokenStart;
                bool nested = false;
                QString content;
                int inner = 0;
                // Consumes the element up to its own end tag. The count in inner tells that tag
                // (inner is 0) from the end tags of nested elements.
                while (!reader.atEnd()) {
                    const auto t = reader.readNext();
                    if (t == QXmlStreamReader::StartElement) {
                        nested = true;
                        ++inner;
                    } else if (t == QXmlStreamReader::EndElement) {
                        if (inner == 0)
                            break;
                        --inner;
                    } else if (t == QXmlStreamReader::Characters) {
                        content += reader.text();
                    }
                }
                // Leaves the outer loop too; the error check after it then discards the pieces
                // gathered so far.
                if (reader.hasError())
                    break;
                // The inner loop has already taken the end tag, so the outer loop will not see it
                // and the depth is lowered here.
                --depth;
                piece.text = nested ? source.mid(elementStart, reader.characterOffset() - elementStart) : content;
                pieces.push_back(std::move(piece));
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::Characters && depth == 1) {
            appendText(reader.text().toString());
        } else if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference) {
            return std::nullopt;
        }
        tokenStart = reader.characterOffset();
    }
    if (reader.hasError())
        return std::nullopt;
    return pieces;
}

// The references made here are left alone by the ampersand step in parse(), so nothing is escaped
// twice.
QString RichTextMarkup::escape(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'&')
            out += QStringLiteral("&amp;");
        else if (c == u'<')
            out += QStringLiteral("&lt;");
        else if (c == u'>')
            out += QStringLiteral("&gt;");
        else if (!isXmlCharacter(c))
            out += QChar::ReplacementCharacter;
        else
            out += c;
    }
    return out;
}

} // namespace tessaru
