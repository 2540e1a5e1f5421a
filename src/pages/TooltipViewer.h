#pragma once

#include "pages/PageViewerOverlay.h"
#include "pages/TooltipBalloon.h"

#include "display/BitmapData.h"

#include <QRectF>

#include <memory>
#include <optional>

namespace tessaru {

// The tooltip layer, the lowest of the three: the screen is blurred and tinted light grey, the
// element a tip talks about is lifted out of the tint as a sharp still image, and a balloon points
// at it. Showing a tip while one is open cross-fades to the new balloon and keeps the layer open.
class TooltipViewer : public PageViewerOverlay {
public:
    static constexpr const char* POSITION_ABOVE = "above";
    static constexpr const char* POSITION_BELOW = "below";
    static constexpr const char* POSITION_LEFT = "left";
    static constexpr const char* POSITION_RIGHT = "right";
    static constexpr const char* EVENT_CLICKED_BUTTON = "tooltipButtonClicked";
    static constexpr const char* EVENT_CLOSED = "tooltipClosed";
    // The lifted image of the element the tip is about was tapped.
    static constexpr const char* EVENT_CLICKED_FOCUS = "tooltipFocusClicked";
    static constexpr int32_t COVER_COLOR = 0xDBDBDB;
    // The lifted image reaches this many pixels beyond the element's bounds on every side.
    static constexpr double FOCUS_MARGIN = 4.0;
    [[nodiscard]] static double POSITION_MARGIN();
    [[nodiscard]] static double BALLOON_SIDE_MARGIN();

    explicit TooltipViewer(const DisplayObject* backgroundContainer);

    // `focusedElement` (or none) is the element the tip is about; it is held weakly. `position`
    // is one of the POSITION_ names, or anything else for a centred balloon without an arrow.
    void showTooltip(const QString& message, const QString& buttonCaption, bool autoClose,
                     const DisplayObjectPtr& focusedElement = nullptr, const QString& position = {});

    // The button of the balloon on screen while the layer is open and not closing, or null: the one
    // Enter and Space press.
    [[nodiscard]] DisplayObject* waitingButton() const;
    // Does what a press of the open balloon's button does (nothing while none waits).
    void pressButton();
    // Whether the layer's latest closing came from the back key rather than a button (until the
    // next tip is shown).
    [[nodiscard]] bool wasCancelled() const { return m_cancelled; }

    // The lifted still image of the focused element (null while none is held).
    [[nodiscard]] const std::shared_ptr<Bitmap>& focusedDisplayObjectBitmap() const {
        return m_focusedDisplayObjectBitmap;
    }
    [[nodiscard]] const std::optional<QRectF>& focusedDisplayObjectRectangle() const {
        return m_focusedDisplayObjectRectangle;
    }

protected:
    void redrawVisibility() override;
    void redrawElement(PageViewerOverlayElement& element) override;
    void onClosed() override;
    void cancel() override;

private:
    void onClickedBalloonButton();
    void redrawFocusedDisplayObject();
    void discardFocusedImage();
    // Anchors every balloon at the focused element's rectangle R (in the viewer's coordinates).
    void anchorBalloons(const QRectF& r);

    std::weak_ptr<DisplayObject> m_focusedDisplayObject;
    std::shared_ptr<Bitmap> m_focusedDisplayObjectBitmap;
    std::optional<QRectF> m_focusedDisplayObjectRectangle;
    bool m_cancelled{false};
};

} // namespace tessaru
