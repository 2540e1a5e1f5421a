#pragma once

#include "ScreensTestSupport.h"

#include "pages/TooltipViewer.h"
#include "screens/NewGame1MethodPage.h"
#include "screens/NewGame2AlphabetsPage.h"
#include "screens/NewGame3SystemPage.h"
#include "screens/NewGame4Groups.h"
#include "screens/NewGame5Learning.h"
#include "screens/NewGame6NamePage.h"

namespace tessaru::testing_screens {

// The new-game wizard opened from the main menu and walked by taps.
class WizardTest : public ScreensTest {
protected:
    // Taps "New game", then on each page the first choice (read, learn) and "Next", up to wizard
    // page `page` (1 to 6).
    void walkTo(int page) {
        tap(*mainPage->buttonNew());
        if (page > 1) {
            tap(*top<NewGame1MethodPage>()->optionRead());
            tapNext();
        }
        for (int i = 2; i < std::min(page, 5); ++i)
            tapNext();
        if (page > 5) {
            tap(*top<NewGame5Learning>()->optionLearn());
            tapNext();
        }
    }
    [[nodiscard]] static LearningProfile& profile() { return *GameState::currentProfile; }
    // Taps the greyed "Next": the page stays, and the tip that says why is closed again.
    void tapGreyedNext() {
        const auto page = top();
        tapNext();
        EXPECT_EQ(top(), page);
        EXPECT_TRUE(viewer->tooltipViewer().isVisible());
        viewer->tooltipViewer().pressButton();
        for (int frame = 0; frame < 120 && viewer->tooltipViewer().isVisible(); ++frame)
            host.advance(HeadlessHost::FRAME_MS);
        EXPECT_FALSE(viewer->tooltipViewer().isVisible());
    }
};

} // namespace tessaru::testing_screens
