/*
 * Holds four numeric states of a button (mouse focus, enabled, visibility, pressed) and redraws
 * when one changes. Tweens reach them by name through tweenValue and setTweenValue, which pass
 * other names on to ResizableSprite. Visibility drives the node's alpha directly; the other three
 * go through redrawState, which a subclass must supply.
 */
#include "ui/ResizableButton.h"

#include "display/DisplayEvents.h"

#include <stdexcept>

namespace tessaru {

ResizableButton::ResizableButton() {
    setMouseChildren(false);
    setUseHandCursor(true);
    addEventListener(MouseEvent::ROLL_OVER, this, [this](const Event&) {
        // Focus is taken only at full `enabled`, but a roll-out clears it regardless, so a button
        // disabled under the mouse does not keep it.
        if (_enabled >= 1.0)
            setMouseFocus(1.0);
    });
    addEventListener(MouseEvent::ROLL_OUT, this, [this](const Event&) { setMouseFocus(0.0); });
}

void ResizableButton::setMouseFocus(double value) {
    // Equal values stop here, so a tween that repeats a value causes no redraw.
    if (value == _mouseFocus)
        return;
    _mouseFocus = value;
    redrawState();
}

void ResizableButton::setEnabled(double value) {
    if (value == _enabled)
        return;
    _enabled = value;
    redrawState();
}

void ResizableButton::setVisibility(double value) {
    if (value == _visibility)
        return;
    _visibility = value;
    redrawVisibility();
}

void ResizableButton::setPressed(double value) {
    if (value == _pressed)
        return;
    _pressed = value;
    redrawState();
}

double ResizableButton::tweenValue(const QString& name) const {
    if (name == QLatin1String("mouseFocus"))
        return _mouseFocus;
    if (name == QLatin1String("enabled"))
        return _enabled;
    if (name == QLatin1String("visibility"))
        return _visibility;
    if (name == QLatin1String("pressed"))
        return _pressed;
    return ResizableSprite::tweenValue(name);
}

void ResizableButton::setTweenValue(const QString& name, double value) {
    if (name == QLatin1String("mouseFocus"))
        setMouseFocus(value);
    else if (name == QLatin1String("enabled"))
        setEnabled(value);
    else if (name == QLatin1String("visibility"))
        setVisibility(value);
    else if (name == QLatin1String("pressed"))
        setPressed(value);
    else
        ResizableSprite::setTweenValue(name, value);
}

void ResizableButton::redrawState() {
    // Reached when a state changes or the button goes on stage and no subclass has overridden the
    // method.
    throw std::logic_error("Error: the method redrawState() of ResizableButton has to be overridden.");
}

void ResizableButton::redrawVisibility() {
    setAlpha(_visibility);
    setVisible(_visibility > 0.0);
}

void ResizableButton::onAddedToStage() {
    // Size comes before state, so an override of redrawState finds the layout done.
    redrawWidth();
    redrawHeight();
    redrawState();
    redrawVisibility();
}

} // namespace tessaru
