#pragma once

#include <QFont>
#include <QString>
#include <QTextCharFormat>

#include <cstdint>

namespace tessaru {

// How a run of text looks: an embedded font by its registered name at a size in device pixels,
// a 0xRRGGBB colour with an opacity, and tracking split into the space before and after each
// character. The digit width and the two rendering settings are kept for callers that set them;
// the layout engine only uses the hinting ("none" switches hinting off).
struct CharacterFormat {
    QString fontName;
    double fontSize{12.0};
    uint32_t color{0};
    double alpha{1.0};
    double trackingLeft{0.0};
    double trackingRight{0.0};
    QString digitWidth{QStringLiteral("default")};
    QString renderingMode{QStringLiteral("cff")};
    QString cffHinting{QStringLiteral("horizontalStem")};

    // The font of the format, with the tracking as absolute letter spacing after each character.
    [[nodiscard]] QFont font() const;
    // The format of a run for QTextLayout::setFormats (font and foreground with its alpha).
    [[nodiscard]] QTextCharFormat charFormat() const;

    bool operator==(const CharacterFormat&) const = default;
};

} // namespace tessaru
