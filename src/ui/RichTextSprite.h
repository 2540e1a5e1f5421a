#pragma once

#include "display/Shape.h"
#include "ui/LinkKey.h"
#include "ui/RichTextSpriteEvent.h"
#include "ui/TextSprite.h"
#include "ui/TextStyle.h"

#include <optional>
#include <vector>

namespace tessaru {

// Text with a light markup: each top-level element whose name matches a style shows its text
// in that style, and an element with an "href" attribute among those is a link. A tap on a link
// dispatches RichTextSpriteEvent::LINK ("onClickLink"); linkEvent() names the link; a link
// held down shows a tint behind it until the release. An element whose address is only a
// placeholder (LinkOpener::isPlaceholder) is shown as plain text, not as a link. Markup does
// not nest (an element holding elements shows its markup as text). White space is kept as
// written and line feeds break lines. An "&" that starts no XML character reference is a literal
// ampersand. Text that is not well-formed markup is shown literally, as plain text.
class RichTextSprite : public TextSprite {
public:
    explicit RichTextSprite(const QString& font = {}, double size = 12, uint32_t color = 0, double alpha = 1);
    ~RichTextSprite() override;

    // User text made safe to put into markup: "&", "<" and ">" become character references, so
    // the text always shows as typed and never makes an element or a link.
    [[nodiscard]] static QString escape(const QString& text);

    // Replaces any style of that name; the new style goes to the end of the list.
    void setStyle(const QString& name, const QString& fontName = {},
                  double fontSize = std::numeric_limits<double>::quiet_NaN(),
                  double color = std::numeric_limits<double>::quiet_NaN(),
                  double alpha = std::numeric_limits<double>::quiet_NaN());
    void removeStyle(const QString& name);
    [[nodiscard]] std::vector<TextStyle> getTextStyles() const { return m_styles; }
    // Takes the list without laying the text out again.
    void setTextStyles(std::vector<TextStyle> styles) { m_styles = std::move(styles); }

    // The link under the pointer (none when the latest position found none).
    [[nodiscard]] const std::optional<QString>& currentLinkHref() const { return _currentLinkHref; }
    [[nodiscard]] const std::optional<QString>& currentLinkTarget() const { return _currentLinkTarget; }
    // The link of the latest "onClickLink".
    [[nodiscard]] const RichTextSpriteEvent& linkEvent() const { return m_linkEvent; }

    // When on, a tapped link is also opened through LinkOpener (the system browser), after the
    // event. Off by default: owners decide.
    [[nodiscard]] bool opensLinks() const { return m_opensLinks; }
    void setOpensLinks(bool on) { m_opensLinks = on; }

    // When on, each link carries a LinkKey over its first line, so that Tab and Enter reach it.
    void setLinksReachableByKeys(bool on);
    [[nodiscard]] const std::vector<std::shared_ptr<LinkKey>>& linkKeys() const {
        validate();
        return m_linkKeys;
    }

    // While a link is held down it is underlaid with a tint of its colour at this opacity.
    static constexpr double PRESSED_LINK_ALPHA = 0.2;
    // The tint under the pressed link, or null when no link is held.
    [[nodiscard]] const std::shared_ptr<Shape>& pressedLink() const { return m_pressedLink; }

protected:
    [[nodiscard]] TextContent getTextElement(const QString& text) const override;
    void onLaidOut() override;
    [[nodiscard]] CharacterFormat styleFormat(const TextStyle& style) const;

    std::vector<TextStyle> m_styles;
    std::optional<QString> _currentLinkHref;
    std::optional<QString> _currentLinkTarget;

private:
    void onPointerOver();
    void onPointerOut();
    void findLinkUnderPointer();
    void onClick();
    void pressLink();
    void releaseLink();
    void removeLinkKeys();
    // The text's boxes, in this node's coordinates, of characters [begin, end), one a line that holds
    // any of them; firstLineBox is the first, empty when none is laid out.
    [[nodiscard]] std::vector<QRectF> lineBoxes(int begin, int end) const;
    [[nodiscard]] QRectF firstLineBox(int begin, int end) const;
    [[nodiscard]] const void* pressOwner() const { return &m_pressedLink; }

    RichTextSpriteEvent m_linkEvent;
    std::shared_ptr<Shape> m_pressedLink;
    bool m_opensLinks{false};
    bool m_keysReachLinks{false};
    std::vector<std::shared_ptr<LinkKey>> m_linkKeys;
};

} // namespace tessaru
