// Drawn answers: the prompt shows the sound and the learner draws its kana on a pad; and the
// grading that typed and drawn answers share.
#include "game/engine/RoundEngine.h"

#include "model/LearningProfile.h"

namespace tessaru {

bool RoundEngine::answerDrawn(bool isRight) {
    if (m_disposed || !m_currentCharacter || !m_topPiece || !answersByDrawing() || m_tipChainOpen) {
        return false;
    }
    gradeEnteredAnswer(isRight);
    return true;
}

void RoundEngine::gradeEnteredAnswer(bool isRight) {
    // Kept alive even if a listener below ends the round and disposes the pieces.
    const PiecePtr held = m_topPiece;
    if (isRight) {
        m_profile->statistics.addPickRight();
    } else {
        m_profile->statistics.addPickWrong();
        ++m_incorrectPiecesPickedThisRound;
    }
    if (!m_characterMarkedThisRound) {
        markCharacterProficiency(isRight);
    }
    if (!dispatchAndContinue(EVENT_GRADE_CHANGED) || !m_currentCharacter) {
        return;
    }
    if (isRight) {
        held->markAsRight();
        if (!tryRightPickTips(*held)) {
            endRound();
        }
    }
}

} // namespace tessaru
