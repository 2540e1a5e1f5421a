/*
 * Compares the profile list in the store file with the list the running application holds and with
 * what earlier checks saw in the file. check lets pending writes finish, reads the file through
 * readProfiles, gathers the ids with idsOf and then looks for vanished ones, returning the first
 * problem it meets as text. Only a check that finds nothing moves the remembered state forward, so
 * a failed one leaves the old baseline in place. checkReopened compares a freshly loaded store
 * with the list the last successful check remembered.
 */
#include "StoreAudit.h"

#include "model/ProfileManager.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace tessaru {

namespace {

// Entries that are no objects are skipped. An entry without a string id counts under the empty id,
// so two such entries are reported as duplicates. With several duplicates, problem names the last
// one found.
QSet<QString> idsOf(const QJsonArray& list, QString& problem) {
    QSet<QString> ids;
    for (const QJsonValue& entry : list) {
        if (!entry.isObject())
            continue;
        const QString id = entry.toObject().value(QLatin1String("id")).toString();
        if (ids.contains(id))
            problem = QStringLiteral("two stored profiles have the id \"%1\"").arg(id);
        ids.insert(id);
    }
    return ids;
}

} // namespace

QString StoreAudit::readProfiles(QJsonArray& list) const {
    QFile file(m_filePath);
    if (!file.exists()) {
        list = {};
        // The set of seen ids never shrinks, so once a profile has been seen a missing file is a
        // problem, even if every profile was deleted since.
        return m_everSeen.isEmpty() ? QString() : QStringLiteral("the store file is gone");
    }
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("the store file cannot be opened: ") + file.errorString();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        return QStringLiteral("the store file does not parse: ") + error.errorString();
    if (!document.isObject())
        return QStringLiteral("the store file holds no object");
    const QJsonValue profiles = document.object().value(ProfileManager::LIST_NAME);
    if (!profiles.isUndefined() && !profiles.isArray())
        return QStringLiteral("the store's profile list is no list");
    list = profiles.toArray();
    return {};
}

QString StoreAudit::check(ProfileManager* manager, bool mayDelete) {
    if (manager) {
        manager->waitForPendingWrites();
        if (manager->store().lastWriteFailed())
            return QStringLiteral("a write of the store failed");
    }
    QJsonArray onDisk;
    if (QString problem = readProfiles(onDisk); !problem.isEmpty())
        return problem;
    if (manager && onDisk != manager->store().value(ProfileManager::LIST_NAME).toArray())
        return QStringLiteral("the file does not hold what the store acknowledged (%1 entries on disk, %2 in memory)")
            .arg(onDisk.size())
            .arg(manager->store().value(ProfileManager::LIST_NAME).toArray().size());
    QString problem;
    const QSet<QString> ids = idsOf(onDisk, problem);
    if (!problem.isEmpty())
        return problem;
    QStringList gone;
    for (const QString& id : m_ids) {
        if (!ids.contains(id))
            gone << id;
    }
    // One id may vanish when a deletion is possible: going from {a, b, c} to {a, b} passes then,
    // going to {a} never does.
    if (gone.size() > (mayDelete ? 1 : 0))
        return QStringLiteral("profiles lost: ") + gone.join(QLatin1String(", "));
    m_deleted += static_cast<int>(gone.size());
    m_ids = ids;
    m_everSeen.unite(ids);
    m_lastOnDisk = onDisk;
    return {};
}

QString StoreAudit::checkReopened(const ProfileManager& manager) const {
    const QJsonArray reopened = manager.store().value(ProfileManager::LIST_NAME).toArray();
    if (reopened != m_lastOnDisk)
        return QStringLiteral("the reopened store holds %1 entries, the file held %2 when the app closed")
            .arg(reopened.size())
            .arg(m_lastOnDisk.size());
    return {};
}

} // namespace tessaru
