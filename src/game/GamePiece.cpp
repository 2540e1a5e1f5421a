/*
 * Builds one tile as a stack of face, content sprite and border, and turns its state values into
 * alpha, visibility, scale and pointer input. Captions and marks live in the content sprite, whose
 * origin is the tile's centre; they are laid out once, in the constructor, in face pixels, and a
 * later change of size only scales the sprite. State values change through setters, called
 * directly or by ZTween through setTweenValue, and a setter redraws only when its value really
 * differs. The redraw methods use the nodes without null checks, so they may run only once the
 * constructor has made them all.
 */
#include "game/GamePiece.h"

#include "display/BitmapData.h"
#include "display/BitmapFilter.h"
#include "foundation/Color.h"
#include "foundation/Equations.h"
#include "foundation/MathUtils.h"
#include "foundation/ZTween.h"
#include "ui/ImageLibrary.h"
#include "ui/SymbolLibrary.h"
#include "ui/TextSpriteAlign.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLine>

#include <algorithm>
#include <optional>
#include <utility>

namespace tessaru {

namespace {
// These names are the keys under which ZTween reads and writes the piece. A new tweenable state
// needs a branch in both tweenValue and setTweenValue, or its name falls through to the base
// class.
const QString WRONGNESS = QStringLiteral("wrongness");
const QString RIGHTNESS = QStringLiteral("rightness");
const QString DIMMED = QStringLiteral("dimmed");
const QString ALTERNATE_CHAR_STATE = QStringLiteral("alternateCharState");
const QString SHOW_CHAR_STATE = QStringLiteral("showCharState");

// Glyphs are set at this size and brought to their design size by the caption's scale: a single
// kana gets 80 * 1.45 = 116 on the big piece and about 76.8 on a small one.
constexpr double CAPTION_FONT_SIZE = 80.0;
// Room kept between a caption's outline and the face's drawn edge, in big-face pixels; at the
// bottom also the depth of the tile's side, which the bottom margin includes.
constexpr double CAPTION_INSET = 6.0;
constexpr double FACE_SIDE_DEPTH = 3.0;
constexpr double STATE_FADE_TIME = 0.3;
constexpr double MARK_TIME = 0.5;

// The outline bounds of the glyphs a text node draws, in its own coordinates (before its scale);
// empty without glyphs. Unlike the line boxes, this covers overhangs, descenders and tracking.
QRectF glyphOutlineBounds(const TextSprite& text) {
    // Starts null, and uniting a null rectangle with another gives the other, so the first glyph
    // sets the bounds without the origin being drawn in.
    QRectF ink;
    const QPointF container(text.textContainer()->x(), text.textContainer()->y());
    for (const auto& node : text.lines()) {
        const QTextLine line = node->line();
        if (!line.isValid())
            continue;
        // Glyph positions from a QTextLine already include the line's own position. It is taken
        // out here because the node's position stands in for it; otherwise the offset would count
        // twice.
        const QPointF offset = container + QPointF(node->x(), node->y()) - line.position();
        for (const QGlyphRun& run : line.glyphRuns()) {
            const QRawFont font = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
                const QRectF glyph = font.pathForGlyph(glyphs[i]).boundingRect();
                // Glyphs without an outline, such as spaces, add nothing to the bounds.
                if (!glyph.isEmpty())
                    ink = ink.united(glyph.translated(positions[i] + offset));
            }
        }
    }
    return ink;
}

// The first line's baseline and its font's cap height, in the text node's own coordinates (before
// its scale); nullopt without glyphs.
std::optional<std::pair<double, double>> baselineAndCapHeight(const TextSprite& text) {
    // Lines that are invalid or hold no glyphs are passed over, so the values come from the first
    // line that draws something.
    for (const auto& node : text.lines()) {
        const QTextLine line = node->line();
        if (!line.isValid() || line.glyphRuns().isEmpty())
            continue;
        const QRawFont font = line.glyphRuns().front().rawFont();
        const QList<quint32> h = font.glyphIndexesForString(QStringLiteral("H"));
        // Glyph paths have their origin on the baseline with y growing downwards, so the top of an
        // H is negative and is negated to give a height. If the font yields no index for H, 0.7 of
        // the ascent stands in.
        const double capHeight = h.isEmpty() ? font.ascent() * 0.7 : -font.pathForGlyph(h.front()).boundingRect().top();
        return std::make_pair(text.textContainer()->y() + node->y() + line.ascent(), capHeight);
    }
    return std::nullopt;
}

// How far to move the span [lo, hi] so that it lies within [areaLo, areaHi]; a span as long as
// the area is centred in it.
double shiftInside(double lo, double hi, double areaLo, double areaHi) {
    // A caption scaled to exactly the area's length can come out a hair shorter or longer by
    // rounding; the tolerance sends both cases to centring. Example: the span 10…30 in the area
    // 0…25 moves by -5, while 0…40 in 0…30 also moves by -5 and then sticks out by 5 at either
    // end.
    constexpr double kTolerance = 1e-9;
    if (hi - lo >= areaHi - areaLo - kTolerance)
        return (areaLo + areaHi - lo - hi) / 2.0;
    if (lo < areaLo)
        return areaLo - lo;
    if (hi > areaHi)
        return areaHi - hi;
    return 0.0;
}
} // namespace

std::shared_ptr<PieceFace> GamePiece::makeFace(bool isBig, int variant) {
    QString name = QString::fromLatin1(ImageLibrary::BACKGROUND_PIECE_BIG);
    if (!isBig) {
        const char* const faces[NUM_SMALL_FACES] = {ImageLibrary::BACKGROUND_PIECE_SMALL_A,
                                                    ImageLibrary::BACKGROUND_PIECE_SMALL_B,
                                                    ImageLibrary::BACKGROUND_PIECE_SMALL_C};
        // A variant out of range gives the nearest face instead of reading past the array.
        name = QString::fromLatin1(faces[std::clamp(variant, 0, NUM_SMALL_FACES - 1)]);
    }
    std::shared_ptr<PieceFace> face;
    if (auto picture = ImageLibrary::create(name)) {
        face = std::make_shared<PieceFace>(*picture);
    } else {
        // Without the artwork the piece still has its size and a plain face.
        const int side = isBig ? 148 : 98;
        face = std::make_shared<PieceFace>(
            Picture(std::make_shared<BitmapData>(side, side, true, 0xFFF6EAD3), QSizeF(side, side)));
    }
    face->setSmoothing(true);
    return face;
}

GamePiece::GamePiece(bool isBig, std::shared_ptr<const ScriptCharacter> character, bool isSymbol,
                     bool useAlternateCharacters, bool showCharacters)
    : _isBig(isBig), _isSymbol(isSymbol), _character(std::move(character)) {
    // Later code reads the character without a check, so null is replaced by a default-constructed
    // one.
    if (!_character)
        _character = std::make_shared<const ScriptCharacter>();
    setCacheAsBitmap(true);
    m_k = _isBig ? 1.0 : SMALL_SCALE;
    // The fields are set directly because the setters would call redrawCharState, which needs
    // captions that do not exist yet.
    _alternateCharState = useAlternateCharacters ? 1.0 : 0.0;
    _showCharState = showCharacters ? 1.0 : 0.0;
    borderPaddingH = -2.0;
    borderPaddingV = -2.0;

    // The clamp holds the index to 0…2 even if the random value reaches the upper end.
    const int variant = _isBig ? 0 : std::clamp(static_cast<int>(MathUtils::random(0, 3, true)), 0, 2);
    m_face = addChildAt(makeFace(_isBig, variant), 0);
    _originalWidth = m_face->pixelWidth();
    _originalHeight = m_face->pixelHeight();

    m_content = addChildAt(std::make_shared<Sprite>(), 1);
    const double k = m_k;
    // A small kana takes the size and place of its full-size twin, so that it shows as small as the
    // font draws it (ゃ beside や) instead of being fitted up to the piece.
    const bool small = _isSymbol && _character->isSmallKana();
    if (_isSymbol) {
        // A symbol of more than one character is set at 0.78 of the size, so its scale on the big
        // piece is 1.45 * 0.78 = 1.131.
        const double compound = _character->symbol.size() > 1 ? 0.78 : 1.0;
        const QString sizing =
            small ? QString(ScriptCharacter::fullSizeKana(_character->symbol[0])) : _character->symbol;
        // Both typefaces get the same text, since redrawCharState fades one into the other in
        // place. Their y offsets differ, and each is fitted separately below.
        m_caption = makeCaption(QStringLiteral("MSMincho"), sizing, k * 1.45 * compound, -3.0 * k, -200.0);
        m_alternateCaption =
            makeCaption(QStringLiteral("DroidSansJapanese"), sizing, k * 1.45 * compound, 2.0 * k, -200.0);
    } else {
        // Two letters get a tracking of -10 and three get -90, so a longer romanization is set
        // tighter before any shrinking is needed.
        const double tracking = MathUtils::map(static_cast<double>(_character->roman.size()), 2, 3, -10, -90, true);
        m_caption = makeCaption(QStringLiteral("DroidSans"), _character->roman, k * 1.1, 10.0 * k, tracking);
    }
    fitCaption(*m_caption);
    if (m_alternateCaption)
        fitCaption(*m_alternateCaption);
    // Must follow the fit, because the baseline's place depends on the caption's final scale.
    if (!_isSymbol)
        centreOnBaseline(*m_caption);
    // The real text goes in only after the fit, so the scale and position worked out for the
    // full-size twin stay. Both captions exist here, as a small kana implies a symbol piece.
    if (small) {
        m_caption->setText(_character->symbol);
        m_alternateCaption->setText(_character->symbol);
    }

    // Added after the face and the content so that it is drawn above them.
    addChild(border);
    _width = _originalWidth;
    _height = _originalHeight;

    m_rightIcon = makeMark(SymbolLibrary::ICON_RIGHT, 0x4ABD22);
    m_wrongIcon = makeMark(SymbolLibrary::ICON_WRONG, 0xC02A3A);

    // While the base constructors run, virtual calls cannot reach these overrides, so the first
    // full redraw is done here, after the last node they touch has been made.
    redrawWidth();
    redrawHeight();
    redrawState();
    redrawCharState();
    redrawVisibility();
}

GamePiece::GamePiece(const PieceSpec& spec)
    : GamePiece(spec.isBig, spec.character, spec.isSymbol, spec.useAlternateCharacters, spec.showCharacters) {}

GamePiece::~GamePiece() = default;

// Adds the caption to m_content, which must exist by then. The text is centred on its own position
// in both directions, so x stays untouched and y is only a small correction for the typeface.
std::shared_ptr<TextSprite> GamePiece::makeCaption(const QString& font, const QString& text, double scale, double y,
                                                   double trackingAsPhotoshop) const {
    auto caption = m_content->addChild(std::make_shared<TextSprite>(font, CAPTION_FONT_SIZE, 0x000000));
    caption->setAlign(TextSpriteAlign::Center);
    caption->setBlockAlignHorizontal(TextSpriteAlign::Center);
    caption->setBlockAlignVertical(TextSpriteAlign::Middle);
    caption->setTrackingAsPhotoshop(trackingAsPhotoshop);
    caption->setText(text);
    caption->setScale(scale);
    caption->setY(y);
    BevelFilter bevel;
    bevel.distance = 1.0;
    bevel.angle = 45.0;
    bevel.highlightColor = 0x4C3A2C;
    // The bevel fades with the piece's scale: 0.5 for the highlight on the big piece, about 0.33
    // on a small one.
    bevel.highlightAlpha = 0.5 * m_k;
    bevel.shadowColor = 0xFFFFF3;
    bevel.shadowAlpha = m_k;
    bevel.blurX = 1.0;
    bevel.blurY = 1.0;
    bevel.strength = 1.0;
    bevel.quality = 1;
    bevel.type = BevelType::Outer;
    caption->setFilters({bevel});
    return caption;
}

// For a face of 148 by 148 on the big piece this gives left -64, top -65, right 61 and bottom 57,
// so 125 by 122. The margins are in the face's own pixels and are not scaled by m_k, unlike the
// inset and the side depth.
QRectF GamePiece::captionArea() const {
    const double inset = CAPTION_INSET * m_k;
    const double left = -_originalWidth / 2.0 + MARGIN_LEFT + inset;
    const double top = -_originalHeight / 2.0 + MARGIN_TOP + inset;
    const double right = _originalWidth / 2.0 - MARGIN_RIGHT - inset;
    const double bottom = _originalHeight / 2.0 - MARGIN_BOTTOM - inset - FACE_SIDE_DEPTH * m_k;
    // On a face too small for its margins the area collapses to an empty one instead of a negative
    // size, and fitCaption then leaves the caption alone.
    return {QPointF(left, top), QPointF(std::max(left, right), std::max(top, bottom))};
}

// Uses the caption's current position and scale, so a result is stale as soon as either changes.
// Rotation is not taken into account.
QRectF GamePiece::captionInk(const TextSprite& caption) {
    const QRectF local = glyphOutlineBounds(caption);
    if (local.isEmpty())
        return {};
    return {caption.x() + local.x() * caption.scaleX(), caption.y() + local.y() * caption.scaleY(),
            local.width() * caption.scaleX(), local.height() * caption.scaleY()};
}

void GamePiece::fitCaption(TextSprite& caption) const {
    const QRectF area = captionArea();
    QRectF ink = captionInk(caption);
    if (ink.isEmpty() || area.isEmpty())
        return;
    // One factor serves both axes to keep the letter shapes, and the 1.0 means captions are never
    // enlarged. Ink of 160 by 100 in an area of 125 by 122 gives 0.78125 and ends up exactly as
    // wide as the area.
    const double fit = std::min({1.0, area.width() / ink.width(), area.height() / ink.height()});
    if (fit < 1.0) {
        // Scaling about the caption's anchor keeps its place; the shift below then centres it.
        caption.setScale(caption.scaleX() * fit);
        ink = captionInk(caption);
    }
    caption.setPosition(caption.x() + shiftInside(ink.left(), ink.right(), area.left(), area.right()),
                        caption.y() + shiftInside(ink.top(), ink.bottom(), area.top(), area.bottom()));
}

void GamePiece::centreOnBaseline(TextSprite& caption) const {
    // Romanizations sit on one baseline, their capital height centred, whatever their ascenders
    // and descenders; the ink is centred across.
    const auto metrics = baselineAndCapHeight(caption);
    const QRectF ink = captionInk(caption);
    if (!metrics || ink.isEmpty())
        return;
    const QRectF area = captionArea();
    // The middle of the capitals is half a cap height above the baseline, scaled like the caption.
    // With a baseline of 10, a cap height of 58 and a scale of 1.1 it lies 20.9 above the
    // caption's y.
    const double middle = caption.y() + (metrics->first - metrics->second / 2.0) * caption.scaleY();
    caption.setPosition(caption.x() + area.center().x() - ink.center().x(), caption.y() + area.center().y() - middle);
    // Centring the capitals may push a descender over the lower edge. The ink is measured again
    // and moved in, so staying inside the area wins over the common baseline.
    const QRectF moved = captionInk(caption);
    caption.setPosition(caption.x() + shiftInside(moved.left(), moved.right(), area.left(), area.right()),
                        caption.y() + shiftInside(moved.top(), moved.bottom(), area.top(), area.bottom()));
}

std::shared_ptr<DisplayObject> GamePiece::makeMark(const char* icon, int32_t color) const {
    std::shared_ptr<DisplayObject> mark = SymbolLibrary::create(QString::fromLatin1(icon));
    // An empty sprite replaces a missing symbol, because redrawState uses both marks without a
    // check.
    if (!mark)
        mark = std::make_shared<Sprite>();
    mark->setColorTransform(Color::fromRRGGBB(color).toColorTransform());
    mark->setScale(m_k * 1.8);
    // The size is read after setScale, so keep this order for the mark to be centred on the
    // content's origin.
    mark->setPosition(-mark->width() / 2.0, -mark->height() / 2.0);
    m_content->addChild(mark);
    return mark;
}

// Dimming changes both pointer input and alpha, hence the two redraws.
void GamePiece::setDimmed(double value) {
    if (value == _dimmed)
        return;
    _dimmed = value;
    redrawState();
    redrawVisibility();
}

void GamePiece::setRightness(double value) {
    if (value == _rightness)
        return;
    _rightness = value;
    redrawState();
    redrawVisibility();
}

void GamePiece::setWrongness(double value) {
    if (value == _wrongness)
        return;
    _wrongness = value;
    redrawState();
    redrawVisibility();
}

// Does not stop a running tween, which can overwrite the value on its next step;
// setAlternateCharState with immediate removes it first.
void GamePiece::setAlternateCharStateValue(double value) {
    if (value == _alternateCharState)
        return;
    _alternateCharState = value;
    redrawCharState();
}

void GamePiece::setShowCharStateValue(double value) {
    if (value == _showCharState)
        return;
    _showCharState = value;
    redrawCharState();
}

void GamePiece::setAlternateCharState(bool useAlternate, bool immediate) {
    // Needed on the immediate path too: a fade still running would pull the value away from its
    // target again.
    ZTween::remove(this, ALTERNATE_CHAR_STATE);
    const double target = useAlternate ? 1.0 : 0.0;
    if (immediate)
        setAlternateCharStateValue(target);
    else
        ZTween::add(this, {{ALTERNATE_CHAR_STATE, target}}, {.time = STATE_FADE_TIME});
}

void GamePiece::setShowCharState(bool show, bool immediate) {
    ZTween::remove(this, SHOW_CHAR_STATE);
    const double target = show ? 1.0 : 0.0;
    if (immediate)
        setShowCharStateValue(target);
    else
        ZTween::add(this, {{SHOW_CHAR_STATE, target}}, {.time = STATE_FADE_TIME});
}

void GamePiece::toggleAlternateCharState() {
    // Decides by the current value, even in the middle of a fade: at 0.3 it heads for 1, at 0.7
    // for 0.
    setAlternateCharState(_alternateCharState < 0.5);
}

void GamePiece::toggleShowCharState() {
    setShowCharState(_showCharState < 0.5);
}

void GamePiece::markAsRight() {
    ZTween::add(this, {{RIGHTNESS, 1.0}}, {.time = MARK_TIME, .transition = Equations::quartOut});
}

void GamePiece::markAsWrong() {
    // Pointer input ends with the first tween step that lifts wrongness above 0, not with this
    // call, and returns only when wrongness is exactly 0 again.
    ZTween::add(this, {{WRONGNESS, 1.0}}, {.time = MARK_TIME, .transition = Equations::quartOut});
}

void GamePiece::dispose() {
    // The face leaves the display list before its pixels are freed, so the piece no longer draws
    // it.
    m_face->removeFromParent();
    m_face->dispose();
    m_caption->removeFromParent();
    if (m_alternateCaption)
        m_alternateCaption->removeFromParent();
    MobileButton::dispose();
}

double GamePiece::tweenValue(const QString& name) const {
    if (name == WRONGNESS)
        return _wrongness;
    if (name == RIGHTNESS)
        return _rightness;
    if (name == DIMMED)
        return _dimmed;
    if (name == ALTERNATE_CHAR_STATE)
        return _alternateCharState;
    if (name == SHOW_CHAR_STATE)
        return _showCharState;
    return MobileButton::tweenValue(name);
}

// Goes through the setters rather than the fields, so each tween step also redraws what depends on
// the value.
void GamePiece::setTweenValue(const QString& name, double value) {
    if (name == WRONGNESS)
        setWrongness(value);
    else if (name == RIGHTNESS)
        setRightness(value);
    else if (name == DIMMED)
        setDimmed(value);
    else if (name == ALTERNATE_CHAR_STATE)
        setAlternateCharStateValue(value);
    else if (name == SHOW_CHAR_STATE)
        setShowCharStateValue(value);
    else
        MobileButton::setTweenValue(name, value);
}

void GamePiece::redrawState() {
    MobileButton::redrawState();
    // Comes after the base's redraw so that this rule has the last word. The comparisons are
    // exact: a piece fading in with enabled at 0.99 still takes no input.
    setMouseEnabled(_enabled == 1.0 && _wrongness == 0.0 && _dimmed == 0.0);
    m_wrongIcon->setAlpha(0.8 * _wrongness);
    m_wrongIcon->setVisible(_wrongness > 0.0);
    m_rightIcon->setAlpha(0.8 * _rightness);
    m_rightIcon->setVisible(_rightness > 0.0);
}

void GamePiece::redrawCharState() {
    const double s = _showCharState;
    const double a = _alternateCharState;
    if (_isSymbol) {
        // The two alphas share the show value: with s = 1 and a = 0.25 the main caption gets 0.75
        // and the alternate 0.25. A caption at 0 is also made invisible.
        m_caption->setAlpha(s * (1.0 - a));
        m_caption->setVisible(s > 0.0 && a < 1.0);
        m_alternateCaption->setAlpha(s * a);
        m_alternateCaption->setVisible(s > 0.0 && a > 0.0);
    } else {
        m_caption->setAlpha(s);
        m_caption->setVisible(s > 0.0);
    }
}

void GamePiece::redrawVisibility() {
    // The factors multiply: fully wrong gives 0.75, fully dimmed 0.25, and both together 0.1875 of
    // the visibility.
    const double v = _visibility * (1.0 - 0.25 * _wrongness) * (1.0 - 0.75 * _dimmed);
    setAlpha(v);
    setVisible(v > 0.0);
}

void GamePiece::redrawWidth() {
    const double scale = _width / _originalWidth;
    m_face->setScaleX(scale);
    m_content->setX(_width / 2.0);
    m_content->setScaleX(scale);
    // The margins stretch with the face but the border padding does not. At half of a natural
    // width of 148, the border starts at 4 * 0.5 - 2 = 0 and is 74 - 5.5 + 4 = 72.5 wide.
    border->setX(MARGIN_LEFT * scale + borderPaddingH);
    border->setWidth(_width - (MARGIN_LEFT + MARGIN_RIGHT) * scale - 2.0 * borderPaddingH);
}

void GamePiece::redrawHeight() {
    // Independent of the horizontal scale, so a piece set to other proportions than its face
    // stretches its captions and marks as well.
    const double scale = _height / _originalHeight;
    m_face->setScaleY(scale);
    m_content->setY(_height / 2.0);
    m_content->setScaleY(scale);
    border->setY(MARGIN_TOP * scale + borderPaddingV);
    border->setHeight(_height - (MARGIN_TOP + MARGIN_BOTTOM) * scale - 2.0 * borderPaddingV);
}

} // namespace tessaru
