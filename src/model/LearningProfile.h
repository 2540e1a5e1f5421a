#pragma once

#include "foundation/DebugSwitches.h"

#include "model/CharacterProficiency.h"
#include "model/LearningMethod.h"
#include "model/ProfileStatistics.h"
#include "model/TipRead.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace tessaru {

struct ScriptCharacter;
struct ScriptSystem;

// One learner's game: method, alphabets, system and groups, options, one proficiency record per
// character answered, the tips shown and play statistics. Script data comes from GameState::script.
// A profile is a plain value; the store hands out fresh copies and saves whole records.
class LearningProfile {
public:
    using CharacterList = std::vector<std::shared_ptr<const ScriptCharacter>>;

    // Debug switches (build settings, debug builds only): every tip counts as unread; every profile read from the
    // store may be shown tips.
    static constexpr bool DEBUG_CONSIDER_ALL_TOOLTIPS_UNREAD{DebugSwitches::CONSIDER_ALL_TOOLTIPS_UNREAD};
    static constexpr bool DEBUG_SHOW_TOOLTIPS_TO_ALL_PROFILES{DebugSwitches::SHOW_TOOLTIPS_TO_ALL_PROFILES};

    static constexpr QLatin1StringView METHOD_READ{"read"};
    static constexpr QLatin1StringView METHOD_WRITE{"write"};
    static constexpr QLatin1StringView METHOD_TYPE{"type"};
    static constexpr QLatin1StringView METHOD_DRAW{"draw"};

    // Stored keys; "groups" is only read.
    static constexpr QLatin1StringView KEY_NAME{"name"};
    static constexpr QLatin1StringView KEY_ID{"id"};
    static constexpr QLatin1StringView KEY_SCRIPT_ID{"scriptId"};
    static constexpr QLatin1StringView KEY_METHOD{"method"};
    static constexpr QLatin1StringView KEY_SYSTEM{"system"};
    static constexpr QLatin1StringView KEY_ALPHABETS{"alphabets"};
    static constexpr QLatin1StringView KEY_GROUPS{"groups"};
    static constexpr QLatin1StringView KEY_INCLUDE_GROUPS{"includeGroups"};
    static constexpr QLatin1StringView KEY_EXCLUDE_GROUPS{"excludeGroups"};
    static constexpr QLatin1StringView KEY_HAS_PLAYED{"hasPlayed"};
    static constexpr QLatin1StringView KEY_HAS_COMPLETED{"hasCompleted"};
    static constexpr QLatin1StringView KEY_PROFICIENCIES{"proficiencies"};
    static constexpr QLatin1StringView KEY_TIPS_READ{"tipsRead"};
    static constexpr QLatin1StringView KEY_CAN_SHOW_TIPS{"canShowTips"};
    static constexpr QLatin1StringView KEY_STATISTICS{"statistics"};
    static constexpr QLatin1StringView KEY_USE_ALTERNATE_CHARACTERS{"useAlternateCharacters"};
    static constexpr QLatin1StringView KEY_HIDE_ANSWERS{"hideAnswers"};
    // Added key: the schedule. Absent (records from before it) or false is the classic schedule.
    static constexpr QLatin1StringView KEY_SPACED_REVIEW{"spacedReview"};

    QString name;
    QString id;
    QString scriptId;
    QString method;
    QString system;
    QStringList alphabets;
    // Legacy list of chosen groups; read from old records, never written.
    QStringList groups;
    QStringList includeGroups;
    QStringList excludeGroups;
    bool hasPlayed{false};
    bool hasCompleted{false};
    bool useAlternateCharacters{false};
    bool hideAnswers{false};
    // In order of first answer.
    QList<CharacterProficiency> proficiencies;
    // In order of first showing.
    QList<TipRead> tipsRead;
    bool canShowTips{true};
    // Set when a settings change needs the game to restart; never stored.
    bool hasChangedConsiderably{false};
    ProfileStatistics statistics;
    // Spaced review instead of the classic schedule; none when the stored record had no such key,
    // which stays so when written back.
    std::optional<bool> spacedReview;

    LearningProfile();

    // What the stored `method` plays as (see LearningMethods).
    [[nodiscard]] const LearningMethodInfo& methodInfo() const { return LearningMethods::of(method); }

    // 0 (grade, attempts, time) for a character without a record.
    [[nodiscard]] double getCharacterProficiencyGrade(const QString& characterId) const;
    [[nodiscard]] double getCharacterTimesPlayed(const QString& characterId) const;
    [[nodiscard]] double getCharacterTimeSinceLastPlay(const QString& characterId) const;
    // Records an answer, creating the character's record on its first answer; under spaced review it
    // also moves the character's memory state on. Does not save.
    void markCharacterProficiency(const QString& characterId, bool isRight);

    // Spaced review (LearningProfileReview.cpp); times are wall-clock ms. Under spaced review a
    // character's grade is 1 once it is learned (recalled right after a day), else below 1.
    [[nodiscard]] bool usesSpacedReview() const { return spacedReview.value_or(false); }
    // The first showing of a character, which teaches it: its memory starts, no answer is recorded.
    void markCharacterTaught(const QString& characterId);
    // Notes that `pickedId` was picked for the character. Does not save.
    void markCharacterConfusion(const QString& characterId, const QString& pickedId);
    // The character's memory state (derived from its history when it has none); none when never shown.
    [[nodiscard]] std::optional<MemoryState> getCharacterMemory(const QString& characterId) const;
    [[nodiscard]] QStringList getCharacterConfusions(const QString& characterId) const;
    // Eligible characters shown before whose review is due at `nowMs`.
    [[nodiscard]] int32_t getNumDueCharacters(double nowMs);
    // The earliest due moment among the eligible characters shown before; 0 when there is none.
    [[nodiscard]] double getNextReviewTime();

    // The eligible characters in script order, computed on first use and when forced; changing the
    // profile's choices does not renew it by itself.
    const CharacterList& getEligibleCharacters(bool forcedUpdate = false);
    [[nodiscard]] CharacterList getEligibleCharactersExtra(const QStringList& include,
                                                           const QStringList& exclude) const;
    // Characters of the group in the profile's alphabets and system, whatever the group lists say.
    [[nodiscard]] int32_t getNumberOfCharactersOnAGroup(const QString& groupId) const;
    // Eligible characters whose grade is exactly 1.
    [[nodiscard]] int32_t getNumCompletedCharacters();
    // The sum of the eligible characters' grades.
    [[nodiscard]] double getScriptProficiencyGrade();

    [[nodiscard]] bool hasReadTip(const QString& tipId) const;
    // Counts the tip as read and saves the profile when the store holds it.
    void markTipAsRead(const QString& tipId);

    // The profile's system in the script, or null.
    [[nodiscard]] const ScriptSystem* getSystemInfo() const;

    [[nodiscard]] QJsonObject toObject() const;
    // A copy that shares no data with this profile (Qt's shared data is not safe to change on one
    // thread while another reads it), for reading on another thread; its caches start empty.
    [[nodiscard]] LearningProfile unsharedCopy() const;
    // Reads any stored form (a value that is not an object gives a new profile) and upgrades older
    // layouts against GameState::script.
    [[nodiscard]] static LearningProfile fromObject(const QJsonValue& record);

private:
    [[nodiscard]] const CharacterProficiency* findProficiency(const QString& characterId) const;
    CharacterProficiency& findOrCreateProficiency(const QString& characterId);
    [[nodiscard]] bool matchesAlphabetAndSystem(const ScriptCharacter& character) const;
    void applyUpgrades(const QJsonObject& record);

    // Index into `proficiencies` by character id; checked on use, since the list is public.
    mutable QHash<QString, qsizetype> m_proficiencyIndex;
    CharacterList m_eligibleCharacters;
    bool m_eligibleKnown{false};
};

} // namespace tessaru
