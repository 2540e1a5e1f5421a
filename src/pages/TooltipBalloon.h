#pragma once

#include "pages/BoxShadow.h"
#include "pages/PageViewerOverlayElement.h"
#include "ui/FormButton.h"
#include "ui/RoundedBox.h"
#include "ui/StyledTextSprite.h"
#include "ui/Triangle.h"

#include <cstdint>
#include <memory>

namespace tessaru {

// A white balloon with a message and one button whose arrow points at an anchor: the balloon stands
// "above", "below", "left" or "right" of the anchor, or (any other position) is centred in its
// area without an arrow. The area (edges in the layer's coordinates) and the anchor do not move the
// node; a change queues a redraw. The button acts on pointer down and dispatches "onButtonClicked".
class TooltipBalloon : public PageViewerOverlayElement {
public:
    static constexpr const char* EVENT_BUTTON_CLICKED = "onButtonClicked";
    static constexpr uint32_t BALLOON_COLOR = 0xFFFFFF;
    [[nodiscard]] static int32_t ARROW_SIZE();
    [[nodiscard]] static double ROUNDED_CORNER_RADIUS();
    [[nodiscard]] static double PADDING_BALLOON();
    [[nodiscard]] static double MARGIN_BUTTON();

    TooltipBalloon(const QString& position, const QString& message, const QString& captionButton, bool autoClose);

    void setAnchor(double x, double y);
    [[nodiscard]] double anchorX() const { return _x; }
    [[nodiscard]] double anchorY() const { return _y; }
    void setArea(double left, double top, double right, double bottom);
    [[nodiscard]] double left() const { return _left; }
    [[nodiscard]] double top() const { return _top; }
    [[nodiscard]] double right() const { return _right; }
    [[nodiscard]] double bottom() const { return _bottom; }

    [[nodiscard]] const QString& position() const { return _position; }
    [[nodiscard]] bool autoClose() const { return _autoClose; }
    // Whether the position is one of the four with an arrow.
    [[nodiscard]] bool hasArrow() const;

    [[nodiscard]] const std::shared_ptr<Triangle>& triangle() const { return m_triangle; }
    [[nodiscard]] const std::shared_ptr<RoundedBox>& box() const { return m_box; }
    [[nodiscard]] const std::shared_ptr<StyledTextSprite>& message() const { return m_message; }
    [[nodiscard]] const std::shared_ptr<FormButton>& button() const { return m_button; }

    void destroy() override;

protected:
    void onAddedToStage() override;

private:
    void requestRedraw();
    void redraw();
    void layout();
    // Message width and x, button x (right-aligned) and the box for a balloon spanning left … right.
    void placeColumns(double left, double right);
    // The box, message and button as a block of natural height centred vertically on `centerY`.
    void placeCentred(double centerY);

    double _left{0.0};
    double _top{0.0};
    double _right{0.0};
    double _bottom{0.0};
    double _x{0.0};
    double _y{0.0};
    QString _position;
    bool _autoClose{false};
    std::shared_ptr<BoxShadow> m_shadow;
    std::shared_ptr<Triangle> m_triangle;
    std::shared_ptr<RoundedBox> m_box;
    std::shared_ptr<StyledTextSprite> m_message;
    std::shared_ptr<FormButton> m_button;
};

} // namespace tessaru
