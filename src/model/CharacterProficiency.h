#pragma once

#include "foundation/DebugSwitches.h"
#include "model/MemoryState.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace tessaru {

// A profile's record of one character: its latest answers, when it was last answered, and the grade
// derived from them (the share of right answers among the last seven, lowered once the character
// has gone unplayed past a grace week).
class CharacterProficiency {
public:
    // Debug switch (a build setting, debug builds only): two right answers then make a character complete.
    static constexpr bool DEBUG_GAME_FEWER_CORRECT_ANSWERS_NEEDED{DebugSwitches::GAME_FEWER_CORRECT_ANSWERS_NEEDED};

    static constexpr int32_t MAXIMUM_ANSWERS_RECORDED{20};
    static constexpr int32_t DESIRED_CORRECT_ANSWERS{DEBUG_GAME_FEWER_CORRECT_ANSWERS_NEEDED ? 2 : 7};
    static constexpr double DECAY_GRACE_PERIOD{7};     // days
    static constexpr double DAYS_FOR_GRADE_DECAY{180}; // days for the decay to reach a whole grade point
    static constexpr double MS_PER_DAY{86400000.0};

    // Stored keys. "lastTimePlayed" keeps its 32-bit form; "lastTimePlayedMs" is the full wall-clock
    // time beside it, which readers prefer when it agrees with the 32-bit value.
    static constexpr QLatin1StringView KEY_CHARACTER_ID{"characterId"};
    static constexpr QLatin1StringView KEY_ANSWERS{"answers"};
    static constexpr QLatin1StringView KEY_LAST_TIME_PLAYED{"lastTimePlayed"};
    static constexpr QLatin1StringView KEY_LAST_TIME_PLAYED_MS{"lastTimePlayedMs"};
    // Added under spaced review: the ids of the answers picked wrongly for this character, the latest
    // last (the memory state adds its own keys, MemoryState).
    static constexpr QLatin1StringView KEY_CONFUSIONS{"confusions"};
    static constexpr qsizetype MAXIMUM_CONFUSIONS_RECORDED{6};

    CharacterProficiency() = default;
    explicit CharacterProficiency(QString characterId) : m_characterId(std::move(characterId)) {}

    // Records an answer at the current wall-clock time, keeping the latest 20.
    void markProficiency(bool isRight);
    // Under spaced review: records the answer and moves the memory state on (from memoryOrDerived()).
    void markRecall(bool isRight);
    // Under spaced review: the character was shown for the first time, to be learnt; not an answer.
    void markTaught();
    // Notes that `pickedId` was picked for this character; a repeated one moves to the end.
    void addConfusion(const QString& pickedId);

    // 0..1; computed on first use after an answer (or after reading) and then kept, so the passing
    // of time alone does not change it.
    [[nodiscard]] double proficiencyGrade() const;
    [[nodiscard]] int32_t timesPlayed() const { return static_cast<int32_t>(m_answers.size()); }
    // Now minus lastTimePlayed, wrapped into 32 bits; 0 when never answered.
    [[nodiscard]] int32_t timeSinceLastPlay() const;
    // Milliseconds since the last answer: the true difference when the full time is known, else the
    // 32-bit reading of timeSinceLastPlay(); negative when that moment lies ahead; 0 when never answered.
    [[nodiscard]] double elapsedSinceLastPlay() const;

    [[nodiscard]] const QString& characterId() const { return m_characterId; }
    // Oldest first; true is a right answer.
    [[nodiscard]] const QList<bool>& answers() const { return m_answers; }
    // Wall-clock milliseconds reduced modulo 2^32 into the signed range; 0 means never answered.
    [[nodiscard]] int32_t lastTimePlayed() const { return m_lastTimePlayed; }
    // Full wall-clock milliseconds of the last answer; 0 when unknown (records from before it was kept).
    [[nodiscard]] double lastTimePlayedMs() const { return m_lastTimePlayedMs; }
    // The stored memory state; none for records kept only under the classic schedule.
    [[nodiscard]] const std::optional<MemoryState>& memory() const { return m_memory; }
    // The memory state, or for a record answered without one, the state of a character taught at its
    // last answer; none for a record never answered nor taught.
    [[nodiscard]] std::optional<MemoryState> memoryOrDerived() const;
    [[nodiscard]] const QStringList& confusions() const { return m_confusions; }
    // Spaced-review grade: 1 once learned, else 0.9 times the classic grade (so below 1).
    [[nodiscard]] double spacedGrade() const;

    [[nodiscard]] QJsonObject toObject() const;
    // Gives this record its own copy of any data it shares with others, so that it can be used on
    // another thread while they change.
    void detach() {
        m_characterId.detach();
        m_answers.detach();
        m_confusions.detach();
        for (QString& id : m_confusions) {
            id.detach();
        }
    }
    // Reads any stored form: missing or mistyped keys take their defaults, and only the latest 20
    // boolean answers are kept.
    [[nodiscard]] static CharacterProficiency fromObject(const QJsonValue& record);

private:
    [[nodiscard]] double computeGrade() const;

    QString m_characterId;
    QList<bool> m_answers;
    int32_t m_lastTimePlayed{0};
    double m_lastTimePlayedMs{0};
    std::optional<MemoryState> m_memory;
    QStringList m_confusions;
    mutable double m_grade{0};
    mutable bool m_gradeOutdated{true};
};

} // namespace tessaru
