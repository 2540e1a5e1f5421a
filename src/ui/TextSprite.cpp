/*
 * Turns a string, or the rest of another node's text, into positioned TextLine children through
 * QTextLayout. Setters store their value and raise one of two stale flags; the work happens later
 * in layOutIfStale, reached from a queued function or from validate when a getter needs a result.
 * layOut rebuilds the lines and ends in place, while a change of block alignment needs place
 * alone. place moves the container, redraws the border and calls onLaidOut, by which time the
 * flags are down and the new lines can be read.
 */
#include "ui/TextSprite.h"

#include "display/Stage.h"
#include "ui/RenderUtils.h"

#include <cmath>
#include <stdexcept>

namespace tessaru {

namespace {
// The line width of unwrapped text: only forced breaks end a line.
constexpr double kUnboundedWidth = 1000000.0;
constexpr double kTrackingMin = -1000.0;
constexpr double kTrackingMax = 3000.0;

// NaN is a real setting here (no height limit) and never equals itself, so a plain comparison
// would start a new layout each time NaN is set again.
bool sameValue(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool isBlankLine(const TextBlock& block, const QTextLine& line) {
    if (line.textLength() != 1)
        return false;
    const QChar c = block.text().at(line.textStart());
    return c == u'\n' || c == u'\r';
}
} // namespace

TextSprite::TextSprite(const QString& font, double size, uint32_t color, double alpha)
    : m_container(std::make_shared<Sprite>()) {
    m_format.fontName = font;
    m_format.fontSize = size;
    m_format.color = color & 0xFFFFFFu;
    m_format.alpha = alpha;
    addChild(m_container);
}

TextSprite::~TextSprite() {
    // The queue was given a plain pointer to this node, so its pending functions must go before
    // the node does.
    RenderUtils::removeFunctions(this);
}

double TextSprite::width() const {
    return validate()._width * scaleX();
}

double TextSprite::height() const {
    return validate()._height * scaleY();
}

void TextSprite::setText(const QString& text) {
    if (text == _text)
        return;
    _text = text;
    redraw();
}

void TextSprite::setAutoSize(bool on) {
    if (on == _autoSize)
        return;
    _autoSize = on;
    redraw();
}

void TextSprite::setWidth(double value) {
    // While autoSize is on, _width holds the measured width, so setting that same number still has
    // to switch to wrapping.
    if (sameValue(value, _width) && !_autoSize)
        return;
    _width = value;
    _autoSize = false;
    redraw();
}

void TextSprite::setHeight(double value) {
    (void)value;
    throw std::logic_error("Warning: you cannot set the height of a TextSprite instance.");
}

void TextSprite::setAlign(TextSpriteAlign align) {
    if (align == _align)
        return;
    _align = align;
    redraw();
}

void TextSprite::setBlockAlignHorizontal(TextSpriteAlign align) {
    if (align == _blockAlignHorizontal)
        return;
    _blockAlignHorizontal = align;
    redrawPosition();
}

void TextSprite::setBlockAlignVertical(TextSpriteAlign align) {
    if (align == _blockAlignVertical)
        return;
    // Refused before it is stored, so that the node keeps working with its previous alignment.
    if (align == TextSpriteAlign::Baseline)
        throw std::invalid_argument("align.baseline not implemented yet");
    _blockAlignVertical = align;
    redrawPosition();
}

void TextSprite::setLeading(double leading) {
    if (sameValue(leading, _leading))
        return;
    _leading = leading;
    redraw();
}

double TextSprite::leadingAsPhotoshop() const {
    return m_format.fontSize + _leading;
}

void TextSprite::setLeadingAsPhotoshop(double value) {
    // The leading is worked out from the font size at this moment: 24 at size 20 stores 4. A later
    // change of font size keeps the 4, so the value read back by leadingAsPhotoshop then changes.
    setLeading(value - m_format.fontSize);
}

void TextSprite::setTracking(double tracking) {
    if (sameValue(tracking, _tracking))
        return;
    _tracking = tracking;
    CharacterFormat format = m_format;
    // Half the tracking goes to each side of a character; layOut and getCharAtPosition use the
    // left half as their horizontal shift. The format is assigned directly because redraw follows
    // anyway.
    format.trackingLeft = tracking / 2;
    format.trackingRight = tracking / 2;
    m_format = format;
    redraw();
}

double TextSprite::trackingAsPhotoshop() const {
    return _tracking / m_format.fontSize * 1000.0;
}

void TextSprite::setTrackingAsPhotoshop(double value) {
    // One unit is a thousandth of the font size, so 50 at size 20 stores a tracking of 1. The
    // stored length does not follow later changes of font size.
    setTracking(value / 1000.0 * m_format.fontSize);
}

void TextSprite::setFormat(const CharacterFormat& format) {
    if (format == m_format)
        return;
    m_format = format;
    redraw();
}

void TextSprite::setFontName(const QString& name) {
    CharacterFormat f = m_format;
    f.fontName = name;
    setFormat(f);
}

void TextSprite::setFontSize(double size) {
    if (sameValue(size, m_format.fontSize))
        return;
    CharacterFormat f = m_format;
    f.fontSize = size;
    setFormat(f);
}

void TextSprite::setColor(uint32_t rgb) {
    CharacterFormat f = m_format;
    f.color = rgb & 0xFFFFFFu;
    setFormat(f);
}

void TextSprite::setDigitWidth(const QString& value) {
    CharacterFormat f = m_format;
    f.digitWidth = value;
    setFormat(f);
}

void TextSprite::setRenderingMode(const QString& value) {
    CharacterFormat f = m_format;
    f.renderingMode = value;
    setFormat(f);
}

void TextSprite::setCffHinting(const QString& value) {
    CharacterFormat f = m_format;
    f.cffHinting = value;
    setFormat(f);
}

void TextSprite::setEmbeddedFonts(bool on) {
    m_embeddedFonts = on;
    redraw();
}

void TextSprite::setBorder(bool on) {
    if (on == _border)
        return;
    _border = on;
    redraw();
}

void TextSprite::setMaxHeight(double value) {
    if (sameValue(value, _maxHeight))
        return;
    _maxHeight = value;
    redraw();
}

void TextSprite::setTrimFirstLineIfBlank(bool on) {
    if (on == _trimFirstLineIfBlank)
        return;
    _trimFirstLineIfBlank = on;
    redraw();
}

void TextSprite::setPreviousTextLine(const TextLineRef& line) {
    if (line == _previousTextLine)
        return;
    _previousTextLine = line;
    redraw();
}

TextContent TextSprite::getTextElement(const QString& text) const {
    if (text.isEmpty())
        return {};
    return {TextRun{text, m_format, std::nullopt}};
}

const TextRun* TextSprite::getElementAtPos(const TextContent& content, int index) {
    const int run = TextBlock::runAt(content, index);
    // The pointer refers into the given content, so it is valid only as long as that vector lives
    // unchanged.
    return run < 0 ? nullptr : &content[static_cast<size_t>(run)];
}

const TextContent& TextSprite::laidContent() const {
    // The function returns a reference, so the empty case needs an object that outlives the call.
    static const TextContent kEmpty;
    validate();
    return m_block ? m_block->content() : kEmpty;
}

void TextSprite::redraw() {
    m_layoutStale = true;
    queueLayout();
}

void TextSprite::redrawPosition() {
    m_placementStale = true;
    queueLayout();
}

void TextSprite::queueLayout() {
    // Off the stage nothing is queued and the flag simply stays up; onAddedToStage queues the work
    // then, unless a getter has done it before.
    if (stage() != nullptr)
        RenderUtils::addFunction(this, &TextSprite::layOutIfStale);
}

void TextSprite::onAddedToStage() {
    Sprite::onAddedToStage();
    if (m_layoutStale || m_placementStale)
        queueLayout();
}

const TextSprite& TextSprite::validate() const {
    if (m_layoutStale || m_placementStale)
        const_cast<TextSprite*>(this)->layOutIfStale();
    return *this;
}

QRectF TextSprite::contentBounds(bool withStrokes) const {
    // Stale lines would give old bounds, so they are laid out first. The qualified call reaches
    // the base version; an unqualified one would come back to this override without end.
    return validate().Sprite::contentBounds(withStrokes);
}

void TextSprite::layOutIfStale() {
    // Cleared first: onLaidOut reads the lines back.
    const bool layout = m_layoutStale;
    const bool placement = m_placementStale;
    m_layoutStale = m_placementStale = false;
    // A full layout ends in place, so a pending placement needs no second run.
    if (layout)
        layOut();
    else if (placement)
        place();
}

void TextSprite::layOut() {
    for (const auto& line : m_lines)
        m_container->removeChild(line.get());
    m_lines.clear();

    // When a previous line is set, the text after its end is shown and the node's own _text is
    // ignored.
    const bool continuing = _previousTextLine.isValid();
    TextContent content =
        continuing ? _previousTextLine.block->contentFrom(_previousTextLine.textEnd()) : getTextElement(_text);
    auto block = std::make_shared<TextBlock>(std::move(content), m_format);
    // A width that is NaN, infinite or negative becomes 0, which still gives one character or more
    // per line.
    const double lineWidth = _autoSize ? kUnboundedWidth : std::max(0.0, std::isfinite(_width) ? _width : 0.0);

    // NaN marks the metrics as not yet known: the first placed line fills ascent and baseline,
    // while descent is overwritten by each line and so ends as the last one's.
    _ascent = _descent = _baseline = NO_LIMIT;
    double y = 0;
    double widest = 0;
    bool first = true;
    bool complete = true;
    struct Placed {
        int index;
        double width;
    };
    std::vector<Placed> placed;
    QTextLayout& layout = block->layout();
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // QTextLine always takes at least one character, however narrow the width.
        line.setLineWidth(lineWidth);
        if (line.textStart() >= block->text().size())
            break; // the empty line QTextLayout makes after a final line feed, or for no text
        if (first && continuing && _trimFirstLineIfBlank && isBlankLine(*block, line)) {
            first = false;
            continue;
        }
        first = false;
        const double before = y;
        line.setPosition(QPointF(0, y));
        // Leading is added below each line, the last included, and counts against the limit. With
        // lines of 20, leading 4 and a maximum of 50, the lines end at 24, 48 and 72; the third is
        // refused and y returns to 48.
        y += line.height() + _leading;
        if (!std::isnan(_maxHeight) && y > _maxHeight) {
            y = before;
            complete = false;
            break;
        }
        widest = std::max(widest, line.naturalTextWidth());
        // The layout's own line number is kept, since a trimmed blank first line still occupies
        // number 0 and the position in this vector would then be one too low.
        placed.push_back({line.lineNumber(), line.naturalTextWidth()});
        if (std::isnan(_baseline))
            _baseline = line.ascent();
        if (std::isnan(_ascent))
            _ascent = line.ascent();
        _descent = line.descent();
    }
    layout.endLayout();
    m_block = block;
    m_creationResult = complete ? QStringLiteral("complete") : QStringLiteral("success");

    // The measured width must be stored before the lines are aligned below, because alignedX
    // places each line within _width.
    if (_autoSize)
        _width = widest;
    _height = y;
    // This is where a following node continues; with no placed line the reference is a default
    // one.
    _lastTextLine = placed.empty() ? TextLineRef{} : TextLineRef{m_block, placed.back().index};

    // Qt adds letter spacing after each glyph; shifting by half of it centres glyphs in their cells.
    const double shift = m_format.trackingLeft;
    for (const Placed& p : placed) {
        const QTextLine line = m_block->sharedLayout()->lineAt(p.index);
        const double x = TextBlock::alignedX(_align, _width, p.width);
        auto node = std::make_shared<TextLine>(m_block->sharedLayout(), p.index, QColor::fromRgb(m_format.color));
        node->setPosition(x + shift, line.y());
        m_container->addChild(node);
        m_lines.push_back(std::move(node));
    }
    place();
}

void TextSprite::place() {
    // Middle is the starting value, so an alignment without a branch here is centred: a block 80
    // high gets y = -40.
    double y = -_height / 2;
    if (_blockAlignVertical == TextSpriteAlign::Top)
        y = 0;
    else if (_blockAlignVertical == TextSpriteAlign::Bottom)
        y = -_height;
    double x = -_width / 2;
    if (_blockAlignHorizontal == TextSpriteAlign::Left)
        x = 0;
    else if (_blockAlignHorizontal == TextSpriteAlign::Right)
        x = -_width;
    m_container->setPosition(x, y);
    // The border belongs to the node's own graphics, not to the container, so it is drawn at the
    // container's offset. Without the clear, rectangles from earlier placements would pile up.
    graphics().clear();
    if (_border) {
        graphics().lineStyle(1, 0x000000, 0.5);
        graphics().drawRect(x, y, _width, _height);
    }
    onLaidOut();
}

void TextSprite::setTrackingForWidth(double desiredWidth, double step, bool reset) {
    // A step of 0 would never change the tracking, and a target that is not finite could not be
    // reached.
    if (!std::isfinite(desiredWidth) || !std::isfinite(step) || step == 0)
        return;
    if (reset)
        setTracking(0);
    const bool shrinking = desiredWidth < width();
    const double delta = shrinking ? -std::abs(step) : std::abs(step);
    // Each width() call lays the text out again with the new tracking. The loop ends once the
    // target is met or passed, or when the tracking leaves its allowed range.
    while (((shrinking && width() > desiredWidth) || (!shrinking && width() < desiredWidth)) &&
           trackingAsPhotoshop() > kTrackingMin && trackingAsPhotoshop() < kTrackingMax)
        setTrackingAsPhotoshop(trackingAsPhotoshop() + delta);
    // The next pass picks its direction anew, so an overshoot by a step of 100 is worked back in
    // steps of 50, then 25 and so on. It must not reset, or the earlier passes would be lost.
    if (std::abs(step) > 1)
        setTrackingForWidth(desiredWidth, step / 2, false);
}

int TextSprite::getCharAtPosition(QPointF global) const {
    validate();
    const double shift = m_format.trackingLeft;
    for (const auto& node : m_lines) {
        const QTextLine line = node->line();
        // The nodes stand to the right by the left half of the tracking. Adding it back makes a
        // character's cell include the space before its glyph: with a tracking of 4, local x = -2
        // becomes 0.
        const QPointF local = node->globalToLocal(global) + QPointF(shift, 0);
        if (local.y() < 0 || local.y() >= line.height() || local.x() < 0 || local.x() >= line.naturalTextWidth())
            continue;
        const int cursor = line.xToCursor(local.x(), QTextLine::CursorOnCharacter);
        // The position found can lie just past the line's last character, which belongs to no
        // character of this line.
        if (cursor >= line.textStart() && cursor < line.textStart() + line.textLength())
            return cursor;
    }
    return -1;
}

int TextSprite::getCharAtMousePosition() const {
    const Stage* s = stage();
    return s ? getCharAtPosition(s->pointerPosition()) : -1;
}

} // namespace tessaru
