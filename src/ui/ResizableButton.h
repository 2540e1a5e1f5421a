#pragma once

#include "ui/ResizableSprite.h"

namespace tessaru {

// A sized node with the four visual states every tappable control animates, each a double that
// normally runs from 0 to 1 (tween names "mouseFocus", "enabled", "visibility", "pressed"). The
// button takes pointer input as a whole and shows the hand cursor. A setter ignores an equal value;
// otherwise it stores it and calls redrawState() (redrawVisibility() for visibility).
class ResizableButton : public ResizableSprite {
public:
    ResizableButton();

    [[nodiscard]] double mouseFocus() const { return _mouseFocus; }
    void setMouseFocus(double value);
    [[nodiscard]] double enabled() const { return _enabled; }
    void setEnabled(double value);
    [[nodiscard]] double visibility() const { return _visibility; }
    void setVisibility(double value);
    [[nodiscard]] double pressed() const { return _pressed; }
    void setPressed(double value);

    [[nodiscard]] double tweenValue(const QString& name) const override;
    void setTweenValue(const QString& name, double value) override;

protected:
    // Subclasses draw the button for the four states; the base version throws std::logic_error.
    virtual void redrawState();
    // Opacity follows visibility; the node is shown (and hit) only while visibility > 0.
    virtual void redrawVisibility();
    // redrawWidth(), redrawHeight(), redrawState(), redrawVisibility(), in that order.
    void onAddedToStage() override;

    double _mouseFocus{0.0};
    double _enabled{1.0};
    double _visibility{1.0};
    double _pressed{0.0};
};

} // namespace tessaru
