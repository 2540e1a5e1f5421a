#pragma once

#include "display/Bitmap.h"
#include "pages/AbstractPage.h"
#include "ui/Box.h"
#include "ui/MainMenuButton.h"
#include "ui/TextSprite.h"

#include <memory>

namespace tessaru {

// The first screen, at the bottom of the page stack for the whole run: the game's title over a rule
// and three tiles on wood. "Continue game" (enabled only while a profile is stored, checked each time
// the page is about to show) asks the navigation to start a game; "New game" opens the new-game
// wizard as the page group "newGame"; "About" adds the about page.
class MainPage : public AbstractPage {
public:
    [[nodiscard]] const std::shared_ptr<TextSprite>& titleField() const { return m_titleField; }
    [[nodiscard]] const std::shared_ptr<Box>& titleLine() const { return m_titleLine; }
    [[nodiscard]] const std::shared_ptr<MainMenuButton>& buttonContinue() const { return m_buttonContinue; }
    [[nodiscard]] const std::shared_ptr<MainMenuButton>& buttonNew() const { return m_buttonNew; }
    [[nodiscard]] const std::shared_ptr<MainMenuButton>& buttonAbout() const { return m_buttonAbout; }
    // Text scale of the layout: the width in density units ÷ 640 × 2.25.
    [[nodiscard]] double textScale() const;
    // Whether the wood for the page's size is in (it may come a few frames after the layout, while
    // a worker paints it); waitForBackground() takes it now, waiting for the worker.
    [[nodiscard]] bool hasBackground() const;
    void waitForBackground();

    void dispose() override;

protected:
    void init() override;
    void onPreShow() override;
    void redrawWidth() override;
    void redrawHeight() override;

private:
    void layout();
    // The wood for the page's size: at once, unless a worker is still painting it; then on the
    // first frame that finds it done (takeWood(true) waits for the worker instead).
    void takeBackground();
    void takeWood(bool wait);
    void onClickContinue();
    void onClickNew();
    void onClickAbout();

    // Margins at the left and right, at the top and bottom (inside the safe areas), and between tiles.
    double paddingH{0.0};
    double paddingV{0.0};
    double marginH{0.0};
    std::shared_ptr<Bitmap> m_woodBackground;
    std::shared_ptr<TextSprite> m_titleField;
    std::shared_ptr<Box> m_titleLine;
    std::shared_ptr<MainMenuButton> m_buttonContinue;
    std::shared_ptr<MainMenuButton> m_buttonNew;
    std::shared_ptr<MainMenuButton> m_buttonAbout;
};

} // namespace tessaru
