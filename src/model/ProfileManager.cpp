#include "model/ProfileManager.h"

#include "foundation/Console.h"
#include "foundation/StringUtils.h"
#include "model/LearningProfile.h"
#include "model/RecordFields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>

namespace tessaru {

namespace {

bool isValidStore(const QJsonObject& content) {
    const QJsonValue list = content.value(ProfileManager::LIST_NAME);
    return list.isUndefined() || list.isArray();
}

// The encoded record of a profile, made from a copy of it on the store's writer thread.
LocalStore::Encoder recordEncoder(const LearningProfile& profile) {
    return [copy = profile.unsharedCopy()] { return QJsonDocument(copy.toObject()).toJson(QJsonDocument::Compact); };
}

// The id or name a record reads as; the same as reading the whole record first.
QString recordText(const QJsonValue& record, QLatin1StringView key) {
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
    info(QStringLiteral("Profile store holds %1 bytes and %2 profiles.").arg(m_store.sizeInBytes()).arg(numProfiles()));
}

void ProfileManager::checkStoredList() {
    const QJsonArray list = m_store.value(LIST_NAME).toArray();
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
        m_store.replaceInList(LIST_NAME, i, record);
        changed = true;
    }
    if (changed) {
        m_store.writeInBackground();
    }
}

qsizetype ProfileManager::indexOf(const QString& profileId) const {
    const QJsonArray list = m_store.value(LIST_NAME).toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).isObject() && recordText(list.at(i), LearningProfile::KEY_ID) == profileId) {
            return i;
        }
    }
    return -1;
}

qsizetype ProfileManager::indexOfProfileAt(int32_t index) const {
    const QJsonArray list = m_store.value(LIST_NAME).toArray();
    int32_t profiles = 0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).isObject() && profiles++ == index) {
            return i;
        }
    }
    return -1;
}

bool ProfileManager::addProfile(const LearningProfile& profile) {
    if (indexOf(profile.id) >= 0) {
        error(QStringLiteral("A stored profile already has the id \"%1\"; the profile is not added.").arg(profile.id));
        return false;
    }
    const QJsonObject record = profile.toObject();
    m_store.appendToList(LIST_NAME, record, recordEncoder(profile));
    m_store.writeInBackground();
    log("Adding profile to list:", QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact)));
    return true;
}

void ProfileManager::updateProfile(const LearningProfile& profile) {
    const qsizetype index = indexOf(profile.id);
    if (index < 0) {
        return;
    }
    m_store.replaceInList(LIST_NAME, index, profile.toObject(), recordEncoder(profile));
    m_store.writeInBackground();
}

void ProfileManager::deleteProfile(const QString& profileId) {
    const qsizetype index = indexOf(profileId);
    if (index < 0) {
        return;
    }
    log("Deleting profile", profileId);
    m_store.removeFromList(LIST_NAME, index);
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
    const QJsonArray list = m_store.value(LIST_NAME).toArray();
    for (const QJsonValue record : list) {
        if (record.isObject() && recordText(record, LearningProfile::KEY_NAME).toLower() == wanted) {
            return std::make_shared<LearningProfile>(LearningProfile::fromObject(record));
        }
    }
    return nullptr;
}

int32_t ProfileManager::numProfiles() const {
    const QJsonArray list = m_store.value(LIST_NAME).toArray();
    return static_cast<int32_t>(
        std::count_if(list.begin(), list.end(), [](const QJsonValue& v) { return v.isObject(); }));
}

} // namespace tessaru
