#pragma once

#include <QJsonArray>
#include <QSet>
#include <QString>

namespace tessaru {

class ProfileManager;

// Checks the profile store on disk against the application after every monkey event: once the
// store's writes are done, the file parses, its profile list is exactly what the store holds (every
// change was acknowledged), its ids are unique, and no profile seen on disk before has gone except
// through a confirmed deletion.
class StoreAudit {
public:
    explicit StoreAudit(QString filePath) : m_filePath(std::move(filePath)) {}

    // Waits for the pending writes of `manager` (none when null: the application is closed) and
    // checks the file. `mayDelete`: the event may have deleted one profile. Returns what is wrong,
    // or an empty string.
    [[nodiscard]] QString check(ProfileManager* manager, bool mayDelete);
    // After a relaunch: the store read back holds what the file held when the last one closed.
    [[nodiscard]] QString checkReopened(const ProfileManager& manager) const;

    [[nodiscard]] const QString& filePath() const { return m_filePath; }
    [[nodiscard]] int profilesCreated() const { return static_cast<int>(m_everSeen.size()); }
    [[nodiscard]] int profilesDeleted() const { return m_deleted; }
    [[nodiscard]] qsizetype profilesStored() const { return m_ids.size(); }

private:
    // Reads the file's profile list into `list`; an error text when it does not parse.
    [[nodiscard]] QString readProfiles(QJsonArray& list) const;

    QString m_filePath;
    QJsonArray m_lastOnDisk;
    QSet<QString> m_ids;
    QSet<QString> m_everSeen;
    int m_deleted{0};
};

} // namespace tessaru
