#pragma once

#include <QString>

namespace tessaru {

// A tap on a link of rich text: RichTextSprite dispatches LINK and keeps the link it reports
// (RichTextSprite::linkEvent()) for the listeners to read.
struct RichTextSpriteEvent {
    static constexpr const char* LINK = "onClickLink";

    QString type{QString::fromLatin1(LINK)};
    QString href;
    // The window the link names ("target" attribute), empty when it names none.
    QString hrefTarget;

    [[nodiscard]] RichTextSpriteEvent clone() const { return *this; }
};

} // namespace tessaru
