#pragma once

#include "ui/TextBlock.h"

#include <QString>

#include <optional>
#include <vector>

namespace tessaru {

// Reads the markup of rich text: the top-level pieces of the text, each a text node or an
// element (its name and attributes with the text it holds). White space is kept as written. An
// element that holds elements is not interpreted: its text is its markup. No DTD, entity
// declaration or external resource is ever read.
class RichTextMarkup {
public:
    RichTextMarkup() = delete;

    struct Piece {
        QString text;
        std::optional<TextRunData> element;
    };

    // The pieces in order, or none when the text is not well-formed markup (a character that XML
    // cannot hold, such as a control character other than tab and line ends, makes it so).
    [[nodiscard]] static std::optional<std::vector<Piece>> parse(const QString& text);
    // "&", "<" and ">" as character references, and characters that XML cannot hold as U+FFFD, so
    // that the result always reads back as one text.
    [[nodiscard]] static QString escape(const QString& text);
};

} // namespace tessaru
