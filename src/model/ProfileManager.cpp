/*
 * Keeps the stored list of profile records and a light index of it, m_entries, in step. Element i
 * of m_entries describes element i of the list, including entries that are no profiles, so a
 * position found in the index can be used directly on the store. Opening repairs repeated ids
 * first and builds the index afterwards; later additions, updates and removals change both sides
 * at the same position and then start a background write. Look-ups by id or place search the index
 * and parse just the one record they return.
 */
#include "model/ProfileManager.h"

#include "foundation/AppUtils.h"
#include "foundation/Console.h"
#include "foundation/StringUtils.h"
#include "model/CharacterProficiency.h"
#include "model/LearningProfile.h"
#include "model/ProfileStatistics.h"
#include "model/RecordFields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tessaru {

namespace {

// A store without the list passes, because the constructor then adds an empty one; a list value of
// any type but array does not.
bool isValidStore(const QJsonObject& content) {
    const QJsonValue list = content.value(ProfileManager::LIST_NAME);
    return list.isUndefined() || list.isArray();
}

// The record of a profile, made from a copy of it on the store's writer thread.
StorePart::Maker recordMaker(const LearningProfile& profile) {
    // The copy is taken when this function is called, while toObject runs only when the maker is
    // invoked.
    return [copy = profile.unsharedCopy()] { return QJsonValue(copy.toObject()); };
}

// The id or name a record reads as; the same as reading the whole record first.
QString recordText(const QJsonValue& record, QLatin1StringView key) {
    // A value that is no object converts to an empty one and so reads as empty text, which lets
    // callers pass any list entry.
    return RecordFields::readText(record.toObject(), key);
}

} // namespace

ProfileManager::ProfileManager() : m_store(QString(SO_NAME), isValidStore) {
    if (!m_store.contains(LIST_NAME)) {
        m_store.setValue(LIST_NAME, QJsonArray());
        m_store.writeInBackground();
    } else {
        checkStoredList();
    }
    // Must follow checkStoredList, or the index would hold the ids from before the renaming.
    indexEntries();
    // The handler captures this, so the manager has to stay at the same address for as long as the
    // store can call it.
    m_store.setChangedOutsideHandler([this](const QString& keptAs, const QJsonObject& content, bool readable) {
        takeChangedFile(keptAs, content, readable);
    });
    info(QStringLiteral("Profile store holds %1 bytes and %2 profiles.").arg(m_store.sizeInBytes()).arg(numProfiles()));
}

void ProfileManager::checkStoredList() {
    const QJsonArray list = m_store.value(LIST_NAME).toArray();
    // All ids are gathered before any is replaced, so that a new id cannot match one that appears
    // later in the list.
    QSet<QString> stored;
    for (const QJsonValue entry : list) {
        stored.insert(recordText(entry, LearningProfile::KEY_ID));
    }
    QHash<QString, qsizetype> firstWithId;
    bool changed = false;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonValue entry = list.at(i);
        if (!entry.isObject()) {
            warn("Entry", i, "of the profile list is not a profile record; it is skipped and kept as stored.");
            continue;
        }
        const QString id = recordText(entry, LearningProfile::KEY_ID);
        // The first record with an id keeps it and later ones are renamed: with ids a, b, a only
        // the entry at position 2 changes. Records without a readable id share the empty one and
        // are treated the same way.
        const auto earlier = firstWithId.constFind(id);
        if (earlier == firstWithId.constEnd()) {
            firstWithId.insert(id, i);
            continue;
        }
        // Random ids repeat almost never; the bound keeps the search finite all the same.
        QString newId = StringUtils::generateGUID();
        for (int attempt = 0; attempt < 100 && stored.contains(newId); ++attempt) {
            newId = StringUtils::generateGUID();
        }
        if (stored.contains(newId)) {
            newId += QLatin1Char('-') + QString::number(i);
        }
        stored.insert(newId);
        error(QStringLiteral("Profiles %1 and %2 of the list share the id \"%3\"; profile %2 now has the id %4.")
                  .arg(*earlier)
                  .arg(i)
                  .arg(id, newId));
        QJsonObject record = entry.toObject();
        record.insert(LearningProfile::KEY_ID, newId);
        // The loop reads from its own copy of the list, and a replacement keeps every position, so
        // i stays valid for both.
        m_store.replaceInList(LIST_NAME, i, record);
        changed = true;
    }
    if (changed) {
        m_store.writeInBackground();
    }
}

void ProfileManager::indexEntries() {
    const QJsonArray list = m_store.value(LIST_NAME).toArray();
    m_entries.clear();
    m_entries.reserve(static_cast<size_t>(list.size()));
    for (const QJsonValue entry : list) {
        // Entries that are no profiles get a placeholder too; leaving them out would shift every
        // later position against the list.
        m_entries.push_back({entry.isObject(),
                             entry.isObject() ? recordText(entry, LearningProfile::KEY_ID) : QString(),
                             entry.isObject() ? lastPlayOf(entry.toObject()) : 0.0});
    }
}

void ProfileManager::takeChangedFile(const QString& keptAs, const QJsonObject& content, bool readable) {
    int added = 0;
    for (const QJsonValue entry : content.value(LIST_NAME).toArray()) {
        if (!readable || !entry.isObject()) {
            continue;
        }
        const QString id = recordText(entry, LearningProfile::KEY_ID);
        // The index grows inside this loop, so when the other file repeats an id, only its first
        // record is added.
        if (indexOf(id) >= 0) {
            continue; // this store's own version of the profile is kept; the other one stays in that file
        }
        m_store.appendToList(LIST_NAME, entry);
        m_entries.push_back({true, id, lastPlayOf(entry.toObject())});
        ++added;
    }
    if (added > 0) {
        m_store.writeInBackground();
    }
    // The warning and the handler call also happen when nothing was added, for instance when the
    // file was not readable.
    warn(QStringLiteral("The profile store had been replaced by another program; %1 of its profiles were added, and "
                        "it is kept as %2.")
             .arg(added)
             .arg(keptAs));
    if (m_changedOutsideHandler) {
        // The copy keeps the running callable alive if it installs another handler through
        // setChangedOutsideHandler.
        const ChangedOutsideHandler handler = m_changedOutsideHandler;
        handler(keptAs, added);
    }
}

qsizetype ProfileManager::indexOf(const QString& profileId) const {
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].isProfile && m_entries[i].id == profileId) {
            return static_cast<qsizetype>(i);
        }
    }
    return -1;
}

qsizetype ProfileManager::indexOfProfileAt(int32_t index) const {
    int32_t profiles = 0;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        // The counter advances only on profile entries. In a list of profile, other value,
        // profile, index 1 gives list position 2. A negative index matches nothing and ends in -1.
        if (m_entries[i].isProfile && profiles++ == index) {
            return static_cast<qsizetype>(i);
        }
    }
    return -1;
}

bool ProfileManager::addProfile(const LearningProfile& profile) {
    if (indexOf(profile.id) >= 0) {
        error(QStringLiteral("A stored profile already has the id \"%1\"; the profile is not added.").arg(profile.id));
        return false;
    }
    // The record and its index entry both go to the end, which keeps their positions equal.
    m_store.appendMade(LIST_NAME, recordMaker(profile));
    m_entries.push_back({true, profile.id, lastPlayOf(profile)});
    m_store.writeInBackground();
    if (AppUtils::isDebugBuild()) {
        log("Adding profile to list:",
            QString::fromUtf8(QJsonDocument(profile.toObject()).toJson(QJsonDocument::Compact)));
    }
    return true;
}

void ProfileManager::updateProfile(const LearningProfile& profile) {
    // The id selects the record, so it is the one field that cannot be changed through an update.
    const qsizetype index = indexOf(profile.id);
    if (index < 0) {
        return;
    }
    m_store.replaceMade(LIST_NAME, index, recordMaker(profile));
    // The id and the position stay as they were; only the last play can differ after an update.
    m_entries[static_cast<size_t>(index)].lastPlay = lastPlayOf(profile);
    m_store.writeInBackground();
}

void ProfileManager::deleteProfile(const QString& profileId) {
    const qsizetype index = indexOf(profileId);
    if (index < 0) {
        return;
    }
    log("Deleting profile", profileId);
    m_store.removeFromList(LIST_NAME, index);
    // Both removals close the gap in the same way, so later entries stay aligned with their
    // records.
    m_entries.erase(m_entries.begin() + index);
    m_store.writeInBackground();
}

std::shared_ptr<LearningProfile> ProfileManager::getProfile(const QString& profileId) const {
    const qsizetype index = indexOf(profileId);
    if (index < 0) {
        return nullptr;
    }
    return std::make_shared<LearningProfile>(LearningProfile::fromObject(m_store.value(LIST_NAME).toArray().at(index)));
}

std::shared_ptr<LearningProfile> ProfileManager::getProfileAt(int32_t index) const {
    const qsizetype at = indexOfProfileAt(index);
    if (at < 0) {
        return std::make_shared<LearningProfile>();
    }
    return std::make_shared<LearningProfile>(LearningProfile::fromObject(m_store.value(LIST_NAME).toArray().at(at)));
}

std::shared_ptr<LearningProfile> ProfileManager::getProfileByName(const QString& name) const {
    const QString wanted = name.toLower();
    // Names are not part of the index, so this search reads them from the records themselves and
    // parses in full only the one that matches.
    const QJsonArray list = m_store.value(LIST_NAME).toArray();
    for (const QJsonValue record : list) {
        if (record.isObject() && recordText(record, LearningProfile::KEY_NAME).toLower() == wanted) {
            return std::make_shared<LearningProfile>(LearningProfile::fromObject(record));
        }
    }
    return nullptr;
}

int32_t ProfileManager::numProfiles() const {
    return static_cast<int32_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.isProfile; }));
}

double ProfileManager::lastPlayOf(const QJsonObject& record) {
    // Only the moments are read, not the whole profile.
    double lastPlay = 0.0;
    for (const QJsonValue proficiency : record.value(LearningProfile::KEY_PROFICIENCIES).toArray()) {
        // Starting from 0 means that a missing or negative moment never wins. Moments of 0, 1700
        // and 1500 give 1700.
        lastPlay = std::max(lastPlay, RecordFields::wholeMs(RecordFields::readTime(
                                          proficiency.toObject(), CharacterProficiency::KEY_LAST_TIME_PLAYED_MS)));
    }
    if (lastPlay == 0.0)
        lastPlay = ProfileStatistics::fromObject(record.value(LearningProfile::KEY_STATISTICS)).firstPlayTime;
    return std::isfinite(lastPlay) ? lastPlay : 0.0;
}

double ProfileManager::lastPlayOf(const LearningProfile& profile) {
    double lastPlay = 0.0;
    for (const CharacterProficiency& proficiency : profile.proficiencies)
        lastPlay = std::max(lastPlay, proficiency.lastTimePlayedMs());
    if (lastPlay == 0.0)
        lastPlay = profile.statistics.firstPlayTime;
    // A NaN moment loses the comparison in std::max and is passed over, but a NaN firstPlayTime
    // would get this far. It becomes 0 because sorting by a NaN has no consistent order.
    return std::isfinite(lastPlay) ? lastPlay : 0.0;
}

std::vector<ProfileManager::Listed> ProfileManager::profilesByLastPlay() const {
    struct Ranked {
        Listed listed;
        double lastPlay;
    };
    std::vector<Ranked> ranked;
    ranked.reserve(m_entries.size());
    int32_t index = 0;
    for (const Entry& entry : m_entries) {
        if (entry.isProfile)
            ranked.push_back({{entry.id, index++}, entry.lastPlay});
    }
    // Stability keeps profiles with equal moments in store order, among them those with 0. Last
    // plays of 5, 0, 9, 0 come out as indexes 2, 0, 1, 3.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const Ranked& a, const Ranked& b) { return a.lastPlay > b.lastPlay; });
    std::vector<Listed> listed;
    listed.reserve(ranked.size());
    for (Ranked& r : ranked)
        listed.push_back(std::move(r.listed));
    return listed;
}

} // namespace tessaru
