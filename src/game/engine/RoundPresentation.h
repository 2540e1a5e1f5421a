#pragma once

#include "game/engine/PieceModel.h"
#include "game/engine/PieceSpec.h"

#include <QString>

#include <memory>

namespace tessaru {

class RoundEngine;

// What the display half of the game field does for the round engine: make the pieces and put them on
// the board, lay them out when the slide state changes, and show the tip chains. Every hook has a
// headless default: plain piece records, no layout, and tip chains that close at once as if the
// learner dismissed every balloon. The engine calls these only between its own state changes, never
// while it is half-way through one.
class RoundPresentation {
public:
    virtual ~RoundPresentation() = default;

    // A new piece for the running round, created with visibility 0 (the engine also sets it). The
    // display adds it to the board and sends its pointer-down to onClickTopPiece/onClickBottomPiece.
    [[nodiscard]] virtual std::shared_ptr<PieceModel> createPiece(const PieceSpec& spec);
    // The piece is about to be disposed by the engine: take it off the board.
    virtual void removePiece(PieceModel& piece);

    // The pieces need laying out again (piecesExitState changed, or the field was created); the
    // display queues one redraw before the next screen update.
    virtual void requestRedrawPieces() {}
    // The entry slide (piecesExitState 1 to 0) and the exit slide (0 to -1) have just started.
    virtual void onEntryStarted() {}
    virtual void onExitStarted() {}

    // Shows the tip chain `tipId` (a TipTypes id). The engine has already paused the round timer and
    // set the marks the chain needs. `piece` is the piece the chain's first step points at, or null
    // when that step points elsewhere (nothing, the answers as a whole, the heads-up display). The
    // chain ends with engine.onClosedTooltipMarkAsReadAndContinueGame() or ...AndEndRound(), as
    // engine.tipChainEndsRound(tipId) says; closeTipChain() picks the right one.
    virtual void showTipChain(RoundEngine& engine, const QString& tipId, PieceModel* piece);
};

} // namespace tessaru
