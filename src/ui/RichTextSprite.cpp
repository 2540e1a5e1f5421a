/*
 * Turns marked-up text into styled runs, lets links among them be hovered, pressed, clicked and
 * reached by keys, and reports clicks as LINK events. getTextElement makes the runs, and only a
 * run that keeps its element data can act as a link later. Once the runs are laid out, onLaidOut
 * places the link keys, while the pointer handlers map the character under the pointer back to its
 * run. findLinkUnderPointer stores the link that pressLink and onClick then rely on, so it has to
 * run before them.
 */
#include "ui/RichTextSprite.h"

#include "display/DisplayEvents.h"
#include "display/Stage.h"
#include "foundation/Console.h"
#include "platform/LinkOpener.h"
#include "ui/RichTextMarkup.h"

#include <QTextLine>

#include <algorithm>
#include <cmath>

namespace tessaru {

RichTextSprite::RichTextSprite(const QString& font, double size, uint32_t color, double alpha)
    : TextSprite(font, size, color, alpha) {
    // Only these two listeners last as long as the node; onPointerOver adds the move, press and
    // click listeners and onPointerOut takes them away.
    addEventListener(MouseEvent::ROLL_OVER, this, [this](const Event&) { onPointerOver(); });
    addEventListener(MouseEvent::ROLL_OUT, this, [this](const Event&) { onPointerOut(); });
}

RichTextSprite::~RichTextSprite() {
    for (const auto& key : m_linkKeys)
        key->dispose();
    removeEventListeners(this);
    // The release listener sits on the stage and captures this node, so leaving it there would let
    // a later mouse release call into a destroyed object.
    Stage::removeListenersOfOwner(pressOwner());
}

QString RichTextSprite::escape(const QString& text) {
    return RichTextMarkup::escape(text);
}

void RichTextSprite::setStyle(const QString& name, const QString& fontName, double fontSize, double color,
                              double alpha) {
    // Erasing first keeps one style per name here. A list given to setTextStyles may still hold
    // duplicates, and then getTextElement uses the first match.
    std::erase_if(m_styles, [&name](const TextStyle& s) { return s.name == name; });
    m_styles.push_back({name, fontName, fontSize, color, alpha});
    redraw();
}

void RichTextSprite::removeStyle(const QString& name) {
    std::erase_if(m_styles, [&name](const TextStyle& s) { return s.name == name; });
    redraw();
}

// Starts from the text's own format and overrides only what the style sets: an empty font name or
// a NaN number means "inherit".
CharacterFormat RichTextSprite::styleFormat(const TextStyle& style) const {
    CharacterFormat f = m_format;
    if (!style.fontName.isEmpty())
        f.fontName = style.fontName;
    if (!std::isnan(style.fontSize))
        f.fontSize = style.fontSize;
    if (!std::isnan(style.color) && std::isfinite(style.color))
        f.color = static_cast<uint32_t>(static_cast<int64_t>(style.color) & 0xFFFFFF);
    if (!std::isnan(style.alpha))
        f.alpha = style.alpha;
    return f;
}

// With a style named "b", "Hi <b>you</b>" gives two runs: "Hi " in the base format and "you" in
// the style's format with its element data. Empty text gives no runs.
TextContent RichTextSprite::getTextElement(const QString& text) const {
    if (text.isEmpty())
        return {};
    const auto pieces = RichTextMarkup::parse(text);
    if (!pieces) {
        warn("Text is not well-formed markup; shown as it stands:", text);
        return TextSprite::getTextElement(text);
    }
    TextContent content;
    for (const RichTextMarkup::Piece& piece : *pieces) {
        if (piece.text.isEmpty())
            continue;
        const TextStyle* style = nullptr;
        if (piece.element) {
            for (const TextStyle& s : m_styles) {
                if (s.name == piece.element->name) {
                    style = &s;
                    break;
                }
            }
        }
        // A placeholder address makes no link, and the text shows as the text around it.
        if (style && piece.element &&
            LinkOpener::isPlaceholder(piece.element->attributes.value(QStringLiteral("href")))) {
            // Dropping the element data is what stops onLaidOut and findLinkUnderPointer from
            // seeing a link here. An element without a matching style loses its data in the same
            // way below, even if it has an "href".
            content.push_back({piece.text, m_format, std::nullopt});
            continue;
        }
        if (style)
            content.push_back({piece.text, styleFormat(*style), piece.element});
        else
            content.push_back({piece.text, m_format, std::nullopt});
    }
    return content;
}

void RichTextSprite::setLinksReachableByKeys(bool on) {
    if (on == m_keysReachLinks)
        return;
    m_keysReachLinks = on;
    // The text is unchanged, so the keys are rebuilt on the present layout; when switching off,
    // the call ends after removing them.
    onLaidOut();
}

void RichTextSprite::removeLinkKeys() {
    for (const auto& key : m_linkKeys) {
        key->dispose();
        removeChild(key.get());
    }
    m_linkKeys.clear();
}

void RichTextSprite::onLaidOut() {
    removeLinkKeys();
    if (!m_keysReachLinks)
        return;
    int begin = 0;
    for (const TextRun& run : laidContent()) {
        // Offsets count through the joined run texts: "See " and "terms" cover [0, 4) and [4, 9).
        const int end = begin + static_cast<int>(run.text.size());
        const QString href = run.data ? run.data->attributes.value(QStringLiteral("href")) : QString();
        const QRectF box = href.isEmpty() ? QRectF() : firstLineBox(begin, end);
        if (!box.isEmpty()) {
            auto key = addChild(std::make_shared<LinkKey>(href, box.width(), box.height()));
            key->setPosition(box.x(), box.y());
            m_linkKeys.push_back(std::move(key));
        }
        begin = end;
    }
}

// Clips the range to each line. For [4, 20) over two lines of 10 characters, the boxes cover [4,
// 10) and [10, 20); a line outside the range adds none.
std::vector<QRectF> RichTextSprite::lineBoxes(int begin, int end) const {
    std::vector<QRectF> boxes;
    for (const auto& node : lines()) {
        const QTextLine line = node->line();
        const int from = std::max(begin, line.textStart());
        const int to = std::min(end, line.textStart() + line.textLength());
        if (from >= to)
            continue;
        const QPointF topLeft = globalToLocal(node->localToGlobal(QPointF(line.cursorToX(from), 0)));
        const QPointF bottomRight = globalToLocal(node->localToGlobal(QPointF(line.cursorToX(to), line.height())));
        // In right-to-left text the end of a range can lie left of its start, so the corners are
        // put in order.
        boxes.push_back(QRectF(topLeft, bottomRight).normalized());
    }
    return boxes;
}

QRectF RichTextSprite::firstLineBox(int begin, int end) const {
    const std::vector<QRectF> boxes = lineBoxes(begin, end);
    return boxes.empty() ? QRectF() : boxes.front();
}

void RichTextSprite::onPointerOver() {
    addEventListener(MouseEvent::MOUSE_MOVE, this, [this](const Event&) { findLinkUnderPointer(); });
    // A touch that starts over the text comes as a press without a move: look under the finger.
    addEventListener(MouseEvent::MOUSE_DOWN, this, [this](const Event&) {
        findLinkUnderPointer();
        // Needs the link found just above, since pressLink draws nothing while _currentLinkHref is
        // unset.
        pressLink();
    });
    addEventListener(MouseEvent::CLICK, this, [this](const Event&) { onClick(); });
    findLinkUnderPointer();
}

void RichTextSprite::onPointerOut() {
    removeEventListener(MouseEvent::MOUSE_MOVE, this);
    removeEventListener(MouseEvent::MOUSE_DOWN, this);
    removeEventListener(MouseEvent::CLICK, this);
    releaseLink();
}

void RichTextSprite::pressLink() {
    // Clears an earlier tint and its stage listener, so a second press without a release cannot
    // stack them.
    releaseLink();
    Stage* s = stage();
    const int index = getCharAtMousePosition();
    const TextRun* run = index >= 0 ? getElementAtPos(laidContent(), index) : nullptr;
    if (!s || !_currentLinkHref || !run)
        return;
    int begin = 0;
    for (const TextRun& r : laidContent()) {
        // Compares addresses, not texts, because two runs may hold the same words.
        if (&r == run)
            break;
        begin += static_cast<int>(r.text.size());
    }
    const int end = begin + static_cast<int>(run->text.size());
    // The pressed link is underlaid with a tint of its own colour, line by line.
    m_pressedLink = std::make_shared<Shape>();
    m_pressedLink->setMouseEnabled(false);
    // At font size 12 this is round(0.96) = 1, so each box grows by 1 on both sides; at size 6 it
    // rounds to 0 and the box keeps its width.
    const double pad = std::round(run->format.fontSize * 0.08);
    m_pressedLink->graphics().beginFill(run->format.color, PRESSED_LINK_ALPHA);
    for (const QRectF& box : lineBoxes(begin, end))
        m_pressedLink->graphics().drawRoundRect(box.x() - pad, box.y(), box.width() + 2 * pad, box.height(), 3 * pad);
    m_pressedLink->graphics().endFill();
    // Index 0 puts the tint behind the other children, so it does not cover the letters.
    addChildAt(m_pressedLink, 0);
    // The release may come anywhere.
    s->addEventListener(MouseEvent::MOUSE_UP, pressOwner(), [this](const Event&) { releaseLink(); });
}

void RichTextSprite::releaseLink() {
    Stage::removeListenersOfOwner(pressOwner());
    if (m_pressedLink) {
        removeChild(m_pressedLink.get());
        m_pressedLink.reset();
    }
}

void RichTextSprite::findLinkUnderPointer() {
    const int index = getCharAtMousePosition();
    if (index < 0)
        return;
    const TextRun* run = getElementAtPos(laidContent(), index);
    const TextRunData* data = run && run->data ? &*run->data : nullptr;
    const QString href = data ? data->attributes.value(QStringLiteral("href")) : QString();
    if (!href.isEmpty()) {
        _currentLinkHref = href;
        _currentLinkTarget = data->attributes.value(QStringLiteral("target"));
        setUseHandCursor(true);
    } else {
        _currentLinkHref.reset();
        _currentLinkTarget.reset();
        setUseHandCursor(false);
    }
}

void RichTextSprite::onClick() {
    if (!_currentLinkHref)
        return;
    // Starting from a fresh event leaves nothing of the previous link. It is filled before the
    // dispatch because listeners read it through linkEvent().
    m_linkEvent = RichTextSpriteEvent{};
    m_linkEvent.href = *_currentLinkHref;
    m_linkEvent.hrefTarget = _currentLinkTarget.value_or(QString());
    const RichTextSpriteEvent link = m_linkEvent;
    const bool open = m_opensLinks;
    // A listener may destroy this node; only the copies are used afterwards.
    dispatchEvent(RichTextSpriteEvent::LINK);
    if (open)
        LinkOpener::open(link.href, link.hrefTarget);
}

} // namespace tessaru
