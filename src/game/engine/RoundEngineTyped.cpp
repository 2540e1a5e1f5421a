// Typed answers: the prompt shows the kana and the learner types its sound.
#include "game/engine/RoundEngine.h"

#include "game/engine/TypedAnswer.h"
#include "model/GameState.h"
#include "model/LearningProfile.h"
#include "model/ScriptInformation.h"

namespace tessaru {

bool RoundEngine::typedAnswerShownFirst() const {
    if (m_disposed || !m_currentCharacter || !answersByTyping()) {
        return false;
    }
    // Under spaced review the teaching round is the one showing; what it taught is asked for.
    if (m_profile->usesSpacedReview())
        return m_isTeachingRound;
    return !m_profile->hasCompleted && m_profile->getCharacterTimesPlayed(m_currentCharacter->id()) == 0;
}

RoundEngine::TypedResult RoundEngine::answerTyped(const QString& text) {
    if (m_disposed || !m_currentCharacter || !m_topPiece || !answersByTyping() || m_tipChainOpen ||
        TypedAnswer::normalized(text).isEmpty()) {
        return TypedResult::Ignored;
    }
    const bool isRight = GameState::script && TypedAnswer::accepts(*GameState::script, *m_currentCharacter, text);
    if (!isRight && m_profile->usesSpacedReview() && !m_isTeachingRound && GameState::script) {
        // The sound typed may be that of a look-alike: it counts as a confusion with it.
        for (const CharacterPtr& other : m_eligibleCharacters) {
            if (other != m_currentCharacter && other->alphabet == m_currentCharacter->alphabet &&
                TypedAnswer::accepts(*GameState::script, *other, text)) {
                m_profile->markCharacterConfusion(m_currentCharacter->id(), other->id());
                break;
            }
        }
    }
    gradeEnteredAnswer(isRight);
    return isRight ? TypedResult::Right : TypedResult::Wrong;
}

} // namespace tessaru
