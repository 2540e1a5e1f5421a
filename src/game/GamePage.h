#pragma once

#include "display/Bitmap.h"
#include "foundation/DebugSwitches.h"
#include "game/GameField.h"
#include "game/HeadsUpDisplay.h"
#include "pages/AbstractPage.h"
#include "ui/Box.h"

#include <memory>

namespace tessaru {

// The page on which the game is played, for GameState::currentProfile: the board (GameField) on
// the game background below the heads-up display. Its life cycle drives the round: a round runs
// while the page is shown, its timer stops while the page is away or the application is in the
// background, and a considerable change of the profile's settings restarts it. The display's
// buttons open the settings and the statistics and close the game; each tap acts once. Build it
// with AbstractPage::make<GamePage>().
class GamePage : public AbstractPage {
public:
    // Adds a box whose click finishes the game (a debug switch).
    static constexpr bool DEBUG_INTERFACE_SHOW_COMPLETE_BUTTON{DebugSwitches::INTERFACE_SHOW_COMPLETE_BUTTON};
    [[nodiscard]] static double PADDING_EXTERNAL_V();
    [[nodiscard]] static double PADDING_EXTERNAL_H();

    GamePage() = default;

    // What the tips point at: the whole heads-up display, and the proficiency label under its bar.
    [[nodiscard]] DisplayObjectPtr getProficiencyBarSprite() const;
    [[nodiscard]] DisplayObjectPtr getProficiencyNumberSprite() const;

    [[nodiscard]] const std::shared_ptr<GameField>& field() const { return game; }
    [[nodiscard]] const std::shared_ptr<HeadsUpDisplay>& headsUpDisplay() const { return hud; }
    [[nodiscard]] const std::shared_ptr<Bitmap>& background() const { return paper; }
    // The debug switch's box (null without the switch).
    [[nodiscard]] const std::shared_ptr<Box>& completeButton() const { return m_completeButton; }

    // Frees the background, disposes the display, lets go of the field and disposes it (which
    // saves the profile), then the base.
    void dispose() override;

protected:
    void init() override;

    void onPreShow() override;
    void onPostShow() override;
    void onPreHide() override;
    void onPostHide() override;
    void onPause() override;
    void onResume() override;

    void redrawWidth() override;
    void redrawHeight() override;
    void redraw();
    void takeBackground();

    std::shared_ptr<Bitmap> paper;
    std::shared_ptr<GameField> game;
    std::shared_ptr<HeadsUpDisplay> hud;

private:
    void onRequestSettings();
    void onRequestStats();
    void onRequestClose();
    void onGameFinished();
    // Whether a request may move away from the page: it is on top of the page viewer, shown and
    // still, and it has not asked to leave already (a slide starts a few frames after it is asked
    // for, and the page is live until then).
    [[nodiscard]] bool canLeave() const;

    std::shared_ptr<Box> m_completeButton;
    bool m_leaving{false};
    // The game finished while the page could not leave; it leaves once it is shown again.
    bool m_finishPending{false};
    bool m_disposed{false};
};

} // namespace tessaru
