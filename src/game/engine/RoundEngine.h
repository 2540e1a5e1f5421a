#pragma once

#include "foundation/DebugSwitches.h"

#include "foundation/EventDispatcher.h"
#include "foundation/TweenTarget.h"
#include "game/engine/CharacterSelection.h"
#include "game/engine/PieceModel.h"
#include "game/engine/RoundPresentation.h"

#include <QLatin1StringView>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace tessaru {

class LearningProfile;

// The logic half of the game field: plays an endless series of rounds for the current profile. Each
// round picks a prompt and up to five look-alike answers, dims some by the prompt's answer count,
// records the first pick, keeps the statistics and the round's play time, reports to analytics and
// saves the profile; when every eligible character is mastered it declares the game finished. It
// never touches a display: pieces are PieceModels made by the presentation, the slide is the tween
// of `piecesExitState` (on the injectable clock, advanced by FrameTicker), and tips go through the
// presentation's showTipChain. Events, without data: "onRoundEnded", "onRoundEnding",
// "onGameFinished" (once, when the profile becomes complete) and "onGradeChanged" (after every pick).
// A listener may dispose or even destroy the engine from any of them.
class RoundEngine : public EventDispatcher, public TweenTarget {
public:
    using CharacterPtr = CharacterSelection::CharacterPtr;
    using CharacterList = CharacterSelection::CharacterList;
    using PiecePtr = std::shared_ptr<PieceModel>;

    static constexpr double TIME_START_ROUND{0.8}; // seconds
    static constexpr double TIME_END_ROUND{0.7};   // seconds
    static constexpr int32_t NUMBER_ANSWERS_NEEDED{6};
    static constexpr int32_t NUMBER_OF_ACTIVE_CHARACTERS{CharacterSelection::NUMBER_OF_ACTIVE_CHARACTERS};
    static constexpr int32_t NUMBER_OF_ACTIVE_CHARACTERS_COMPLETE{
        CharacterSelection::NUMBER_OF_ACTIVE_CHARACTERS_COMPLETE};
    static inline const QString EVENT_ROUND_ENDED{QStringLiteral("onRoundEnded")};
    static inline const QString EVENT_ROUND_ENDING{QStringLiteral("onRoundEnding")};
    static inline const QString EVENT_GAME_FINISHED{QStringLiteral("onGameFinished")};
    static inline const QString EVENT_GRADE_CHANGED{QStringLiteral("onGradeChanged")};
    static inline const QString PIECES_EXIT_STATE{QStringLiteral("piecesExitState")};

    // Make a tip chain start even when its tip is read (debug switches; canShowTips still applies).
    static constexpr bool DEBUG_GAME_ALWAYS_SHOW_TOOLTIP_GAME_INTRO{DebugSwitches::GAME_ALWAYS_SHOW_TOOLTIP_GAME_INTRO};
    static constexpr bool DEBUG_GAME_ALWAYS_SHOW_TOOLTIP_GAME_MATCH_RIGHT{
        DebugSwitches::GAME_ALWAYS_SHOW_TOOLTIP_GAME_MATCH_RIGHT};
    static constexpr bool DEBUG_GAME_ALWAYS_SHOW_TOOLTIP_GAME_MATCH_WRONG{
        DebugSwitches::GAME_ALWAYS_SHOW_TOOLTIP_GAME_MATCH_WRONG};
    static constexpr bool DEBUG_GAME_ALWAYS_SHOW_TOOLTIP_GAME_CHARACTER_NEW{
        DebugSwitches::GAME_ALWAYS_SHOW_TOOLTIP_GAME_CHARACTER_NEW};

    // For GameState::currentProfile (an empty profile, logged, when there is none); starts no round.
    // `display` is not owned and must outlive the engine or its dispose(); null uses the
    // headless defaults of RoundPresentation.
    explicit RoundEngine(RoundPresentation* display = nullptr);
    ~RoundEngine() override;

    // From the game page.
    // Finishes the game when every eligible character is mastered, else starts a round unless one
    // is running.
    void start();
    // Ends the running round at once: no exit slide, no analytics, no next round. Also takes the
    // profile's current eligible list, which the settings page may have rebuilt.
    void reset();
    // Stop and restart the round timer for the page; pause() reports the play session once.
    void pause();
    void resume();
    // Saves the profile, disposes the pieces, stops the slide and drops the presentation. Every
    // operation does nothing afterwards.
    void dispose();

    // From the presentation: a pointer went down on a piece. Ignored for pieces that are not this
    // round's or do not take input.
    void onClickBottomPiece(PieceModel& piece);
    void onClickTopPiece();
    // The learner typed `text` and pressed Enter (RoundEngineTyped.cpp). Graded like a pick: the
    // round's first answer goes into the proficiency record, a right one ends the round, a wrong one
    // lets the learner try again. Ignored (and not counted) when the round takes no typed answer now
    // or the text is blank.
    enum class TypedResult { Ignored, Right, Wrong };
    TypedResult answerTyped(const QString& text);
    // The running typed-answer round gives the character's sound before it asks: the character is
    // new to the learner (a teaching round, or never answered while the profile is not complete, when
    // a pick round would dim every wrong answer).
    [[nodiscard]] bool typedAnswerShownFirst() const;
    // The learner finished drawing the round's kana (RoundEngineDrawn.cpp), right or wrong. Graded
    // like a pick: the round's first answer goes into the proficiency record, a right one ends the
    // round, a wrong one lets the learner draw again. Ignored (false) when the round takes no drawn
    // answer now.
    bool answerDrawn(bool isRight);
    // The entry slide has completed: runs the entry tips.
    void onPiecesShown();
    // The exit slide has completed (or the round ends at once, when premature).
    void onEndRound(bool premature = false);
    // Starts to end the running round; premature skips the exit slide and what follows a round.
    void endRound(bool premature = false);
    void pauseRoundTimer();
    void resumeRoundTimer();

    // Tip chains: the two ways a chain ends, and the one that fits the open chain.
    void onClosedTooltipMarkAsReadAndContinueGame();
    void onClosedTooltipMarkAsReadAndEndRound();
    void closeTipChain();
    // The right-pick chains end the round; the others let play go on.
    [[nodiscard]] static bool tipChainEndsRound(const QString& tipId);

    // The round's building steps, public for the presentation and for tests.
    // Starts a round unless one is running (or no character can be chosen, which is logged).
    void startRound();
    // Picks an answer piece of this round (no reveal step).
    void selectAnswerPiece(PieceModel& piece);
    // The round's prompt: the spaced-review choice, or the classic learning or complete-mode one.
    [[nodiscard]] CharacterPtr getNextCharacter() const;
    [[nodiscard]] CharacterPtr getNextCharacterLearning() const;
    [[nodiscard]] CharacterPtr getNextCharacterComplete() const;
    [[nodiscard]] CharacterList getSimilarCharacters(const CharacterPtr& character, int32_t count) const;

    // 1 = pieces off to the right (entry start), 0 = in place, -1 = off to the left (exit end).
    [[nodiscard]] double piecesExitState() const { return _piecesExitState; }
    void setPiecesExitState(double value);
    [[nodiscard]] double tweenValue(const QString& name) const override;
    void setTweenValue(const QString& name, double value) override;

    [[nodiscard]] LearningProfile& profile() const { return *m_profile; }
    // The profile's prompt shows the kana ("read", "type"); the answers are then its sound.
    [[nodiscard]] bool isReading() const;
    // The profile's answers are typed, not picked: a round has the prompt piece only.
    [[nodiscard]] bool answersByTyping() const;
    // The profile's answers are drawn on a pad: a round has the prompt piece only.
    [[nodiscard]] bool answersByDrawing() const;
    [[nodiscard]] const CharacterList& eligibleCharacters() const { return m_eligibleCharacters; }
    [[nodiscard]] const CharacterPtr& currentCharacter() const { return m_currentCharacter; }
    [[nodiscard]] const CharacterPtr& previousCharacter() const { return m_previousCharacter; }
    [[nodiscard]] const PiecePtr& topPiece() const { return m_topPiece; }
    // In display order.
    [[nodiscard]] const std::vector<PiecePtr>& bottomPieces() const { return m_bottomPieces; }
    // The answer piece of the prompt's character, or null between rounds.
    [[nodiscard]] PieceModel* rightPiece() const;
    [[nodiscard]] bool isRoundStarted() const { return m_isRoundStarted; }
    [[nodiscard]] bool isRoundPaused() const { return m_isRoundPaused; }
    [[nodiscard]] bool characterMarkedThisRound() const { return m_characterMarkedThisRound; }
    // The round shows its character for the first time under spaced review (a profile not yet
    // complete): it teaches, and its pick is no answer.
    [[nodiscard]] bool isTeachingRound() const { return m_isTeachingRound; }
    [[nodiscard]] int32_t incorrectPiecesPickedThisRound() const { return m_incorrectPiecesPickedThisRound; }
    [[nodiscard]] bool answersNeedRevealing() const { return m_answersNeedRevealing; }
    [[nodiscard]] int32_t playTimeBeforeGameStarted() const { return m_playTimeBeforeGameStarted; }
    [[nodiscard]] bool wasRoundStartedBeforePausingField() const { return m_wasRoundStartedBeforePausingField; }
    [[nodiscard]] bool isFirstTimeWithTwoOptions() const { return m_isFirstTimeWithTwoOptions; }
    // The id of the tip chain shown last; tipChainOpen() while it has not ended. A chain still open
    // when its round ends (reset, dispose) is forgotten: closing it later does nothing.
    [[nodiscard]] const QString& lastToolTipDisplayed() const { return m_lastToolTipDisplayed; }
    [[nodiscard]] bool tipChainOpen() const { return m_tipChainOpen; }
    [[nodiscard]] bool isDisposed() const { return m_disposed; }

private:
    [[nodiscard]] RoundPresentation& presentation();
    void checkAndStartRound();
    void markGameCompleted();
    void markCharacterProficiency(bool isRight);
    void saveProfile();
    void removePieces();
    [[nodiscard]] PiecePtr makePiece(const PieceSpec& spec);
    [[nodiscard]] bool isRoundPiece(const PieceModel& piece) const;
    // Dispatches the event; false when a listener destroyed or disposed the engine or replaced the
    // round, so the caller must stop.
    [[nodiscard]] bool dispatchAndContinue(const QString& type);

    // Tips (RoundEngineTips.cpp).
    [[nodiscard]] bool tipUnread(QLatin1StringView tipId, bool alwaysShow = false) const;
    [[nodiscard]] bool canStartTipChain() const;
    void startTipChain(const QString& tipId, PieceModel* piece);
    void runEntryTips();
    // True when a chain started; the round then ends when it closes.
    [[nodiscard]] bool tryRightPickTips(PieceModel& piece);
    // Grades a typed or drawn answer as a pick of the prompt: the statistics, the round's first
    // answer into the record, the grade event, and a right one ends the round (or shows its tips).
    void gradeEnteredAnswer(bool isRight);
    void tryWrongPickTip(PieceModel& piece);
    void endTipChain(bool endsRound);

    RoundPresentation* m_presentation{nullptr};
    std::shared_ptr<LearningProfile> m_profile;
    CharacterList m_eligibleCharacters;
    CharacterPtr m_currentCharacter;
    CharacterPtr m_previousCharacter;
    PiecePtr m_topPiece;
    std::vector<PiecePtr> m_bottomPieces;
    double _piecesExitState{0};
    bool m_isRoundStarted{false};
    bool m_isRoundPaused{false};
    int32_t m_startRoundTime{0};
    int32_t m_pausedRoundTime{0};
    bool m_characterMarkedThisRound{false};
    bool m_isTeachingRound{false};
    int32_t m_incorrectPiecesPickedThisRound{0};
    bool m_answersNeedRevealing{false};
    int32_t m_playTimeBeforeGameStarted{0};
    bool m_wasRoundStartedBeforePausingField{false};
    bool m_isFirstTimeWithTwoOptions{false};
    QString m_lastToolTipDisplayed;
    bool m_tipChainOpen{false};
    bool m_disposed{false};
    // Grows with every round started, so that a step resumed after a dispatch can tell that a
    // listener ended this round and began another.
    uint64_t m_roundSerial{0};
    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
};

} // namespace tessaru
