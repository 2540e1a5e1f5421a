/*
 * Answers questions about a learner's progress, records answers and tips, and converts the profile
 * to and from its stored JSON form. Grades come from the proficiency records, found through an
 * index that is checked on use; totals run over the eligible characters, a list cached from the
 * script in GameState. fromObject reads the plain fields, lets applyUpgrades fill gaps left by
 * older layouts, then reads the record lists. Of the methods here, only markTipAsRead hands the
 * profile to the store; after recording an answer the caller has to save.
 */
#include "model/LearningProfile.h"

#include "foundation/Console.h"
#include "model/GameState.h"
#include "model/ProfileManager.h"
#include "model/RecordFields.h"
#include "model/ScriptInformation.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace tessaru {

namespace {

QJsonArray toArray(const QStringList& list) {
    return QJsonArray::fromStringList(list);
}

// False when either list is empty, so an empty include list lets no character through and an empty
// exclude list holds none back.
bool intersects(const QStringList& a, const QStringList& b) {
    return std::any_of(a.cbegin(), a.cend(), [&](const QString& item) { return b.contains(item); });
}

} // namespace

LearningProfile::LearningProfile() {
#ifndef TESSARU_DEBUG_BUILD
    logOff();
#endif
}

// The index is only a hint: a cached position counts if it is in range and still holds this id. If
// "ka" was cached at 3 and an earlier record has been removed, the check fails, the scan finds it
// at 2 and stores that. Being const does not make this safe to call from two threads at once, as
// the scan writes to the index. The pointer lasts until the list changes.
const CharacterProficiency* LearningProfile::findProficiency(const QString& characterId) const {
    const auto cached = m_proficiencyIndex.constFind(characterId);
    if (cached != m_proficiencyIndex.cend() && cached.value() < proficiencies.size() &&
        proficiencies[cached.value()].characterId() == characterId) {
        return &proficiencies[cached.value()];
    }
    for (qsizetype i = 0; i < proficiencies.size(); ++i) {
        if (proficiencies[i].characterId() == characterId) {
            m_proficiencyIndex.insert(characterId, i);
            return &proficiencies[i];
        }
    }
    return nullptr;
}

double LearningProfile::getCharacterProficiencyGrade(const QString& characterId) const {
    const CharacterProficiency* record = findProficiency(characterId);
    if (!record) {
        return 0.0;
    }
    // The two schedules grade the same record differently, so switching spacedReview changes the
    // result without a new answer.
    return usesSpacedReview() ? record->spacedGrade() : record->proficiencyGrade();
}

double LearningProfile::getCharacterTimesPlayed(const QString& characterId) const {
    const CharacterProficiency* record = findProficiency(characterId);
    return record ? record->timesPlayed() : 0.0;
}

double LearningProfile::getCharacterTimeSinceLastPlay(const QString& characterId) const {
    const CharacterProficiency* record = findProficiency(characterId);
    return record ? record->timeSinceLastPlay() : 0.0;
}

// The reference points into the list, so it must not be held across another call that may append a
// record.
CharacterProficiency& LearningProfile::findOrCreateProficiency(const QString& characterId) {
    qsizetype index = proficiencies.size();
    if (const CharacterProficiency* found = findProficiency(characterId)) {
        // Kept as a position, not a pointer: the non-const access at the end may detach the shared
        // list and move its elements.
        index = found - proficiencies.constData();
    } else {
        proficiencies.append(CharacterProficiency(characterId));
        m_proficiencyIndex.insert(characterId, index);
    }
    return proficiencies[index];
}

void LearningProfile::markCharacterProficiency(const QString& characterId, bool isRight) {
    CharacterProficiency& record = findOrCreateProficiency(characterId);
    if (usesSpacedReview()) {
        record.markRecall(isRight);
    } else {
        record.markProficiency(isRight);
    }
    // Leaves before the record is turned into JSON, work that is needed only for the log line.
    if (!Console::writes())
        return;
    log(QStringLiteral("Proficiency of character %1 is now %2 [%3]")
            .arg(characterId)
            .arg(record.proficiencyGrade())
            .arg(QString::fromUtf8(QJsonDocument(record.toObject()).toJson(QJsonDocument::Compact))));
}

bool LearningProfile::matchesAlphabetAndSystem(const ScriptCharacter& character) const {
    return alphabets.contains(character.alphabet) && character.appliesToSystem(system);
}

// A separate flag marks the list as computed, so an empty result is remembered too instead of
// being worked out on each call. After changing alphabets, system or group lists, call with true.
// The reference stays bound to the member, so a forced call also changes what earlier callers see
// through it.
const LearningProfile::CharacterList& LearningProfile::getEligibleCharacters(bool forcedUpdate) {
    if (!m_eligibleKnown || forcedUpdate) {
        m_eligibleCharacters = getEligibleCharactersExtra(includeGroups, excludeGroups);
        m_eligibleKnown = true;
    }
    return m_eligibleCharacters;
}

// Exclusion wins: a character in groups A and B, with A included and B excluded, is left out. The
// cached list is neither read nor changed, so other group choices can be tried without touching
// the profile's own.
LearningProfile::CharacterList LearningProfile::getEligibleCharactersExtra(const QStringList& include,
                                                                           const QStringList& exclude) const {
    CharacterList eligible;
    if (!GameState::script) {
        return eligible;
    }
    for (const auto& character : GameState::script->characters) {
        if (matchesAlphabetAndSystem(*character) && intersects(character->groups, include) &&
            !intersects(character->groups, exclude)) {
            eligible.push_back(character);
        }
    }
    return eligible;
}

int32_t LearningProfile::getNumberOfCharactersOnAGroup(const QString& groupId) const {
    if (!GameState::script) {
        return 0;
    }
    const auto& characters = GameState::script->characters;
    return static_cast<int32_t>(std::count_if(characters.cbegin(), characters.cend(), [&](const auto& character) {
        return character->groups.contains(groupId) && matchesAlphabetAndSystem(*character);
    }));
}

int32_t LearningProfile::getNumCompletedCharacters() {
    const CharacterList& eligible = getEligibleCharacters();
    return static_cast<int32_t>(std::count_if(eligible.cbegin(), eligible.cend(), [&](const auto& character) {
        return getCharacterProficiencyGrade(character->id()) == 1.0;
    }));
}

// A sum, not an average: grades of 1 and 0.5 and a character without a record give 1.5. Divide by
// the number of eligible characters for a share.
double LearningProfile::getScriptProficiencyGrade() {
    double sum = 0;
    for (const auto& character : getEligibleCharacters()) {
        sum += getCharacterProficiencyGrade(character->id());
    }
    return sum;
}

bool LearningProfile::hasReadTip(const QString& tipId) const {
    if constexpr (DEBUG_CONSIDER_ALL_TOOLTIPS_UNREAD) {
        return false;
    }
    const auto tip = std::find_if(tipsRead.cbegin(), tipsRead.cend(), [&](const TipRead& t) { return t.id == tipId; });
    // Being in the list is not enough; the entry itself must say it was read.
    return tip != tipsRead.cend() && tip->isRead();
}

// An existing entry is marked again rather than added twice, so this method keeps one entry per
// tip id. The whole profile goes to the store, including answers not yet saved.
void LearningProfile::markTipAsRead(const QString& tipId) {
    auto tip = std::find_if(tipsRead.begin(), tipsRead.end(), [&](const TipRead& t) { return t.id == tipId; });
    if (tip != tipsRead.end()) {
        tip->markAsRead();
    } else {
        TipRead read(tipId);
        read.markAsRead();
        tipsRead.append(read);
    }
    if (GameState::profileManager) {
        GameState::profileManager->updateProfile(*this);
    }
}

const ScriptSystem* LearningProfile::getSystemInfo() const {
    return GameState::script ? GameState::script->getSystemById(system) : nullptr;
}

QJsonObject LearningProfile::toObject() const {
    QJsonArray proficiencyRecords;
    for (const CharacterProficiency& proficiency : proficiencies) {
        proficiencyRecords.append(proficiency.toObject());
    }
    QJsonArray tipRecords;
    for (const TipRead& tip : tipsRead) {
        tipRecords.append(tip.toObject());
    }
    QJsonObject record;
    record.insert(KEY_NAME, name);
    record.insert(KEY_ID, id);
    record.insert(KEY_SCRIPT_ID, scriptId);
    record.insert(KEY_METHOD, method);
    record.insert(KEY_SYSTEM, system);
    record.insert(KEY_ALPHABETS, toArray(alphabets));
    record.insert(KEY_INCLUDE_GROUPS, toArray(includeGroups));
    record.insert(KEY_EXCLUDE_GROUPS, toArray(excludeGroups));
    record.insert(KEY_HAS_PLAYED, hasPlayed);
    record.insert(KEY_HAS_COMPLETED, hasCompleted);
    record.insert(KEY_PROFICIENCIES, proficiencyRecords);
    record.insert(KEY_TIPS_READ, tipRecords);
    record.insert(KEY_CAN_SHOW_TIPS, canShowTips);
    record.insert(KEY_STATISTICS, statistics.toObject());
    record.insert(KEY_USE_ALTERNATE_CHARACTERS, useAlternateCharacters);
    record.insert(KEY_HIDE_ANSWERS, hideAnswers);
    // Written only when set, so an explicit false is stored while a record that never had the key
    // stays without it.
    if (spacedReview) {
        record.insert(KEY_SPACED_REVIEW, *spacedReview);
    }
    return record;
}

// Plain assignment only shares Qt's data, so each string and list is detached. A new field of a
// shared Qt type has to be added to these steps, or the copy would still share it with the
// original.
LearningProfile LearningProfile::unsharedCopy() const {
    LearningProfile copy = *this;
    for (QString* text : {&copy.name, &copy.id, &copy.scriptId, &copy.method, &copy.system}) {
        text->detach();
    }
    for (QStringList* list : {&copy.alphabets, &copy.groups, &copy.includeGroups, &copy.excludeGroups}) {
        // Detaching a list copies its array, but the strings in it still share their text with the
        // original, so each one is detached as well.
        list->detach();
        for (QString& text : *list) {
            text.detach();
        }
    }
    copy.proficiencies.detach();
    for (CharacterProficiency& proficiency : copy.proficiencies) {
        proficiency.detach();
    }
    copy.tipsRead.detach();
    for (TipRead& tip : copy.tipsRead) {
        tip.id.detach();
    }
    // The caches share script data and are rebuilt on use.
    copy.m_proficiencyIndex.clear();
    copy.m_eligibleCharacters.clear();
    // Reset together with the list; otherwise the copy would take its emptied list for a computed
    // result.
    copy.m_eligibleKnown = false;
    return copy;
}

LearningProfile LearningProfile::fromObject(const QJsonValue& value) {
    LearningProfile profile;
    if (!value.isObject()) {
        // Member defaults stay as they are and no upgrade runs, so tips may be shown and both
        // group lists are empty.
        return profile;
    }
    const QJsonObject record = value.toObject();
    debug("Reading profile from object...");

    profile.name = RecordFields::readText(record, KEY_NAME);
    profile.id = RecordFields::readText(record, KEY_ID);
    profile.scriptId = RecordFields::readText(record, KEY_SCRIPT_ID);
    profile.method = RecordFields::readText(record, KEY_METHOD);
    profile.system = RecordFields::readText(record, KEY_SYSTEM);
    profile.alphabets = RecordFields::readTextList(record, KEY_ALPHABETS);
    profile.groups = RecordFields::readTextList(record, KEY_GROUPS);
    profile.includeGroups = RecordFields::readTextList(record, KEY_INCLUDE_GROUPS);
    profile.excludeGroups = RecordFields::readTextList(record, KEY_EXCLUDE_GROUPS);
    profile.hasPlayed = RecordFields::readBool(record, KEY_HAS_PLAYED, false);
    profile.hasCompleted = RecordFields::readBool(record, KEY_HAS_COMPLETED, false);
    profile.canShowTips = RecordFields::readBool(record, KEY_CAN_SHOW_TIPS, false);
    profile.useAlternateCharacters = RecordFields::readBool(record, KEY_USE_ALTERNATE_CHARACTERS, false);
    profile.hideAnswers = RecordFields::readBool(record, KEY_HIDE_ANSWERS, false);
    // A missing key or a value of another type leaves the option unset, which toObject relies on
    // to leave the key out again.
    if (record.value(KEY_SPACED_REVIEW).isBool()) {
        profile.spacedReview = record.value(KEY_SPACED_REVIEW).toBool();
    }
    if constexpr (DEBUG_SHOW_TOOLTIPS_TO_ALL_PROFILES) {
        profile.canShowTips = true;
    }

    // Has to follow the plain fields, as it tests and corrects the groups and the system just
    // read.
    profile.applyUpgrades(record);

    const QJsonValue proficiencyRecords = record.value(KEY_PROFICIENCIES);
    if (proficiencyRecords.isArray()) {
        const QJsonArray array = proficiencyRecords.toArray();
        profile.proficiencies.reserve(array.size());
        for (const QJsonValue element : array) {
            // Elements that are not objects are dropped, so the list can end up shorter than the
            // stored one.
            if (element.isObject()) {
                profile.proficiencies.append(CharacterProficiency::fromObject(element));
            }
        }
    }

    const QJsonValue tipRecords = record.value(KEY_TIPS_READ);
    if (tipRecords.isArray()) {
        for (const QJsonValue element : tipRecords.toArray()) {
            if (element.isObject()) {
                profile.tipsRead.append(TipRead::fromObject(element));
            }
        }
    } else {
        error("No tips read found on object! Will be using empty list.");
    }
    info(QStringLiteral("Object has a list of %1 tips read.").arg(profile.tipsRead.size()));

    profile.statistics = ProfileStatistics::fromObject(record.value(KEY_STATISTICS));
    return profile;
}

// Each step acts only on what is missing or unknown, so values that are already valid stay. The
// order matters: default groups are filled in first because the include and exclude lists are
// derived from them. Without a script the group and system steps have nothing to draw on and leave
// those fields unchanged.
void LearningProfile::applyUpgrades(const QJsonObject& record) {
    const ScriptInformation* script = GameState::script.get();

    // Records written by toObject carry no legacy list either, so they pass through here as well;
    // a filled include list then keeps the next step from replacing their choices.
    if (groups.isEmpty()) {
        error("Groups length in this profile is 0!");
        if (script) {
            for (const ScriptGroup& group : script->groups) {
                if (group.isDefault) {
                    groups.append(group.id);
                }
            }
        }
        info(QStringLiteral("This profile was updated with default groups. It is now using %1 groups (of %2 possible).")
                 .arg(groups.size())
                 .arg(script ? script->groups.size() : 0));
    }

    // Includes every script group and excludes those not chosen. With groups A, B and C, of which
    // A and C were chosen, include becomes A, B, C and exclude becomes B. A character in both A
    // and B is therefore left out, which including just A and C would not do.
    if (!groups.isEmpty() && includeGroups.isEmpty()) {
        error("Legacy groups found in this profile!");
        if (script) {
            for (const ScriptGroup& group : script->groups) {
                includeGroups.append(group.id);
                if (!groups.contains(group.id)) {
                    excludeGroups.append(group.id);
                }
            }
        }
        info(QStringLiteral("This profile was updated with include/exclude groups. It is now using %1 include groups "
                            "and %2 exclude groups.")
                 .arg(includeGroups.size())
                 .arg(excludeGroups.size()));
    }

    // An id the script knows is kept. Otherwise a system listing it among its old ids is
    // preferred, then the first default one; if neither exists, the id stays and getSystemInfo
    // finds no system for it.
    if (script && !script->getSystemById(system)) {
        error(QStringLiteral("The profile is using a system id of [%1] that doesn't exist!").arg(system));
        const auto& systems = script->systems;
        const auto renamed = std::find_if(systems.cbegin(), systems.cend(),
                                          [&](const ScriptSystem& s) { return s.oldIds.contains(system); });
        if (renamed != systems.cend()) {
            system = renamed->id;
            info(QStringLiteral("A system with a matching old id was found! Will use the new id [%1] instead.")
                     .arg(system));
        } else {
            const auto fallback =
                std::find_if(systems.cbegin(), systems.cend(), [](const ScriptSystem& s) { return s.isDefault; });
            if (fallback != systems.cend()) {
                system = fallback->id;
                info(QStringLiteral("No matching system! Will use the default system [%1] instead.").arg(system));
            }
        }
    }

    // Looks at the record, not the field, because the field is a plain bool and cannot tell a
    // missing key from a stored false. A stored false is kept; a missing or non-boolean value
    // becomes true.
    if (!record.value(KEY_USE_ALTERNATE_CHARACTERS).isBool()) {
        error("The profile had no information on whether to use alternateCharacters! Will use the default.");
        useAlternateCharacters = true;
        info("The new useAlternateCharacters option is true.");
    }
}

} // namespace tessaru
