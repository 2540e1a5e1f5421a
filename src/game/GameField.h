#pragma once

#include "game/DrawnAnswerBoard.h"
#include "game/GamePiece.h"
#include "game/PiecePreparation.h"
#include "game/TypedAnswerBoard.h"
#include "game/engine/RoundEngine.h"
#include "game/engine/RoundPresentation.h"
#include "ui/ResizableSprite.h"

#include <QString>

#include <functional>
#include <memory>

namespace tessaru {

class GamePage;
class LearningProfile;
class Stage;

// The board: the display half of the round engine it owns. It makes the GamePieces of each round
// (answers in `bottomPiecesContainer`, the prompt above it), sends a pointer-down on a piece to the
// engine, lays the pieces out and slides them in and out by the engine's `piecesExitState`, and
// shows the steps of each tip chain through the page viewer's tooltip layer. It re-dispatches the
// engine's "onGradeChanged" and "onGameFinished". Keys 1 to 6 tap the answers in display order
// (through the page viewer's KeyboardNavigator, so only while nothing covers them). The page
// drives it through start(), reset(), pause(), resume() and dispose(); after dispose() it does
// nothing and nothing calls into it. When the profile's answers are typed, a round has the prompt
// only, with a TypedAnswerBoard under it that sends what was typed to the engine; when they are
// drawn, a DrawnAnswerBoard takes its place and sends whether the kana was drawn right.
class GameField final : public ResizableSprite, public RoundPresentation {
public:
    static inline const QString EVENT_GRADE_CHANGED{QStringLiteral("onGradeChanged")};
    static inline const QString EVENT_GAME_FINISHED{QStringLiteral("onGameFinished")};
    // Common beginning of the tips' message and button keys.
    static constexpr const char* TUTORIAL_KEYS = "pages/game/tutorial/";

    // For GameState::currentProfile; starts no round. `parentGamePage` (not owned, may be null)
    // gives the heads-up elements that tips point at.
    explicit GameField(GamePage* parentGamePage = nullptr);
    ~GameField() override;

    // Starts a round unless one is running, or finishes the game.
    void start();
    // Ends the running round at once, without analytics and without a next round.
    void reset();
    // Also let go of the keyboard (a typed answer keeps its text), and take it back.
    void pause();
    void resume();
    // Lets go of the keyboard of a typed answer until the next resume() or round.
    void releaseTyping();
    // Saves the profile, takes the pieces off, lets go of the page viewer and of the page.
    void dispose();
    [[nodiscard]] bool isDisposed() const { return m_disposed; }

    // The page's side padding, which the pieces also cross to leave the screen.
    [[nodiscard]] double margins() const { return _margins; }
    void setMargins(double value);
    [[nodiscard]] double piecesExitState() const { return m_engine->piecesExitState(); }
    void setPiecesExitState(double value) { m_engine->setPiecesExitState(value); }
    // Lays the pieces out once, at the next render notification.
    void requestRedrawPieces() override;

    [[nodiscard]] RoundEngine& engine() const { return *m_engine; }
    [[nodiscard]] LearningProfile& profile() const { return m_engine->profile(); }
    [[nodiscard]] const std::shared_ptr<Sprite>& answersContainer() const { return bottomPiecesContainer; }
    // The round's pieces as display nodes (null / empty between rounds); answers in display order.
    [[nodiscard]] std::shared_ptr<GamePiece> topPiece() const;
    [[nodiscard]] std::shared_ptr<GamePiece> bottomPiece(std::size_t index) const;
    [[nodiscard]] std::size_t numBottomPieces() const { return m_engine->bottomPieces().size(); }
    // The typed-answer board while the profile's answers are typed, else null.
    [[nodiscard]] const std::shared_ptr<TypedAnswerBoard>& typedBoard() const { return m_typedBoard; }
    // The drawing pad while the profile's answers are drawn, else null.
    [[nodiscard]] const std::shared_ptr<DrawnAnswerBoard>& drawnBoard() const { return m_drawnBoard; }

    // The tip chains' steps, each showing one balloon and naming what follows it.
    void showTooltipGameIntroWelcome();
    void showTooltipGameIntroTop();
    void showTooltipGameIntroBottom1();
    void showTooltipGameIntroBottom2();
    void showTooltipGameIntroTyped();
    void showTooltipGameIntroDrawn();
    void showTooltipGamePieceFontStyle();
    void showTooltipGamePiecesMore();
    void showTooltipGameCharacterNew1();
    void showTooltipGameCharacterNew2();
    void showTooltipGameSmallKana();
    void showTooltipGamePiecesHidden(PieceModel* piece);
    void showTooltipGameMatchWrong(PieceModel* piece);
    void showTooltipGameMatchRight1(PieceModel* piece);
    void showTooltipGameMatchRight2();
    void showTooltipGamePiecesMoreRight(PieceModel* piece);
    void showTooltipGameCharacterProficiency();

protected:
    // RoundPresentation.
    [[nodiscard]] std::shared_ptr<PieceModel> createPiece(const PieceSpec& spec) override;
    void removePiece(PieceModel& piece) override;
    // The round's pieces rasterize one a frame from the next frame on, in the order they come in.
    void onEntryStarted() override;
    void showTipChain(RoundEngine& engine, const QString& tipId, PieceModel* piece) override;

    void redrawWidth() override;
    void redrawHeight() override;
    void redrawPieces();
    // Makes the shared rasterization of one more piece face at the size the board gives it, one
    // a frame, so that the first round's pieces find them ready.
    void prepareNextFace();

    // The tooltip layer has closed or the button of a balloon that stays open was pressed: stop
    // listening and run what follows the step.
    void onClosedTooltip();
    void onClosedTooltipMarkAsReadAndContinueGame();
    void onClosedTooltipMarkAsReadAndEndRound();

    double _margins{0.0};
    std::shared_ptr<Sprite> bottomPiecesContainer;
    std::function<void()> postTooltipFunction;
    GamePage* parentGamePage{nullptr};

private:
    // One balloon of a chain: `message` and `button` are keys below TUTORIAL_KEYS; the message key
    // gets "-read" or "-write" appended when `byMethod`. A step closed with the back key ends its
    // chain as the chain's last step would. `onFocusTap`, when given, runs on a tap on the lifted
    // element.
    void showStep(const QString& message, bool byMethod, const QString& button, bool autoClose,
                  const DisplayObjectPtr& focus, const QString& position, std::function<void()> then,
                  std::function<void()> onFocusTap = {});
    // Presses the open balloon's button as a finger would.
    void pressTipButton();
    // Whether a chain's next step may show: its chain is still open in a live engine.
    [[nodiscard]] bool chainOpen() const;
    void stopListeningToTooltips();
    void onKeyDown(Stage& stage);
    [[nodiscard]] static DisplayObjectPtr nodeOf(PieceModel* piece);
    [[nodiscard]] DisplayObjectPtr proficiencyBarSprite() const;
    [[nodiscard]] DisplayObjectPtr proficiencyNumberSprite() const;

    // Starts preparing the faces again (the size changed or the field came on a stage).
    void schedulePreparingFaces();
    // Makes or drops the typed-answer board as the profile's method asks (settings may change it).
    void updateTypedBoard();
    // Makes or drops the drawing pad likewise.
    void updateDrawnBoard();
    void onDrawnAnswer();
    void onTypedAnswer();
    // Gives the board the keyboard again once nothing else waits for the learner.
    void resumeTyping();

    // The pieces' shared face rasterizations stay from one round to the next while the field lives.
    PieceFace::Keeper m_faces;
    // Faces prepared for the current size (the big one first).
    int m_facesPrepared{0};
    PiecePreparation m_preparation;
    std::unique_ptr<RoundEngine> m_engine;
    std::shared_ptr<TypedAnswerBoard> m_typedBoard;
    std::shared_ptr<DrawnAnswerBoard> m_drawnBoard;
    // The page viewer whose tooltip events the open step listens to.
    std::weak_ptr<DisplayObject> m_tooltipViewer;
    // The answer a tap on the lifted piece picks once its tip chain has closed.
    std::weak_ptr<DisplayObject> m_pickAfterTip;
    bool m_disposed{false};
};

} // namespace tessaru
