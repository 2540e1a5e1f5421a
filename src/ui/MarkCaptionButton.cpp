/*
 * Takes its size from its content: redrawWidth measures marks and caption and writes _width, then
 * redrawHeight reads the caption's height. Width comes first, because a caption that wraps grows
 * taller. Selection only switches which mark is visible, since room is kept for the wider one, and
 * a tap is handed to onTap.
 */
#include "ui/MarkCaptionButton.h"

#include "foundation/AppUtils.h"
#include "ui/SymbolLibrary.h"

#include <algorithm>

namespace tessaru {

namespace {
std::shared_ptr<DisplayObject> mark(const char* name) {
    std::shared_ptr<DisplayObject> icon = SymbolLibrary::create(QString::fromLatin1(name));
    // A grey box stands in for a symbol the library does not give, so both marks are non-null from
    // here on.
    if (!icon)
        icon = std::make_shared<Box>(22, 22, 0x888888, 2);
    icon->setScale(0.75 * AppUtils::getScreenDensityScale());
    return icon;
}
} // namespace

MarkCaptionButton::MarkCaptionButton(const QString& caption, const QString& value, const char* iconOnName,
                                     const char* iconOffName)
    : HIT_MARGIN(8.0 * AppUtils::getScreenDensityScale()), MARGIN_ITEMS(6.0 * AppUtils::getScreenDensityScale()),
      _value(value) {
    const double d = AppUtils::getScreenDensityScale();
    iconOn = addChild(mark(iconOnName));
    iconOff = addChild(mark(iconOffName));
    captionField = addChild(std::make_shared<StyledTextSprite>(1.0));
    captionField->DisplayObject::setScale(0.9);
    captionField->setText(caption);

    // Negative padding pushes the frame outwards: at density 2 it starts at x -6 and is 12 wider
    // than the control.
    borderPaddingH = -3.0 * d;
    borderPaddingV = -4.0 * d;
    border->setRadius(5.0 * d);
    addChild(border);
    hitter = addChild(std::make_shared<Box>(_width, _height));
    hitter->setAlpha(0.0);

    showMark();
    redrawWidth();
    redrawHeight();
    redrawState();
    addEventListener(EVENT_TOUCH_CLICK, this, [this](const Event&) { onTap(); });
}

void MarkCaptionButton::setSelected(bool selected) {
    if (selected == _selected)
        return;
    _selected = selected;
    showMark();
}

void MarkCaptionButton::setMaxWidth(double value) {
    if (value == m_maxWidth)
        return;
    m_maxWidth = value;
    redrawWidth();
    redrawHeight();
}

void MarkCaptionButton::showMark() {
    iconOn->setVisible(_selected);
    iconOff->setVisible(!_selected);
}

void MarkCaptionButton::redrawState() {
    MobileButton::redrawState();
    const double alpha = 0.4 + 0.6 * _enabled;
    iconOn->setAlpha(alpha);
    iconOff->setAlpha(alpha);
    captionField->setAlpha(alpha);
}

void MarkCaptionButton::redrawWidth() {
    const double markWidth = std::max(iconOn->width(), iconOff->width());
    iconOn->setX(0.0);
    iconOff->setX(0.0);
    captionField->setX(markWidth + MARGIN_ITEMS);
    // Auto-size goes on before measuring, so that the caption's own width is compared with the
    // room, not one set by an earlier limit.
    captionField->setAutoSize(true);
    const double room = m_maxWidth - markWidth - MARGIN_ITEMS;
    // With a limit of 200, a mark 30 wide and a gap of 12, the caption gets at most 158; a limit
    // too small for the mark still leaves it 1.
    if (m_maxWidth > 0 && captionField->width() > room)
        captionField->setWidth(std::max(room, 1.0));
    _width = markWidth + MARGIN_ITEMS + captionField->width();
    MobileButton::redrawWidth();
    hitter->setX(-HIT_MARGIN);
    hitter->setWidth(_width + 2.0 * HIT_MARGIN);
}

void MarkCaptionButton::redrawHeight() {
    const double d = AppUtils::getScreenDensityScale();
    _height = captionField->height();
    captionField->setY(1.5 * d);
    iconOn->setY(_height / 2.0 - iconOn->height() / 2.0);
    iconOff->setY(_height / 2.0 - iconOff->height() / 2.0);
    // The base sizes border from _height, so the new value must be stored first.
    MobileButton::redrawHeight();
    hitter->setY(-HIT_MARGIN);
    hitter->setHeight(_height + 2.0 * HIT_MARGIN);
}

} // namespace tessaru
