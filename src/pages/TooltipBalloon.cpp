/*
 * Builds a balloon's shadow, arrow, box, text and button once, then places them again whenever the
 * anchor or area changes or the balloon reaches the stage. The setters store numbers and queue
 * redraw() through RenderUtils. There layout() picks one of five arrangements by the position
 * string, and the shadow is fitted to the resulting box.
 */
#include "pages/TooltipBalloon.h"

#include "display/DisplayEvents.h"
#include "foundation/AppUtils.h"
#include "ui/RenderUtils.h"

#include <cmath>

namespace tessaru {

namespace {
double density() {
    return AppUtils::getScreenDensityScale();
}
const QString kAbove = QStringLiteral("above");
const QString kBelow = QStringLiteral("below");
const QString kLeft = QStringLiteral("left");
const QString kRight = QStringLiteral("right");
} // namespace

// Whole pixels, unlike the radius and the margins: at density 2.625, 5 × 2.625 = 13.125 gives 13.
// Layout adds it to rounded anchor coordinates, so the box edge that meets the arrow stays on a
// whole pixel.
int32_t TooltipBalloon::ARROW_SIZE() {
    return static_cast<int32_t>(std::round(5 * density()));
}
double TooltipBalloon::ROUNDED_CORNER_RADIUS() {
    return 3 * density();
}
double TooltipBalloon::PADDING_BALLOON() {
    return 8 * density();
}
double TooltipBalloon::MARGIN_BUTTON() {
    return 4 * density();
}

TooltipBalloon::TooltipBalloon(const QString& position, const QString& message, const QString& captionButton,
                               bool autoClose)
    : _position(position), _autoClose(autoClose) {
    const double d = density();
    const double arrow = ARROW_SIZE();
    // Arrow and box cast the same shadow (1 × d straight down, black at 50 %, blur 4 × d): the small
    // arrow through a filter, the box through its stretched shadow.
    m_shadow = addChild(std::make_shared<BoxShadow>(ROUNDED_CORNER_RADIUS(), 4 * d, 1 * d, 0x000000, 0.5));
    // Depth `arrow`, base twice that. Unrotated it points right, and its origin is the middle of
    // its base, which layout() puts on the box's edge so that the tip reaches the anchor.
    m_triangle = addChild(std::make_shared<Triangle>(arrow, 2 * arrow, BALLOON_COLOR));
    m_triangle->setFilters({DropShadowFilter{
        .distance = 1 * d, .angle = 90, .color = 0x000000, .alpha = 0.5, .blurX = 4 * d, .blurY = 4 * d}});
    // The 100 × 100 is provisional; the first layout() sets the real size.
    m_box = addChild(std::make_shared<RoundedBox>(100, 100, BALLOON_COLOR, ROUNDED_CORNER_RADIUS()));
    m_message = addChild(std::make_shared<StyledTextSprite>(1));
    m_message->setText(message);
    m_button = addChild(std::make_shared<FormButton>(captionButton));
    m_button->addEventListener(MouseEvent::MOUSE_DOWN, this,
                               [this](const Event&) { dispatchEvent(QString::fromLatin1(EVENT_BUTTON_CLICKED)); });
}

bool TooltipBalloon::hasArrow() const {
    return _position == kAbove || _position == kBelow || _position == kLeft || _position == kRight;
}

void TooltipBalloon::setAnchor(double x, double y) {
    // Setting the values already held queues nothing, so a balloon left at its initial zeros gets
    // its first layout from onAddedToStage().
    if (x == _x && y == _y)
        return;
    _x = x;
    _y = y;
    requestRedraw();
}

void TooltipBalloon::setArea(double left, double top, double right, double bottom) {
    if (left == _left && top == _top && right == _right && bottom == _bottom)
        return;
    _left = left;
    _top = top;
    _right = right;
    _bottom = bottom;
    requestRedraw();
}

void TooltipBalloon::onAddedToStage() {
    requestRedraw();
}

void TooltipBalloon::requestRedraw() {
    RenderUtils::addFunction(this, &TooltipBalloon::redraw);
}

// Must run before any height is read, since the message's height may depend on the width set here.
// With left 20, right 340 and padding 8, the box is 320 wide, the message starts at 28 and is 304
// wide, and the button ends at 332.
void TooltipBalloon::placeColumns(double left, double right) {
    const double p = PADDING_BALLOON();
    m_box->setX(left);
    m_box->setWidth(right - left);
    m_message->setX(left + p);
    m_message->setWidth(right - p - (left + p));
    m_button->setX(right - p - m_button->width());
}

void TooltipBalloon::placeCentred(double centerY) {
    const double p = PADDING_BALLOON();
    // With padding 8, message 40, margin 4 and button 30 the block is 90 high; centred on 200 it
    // starts at 155, the message at 163 and the button at 207.
    const double h = std::round(p + m_message->height() + MARGIN_BUTTON() + m_button->height() + p);
    const double y0 = std::round(centerY - h / 2);
    m_box->setY(y0);
    m_box->setHeight(h);
    m_message->setY(y0 + p);
    m_button->setY(std::round(m_message->y() + m_message->height() + MARGIN_BUTTON()));
}

void TooltipBalloon::redraw() {
    layout();
    // Has to follow layout(), which moves and resizes the box the shadow copies.
    m_shadow->setBox(QRectF(m_box->x(), m_box->y(), m_box->width(), m_box->height()));
}

void TooltipBalloon::layout() {
    const double a = ARROW_SIZE();
    const double p = PADDING_BALLOON();
    const double m = MARGIN_BUTTON();
    const double ax = std::round(_x);
    const double ay = std::round(_y);
    m_triangle->setVisible(hasArrow());

    if (_position == kBelow) {
        m_triangle->setPosition(ax, ay + a);
        m_triangle->setRotation(-90);
        placeColumns(_left, _right);
        // Stacked downwards from the arrow's base. For ay 100, arrow 5 and the sizes 8, 40, 4 and
        // 30, the box starts at 105, the message at 113, the button at 157, and the height is 90.
        m_message->setY(ay + a + p);
        m_button->setY(std::round(m_message->y() + m_message->height() + m));
        m_box->setY(ay + a);
        m_box->setHeight(std::round(m_button->y() + m_button->height() + p - (ay + a)));
    } else if (_position == kAbove) {
        m_triangle->setPosition(ax, ay - a);
        m_triangle->setRotation(90);
        placeColumns(_left, _right);
        // Stacked upwards, because the fixed edge is the bottom one: for ay 300 and the same sizes
        // the button is at 257, the message at 213 and the box at 205. The height is taken from
        // the arrow's base, so rounding cannot open a gap there.
        m_button->setY(std::round(ay - a - p - m_button->height()));
        m_message->setY(m_button->y() - m - m_message->height());
        m_box->setY(std::round(m_message->y() - p));
        m_box->setHeight(ay - a - m_box->y());
    } else if (_position == kLeft) {
        // The box beside the arrow, centred on the anchor's height.
        m_triangle->setPosition(ax - a, ay);
        m_triangle->setRotation(0);
        placeColumns(_left, ax - a);
        placeCentred(ay);
    } else if (_position == kRight) {
        m_triangle->setPosition(ax + a, ay);
        m_triangle->setRotation(180);
        placeColumns(ax + a, _right);
        placeCentred(ay);
    } else {
        placeColumns(_left, _right);
        placeCentred((_bottom - _top) / 2);
    }
}

void TooltipBalloon::destroy() {
    // The listener captures this balloon, so it is removed before the button is disposed of and
    // detached.
    m_button->removeEventListeners(this);
    m_button->dispose();
    m_button->removeFromParent();
}

} // namespace tessaru
