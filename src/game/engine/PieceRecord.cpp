/*
 * Turns a piece's spec into its starting numbers and keeps later caption and typeface switches as
 * 0 or 1, ignoring the fade choice since nothing is drawn.
 */
#include "game/engine/PieceRecord.h"

namespace tessaru {

PieceRecord::PieceRecord(const PieceSpec& spec)
    : m_character(spec.character), m_isBig(spec.isBig), m_isSymbol(spec.isSymbol),
      m_showCharState(spec.showCharacters ? 1 : 0), m_alternateCharState(spec.useAlternateCharacters ? 1 : 0) {}

void PieceRecord::setShowCharState(bool show, bool /*immediate*/) {
    m_showCharState = show ? 1 : 0;
}

void PieceRecord::setAlternateCharState(bool useAlternate, bool /*immediate*/) {
    m_alternateCharState = useAlternate ? 1 : 0;
}

} // namespace tessaru
