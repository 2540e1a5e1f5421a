/*
 * Draws a resizable input field around an editable text node, sends the node's events on as its
 * own and can shake sideways. The node is created detached: unfreeze() or focus() puts it on the
 * display list and freeze() takes it off again. placeBox() lays out the background and the node
 * and ends in fitText(), which picks the font size. After dispose() the node is gone, so getters
 * fall back to defaults and setters leave it out.
 */
#include "ui/StageInputField.h"

#include "foundation/AppUtils.h"
#include "foundation/Console.h"
#include "foundation/ZTween.h"
#include "ui/SymbolLibrary.h"

#include <cmath>
#include <numbers>

namespace tessaru {

namespace {
const QString kShaking = QStringLiteral("shaking");
} // namespace

double StageInputField::PADDING_H() {
    return 3 * AppUtils::getScreenDensityScale();
}

double StageInputField::PADDING_V() {
    return 3 * AppUtils::getScreenDensityScale();
}

StageInputField::StageInputField() {
    const double fontSize = 22 * AppUtils::getScreenDensityScale();
    m_fontSize = fontSize;
    // The box is as high as a new editable text node in the input font.
    m_originalTextHeight = EditableTextFieldSprite(FONT, fontSize, 0x000000).height();
    // At density 1 a text height of 30 gives 30 * 1.2 + 2 * 3 = 42.
    _height = m_originalTextHeight * 1.2 + 2 * PADDING_V();

    m_background = SymbolLibrary::create(SymbolLibrary::ICON_FORM_INPUTFIELD_BACKGROUND);
    if (m_background)
        addChild(m_background);

    m_box = std::make_shared<EditableTextFieldSprite>(FONT, fontSize, 0x000000);
    m_box->setWordWrap(false);
    m_box->setEditable(true);
    for (const char* type : {EVENT_GOT_FOCUS, EVENT_CHANGED, EVENT_LOST_FOCUS, EVENT_ENTER, EVENT_LIMIT})
        m_box->addEventListener(type, this, [this, type](const Event&) {
            // Compares addresses, not characters, which works because `type` was copied from these
            // same constants. Fitting comes first, so listeners already find the new font size.
            if (type == EVENT_CHANGED)
                fitText();
            forward(type);
        });
    placeBox();
}

StageInputField::~StageInputField() {
    // The tween targets this object and the handlers capture it, while the shared node may outlive
    // it; both ties must be cut here.
    ZTween::remove(this, kShaking);
    if (m_box)
        m_box->removeEventListeners(this);
}

void StageInputField::forward(const char* type) {
    dispatchEvent(type);
}

QString StageInputField::text() const {
    return m_box ? m_box->text() : QString();
}

void StageInputField::setText(const QString& text) {
    if (m_box)
        m_box->setText(text);
    fitText();
}

void StageInputField::fitText() {
    if (!m_box)
        return;
    // A text wider than the box is drawn smaller, within a limit, rather than cut at the frame.
    const double room = _width - 2 * PADDING_H() - CARET_ROOM * AppUtils::getScreenDensityScale();
    // Measured at the full font size, not the current one, so shortened text grows back. With size
    // 22, room 200 and natural width 250 the result is 17.6, unless the MIN_TEXT_SCALE floor is
    // higher.
    const double natural = EditableTextFieldSprite::lineWidth(QString::fromLatin1(FONT), m_fontSize, m_box->text());
    const double size =
        natural > room && room > 0 ? std::max(m_fontSize * MIN_TEXT_SCALE, m_fontSize * room / natural) : m_fontSize;
    m_box->setSize(size);
}

int StageInputField::maxChars() const {
    return m_box ? m_box->maxChars() : 0;
}

void StageInputField::setMaxChars(int maxChars) {
    if (m_box)
        m_box->setMaxChars(maxChars);
}

TextSpriteAlign StageInputField::align() const {
    return m_box ? m_box->align() : TextSpriteAlign::Left;
}

void StageInputField::setAlign(TextSpriteAlign align) {
    if (m_box)
        m_box->setAlign(align);
}

bool StageInputField::isAttached() const {
    return m_box && m_box->parent() == this;
}

void StageInputField::freeze() {
    if (m_box && isAttached())
        removeChild(m_box.get()); // leaving the stage also takes its focus and the keyboard
    m_isFrozen = true;
}

void StageInputField::unfreeze() {
    if (m_box && !isAttached())
        addChild(m_box);
    m_isFrozen = false;
}

void StageInputField::focus() {
    if (!m_box) {
        warn("The input field was disposed");
        return;
    }
    // The node has to be back on the display list before it can take the focus.
    unfreeze();
    m_box->selectAll();
    if (!m_box->focus())
        warn("The input field is not on the stage; it cannot take the focus");
}

void StageInputField::shake() {
    // Drops a shake still running, so that two tweens never drive the same value.
    ZTween::remove(this, kShaking);
    setShaking(1);
    ZTweenParams params;
    params.time = TIME_SHAKE;
    ZTween::add(this, {{kShaking, 0.0}}, std::move(params));
}

void StageInputField::setShaking(double value) {
    if (m_shaking == value)
        return;
    m_shaking = value;
    placeBox();
}

double StageInputField::tweenValue(const QString& name) const {
    return name == kShaking ? m_shaking : ResizableSprite::tweenValue(name);
}

void StageInputField::setTweenValue(const QString& name, double value) {
    if (name == kShaking)
        setShaking(value);
    else
        ResizableSprite::setTweenValue(name, value);
}

void StageInputField::dispose() {
    ZTween::remove(this, kShaking);
    if (!m_box)
        return;
    // Listeners go before the node leaves the stage, so a loss of focus caused by the removal is
    // not forwarded.
    m_box->removeEventListeners(this);
    if (isAttached())
        removeChild(m_box.get());
    m_box.reset();
}

// Leaves out the shake offset, so the rectangle stays put while the field swings.
QRectF StageInputField::boxRectangle() const {
    const double middle = _height / 2;
    return EditableTextFieldSprite::pixelRectangle(
        localToGlobal(QPointF(PADDING_H(), middle - m_originalTextHeight / 2)),
        localToGlobal(QPointF(_width - PADDING_H(), middle + m_originalTextHeight / 2)));
}

// The offset is zero at both ends of a shake. At m_shaking 0.75 and density 1 the sine is -1,
// giving -6 units.
void StageInputField::placeBox() {
    // Three swings that die away, 8 units at most.
    const double offset = m_shaking == 0 ? 0
                                         : std::round(std::sin((1 - m_shaking) * 6 * std::numbers::pi) * 8 * m_shaking *
                                                      AppUtils::getScreenDensityScale());
    if (m_background) {
        m_background->setX(offset);
        m_background->setWidth(_width);
        m_background->setHeight(_height);
    }
    if (!m_box)
        return;
    m_box->setPosition(PADDING_H() + offset, _height / 2 - m_originalTextHeight / 2);
    m_box->setWidth(_width - 2 * PADDING_H());
    m_box->setHeight(m_originalTextHeight);
    // The room for text depends on _width, so the font size is worked out again after the layout.
    fitText();
}

} // namespace tessaru
