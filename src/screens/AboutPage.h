#pragma once

#include "pages/ScrollingInfoPage.h"

namespace tessaru {

// What the game is and who made it, reached from the main menu and left with "Back": a scrolling
// text in the Android or the iOS variant (the store it links to differs), whose links open in the
// system's browser or store application, followed by the credits (licences, others' works).
class AboutPage : public ScrollingInfoPage {
protected:
    void init() override;
};

} // namespace tessaru
