/*
 * Drives ProfileManager against a real profile_manager.json in the test's data folder and checks
 * both what the manager returns and what the file holds. A typical test prepares profiles or raw
 * JSON, changes them through the manager, then waits for pending writes before reading the file
 * back. Profiles handed out are copies, so a change counts only once it is passed to
 * updateProfile, directly or through GameState::saveCurrentProfileData. The last test makes the
 * data folder read-only for a while, to follow a save from failure through its retry to success.
 */
#include "LogCapture.h"

#include "ModelFixtures.h"

#include "foundation/Console.h"
#include "model/LearningProfile.h"
#include "model/ProfileManager.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <optional>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/fs.h>
#endif

namespace tessaru {
namespace {

using namespace tessaru::testing;

class ProfileManagerTest : public ModelTest {
protected:
    // Sets the identity and the learning choices; statistics and proficiencies stay at their
    // defaults. The id is taken as given, so a test can also pass an empty or an already stored
    // one.
    static LearningProfile named(const QString& name, const QString& id) {
        LearningProfile profile;
        profile.name = name;
        profile.id = id;
        profile.method = QString(LearningProfile::METHOD_WRITE);
        profile.system = QStringLiteral("hepburn");
        profile.alphabets = {QStringLiteral("hiragana")};
        profile.includeGroups = {QStringLiteral("gojuon")};
        return profile;
    }
    // The store file once the manager's saves are on disk.
    [[nodiscard]] QJsonObject fileContent(ProfileManager& manager) const {
        // Saves may still be pending when the manager's calls return. Without this wait the read
        // could find an older file.
        manager.waitForPendingWrites();
        QFile file(QDir(dataDir()).filePath("profile_manager.json"));
        // A fatal assertion cannot be used in a function that returns a value. If the file does
        // not open, the test is marked failed and an empty object comes back.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
        EXPECT_EQ(parseError.error, QJsonParseError::NoError);
        return document.object();
    }
    // Replaces the whole file, so call it before the manager that is to read these bytes is
    // constructed. The bytes are flushed when the local QFile is destroyed. A failed assertion
    // here leaves this helper only, not the calling test.
    void writeStoreFile(const QByteArray& bytes) const {
        QFile file(QDir(dataDir()).filePath("profile_manager.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

TEST_F(ProfileManagerTest, FreshInstallHasAnEmptyStoredList) {
    ProfileManager manager;
    EXPECT_EQ(manager.numProfiles(), 0);
    EXPECT_FALSE(manager.savedProgressUnreadable());
    // The file exists with an empty list although no profile was added.
    EXPECT_EQ(fileContent(manager), (QJsonObject{{"profiles", QJsonArray()}}));
}

TEST_F(ProfileManagerTest, AddFindUpdateAndDelete) {
    ProfileManager manager;
    const LearningProfile anna = named("Anna", "aaaaaaaa-0000-0000-000000000001");
    manager.addProfile(anna);
    ASSERT_EQ(manager.numProfiles(), 1);
    // The first comparison sends the profile through fromObject once more, the second does not.
    // Together they show that storing and reading lose no field and add none.
    EXPECT_EQ(manager.getProfileAt(0)->toObject(), LearningProfile::fromObject(anna.toObject()).toObject());
    EXPECT_EQ(manager.getProfileAt(0)->toObject(), anna.toObject());

    manager.addProfile(named("Ben", "bbbbbbbb-0000-0000-000000000002"));
    manager.addProfile(named("Chie", "cccccccc-0000-0000-000000000003"));
    EXPECT_EQ(manager.getProfile("bbbbbbbb-0000-0000-000000000002")->name, "Ben");
    EXPECT_EQ(manager.getProfile("nope"), nullptr);
    // Names match without regard to case, while an unknown name or id gives null.
    EXPECT_EQ(manager.getProfileByName("anna")->id, anna.id);
    EXPECT_EQ(manager.getProfileByName("CHIE")->name, "Chie");
    EXPECT_EQ(manager.getProfileByName("Dana"), nullptr);

    // A position outside the list gives a default profile with an empty id, not null as the
    // look-ups by id and name do. Callers that loop by position must check the range or the id
    // themselves.
    const auto outside = manager.getProfileAt(5);
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(outside->id, "");
    EXPECT_EQ(manager.getProfileAt(-1)->id, "");

    // Look-ups are independent copies.
    auto copy = manager.getProfile(anna.id);
    copy->name = QStringLiteral("Changed");
    EXPECT_EQ(manager.getProfile(anna.id)->name, "Anna");
    copy->markCharacterProficiency("3042", true);
    // The record is found by its id, so a profile with a changed name still replaces the right
    // one.
    manager.updateProfile(*copy);
    EXPECT_EQ(manager.getProfile(anna.id)->name, "Changed");
    EXPECT_EQ(manager.getProfile(anna.id)->getCharacterTimesPlayed("3042"), 1);

    manager.deleteProfile(anna.id);
    EXPECT_EQ(manager.numProfiles(), 2);
    // Positions close up after a deletion: Ben moves from 1 to 0, so a position must not be kept
    // across one.
    EXPECT_EQ(manager.getProfileAt(0)->name, "Ben");
    manager.deleteProfile("nope");
    EXPECT_EQ(manager.numProfiles(), 2);

    // Saving a profile whose record was deleted stores nothing.
    manager.updateProfile(*copy);
    EXPECT_EQ(manager.numProfiles(), 2);
    EXPECT_EQ(manager.getProfile(anna.id), nullptr);
}

TEST_F(ProfileManagerTest, EveryChangeIsOnDiskAndSurvivesARestart) {
    {
        // The block ends this manager's life before another one opens the same file, as a restart
        // would.
        ProfileManager manager;
        manager.addProfile(named("Anna", "id-1"));
        manager.addProfile(named("Ben", "id-2"));
        manager.addProfile(named("Chie", "id-3"));
        auto ben = manager.getProfile("id-2");
        ben->markTipAsRead("tooltipGameIntro");
        ben->statistics.addPickRight();
        manager.updateProfile(*ben);
        manager.deleteProfile("id-1");
        // The file holds exactly what the manager holds.
        EXPECT_EQ(fileContent(manager), manager.store().data());
    }
    ProfileManager reopened;
    ASSERT_EQ(reopened.numProfiles(), 2);
    EXPECT_EQ(reopened.getProfileAt(0)->name, "Ben");
    EXPECT_EQ(reopened.getProfileAt(0)->statistics.pickRight, 1);
    EXPECT_TRUE(reopened.getProfileAt(0)->hasReadTip("tooltipGameIntro"));
    EXPECT_EQ(reopened.getProfileAt(1)->name, "Chie");
    EXPECT_FALSE(reopened.savedProgressUnreadable());
}

TEST_F(ProfileManagerTest, AnswerTimesAreStoredInThirtyTwoBitsBesideTheFullTime) {
    ProfileManager manager;
    LearningProfile profile = named("Anna", "id-1");
    manager.addProfile(profile);
    // The clock is set before each answer because the answer takes its time from it. 2^32 + 5 is
    // 4294967301, whose low 32 bits are 5. The next time, 2^31, does not fit a signed 32-bit
    // number and wraps to -2147483648. The full value is kept beside it in lastTimePlayedMs.
    Clock::setWallMs(kTwo32 + 5);
    profile.markCharacterProficiency("3042", true);
    Clock::setWallMs(2147483648.0);
    profile.markCharacterProficiency("304c", true);
    manager.updateProfile(profile);

    const QJsonArray stored =
        fileContent(manager).value("profiles").toArray().at(0).toObject().value("proficiencies").toArray();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored.at(0).toObject().value("lastTimePlayed").toInteger(), 5);
    EXPECT_EQ(stored.at(0).toObject().value("lastTimePlayedMs").toInteger(), 4294967301LL);
    EXPECT_EQ(stored.at(1).toObject().value("lastTimePlayed").toInteger(), -2147483648LL);
}

TEST_F(ProfileManagerTest, LegacyRecordsAreUpgradedOnReadingAndRewrittenAtTheNextSave) {
    writeStoreFile(R"({"profiles":[{"name":"Old","id":"old-1","method":"read","system":"nippon-shiki",
        "alphabets":["katakana"],"groups":["gojuon","yoon"],"hasPlayed":true,
        "proficiencies":[{"characterId":"30a2","answers":[true,true],"lastTimePlayed":12345}]}]})");
    ProfileManager manager;
    auto old = manager.getProfile("old-1");
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->system, "nihon-shiki");
    EXPECT_TRUE(old->useAlternateCharacters);
    // The old "groups" list named what was chosen. Of the six groups it holds gojuon and yoon, so
    // the other four become the excluded ones, while includeGroups is written with six entries.
    EXPECT_EQ(old->excludeGroups, (QStringList{"dakuten", "handakuten", "rare", "historical"}));
    // This old record has no lastTimePlayedMs, so the time has to come from the 32-bit field.
    EXPECT_EQ(old->proficiencies.at(0).lastTimePlayed(), 12345);
    manager.updateProfile(*old);

    const QJsonObject record = fileContent(manager).value("profiles").toArray().at(0).toObject();
    EXPECT_FALSE(record.contains("groups"));
    EXPECT_EQ(record.value("system"), "nihon-shiki");
    EXPECT_EQ(record.value("useAlternateCharacters"), true);
    EXPECT_EQ(record.value("includeGroups").toArray().size(), 6);
    EXPECT_EQ(record, old->toObject());
}

TEST_F(ProfileManagerTest, SaveCurrentProfileDataStoresTheCurrentProfile) {
    GameState::profileManager = std::make_shared<ProfileManager>();
    GameState::profileManager->addProfile(named("Anna", "id-1"));
    // The current profile is a copy, so the play time added to it is unknown to the manager until
    // saveCurrentProfileData runs.
    GameState::currentProfile = GameState::profileManager->getProfile("id-1");
    GameState::currentProfile->statistics.addPlayTime(4200);
    GameState::saveCurrentProfileData();
    EXPECT_EQ(GameState::profileManager->getProfile("id-1")->statistics.playTime, 4200);

    GameState::currentProfile.reset();
    GameState::saveCurrentProfileData(); // nothing to save, and no harm
    EXPECT_EQ(GameState::profileManager->numProfiles(), 1);
}

// Entries of the stored list that are not objects are no profiles: no look-up or count sees them,
// no save turns one into a record, and the file keeps them as they were.
TEST_F(ProfileManagerTest, EntriesThatAreNotObjectsAreSkippedAndKeptAsStored) {
    writeStoreFile(R"({"profiles":[null,5,"",[1],{"name":"Anna","id":"id-a"},true,{"name":"Ben","id":"id-b"}]})");
    ProfileManager manager;
    // Of the seven entries only the two objects count, so Anna at array index 4 is profile 0 and
    // Ben at index 6 is profile 1. Code that turns a profile's position into an array index must
    // allow for the gaps.
    EXPECT_EQ(manager.numProfiles(), 2);
    EXPECT_EQ(manager.getProfileAt(0)->name, "Anna");
    EXPECT_EQ(manager.getProfileAt(1)->name, "Ben");
    EXPECT_EQ(manager.getProfileAt(2)->id, "");
    // In Qt a value that is not an object converts to an empty object, whose id and name read as
    // empty strings. A search for an empty string must therefore not match such entries.
    EXPECT_EQ(manager.getProfile(""), nullptr);
    EXPECT_EQ(manager.getProfileByName(""), nullptr);

    manager.updateProfile(LearningProfile()); // the empty id of a default profile matches no entry
    auto ben = manager.getProfile("id-b");
    ben->statistics.addPickRight();
    manager.updateProfile(*ben);
    manager.deleteProfile("id-a");
    manager.deleteProfile("");

    const QJsonArray stored = fileContent(manager).value("profiles").toArray();
    // Seven entries less Anna's leave six in their old order, which moves true from index 5 to 4
    // and Ben from 6 to 5.
    ASSERT_EQ(stored.size(), 6);
    // A default QJsonValue is null, which differs from the undefined value a missing entry would
    // give.
    EXPECT_EQ(stored.at(0), QJsonValue());
    EXPECT_EQ(stored.at(1), 5);
    EXPECT_EQ(stored.at(2), "");
    EXPECT_EQ(stored.at(3), QJsonArray{1});
    EXPECT_EQ(stored.at(4), true);
    EXPECT_EQ(stored.at(5).toObject(), ben->toObject());
    EXPECT_EQ(manager.numProfiles(), 1);
}

// Two stored profiles with one id would open, save and delete each other: the later one gets a new
// id when the store opens, saved at once, and adding a profile under a stored id is refused.
TEST_F(ProfileManagerTest, RepeatedIdsAreRenamedOnOpeningAndRefusedWhenAdding) {
    // Anna, Ben and Dana share one id, Eri has none and Fumi's is a number. A number reads as an
    // empty string, which Eri already has, so Fumi counts as a repeat too.
    writeStoreFile(R"({"profiles":[{"name":"Anna","id":"id-x","hasPlayed":true},{"name":"Ben","id":"id-x"},
        {"name":"Chie","id":"id-y"},{"name":"Dana","id":"id-x"},{"name":"Eri"},{"name":"Fumi","id":5}]})");
    ProfileManager manager;
    const QJsonArray stored = fileContent(manager).value("profiles").toArray();
    QStringList ids;
    for (const QJsonValue& record : stored) {
        ids.append(record.toObject().value("id").toString());
    }
    ASSERT_EQ(ids.size(), 6);
    EXPECT_EQ(ids.at(0), "id-x");
    EXPECT_EQ(ids.at(2), "id-y");
    EXPECT_EQ(ids.at(4), ""); // the first record without an id keeps none
    // Six different values, the empty one included, mean that Ben, Dana and Fumi each received an
    // id of their own.
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 6) << ids.join(' ').toStdString();
    // Only the id of a renamed record changes.
    EXPECT_EQ(stored.at(1).toObject().value("name"), "Ben");
    EXPECT_EQ(stored.at(0).toObject(), (QJsonObject{{"name", "Anna"}, {"id", "id-x"}, {"hasPlayed", true}}));

    // Each profile is now opened, saved and deleted as itself.
    auto ben = manager.getProfileByName("Ben");
    EXPECT_EQ(ben->id, ids.at(1));
    ben->statistics.addPickRight();
    manager.updateProfile(*ben);
    EXPECT_EQ(manager.getProfile("id-x")->name, "Anna");
    EXPECT_EQ(manager.getProfile("id-x")->statistics.pickRight, 0);
    EXPECT_EQ(manager.getProfile(ids.at(1))->statistics.pickRight, 1);
    manager.deleteProfile(ids.at(3));
    EXPECT_EQ(manager.numProfiles(), 5);
    EXPECT_EQ(manager.getProfileByName("Anna")->id, "id-x");
    EXPECT_EQ(manager.getProfileByName("Dana"), nullptr);

    // A refused profile must leave the stored one alone: the count stays 5 and id-y is still Chie.
    EXPECT_FALSE(manager.addProfile(named("Gin", "id-y")));
    EXPECT_FALSE(manager.addProfile(named("Hana", "")));
    EXPECT_EQ(manager.numProfiles(), 5);
    EXPECT_EQ(manager.getProfile("id-y")->name, "Chie");
    EXPECT_TRUE(manager.addProfile(named("Gin", "id-z")));
    EXPECT_EQ(manager.numProfiles(), 6);

    // Nothing is renamed again.
    const QJsonObject before = fileContent(manager);
    // The first manager has nothing left to write here, because fileContent waited for it, so both
    // can look at the same file.
    ProfileManager reopened;
    EXPECT_EQ(fileContent(reopened), before);
}

// Makes a folder read-only for as long as it lives: its mode, and for a process that ignores modes
// (root) the immutable flag as well.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path) : m_path(QFile::encodeName(path)) {
        ::chmod(m_path.constData(), 0555);
        // Tries a real write instead of looking at the user id. The stronger step is taken only
        // when the mode alone does not hold.
        if (!writable()) {
            return;
        }
#ifdef __linux__
        const int fd = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            // The flags are read first and one bit is added, so other flags on the folder survive.
            flags |= FS_IMMUTABLE_FL;
            m_immutable = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0) {
            ::close(fd);
        }
#endif
    }
    ~ReadOnlyFolder() {
#ifdef __linux__
        // The flag has to go before the mode is restored, since Linux refuses chmod on an
        // immutable folder. It is cleared only if this object set it.
        if (m_immutable) {
            const int fd = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY);
            int flags = 0;
            if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            if (fd >= 0) {
                ::close(fd);
            }
        }
#endif
        ::chmod(m_path.constData(), 0755);
    }
    // A copy would lift the protection when destroyed, while the original still counted on it.
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // Finds out by creating and removing a file. Tests call it too, because both measures can fail
    // to take hold.
    [[nodiscard]] bool writable() const {
        const QByteArray probe = m_path + "/probe";
        const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT, 0644);
        if (fd < 0) {
            return false;
        }
        ::close(fd);
        ::unlink(probe.constData());
        return true;
    }

private:
    QByteArray m_path;
    bool m_immutable{false};
};

// A save that cannot be written is never reported as saved; the learner is told once per run of
// failed saves, every later save tries again, and nothing kept in memory is lost.
TEST_F(ProfileManagerTest, AFailedSaveIsToldOnceAndTheNextSaveTriesAgain) {
    testing_support::LogCapture log;
    GameState::profileManager = std::make_shared<ProfileManager>();
    ProfileManager& manager = *GameState::profileManager;
    ASSERT_TRUE(manager.addProfile(named("Anna", "id-1")));
    GameState::currentProfile = manager.getProfile("id-1");
    // Puts Anna's record on disk before the folder is locked, so the failures counted below come
    // from later saves.
    manager.waitForPendingWrites();
    int told = 0;
    manager.setSaveFailureHandler([&told] { ++told; });
    const auto saveWithPicks = [&](int picks) {
        GameState::currentProfile->statistics.pickRight = picks;
        GameState::saveCurrentProfileData();
    };
    const auto savedLines = [&log] { return log.count("User profile saved."); };
    const auto storedPicks = [&] {
        return LearningProfile::fromObject(fileContent(manager).value("profiles").toArray().at(0)).statistics.pickRight;
    };

    {
        ReadOnlyFolder readOnly(dataDir());
        if (readOnly.writable()) {
            GTEST_SKIP() << "this process can write into a read-only folder";
        }
        saveWithPicks(1);
        // Being optional, it tells a callback that never ran from one that reported false.
        std::optional<bool> reported;
        manager.whenSaved([&reported](bool saved) { reported = saved; });
        manager.waitForPendingWrites();
        EXPECT_EQ(reported, false);
        EXPECT_EQ(told, 1);
        saveWithPicks(2);
        manager.waitForPendingWrites();
        EXPECT_EQ(told, 1) << "told once per run of failures";
        EXPECT_EQ(savedLines(), 0);
        EXPECT_EQ(storedPicks(), 0);
    }
    // Waiting tries a failed write again: what was kept in memory reaches the disk.
    manager.waitForPendingWrites();
    // The retry writes the latest state, 2, not the 1 of the first failed save.
    EXPECT_EQ(storedPicks(), 2);
    saveWithPicks(3);
    EXPECT_EQ(storedPicks(), 3);
    // Three saves have been requested by now, but only one line claims success.
    EXPECT_EQ(savedLines(), 1);
    EXPECT_FALSE(manager.store().lastWriteFailed());
    {
        // The success in between ended the first run of failures, so this one is told again and
        // the count goes from 1 to 2.
        ReadOnlyFolder readOnly(dataDir());
        saveWithPicks(4);
        manager.waitForPendingWrites();
        EXPECT_EQ(told, 2) << "told again after a success";
    }
    saveWithPicks(5);
    EXPECT_EQ(storedPicks(), 5);
    EXPECT_EQ(told, 2);
}

} // namespace
} // namespace tessaru
