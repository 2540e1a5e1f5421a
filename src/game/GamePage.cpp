/*
 * Puts the board and the heads-up display over a paper background and turns their events into
 * navigation. A grade change refreshes the display, while a finished game and the settings, stats
 * and close requests lead to other pages if canLeave() agrees. Showing and hiding the page
 * resumes, starts and pauses the board. A game that finishes when the page cannot leave is kept in
 * m_finishPending until onPostShow(), and m_leaving keeps a departure from being started twice.
 */
#include "game/GamePage.h"

#include "game/StatsPage.h"

#include "display/DisplayEvents.h"
#include "foundation/AppUtils.h"
#include "foundation/Console.h"
#include "model/LearningProfile.h"
#include "pages/Navigation.h"
#include "pages/PageServices.h"
#include "pages/PageViewer.h"
#include "pages/StretchedImages.h"
#include "ui/ImageLibrary.h"
#include "ui/RenderUtils.h"

#include <cmath>

namespace tessaru {

double GamePage::PADDING_EXTERNAL_V() {
    return std::round(20 * AppUtils::getScreenDensityScale());
}

// Rounded to whole units: at a density scale of 1.5, 15 gives 22.5 and so 23.
double GamePage::PADDING_EXTERNAL_H() {
    return std::round(15 * AppUtils::getScreenDensityScale());
}

void GamePage::init() {
    AbstractPage::init();
    paper = container->addChild(std::make_shared<Bitmap>());
    game = container->addChild(std::make_shared<GameField>(this));
    // The same padding by which redraw() insets the board. The two have to agree, as the pieces
    // cross this margin to leave the screen.
    game->setMargins(PADDING_EXTERNAL_H());
    hud = container->addChild(std::make_shared<HeadsUpDisplay>());

    // Listeners are registered under `this`, which lets dispose() take them off with
    // removeEventListeners(this).
    game->addEventListener(GameField::EVENT_GRADE_CHANGED, this, [this](const Event&) { hud->update(); });
    game->addEventListener(GameField::EVENT_GAME_FINISHED, this, [this](const Event&) { onGameFinished(); });
    hud->addEventListener(QString::fromLatin1(HeadsUpDisplay::EVENT_REQUEST_SETTINGS), this,
                          [this](const Event&) { onRequestSettings(); });
    hud->addEventListener(QString::fromLatin1(HeadsUpDisplay::EVENT_REQUEST_STATS), this,
                          [this](const Event&) { onRequestStats(); });
    hud->addEventListener(QString::fromLatin1(HeadsUpDisplay::EVENT_REQUEST_CLOSE), this,
                          [this](const Event&) { onRequestClose(); });

    if (DEBUG_INTERFACE_SHOW_COMPLETE_BUTTON) {
        const double side = std::round(40 * AppUtils::getScreenDensityScale());
        m_completeButton = container->addChild(std::make_shared<Box>(side, side));
        m_completeButton->addEventListener(QString::fromLatin1(MouseEvent::CLICK), this,
                                           [this](const Event&) { onGameFinished(); });
    }
}

// The tip about the bar points at the whole heads-up display.
DisplayObjectPtr GamePage::getProficiencyBarSprite() const {
    return hud;
}

DisplayObjectPtr GamePage::getProficiencyNumberSprite() const {
    return hud ? hud->getProficiencyNumberSprite() : nullptr;
}

void GamePage::redrawWidth() {
    AbstractPage::redrawWidth();
    redraw();
}

void GamePage::redrawHeight() {
    AbstractPage::redrawHeight();
    redraw();
}

// Runs later than the redraw() that asked for it, so the page may have been disposed by then.
// Sizes are rounded up so the image is not short of the edge: 360.4 asks for 361.
void GamePage::takeBackground() {
    if (!m_disposed)
        paper->setBitmapData(StretchedImages::get(ImageLibrary::BACKGROUND_GAME, static_cast<int>(std::ceil(_width)),
                                                  static_cast<int>(std::ceil(_height))));
}

void GamePage::redraw() {
    if (m_disposed) {
        return;
    }
    const double d = AppUtils::getScreenDensityScale();
    // At the next render notification, once the width and the height are both set.
    RenderUtils::addFunction(this, &GamePage::takeBackground);
    // The display's height comes first because the board's position and height are worked out from
    // it. With a scale of 2, no top or bottom padding and a page 800 high, the display gets 100,
    // the board starts at 140 and is 800 - 80 - 100 = 620 high.
    hud->setWidth(_width);
    hud->setHeight(std::round(50 * d) + PageServices::paddingTop());
    game->setX(PADDING_EXTERNAL_H());
    game->setY(hud->height() + PADDING_EXTERNAL_V());
    game->setWidth(_width - 2 * PADDING_EXTERNAL_H());
    game->setHeight(_height - 2 * PADDING_EXTERNAL_V() - hud->height() - PageServices::paddingBottom());
    if (m_completeButton) {
        m_completeButton->setY(std::round(100 * d));
    }
}

void GamePage::onPreShow() {
    LearningProfile& profile = game->profile();
    // The flag is cleared so that one change causes one reset. With the old round gone, start() in
    // onPostShow() begins a new one under the changed profile.
    if (profile.hasChangedConsiderably) {
        profile.hasChangedConsiderably = false;
        game->reset();
    }
    game->resume();
    AbstractPage::onPreShow();
}

void GamePage::onPostShow() {
    AbstractPage::onPostShow();
    m_leaving = false;
    if (m_finishPending) {
        // The game was finished while the page was away: leave for the finish page, no new round.
        m_finishPending = false;
        onGameFinished();
        return;
    }
    game->start();
}

void GamePage::onPreHide() {
    AbstractPage::onPreHide();
    // Keys go to the page coming in, not to a typed answer under it.
    game->releaseTyping();
}

// The board is paused only after the page has gone and resumed before it comes in, so it keeps
// running through both transitions.
void GamePage::onPostHide() {
    AbstractPage::onPostHide();
    game->pause();
}

void GamePage::onPause() {
    AbstractPage::onPause();
    game->pause();
}

void GamePage::onResume() {
    AbstractPage::onResume();
    game->resume();
}

// True only for the topmost page of a viewer at rest, with the page fully in. The check for an
// empty list has to stand before back(), which needs at least one page.
bool GamePage::canLeave() const {
    const PageViewer* viewer = PageViewer::getInstance();
    return !m_disposed && !m_leaving && viewer != nullptr && !viewer->isMoving() && !viewer->pages().empty() &&
           viewer->pages().back().get() == this && exitState() == 0;
}

void GamePage::onRequestSettings() {
    if (canLeave()) {
        Navigation::get().showSettings();
    }
}

void GamePage::onRequestStats() {
    if (canLeave()) {
        // canLeave() has already shown that the viewer exists.
        PageViewer::getInstance()->addPage(AbstractPage::make<StatsPage>());
    }
}

void GamePage::onRequestClose() {
    if (canLeave()) {
        // Set only when there is a page below to return to: two pages set it, one does not.
        // onPostShow() clears it once this page is shown again.
        m_leaving = PageViewer::getInstance()->pages().size() > 1;
        PageViewer::getInstance()->goBack();
    }
}

// Has three outcomes: dropped when the page is disposed or already leaving, remembered for
// onPostShow() when it cannot leave now, and otherwise carried out. m_leaving is set before
// navigating, so a second finish event is dropped.
void GamePage::onGameFinished() {
    if (m_disposed || m_leaving) {
        return;
    }
    if (!canLeave()) {
        m_finishPending = true;
        return;
    }
    m_leaving = true;
    Navigation::get().finishGame();
}

// May be called again without effect. The flag is set first, so a late redraw or background
// request does nothing, and listeners go before the children are disposed, so nothing they send on
// the way out reaches the page.
void GamePage::dispose() {
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    paper->setBitmapData(nullptr);
    hud->removeEventListeners(this);
    hud->dispose();
    game->removeEventListeners(this);
    game->dispose();
    if (m_completeButton) {
        m_completeButton->removeEventListeners(this);
    }
    AbstractPage::dispose();
}

} // namespace tessaru
