/*
 * Lets a round run without a display: pieces are plain records, and a tip chain closes inside the
 * call that shows it.
 */
#include "game/engine/RoundPresentation.h"

#include "game/engine/PieceRecord.h"
#include "game/engine/RoundEngine.h"

namespace tessaru {

std::shared_ptr<PieceModel> RoundPresentation::createPiece(const PieceSpec& spec) {
    return std::make_shared<PieceRecord>(spec);
}

void RoundPresentation::removePiece(PieceModel& /*piece*/) {}

void RoundPresentation::showTipChain(RoundEngine& engine, const QString& /*tipId*/, PieceModel* /*piece*/) {
    // The engine marks the chain open and stores its id before this call, so closing at once still
    // ends it properly.
    engine.closeTipChain();
}

} // namespace tessaru
