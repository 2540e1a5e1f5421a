/*
 * Runs the rounds of a game field: it picks a prompt and its answers, creates the pieces, records
 * the picks in the profile and goes on to the next round. The cycle is checkAndStartRound,
 * startRound, selectAnswerPiece, endRound and onEndRound, with one animated exit state going from
 * 1 (entering) through 0 (in place) to -1 (gone). Events go out in the middle of these steps, and
 * a listener may end the round or destroy the engine, so the steps go through dispatchAndContinue
 * and stop when it returns false. Without a display, a shared default presentation stands in.
 */
#include "game/engine/RoundEngine.h"

#include "game/engine/SpacedSelection.h"

#include "analytics/AnalyticsEvents.h"
#include "foundation/Clock.h"
#include "foundation/Console.h"
#include "foundation/ZTween.h"
#include "model/GameState.h"
#include "model/LearningProfile.h"
#include "model/ProfileManager.h"

#include <algorithm>

namespace tessaru {

namespace {

// The millisecond clock as a 32-bit value, and differences in the same ring, so that a round that
// spans the wrap of the 32-bit clock still measures its true length.
int32_t clockNow() {
    return static_cast<int32_t>(static_cast<uint32_t>(Clock::msSinceStart()));
}
int32_t wrapSub(int32_t a, int32_t b) {
    // The subtraction is done unsigned because signed overflow is undefined. A start at 2147483646
    // and an end at -2147483646, just past the wrap, give 4 ms.
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

RoundPresentation& headlessPresentation() {
    static RoundPresentation presentation;
    return presentation;
}

} // namespace

RoundEngine::RoundEngine(RoundPresentation* display) : m_presentation(display) {
#ifndef TESSARU_DEBUG_BUILD
    logOff();
#endif
    m_profile = GameState::currentProfile;
    if (!m_profile) {
        error("No current profile; the field plays an empty one.");
        // The rest of the class uses the profile without a null check, so there must be one from
        // here on.
        m_profile = std::make_shared<LearningProfile>();
    }
    m_eligibleCharacters = m_profile->getEligibleCharacters();
    presentation().requestRedrawPieces();
}

RoundEngine::~RoundEngine() {
    *m_alive = false;
    // When dispose() was not called, the display is detached first, so the pieces are still
    // disposed but the display is not called during destruction.
    if (!m_disposed) {
        m_presentation = nullptr;
        removePieces();
    }
}

RoundPresentation& RoundEngine::presentation() {
    return m_presentation ? *m_presentation : headlessPresentation();
}

bool RoundEngine::isReading() const {
    return m_profile->methodInfo().promptShowsKana;
}

bool RoundEngine::answersByTyping() const {
    return m_profile->methodInfo().input == AnswerInput::Type;
}

bool RoundEngine::answersByDrawing() const {
    return m_profile->methodInfo().input == AnswerInput::Draw;
}

void RoundEngine::start() {
    if (m_disposed) {
        return;
    }
    checkAndStartRound();
}

// Rereads the eligible characters, which are otherwise kept from construction, and cuts a running
// round short. No new round follows until start() is called.
void RoundEngine::reset() {
    if (m_disposed) {
        return;
    }
    m_eligibleCharacters = m_profile->getEligibleCharacters();
    endRound(true);
}

void RoundEngine::pause() {
    if (m_disposed) {
        return;
    }
    if (m_isRoundStarted && !m_isRoundPaused) {
        m_wasRoundStartedBeforePausingField = true;
        pauseRoundTimer();
    } else {
        // A second pause (page hidden, then the application in the background) keeps the note that
        // the first one paused the round, so that resume() restarts its timer.
        m_wasRoundStartedBeforePausingField =
            m_wasRoundStartedBeforePausingField && m_isRoundStarted && m_isRoundPaused;
    }
    // A value of -1 means that no session is open, so a second pause reports nothing. resume()
    // opens the next session.
    if (m_playTimeBeforeGameStarted >= 0) {
        const int32_t sessionMs = wrapSub(m_profile->statistics.playTime, m_playTimeBeforeGameStarted);
        m_playTimeBeforeGameStarted = -1;
        AnalyticsEvents::gamePlayed(sessionMs);
    }
}

void RoundEngine::resume() {
    if (m_disposed) {
        return;
    }
    if (m_wasRoundStartedBeforePausingField) {
        m_wasRoundStartedBeforePausingField = false;
        resumeRoundTimer();
    }
    m_playTimeBeforeGameStarted = m_profile->statistics.playTime;
}

void RoundEngine::dispose() {
    if (m_disposed) {
        return;
    }
    // The order matters: the pieces go while the display is still attached, so it is told of each
    // one, and the tween is removed because its completion callback holds this engine.
    saveProfile();
    removePieces();
    ZTween::remove(this, PIECES_EXIT_STATE);
    m_presentation = nullptr;
    m_disposed = true;
}

void RoundEngine::setPiecesExitState(double value) {
    if (_piecesExitState == value) {
        return;
    }
    _piecesExitState = value;
    presentation().requestRedrawPieces();
}

double RoundEngine::tweenValue(const QString& name) const {
    return name == PIECES_EXIT_STATE ? _piecesExitState : qQNaN();
}

void RoundEngine::setTweenValue(const QString& name, double value) {
    if (name == PIECES_EXIT_STATE) {
        setPiecesExitState(value);
    }
}

RoundEngine::CharacterPtr RoundEngine::getNextCharacter() const {
    // Spaced review is tested first, so such a profile keeps its own choice of character even once
    // it is completed.
    if (m_profile->usesSpacedReview()) {
        return SpacedSelection::next(m_eligibleCharacters, *m_profile, m_previousCharacter.get(), Clock::wallMs());
    }
    return m_profile->hasCompleted ? getNextCharacterComplete() : getNextCharacterLearning();
}

RoundEngine::CharacterPtr RoundEngine::getNextCharacterLearning() const {
    return CharacterSelection::nextLearning(m_eligibleCharacters, *m_profile, m_previousCharacter.get());
}

RoundEngine::CharacterPtr RoundEngine::getNextCharacterComplete() const {
    return CharacterSelection::nextComplete(m_eligibleCharacters, *m_profile, m_previousCharacter.get());
}

RoundEngine::CharacterList RoundEngine::getSimilarCharacters(const CharacterPtr& character, int32_t count) const {
    if (!character) {
        return {};
    }
    if (m_profile->usesSpacedReview()) {
        return SpacedSelection::similar(m_eligibleCharacters, *character, *m_profile, count);
    }
    return CharacterSelection::similar(m_eligibleCharacters, *character, m_profile->system, count);
}

RoundEngine::PiecePtr RoundEngine::makePiece(const PieceSpec& spec) {
    PiecePtr piece = presentation().createPiece(spec);
    piece->setVisibility(0);
    return piece;
}

void RoundEngine::startRound() {
    if (m_disposed || m_isRoundStarted) {
        return;
    }
    CharacterPtr character = getNextCharacter();
    // Leaves before any round state changes, so a later call can try again.
    if (!character) {
        error("No eligible character to play; no round starts.");
        return;
    }
    // A new number tells a dispatch still in progress that a listener has started another round.
    ++m_roundSerial;
    m_isRoundStarted = true;
    m_isRoundPaused = false;
    m_incorrectPiecesPickedThisRound = 0;
    m_characterMarkedThisRound = false;
    // Under spaced review the first showing of a character teaches it and records no answer; a
    // completed profile (as one made for practice) asks at once, as it dims nothing.
    m_isTeachingRound =
        m_profile->usesSpacedReview() && !m_profile->hasCompleted && !m_profile->getCharacterMemory(character->id());
    m_currentCharacter = std::move(character);
    m_startRoundTime = clockNow();
    const QString id = m_currentCharacter->id();
    log("=======> Char proficiency:", m_profile->getCharacterProficiencyGrade(id));
    log("=======> Char answers:", m_profile->getCharacterTimesPlayed(id));

    const bool reading = isReading();
    const bool alternate = m_profile->useAlternateCharacters;
    m_topPiece = makePiece({true, m_currentCharacter, reading, alternate, true});

    // Typed and drawn answers have no answer pieces.
    const bool picks = m_profile->methodInfo().input == AnswerInput::Pick;
    CharacterList answers =
        picks ? getSimilarCharacters(m_currentCharacter, NUMBER_ANSWERS_NEEDED - 1) : CharacterList{};
    // A new character starts with every distractor dimmed; one more becomes active with each answer.
    CharacterList dimmed;
    if (!m_profile->hasCompleted) {
        // The draws use a copy, since dimmed distractors still appear among the answers. The right
        // answer joins the list only afterwards and so cannot be dimmed.
        CharacterList pool = answers;
        // Outside spaced review, 3 distractors and 1 earlier answer leave 3 - 1 = 2 dimmed. From
        // the third answer on, the signed result is zero or negative and the loop does not run.
        const auto toDim = m_profile->usesSpacedReview()
                               ? SpacedSelection::dimmedCount(*m_profile, *m_currentCharacter,
                                                              static_cast<qsizetype>(answers.size()), Clock::wallMs())
                               : static_cast<qsizetype>(answers.size()) -
                                     static_cast<qsizetype>(m_profile->getCharacterTimesPlayed(id));
        for (qsizetype i = 0; i < toDim; ++i) {
            const auto taken = pool.begin() + static_cast<std::ptrdiff_t>(CharacterSelection::randomIndex(pool.size()));
            dimmed.push_back(*taken);
            pool.erase(taken);
        }
    }
    if (picks) {
        answers.push_back(m_currentCharacter);
    }
    // Captions are hidden only when no distractor is dimmed, that is, once the character has been
    // answered often enough.
    m_answersNeedRevealing = picks && m_profile->hideAnswers && dimmed.empty();

    m_bottomPieces.clear();
    // Drawing the answers out one at a time shuffles them, so the place of the right one gives
    // nothing away.
    while (!answers.empty()) {
        const auto taken =
            answers.begin() + static_cast<std::ptrdiff_t>(CharacterSelection::randomIndex(answers.size()));
        const CharacterPtr answer = *taken;
        answers.erase(taken);
        PiecePtr piece = makePiece({false, answer, !reading, alternate, !m_answersNeedRevealing});
        if (std::find(dimmed.cbegin(), dimmed.cend(), answer) != dimmed.cend()) {
            piece->setDimmed(1);
        }
        m_bottomPieces.push_back(std::move(piece));
    }

    // A tween left from an earlier round would go on moving the state and fire its own completion.
    ZTween::remove(this, PIECES_EXIT_STATE);
    // The entry is timed from now, not from the last frame.
    ZTween::updateTime();
    setPiecesExitState(1);
    ZTweenParams params;
    params.time = TIME_START_ROUND;
    params.onComplete = [this] { onPiecesShown(); };
    ZTween::add(this, {{PIECES_EXIT_STATE, 0.0}}, std::move(params));
    presentation().onEntryStarted();
}

bool RoundEngine::isRoundPiece(const PieceModel& piece) const {
    return std::any_of(m_bottomPieces.cbegin(), m_bottomPieces.cend(),
                       [&](const PiecePtr& own) { return own.get() == &piece; });
}

PieceModel* RoundEngine::rightPiece() const {
    if (!m_currentCharacter) {
        return nullptr;
    }
    const auto found = std::find_if(m_bottomPieces.cbegin(), m_bottomPieces.cend(),
                                    [&](const PiecePtr& piece) { return piece->character() == m_currentCharacter; });
    return found != m_bottomPieces.cend() ? found->get() : nullptr;
}

void RoundEngine::onClickBottomPiece(PieceModel& piece) {
    // The current character is cleared as soon as the round starts to end, so taps during the exit
    // are ignored, as are taps on pieces of an earlier round.
    if (m_disposed || !m_currentCharacter || !isRoundPiece(piece) || !piece.takesInput()) {
        return;
    }
    if (m_answersNeedRevealing) {
        // The revealing tap is not a pick.
        for (const PiecePtr& answer : m_bottomPieces) {
            answer->setShowCharState(true, false);
        }
        m_answersNeedRevealing = false;
        return;
    }
    selectAnswerPiece(piece);
}

void RoundEngine::selectAnswerPiece(PieceModel& piece) {
    if (m_disposed || !m_currentCharacter || !isRoundPiece(piece)) {
        return;
    }
    // Keeps the piece alive even if a listener below ends the round and disposes the pieces.
    const PiecePtr held = *std::find_if(m_bottomPieces.cbegin(), m_bottomPieces.cend(),
                                        [&](const PiecePtr& own) { return own.get() == &piece; });
    // Identity decides, not romanization; the answers contain the very pointer of the prompt.
    const bool isRight = piece.character() == m_currentCharacter;
    if (isRight) {
        m_profile->statistics.addPickRight();
    } else {
        m_profile->statistics.addPickWrong();
        ++m_incorrectPiecesPickedThisRound;
        if (m_profile->usesSpacedReview() && !m_isTeachingRound && piece.character()) {
            m_profile->markCharacterConfusion(m_currentCharacter->id(), piece.character()->id());
        }
    }
    // Only the first pick of a round counts for the grade: a wrong pick followed by the right one
    // is recorded once, as wrong. The pick statistics above count both.
    if (!m_characterMarkedThisRound) {
        markCharacterProficiency(isRight);
    }
    // A listener may have ended the round without destroying the engine, which shows as a cleared
    // current character.
    if (!dispatchAndContinue(EVENT_GRADE_CHANGED) || !m_currentCharacter) {
        return;
    }
    if (isRight) {
        held->markAsRight();
        // When a tip takes over, the round is not ended here.
        if (!tryRightPickTips(*held)) {
            endRound();
        }
    } else {
        held->markAsWrong();
        tryWrongPickTip(*held);
    }
}

void RoundEngine::markCharacterProficiency(bool isRight) {
    if (m_isTeachingRound) {
        m_profile->markCharacterTaught(m_currentCharacter->id());
    } else {
        m_profile->markCharacterProficiency(m_currentCharacter->id(), isRight);
    }
    // Zero stands for a profile that has not been played yet, so the time is set once.
    if (m_profile->statistics.firstPlayTime == 0) {
        m_profile->statistics.firstPlayTime = Clock::wallMs();
    }
    saveProfile();
    m_characterMarkedThisRound = true;
}

void RoundEngine::onClickTopPiece() {
    if (m_disposed || !m_currentCharacter || !m_topPiece || !m_topPiece->takesInput()) {
        return;
    }
    // The choice is stored in the profile, so the pieces of later rounds start with it too.
    const bool alternate = !m_profile->useAlternateCharacters;
    m_profile->useAlternateCharacters = alternate;
    // Only pieces that show kana have two typefaces.
    if (isReading()) {
        m_topPiece->setAlternateCharState(alternate, false);
    } else {
        for (const PiecePtr& answer : m_bottomPieces) {
            answer->setAlternateCharState(alternate, false);
        }
    }
    saveProfile();
}

void RoundEngine::endRound(bool premature) {
    if (m_disposed || !m_isRoundStarted) {
        return;
    }
    // A current character means that the round is still open. Without one the exit is already
    // under way, and only a premature call goes on, to cut it short.
    if (m_currentCharacter) {
        // Kept so that the next choice can avoid the same character.
        m_previousCharacter = std::move(m_currentCharacter);
        m_currentCharacter = nullptr;
        if (!dispatchAndContinue(EVENT_ROUND_ENDING) || !m_isRoundStarted) {
            return;
        }
        if (m_topPiece) {
            m_topPiece->setEnabled(0);
        }
        for (const PiecePtr& answer : m_bottomPieces) {
            answer->setEnabled(0);
        }
    } else if (!premature) {
        // Already sliding out.
        return;
    }
    ZTween::remove(this, PIECES_EXIT_STATE);
    // A round ended during its entry jumps to the in-place position before sliding out.
    setPiecesExitState(0);
    if (premature) {
        // A premature end skips the slide and finishes within this call; it sends no round event
        // to analytics and starts no new round.
        onEndRound(true);
        return;
    }
    ZTweenParams params;
    params.time = TIME_END_ROUND;
    params.onComplete = [this] { onEndRound(); };
    ZTween::add(this, {{PIECES_EXIT_STATE, -1.0}}, std::move(params));
    presentation().onExitStarted();
}

void RoundEngine::onEndRound(bool premature) {
    if (m_disposed || !m_isRoundStarted) {
        return;
    }
    removePieces();
    m_tipChainOpen = false;
    // A paused round counts only up to the pause, so time spent away is not added to the play
    // time.
    const int32_t roundMs = m_isRoundPaused ? m_pausedRoundTime : wrapSub(clockNow(), m_startRoundTime);
    m_isRoundPaused = false;
    m_profile->statistics.addPlayTime(roundMs);
    if (!premature) {
        AnalyticsEvents::roundPlayed(m_incorrectPiecesPickedThisRound);
    }
    saveProfile();
    // Cleared before the event so that a listener can start a round itself; the changed round
    // number then stops this call from starting a second one.
    m_isRoundStarted = false;
    if (!dispatchAndContinue(EVENT_ROUND_ENDED)) {
        return;
    }
    if (!premature) {
        checkAndStartRound();
    }
}

void RoundEngine::checkAndStartRound() {
    const auto eligible = static_cast<qsizetype>(m_profile->getEligibleCharacters().size());
    // Under spaced review a profile is not complete while a review is due or a character is being drilled.
    const bool complete =
        m_profile->usesSpacedReview()
            ? SpacedSelection::isComplete(m_profile->getEligibleCharacters(), *m_profile, Clock::wallMs())
            : m_profile->getNumCompletedCharacters() == eligible;
    // Completion is announced once, and no round starts in that call. With the flag set, the next
    // start() plays on in complete mode.
    if (complete && !m_profile->hasCompleted) {
        markGameCompleted();
        (void)dispatchAndContinue(EVENT_GAME_FINISHED);
        return;
    }
    if (!m_isRoundStarted) {
        startRound();
    }
}

void RoundEngine::markGameCompleted() {
    m_profile->hasCompleted = true;
    m_profile->statistics.finishedTime = Clock::wallMs();
    m_profile->statistics.finishedPlayTime = m_profile->statistics.playTime;
    saveProfile();
}

void RoundEngine::pauseRoundTimer() {
    if (m_disposed || !m_isRoundStarted || m_isRoundPaused) {
        return;
    }
    m_pausedRoundTime = wrapSub(clockNow(), m_startRoundTime);
    m_isRoundPaused = true;
    log("===================> TIMER PAUSED");
}

void RoundEngine::resumeRoundTimer() {
    if (m_disposed || !m_isRoundPaused || !m_isRoundStarted) {
        return;
    }
    // The start moves forward by the length of the pause. Paused after 3000 ms and resumed at
    // 10000, the round counts as started at 7000, so an end at 12000 gives 5000 ms.
    m_startRoundTime = wrapSub(clockNow(), m_pausedRoundTime);
    m_isRoundPaused = false;
    log("===================> TIMER RESUMED");
}

void RoundEngine::saveProfile() {
    if (GameState::currentProfile == m_profile) {
        GameState::saveCurrentProfileData();
    } else if (GameState::profileManager) {
        // The page's profile is no longer the current one; it is still the one this field changed.
        GameState::profileManager->updateProfile(*m_profile);
    }
}

void RoundEngine::removePieces() {
    std::vector<PiecePtr> pieces;
    // The members are emptied before any piece is touched, so a nested call finds nothing to
    // remove twice. The display lets go of each piece before it is disposed.
    pieces.swap(m_bottomPieces);
    if (m_topPiece) {
        pieces.insert(pieces.begin(), std::move(m_topPiece));
        m_topPiece = nullptr;
    }
    for (const PiecePtr& piece : pieces) {
        if (m_presentation) {
            m_presentation->removePiece(*piece);
        }
        piece->dispose();
    }
}

bool RoundEngine::dispatchAndContinue(const QString& type) {
    // The copy keeps the flag readable even if a listener destroys the engine. For the same reason
    // the flag is tested first below: when it is false, the members after it must not be read.
    const std::shared_ptr<bool> alive = m_alive;
    const uint64_t serial = m_roundSerial;
    dispatchEvent(type);
    return *alive && !m_disposed && m_roundSerial == serial;
}

} // namespace tessaru
