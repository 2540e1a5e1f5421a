// The tips the round engine tries: after the entry slide, after a right pick and after a wrong pick.
// Which chain starts, and when, is decided here; showing its steps is the presentation's.
#include "game/engine/RoundEngine.h"

#include "model/LearningProfile.h"
#include "model/TipTypes.h"

#include <algorithm>

namespace tessaru {

bool RoundEngine::tipChainEndsRound(const QString& tipId) {
    return tipId == TipTypes::GAME_MATCH_RIGHT || tipId == TipTypes::GAME_PIECES_MORE_RIGHT ||
           tipId == TipTypes::GAME_CHARACTER_PROFICIENCY;
}

bool RoundEngine::tipUnread(QLatin1StringView tipId, bool alwaysShow) const {
    return alwaysShow || !m_profile->hasReadTip(tipId);
}

void RoundEngine::startTipChain(const QString& tipId, PieceModel* piece) {
    pauseRoundTimer();
    m_lastToolTipDisplayed = tipId;
    m_tipChainOpen = true;
    presentation().showTipChain(*this, tipId, piece);
}

bool RoundEngine::canStartTipChain() const {
    // One chain at a time (a pick during the entry may have opened one before the entry tips run),
    // so that each chain ends as it should and its tip is read.
    return m_profile->canShowTips && !m_tipChainOpen;
}

void RoundEngine::onPiecesShown() {
    if (m_disposed || !m_currentCharacter) {
        return;
    }
    runEntryTips();
}

void RoundEngine::runEntryTips() {
    if (!canStartTipChain()) {
        return;
    }
    if (tipUnread(TipTypes::GAME_INTRO, DEBUG_GAME_ALWAYS_SHOW_TOOLTIP_GAME_INTRO)) {
        startTipChain(TipTypes::GAME_INTRO, nullptr);
        return;
    }
    if (tipUnread(TipTypes::GAME_PIECES_MORE)) {
        const auto active = std::count_if(m_bottomPieces.cbegin(), m_bottomPieces.cend(), [&](const PiecePtr& piece) {
            return piece->character() != m_currentCharacter && piece->dimmed() == 0.0;
        });
        m_isFirstTimeWithTwoOptions = active == 1;
        if (m_isFirstTimeWithTwoOptions) {
            startTipChain(TipTypes::GAME_PIECES_MORE, nullptr);
            return;
        }
    }
    if (tipUnread(TipTypes::GAME_SMALL_KANA) && m_currentCharacter->isSmallKana()) {
        startTipChain(TipTypes::GAME_SMALL_KANA, m_topPiece.get());
        return;
    }
    const QString id = m_currentCharacter->id();
    if (tipUnread(TipTypes::GAME_CHARACTER_NEW, DEBUG_GAME_ALWAYS_SHOW_TOOLTIP_GAME_CHARACTER_NEW) &&
        m_profile->getCharacterTimesPlayed(id) == 0 && m_profile->getNumCompletedCharacters() > 0) {
        startTipChain(TipTypes::GAME_CHARACTER_NEW, m_topPiece.get());
        return;
    }
    if (tipUnread(TipTypes::GAME_PIECE_FONT_STYLE)) {
        startTipChain(TipTypes::GAME_PIECE_FONT_STYLE, m_topPiece.get());
        return;
    }
    if (m_answersNeedRevealing && tipUnread(TipTypes::GAME_PIECES_HIDDEN) && !m_bottomPieces.empty()) {
        // The second answer, or the only one in a round that has a single answer.
        const PiecePtr& pointed = m_bottomPieces[std::min<std::size_t>(1, m_bottomPieces.size() - 1)];
        startTipChain(TipTypes::GAME_PIECES_HIDDEN, pointed.get());
    }
}

bool RoundEngine::tryRightPickTips(PieceModel& piece) {
    if (!canStartTipChain()) {
        return false;
    }
    if (tipUnread(TipTypes::GAME_MATCH_RIGHT, DEBUG_GAME_ALWAYS_SHOW_TOOLTIP_GAME_MATCH_RIGHT)) {
        // The check mark shows fully before the balloon.
        piece.setRightness(1);
        startTipChain(TipTypes::GAME_MATCH_RIGHT, &piece);
        return true;
    }
    if (m_isFirstTimeWithTwoOptions && tipUnread(TipTypes::GAME_PIECES_MORE_RIGHT)) {
        startTipChain(TipTypes::GAME_PIECES_MORE_RIGHT, &piece);
        return true;
    }
    if (tipUnread(TipTypes::GAME_CHARACTER_PROFICIENCY) &&
        m_profile->getCharacterProficiencyGrade(m_currentCharacter->id()) == 1.0) {
        startTipChain(TipTypes::GAME_CHARACTER_PROFICIENCY, nullptr);
        return true;
    }
    return false;
}

void RoundEngine::tryWrongPickTip(PieceModel& piece) {
    if (canStartTipChain() && tipUnread(TipTypes::GAME_MATCH_WRONG, DEBUG_GAME_ALWAYS_SHOW_TOOLTIP_GAME_MATCH_WRONG)) {
        piece.setWrongness(1);
        startTipChain(TipTypes::GAME_MATCH_WRONG, &piece);
    }
}

void RoundEngine::onClosedTooltipMarkAsReadAndContinueGame() {
    endTipChain(false);
}

void RoundEngine::onClosedTooltipMarkAsReadAndEndRound() {
    endTipChain(true);
}

void RoundEngine::closeTipChain() {
    endTipChain(tipChainEndsRound(m_lastToolTipDisplayed));
}

void RoundEngine::endTipChain(bool endsRound) {
    // A chain ends once; a second close of the same chain changes nothing.
    if (m_disposed || !m_tipChainOpen) {
        return;
    }
    m_tipChainOpen = false;
    m_profile->markTipAsRead(m_lastToolTipDisplayed);
    resumeRoundTimer();
    if (endsRound) {
        endRound();
    }
}

} // namespace tessaru
