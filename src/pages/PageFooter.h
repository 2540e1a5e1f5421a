#pragma once

#include "display/Bitmap.h"
#include "ui/IconTextButton.h"
#include "ui/ResizableSprite.h"

#include <memory>
#include <optional>

namespace tessaru {

// The bottom bar of the information pages: the footer picture stretched to the bar, an optional
// button at the left edge ("OnClickButtonLeft" on a tap) and one at the right edge
// ("OnClickButtonRight"), both above the bottom safe area. Enabling, disabling and hiding fade the
// button's state over 0.3 s unless asked to be immediate; a hidden button is never shown again.
// A press on the right button while it is disabled shows, in a tip above it, why it is (when the
// page has said why).
class PageFooter : public ResizableSprite {
public:
    static constexpr double RATIO = 6.4;
    static constexpr const char* EVENT_CLICK_BUTTON_LEFT = "OnClickButtonLeft";
    static constexpr const char* EVENT_CLICK_BUTTON_RIGHT = "OnClickButtonRight";
    static constexpr double TIME_BUTTON_STATE = 0.3;

    PageFooter();
    ~PageFooter() override;

    // `icon` is a SymbolLibrary name. Replaces any button on that side.
    void setButtonLeft(const QString& icon, const QString& caption);
    void setButtonRight(const QString& icon, const QString& caption);

    void enableButtonLeft(bool immediate = false);
    void disableButtonLeft(bool immediate = false);
    void enableButtonRight(bool immediate = false);
    void disableButtonRight(bool immediate = false);
    void hideButtonLeft(bool immediate = false);
    void hideButtonRight(bool immediate = false);

    // What the tip says when the disabled right button is pressed; empty for no tip.
    void setButtonRightDisabledReason(const QString& reason) { m_rightDisabledReason = reason; }
    [[nodiscard]] const QString& buttonRightDisabledReason() const { return m_rightDisabledReason; }

    [[nodiscard]] const std::shared_ptr<IconTextButton>& buttonLeft() const { return m_buttonLeft; }
    [[nodiscard]] const std::shared_ptr<IconTextButton>& buttonRight() const { return m_buttonRight; }

    // Removes both buttons and their listeners and drops the background.
    void dispose();

protected:
    void redrawWidth() override;
    void redrawHeight() override;

private:
    void setButton(std::shared_ptr<IconTextButton>& slot, const QString& icon, const QString& caption, bool iconRight,
                   const char* event);
    void removeButton(std::shared_ptr<IconTextButton>& slot);
    static void setButtonState(const std::shared_ptr<IconTextButton>& button, const char* property, double value,
                               bool immediate);
    void placeButtons();
    void onPress();
    void redrawBackground();
    void takeBackground();

    std::shared_ptr<Bitmap> m_background;
    std::shared_ptr<IconTextButton> m_buttonLeft;
    std::shared_ptr<IconTextButton> m_buttonRight;
    QString m_rightDisabledReason;
    // What the latest enable or disable asked of the right button (it may still be fading there).
    std::optional<bool> m_rightWillBeEnabled;
};

} // namespace tessaru
