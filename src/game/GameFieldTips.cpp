// The steps of the in-game tip chains: which balloon each step shows, what it points at and what
// follows it. The round engine decides when a chain starts and how it ends.
#include "game/GameField.h"

#include "game/GamePage.h"

#include "foundation/Console.h"
#include "foundation/StringList.h"
#include "model/LearningProfile.h"
#include "model/TipTypes.h"
#include "pages/PageViewer.h"
#include "pages/TooltipViewer.h"

#include <utility>

namespace tessaru {

namespace {

// Joins TUTORIAL_KEYS and `key` for the lookup, so the steps pass just the last part:
// "message-intro-top-read" is read from "pages/game/tutorial/message-intro-top-read".
QString text(const QString& key) {
    return StringList::getList().getString(QString::fromLatin1(GameField::TUTORIAL_KEYS) + key);
}

const QString BELOW = QString::fromLatin1(TooltipViewer::POSITION_BELOW);
const QString ABOVE = QString::fromLatin1(TooltipViewer::POSITION_ABOVE);

} // namespace

// Opens the first step of the chain; the later steps follow from the `then` each step hands to
// showStep(). The engine must already count the chain as open when it calls this, since showStep()
// shows nothing while chainOpen() is false. A chain that cannot be shown is closed at once,
// because no balloon will come whose closing could do it.
void GameField::showTipChain(RoundEngine& engine, const QString& tipId, PieceModel* piece) {
    if (m_disposed || PageViewer::getInstance() == nullptr) {
        warn("No page viewer to show the tip", tipId);
        engine.closeTipChain();
        return;
    }
    // The tip layer takes the pointer from here on, and its still images would keep a pressed frame.
    if (auto* top = dynamic_cast<GamePiece*>(engine.topPiece().get())) {
        top->cancelPress();
    }
    // bottomPiece() can give null, hence the check on each answer.
    for (std::size_t i = 0; i < numBottomPieces(); ++i) {
        if (const auto answer = bottomPiece(i)) {
            answer->cancelPress();
        }
    }
    // The balloon's button takes Enter while a chain is open.
    if (m_typedBoard) {
        m_typedBoard->releaseFocus();
    }
    // `piece` goes on only to the chains about one particular piece. The other chains look up what
    // they point at themselves, at the moment the step shows.
    if (tipId == TipTypes::GAME_INTRO) {
        showTooltipGameIntroWelcome();
    } else if (tipId == TipTypes::GAME_PIECE_FONT_STYLE) {
        showTooltipGamePieceFontStyle();
    } else if (tipId == TipTypes::GAME_PIECES_MORE) {
        showTooltipGamePiecesMore();
    } else if (tipId == TipTypes::GAME_CHARACTER_NEW) {
        showTooltipGameCharacterNew1();
    } else if (tipId == TipTypes::GAME_SMALL_KANA) {
        showTooltipGameSmallKana();
    } else if (tipId == TipTypes::GAME_PIECES_HIDDEN) {
        showTooltipGamePiecesHidden(piece);
    } else if (tipId == TipTypes::GAME_MATCH_WRONG) {
        showTooltipGameMatchWrong(piece);
    } else if (tipId == TipTypes::GAME_MATCH_RIGHT) {
        showTooltipGameMatchRight1(piece);
    } else if (tipId == TipTypes::GAME_PIECES_MORE_RIGHT) {
        showTooltipGamePiecesMoreRight(piece);
    } else if (tipId == TipTypes::GAME_CHARACTER_PROFICIENCY) {
        showTooltipGameCharacterProficiency();
    } else {
        error("Unknown tip chain", tipId);
        engine.closeTipChain();
    }
}

// Asked at each step and not just at the start of a chain, as a balloon stays up for as long as
// the learner likes and the field may be disposed in the meantime.
bool GameField::chainOpen() const {
    return !m_disposed && m_engine->tipChainOpen();
}

// A null `piece`, or a model that is not a GamePiece, gives null, and the step then has no element
// to point at. The node must be held by a shared_ptr, as shared_from_this() needs an owner.
DisplayObjectPtr GameField::nodeOf(PieceModel* piece) {
    auto* node = dynamic_cast<GamePiece*>(piece);
    return node ? node->shared_from_this() : nullptr;
}

// Null when the field was made without a page, which leaves the step without an element to point
// at; the same goes for the number below.
DisplayObjectPtr GameField::proficiencyBarSprite() const {
    return parentGamePage ? parentGamePage->getProficiencyBarSprite() : nullptr;
}

DisplayObjectPtr GameField::proficiencyNumberSprite() const {
    return parentGamePage ? parentGamePage->getProficiencyNumberSprite() : nullptr;
}

// Only one step is open at a time: its follow-up sits in postTooltipFunction and its viewer in
// m_tooltipViewer, and onClosedTooltip() takes both out again. The listeners are in place before
// the balloon is shown.
void GameField::showStep(const QString& message, bool byMethod, const QString& button, bool autoClose,
                         const DisplayObjectPtr& focus, const QString& position, std::function<void()> then,
                         std::function<void()> onFocusTap) {
    PageViewer* viewer = PageViewer::getInstance();
    // A step that comes too late drops out quietly: `then` is neither kept nor run.
    if (!chainOpen() || viewer == nullptr) {
        return;
    }
    // With the method id "read", "message-intro-top" becomes "message-intro-top-read". The
    // button's key never gets the ending.
    const QString messageKey = byMethod ? message + u'-' + profile().methodInfo().id : message;
    postTooltipFunction = std::move(then);
    // Must come before m_tooltipViewer is set again: the old viewer is found through that pointer,
    // and its listeners would otherwise stay on.
    stopListeningToTooltips();
    m_tooltipViewer = viewer->weak_from_this();
    viewer->addEventListener(QString::fromLatin1(PageViewer::EVENT_CLOSED_TOOLTIP), this,
                             [this](const Event&) { onClosedTooltip(); });
    // With `autoClose` the closing of the layer moves the chain on. Without it the button press
    // does, while the layer stays for the next balloon; the closing event is still heard, so the
    // back key can end the chain.
    if (!autoClose) {
        viewer->addEventListener(QString::fromLatin1(PageViewer::EVENT_CLICKED_TOOLTIP_BUTTON), this,
                                 [this](const Event&) { onClosedTooltip(); });
    }
    if (onFocusTap) {
        viewer->addEventListener(QString::fromLatin1(PageViewer::EVENT_CLICKED_TOOLTIP_FOCUS), this,
                                 [tap = std::move(onFocusTap)](const Event&) { tap(); });
    }
    viewer->showTooltip(text(messageKey), text(button), autoClose, focus, position);
}

// Takes off all three kinds of listener whichever the step had added, so nobody has to remember
// its options. A viewer that is already gone needs nothing removed.
void GameField::stopListeningToTooltips() {
    if (const auto viewer = m_tooltipViewer.lock()) {
        viewer->removeEventListener(QString::fromLatin1(PageViewer::EVENT_CLOSED_TOOLTIP), this);
        viewer->removeEventListener(QString::fromLatin1(PageViewer::EVENT_CLICKED_TOOLTIP_BUTTON), this);
        viewer->removeEventListener(QString::fromLatin1(PageViewer::EVENT_CLICKED_TOOLTIP_FOCUS), this);
    }
    m_tooltipViewer.reset();
}

void GameField::onClosedTooltip() {
    // Locked before stopListeningToTooltips() empties m_tooltipViewer, because wasCancelled() is
    // asked further down.
    const auto viewer = std::dynamic_pointer_cast<PageViewer>(m_tooltipViewer.lock());
    stopListeningToTooltips();
    // Moved out before it runs: the follow-up usually calls showStep(), which stores a new
    // function in postTooltipFunction and would otherwise replace the one being executed. The
    // member is then set to null since a moved-from std::function has no specified content.
    std::function<void()> next = std::move(postTooltipFunction);
    postTooltipFunction = nullptr;
    if (m_disposed) {
        return;
    }
    // The back key does not walk on through the chain's other balloons: it ends the chain.
    if (viewer && viewer->tooltipViewer().wasCancelled()) {
        // A tap noted for this chain must not pick an answer when some later chain closes.
        m_pickAfterTip.reset();
        m_engine->closeTipChain();
        return;
    }
    if (next) {
        next();
    }
}

// Works only while a step is listening, as m_tooltipViewer is empty at other times. The chain then
// moves on through the viewer's events, just as after a real press.
void GameField::pressTipButton() {
    if (const auto viewer = std::dynamic_pointer_cast<PageViewer>(m_tooltipViewer.lock())) {
        viewer->tooltipViewer().pressButton();
    }
}

// End of the chains after which the round goes on. The engine comes first, so that the keyboard
// and the noted tap are dealt with once it has closed the chain.
void GameField::onClosedTooltipMarkAsReadAndContinueGame() {
    if (m_disposed) {
        return;
    }
    m_engine->onClosedTooltipMarkAsReadAndContinueGame();
    resumeTyping();
    // The learner tapped the answer the tip pointed at: that tap is their pick.
    const auto picked = std::dynamic_pointer_cast<GamePiece>(std::exchange(m_pickAfterTip, {}).lock());
    if (picked && !m_disposed && !m_engine->tipChainOpen()) {
        m_engine->onClickBottomPiece(*picked);
    }
}

// End of the chains shown after a right answer. The round ends here, so unlike the variant above
// it neither gives the keyboard back nor plays a noted tap.
void GameField::onClosedTooltipMarkAsReadAndEndRound() {
    if (!m_disposed) {
        m_engine->onClosedTooltipMarkAsReadAndEndRound();
    }
}

// The introduction runs welcome, top, then one branch: drawn, typed, or bottom 1 and bottom 2. The
// steps before the last pass false for `autoClose`, so the layer stays up between balloons.
void GameField::showTooltipGameIntroWelcome() {
    showStep(QStringLiteral("message-intro-welcome"), false, QStringLiteral("message-intro-welcome-button"), false,
             nullptr, {}, [this] { showTooltipGameIntroTop(); });
}

void GameField::showTooltipGameIntroTop() {
    showStep(QStringLiteral("message-intro-top"), true, QStringLiteral("message-intro-top-button"), false, topPiece(),
             BELOW, [this] {
                 // The branch is chosen when this balloon is left, from the board that exists at
                 // that moment, not when the chain starts.
                 if (m_drawnBoard) {
                     showTooltipGameIntroDrawn();
                 } else if (m_typedBoard) {
                     showTooltipGameIntroTyped();
                 } else {
                     showTooltipGameIntroBottom1();
                 }
             });
}

void GameField::showTooltipGameIntroTyped() {
    showStep(QStringLiteral("message-intro-typed"), false, QStringLiteral("message-intro-typed-button"), true,
             m_typedBoard, BELOW, [this] { onClosedTooltipMarkAsReadAndContinueGame(); });
}

void GameField::showTooltipGameIntroDrawn() {
    showStep(QStringLiteral("message-intro-drawn"), false, QStringLiteral("message-intro-drawn-button"), true,
             m_drawnBoard, ABOVE, [this] { onClosedTooltipMarkAsReadAndContinueGame(); });
}

void GameField::showTooltipGameIntroBottom1() {
    if (profile().hasCompleted) {
        // In practice nothing is dimmed: no need to point at the right answer.
        const QString message = m_engine->isReading() ? QStringLiteral("message-intro-bottom-1-read-practice")
                                                      : QStringLiteral("message-intro-bottom-1-write-practice");
        showStep(message, false, QStringLiteral("message-intro-bottom-1-button-practice"), true, bottomPiecesContainer,
                 ABOVE, [this] { onClosedTooltipMarkAsReadAndContinueGame(); });
        return;
    }
    showStep(QStringLiteral("message-intro-bottom-1"), true, QStringLiteral("message-intro-bottom-1-button"), false,
             bottomPiecesContainer, ABOVE, [this] { showTooltipGameIntroBottom2(); });
}

void GameField::showTooltipGameIntroBottom2() {
    // The right answer is looked up when the step shows, and the tap handler holds it weakly, so
    // the listener does not keep a piece alive after it has left the board.
    const DisplayObjectPtr right = nodeOf(m_engine->rightPiece());
    // "Tap it": a tap on the answer closes the tip as its button does, and picks the answer.
    showStep(
        QStringLiteral("message-intro-bottom-2"), false, QStringLiteral("message-intro-bottom-2-button"), true, right,
        ABOVE, [this] { onClosedTooltipMarkAsReadAndContinueGame(); },
        [this, weak = std::weak_ptr<DisplayObject>(right)] {
            // Noted before the button is pressed, because the press can lead straight to
            // onClosedTooltipMarkAsReadAndContinueGame(), which reads it. Pressing the button
            // itself leaves it empty, so that way the tip closes without a pick.
            m_pickAfterTip = weak;
            pressTipButton();
        });
}

void GameField::showTooltipGamePieceFontStyle() {
    showStep(QStringLiteral("message-character-font"), true, QStringLiteral("message-character-font-button"), true,
             topPiece(), BELOW, [this] { onClosedTooltipMarkAsReadAndContinueGame(); });
}

void GameField::showTooltipGamePiecesMore() {
    showStep(QStringLiteral("message-pieces-more"), true, QStringLiteral("message-pieces-more-button"), true,
             bottomPiecesContainer, ABOVE, [this] { onClosedTooltipMarkAsReadAndContinueGame(); });
}

// First of two steps. The tip is marked as read only after the second, so going back from this one
// skips that step and closes the chain.
void GameField::showTooltipGameCharacterNew1() {
    showStep(QStringLiteral("message-character-new-1"), true, QStringLiteral("message-character-new-1-button"), false,
             topPiece(), BELOW, [this] { showTooltipGameCharacterNew2(); });
}

void GameField::showTooltipGameCharacterNew2() {
    // Typed answers have no dimmed answers to speak of.
    const QString message = m_drawnBoard   ? QStringLiteral("message-character-new-2-drawn")
                            : m_typedBoard ? QStringLiteral("message-character-new-2-typed")
                                           : QStringLiteral("message-character-new-2");
    showStep(message, false, QStringLiteral("message-character-new-2-button"), true, nullptr, {},
             [this] { onClosedTooltipMarkAsReadAndContinueGame(); });
}

void GameField::showTooltipGameSmallKana() {
    showStep(QStringLiteral("message-small-kana"), true, QStringLiteral("message-small-kana-button"), true, topPiece(),
             BELOW, [this] { onClosedTooltipMarkAsReadAndContinueGame(); });
}

void GameField::showTooltipGamePiecesHidden(PieceModel* piece) {
    showStep(QStringLiteral("message-pieces-hidden"), false, QStringLiteral("message-pieces-hidden-button"), true,
             nodeOf(piece), ABOVE, [this] { onClosedTooltipMarkAsReadAndContinueGame(); });
}

void GameField::showTooltipGameMatchWrong(PieceModel* piece) {
    showStep(QStringLiteral("message-match-wrong"), false, QStringLiteral("message-match-wrong-button"), true,
             nodeOf(piece), ABOVE, [this] { onClosedTooltipMarkAsReadAndContinueGame(); });
}

// Points at the matched piece first and at the heads-up display next. The round waits for the
// second balloon, whose closing ends it.
void GameField::showTooltipGameMatchRight1(PieceModel* piece) {
    showStep(QStringLiteral("message-match-right-1"), false, QStringLiteral("message-match-right-1-button"), false,
             nodeOf(piece), ABOVE, [this] { showTooltipGameMatchRight2(); });
}

void GameField::showTooltipGameMatchRight2() {
    showStep(QStringLiteral("message-match-right-2"), false, QStringLiteral("message-match-right-2-button"), true,
             proficiencyBarSprite(), BELOW, [this] { onClosedTooltipMarkAsReadAndEndRound(); });
}

void GameField::showTooltipGamePiecesMoreRight(PieceModel* piece) {
    showStep(QStringLiteral("message-pieces-more-right"), false, QStringLiteral("message-pieces-more-right-button"),
             true, nodeOf(piece), ABOVE, [this] { onClosedTooltipMarkAsReadAndEndRound(); });
}

// Points at the number alone, where the second step of the right-match chain points at what
// getProficiencyBarSprite() gives.
void GameField::showTooltipGameCharacterProficiency() {
    showStep(QStringLiteral("message-character-proficiency"), false,
             QStringLiteral("message-character-proficiency-button"), true, proficiencyNumberSprite(), BELOW,
             [this] { onClosedTooltipMarkAsReadAndEndRound(); });
}

} // namespace tessaru
