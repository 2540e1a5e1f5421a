#pragma once

#include "game/HUDBar.h"
#include "game/HUDButton.h"
#include "ui/Box.h"
#include "ui/EmptyMobileButton.h"
#include "ui/ResizableSprite.h"

#include <memory>

namespace tessaru {

// The bar across the top of the game page: a settings button on the left, a close button on the
// right and, between them, the current profile's proficiency bar over a tappable area that asks
// for the statistics. The owner sets the width and a height of round(50 × density) plus the top
// safe area (PageServices::paddingTop()); the content lies below that area, and a thin line marks
// its top edge when there is one. The rendering is cached as a bitmap.
class HeadsUpDisplay : public ResizableSprite {
public:
    static constexpr const char* EVENT_REQUEST_SETTINGS = "onRequestSettings";
    static constexpr const char* EVENT_REQUEST_STATS = "onRequestStats";
    static constexpr const char* EVENT_REQUEST_CLOSE = "onRequestClose";
    static constexpr double BUTTON_RATIO = 0.75;

    // Shows GameState::currentProfile at once.
    HeadsUpDisplay();

    // Shows the current profile's progress on the bar (animated unless immediate).
    void update(bool immediate = false);
    [[nodiscard]] const std::shared_ptr<HUDBar>& getBar() const;
    // The bar's label container.
    [[nodiscard]] std::shared_ptr<DisplayObject> getProficiencyNumberSprite() const;
    // Disposes the three buttons (they ignore input from then on).
    void dispose();

    [[nodiscard]] static double PADDING_EXTERNAL_H();
    [[nodiscard]] static double BLUR_PADDING();

    [[nodiscard]] const std::shared_ptr<Box>& topLine() const { return lineTop; }
    [[nodiscard]] const std::shared_ptr<HUDButton>& settingsButton() const { return buttonSettings; }
    [[nodiscard]] const std::shared_ptr<EmptyMobileButton>& statsButton() const { return buttonStats; }
    [[nodiscard]] const std::shared_ptr<HUDButton>& closeButton() const { return buttonClose; }

protected:
    void redrawWidth() override;
    void redrawHeight() override;
    // Places every part for the current size and the top safe area.
    void redraw();

    std::shared_ptr<Box> background;
    std::shared_ptr<Box> barBackground;
    std::shared_ptr<Box> lineTop;
    std::shared_ptr<Box> lineSettings;
    std::shared_ptr<Box> lineClose;
    std::shared_ptr<HUDBar> bar;
    std::shared_ptr<HUDButton> buttonSettings;
    std::shared_ptr<EmptyMobileButton> buttonStats;
    std::shared_ptr<HUDButton> buttonClose;
};

} // namespace tessaru
