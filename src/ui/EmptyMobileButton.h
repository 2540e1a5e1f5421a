#pragma once

#include "ui/Box.h"
#include "ui/MobileButton.h"

namespace tessaru {

// An invisible tappable area of the button's size that draws nothing but the pressed highlight.
class EmptyMobileButton : public MobileButton {
public:
    EmptyMobileButton();

protected:
    void redrawWidth() override;
    void redrawHeight() override;

    std::shared_ptr<Box> hitter;
};

} // namespace tessaru
