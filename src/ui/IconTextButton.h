#pragma once

#include "ui/Box.h"
#include "ui/MobileButton.h"
#include "ui/TextSprite.h"

#include <QString>

#include <memory>

namespace tessaru {

// An icon beside a white caption (the page footer's buttons), both with the main menu's drop
// shadow. The button sizes its own width to its content on every width layout, whatever an owner
// set; owners read width() after adding it to the stage and never set it.
class IconTextButton : public MobileButton {
public:
    IconTextButton(std::shared_ptr<DisplayObject> icon, const QString& caption, bool iconRight = false);

    // Density-scaled margins: before the first item, between the items, after the last.
    const double MARGIN_LEFT;
    const double MARGIN_ITEMS;
    const double MARGIN_RIGHT;

protected:
    void redrawState() override;
    void redrawWidth() override;
    void redrawHeight() override;

    std::shared_ptr<DisplayObject> icon;
    std::shared_ptr<TextSprite> captionField;
    std::shared_ptr<Box> hitter;
    bool m_iconRight;
};

} // namespace tessaru
