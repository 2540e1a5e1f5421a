#pragma once

#include "model/LocalStore.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tessaru {

class LearningProfile;

// Every learning profile, kept as plain records in the local store "profile_manager" under the key
// "profiles", in the order they were added. Look-ups build fresh profiles from the records; every
// change replaces whole records and hands the store to its background writer before returning
// (whenSaved() tells when it is on disk): a saved profile's record is made and encoded from a copy
// on the writer thread. Entries of the list that are not objects are no profiles: every look-up
// and count skips them, and the file keeps them as they are. Ids are unique: a stored profile that
// repeats an earlier one's id gets a new id when the store is opened. When another program replaced
// the file meanwhile, the profiles of that file that this store lacks are added to it.
class ProfileManager {
public:
    static constexpr QLatin1StringView SO_NAME{"profile_manager"};
    static constexpr QLatin1StringView LIST_NAME{"profiles"};

    // Opens the store (an empty list when there is none) in LocalStore::dataDirectory().
    ProfileManager();

    // Appends the profile; false (and logged) when a stored profile already has its id.
    bool addProfile(const LearningProfile& profile);
    // Replaces the record with the profile's id; nothing happens when no record has it.
    void updateProfile(const LearningProfile& profile);
    // Removes the record with that id; nothing happens when no record has it.
    void deleteProfile(const QString& profileId);

    // A fresh copy of the record with that id, or null.
    [[nodiscard]] std::shared_ptr<LearningProfile> getProfile(const QString& profileId) const;
    // A fresh copy of the profile at `index`; a new default profile when the index is outside the list.
    [[nodiscard]] std::shared_ptr<LearningProfile> getProfileAt(int32_t index) const;
    // The first record whose name equals `name` regardless of letter case, or null.
    [[nodiscard]] std::shared_ptr<LearningProfile> getProfileByName(const QString& name) const;
    [[nodiscard]] int32_t numProfiles() const;
    // A stored profile as the selector lists it: its id and its place among the profiles
    // (getProfileAt), valid until the store changes.
    struct Listed {
        QString id;
        int32_t index;
    };
    // Every profile, the one answered last first; profiles never answered keep the store's order after
    // the others. A profile's last play is its latest answered character (or, before any answer, the
    // moment it was first played).
    [[nodiscard]] std::vector<Listed> profilesByLastPlay() const;

    // `callback` runs on this thread once every change made so far is on disk (true) or its write
    // failed (false).
    void whenSaved(LocalStore::WrittenCallback callback) { m_store.whenWritten(std::move(callback)); }
    // Blocks until every change made so far is on disk or failed (a failed last write is tried once
    // more). The app calls it when it is deactivated and before it exits.
    void waitForPendingWrites() { m_store.waitForPendingWrites(); }
    // Called on this thread when a save fails, once per run of failed saves: again only after a save
    // that succeeded. Each later change tries to save again.
    void setSaveFailureHandler(std::function<void()> handler) { m_store.setWriteFailureHandler(std::move(handler)); }

    // Told (on this thread) that another program had replaced the store file: that file is kept as
    // `keptAs`, and `profilesAdded` of its profiles, which this store lacked, were added.
    using ChangedOutsideHandler = std::function<void(const QString& keptAs, int profilesAdded)>;
    void setChangedOutsideHandler(ChangedOutsideHandler handler) { m_changedOutsideHandler = std::move(handler); }
    // True when another game had the store open when this one opened it: nothing is saved here.
    [[nodiscard]] bool isOpenElsewhere() const { return m_store.isOpenElsewhere(); }

    // True when stored progress existed but could not be read at start (the learner should be told).
    [[nodiscard]] bool savedProgressUnreadable() const { return m_store.hadUnreadableData(); }
    [[nodiscard]] const LocalStore& store() const { return m_store; }

private:
    // The list index of the profile record with that id, or of the index-th profile; -1 when none.
    [[nodiscard]] qsizetype indexOf(const QString& profileId) const;
    [[nodiscard]] qsizetype indexOfProfileAt(int32_t index) const;
    // Logs the entries that are no profiles and renames repeated ids; saves when one changed.
    void checkStoredList();
    void indexEntries();
    void takeChangedFile(const QString& keptAs, const QJsonObject& content, bool readable);

    // Per entry of the list: whether it is a profile record, and its id.
    struct Entry {
        bool isProfile{false};
        QString id;
        // The moment the profile was last played (see profilesByLastPlay), kept with every change.
        double lastPlay{0.0};
    };
    [[nodiscard]] static double lastPlayOf(const QJsonObject& record);
    [[nodiscard]] static double lastPlayOf(const LearningProfile& profile);

    LocalStore m_store;
    std::vector<Entry> m_entries;
    ChangedOutsideHandler m_changedOutsideHandler;
};

} // namespace tessaru
