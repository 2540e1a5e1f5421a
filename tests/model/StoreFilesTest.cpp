// The store against what else happens to its folder: another store, another program changing the
// file, symbolic links, writes that fail.

#include "ModelFixtures.h"

#include "model/LearningProfile.h"
#include "model/LocalStore.h"
#include "model/ProfileManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaru {
namespace {

using namespace tessaru::testing;

LearningProfile profileNamed(const QString& id, int32_t right = 0) {
    LearningProfile profile;
    profile.id = id;
    profile.name = id;
    profile.statistics.pickRight = right;
    return profile;
}

class StoreFilesTest : public ModelTest {
protected:
    [[nodiscard]] QString path(const QString& name) const { return QDir(dataDir()).filePath(name); }
    [[nodiscard]] QString storeFile() const { return path(QStringLiteral("profile_manager.json")); }
    static void write(const QString& file, const QByteArray& bytes) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(bytes), bytes.size());
    }
    [[nodiscard]] static QByteArray read(const QString& file) {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    [[nodiscard]] QStringList entries(const QString& pattern) const {
        return QDir(dataDir()).entryList({pattern}, QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    }
    // Right answers by profile id, as the file holds them.
    [[nodiscard]] static QMap<QString, int> profilesIn(const QByteArray& bytes) {
        QMap<QString, int> profiles;
        for (const QJsonValue& record : QJsonDocument::fromJson(bytes).object().value("profiles").toArray()) {
            profiles.insert(record["id"].toString(), record["statistics"]["pickRight"].toInt());
        }
        return profiles;
    }
    [[nodiscard]] static QByteArray storeOf(const QList<LearningProfile>& profiles) {
        QJsonArray list;
        for (const LearningProfile& profile : profiles) {
            list.append(profile.toObject());
        }
        return QJsonDocument(QJsonObject{{"profiles", list}}).toJson(QJsonDocument::Compact);
    }
    // What interrupted or failed writes may leave: temporaries and the backup's staging link.
    [[nodiscard]] QStringList leftovers() const {
        QStringList found = entries(QStringLiteral("profile_manager.json.??????"));
        found.removeAll(QStringLiteral("profile_manager.json.bak"));
        found += entries(QStringLiteral("profile_manager.json.bak.new"));
        return found;
    }
};

// One store of a file writes; another one opened meanwhile, here or in another process, only
// reads: it never writes, moves or tidies anything. Once the first has closed, the next one writes.
TEST_F(StoreFilesTest, ASecondStoreOfTheFileOnlyReads) {
    auto first = std::make_unique<ProfileManager>();
    ASSERT_TRUE(first->addProfile(profileNamed("anna", 1)));
    first->waitForPendingWrites();
    write(path("profile_manager.json.AbC123"), "a write of the first store");
    write(path("profile_manager.json.bak.new"), "its backup's staging link");
    const QByteArray before = read(storeFile());
    {
        ProfileManager second;
        EXPECT_TRUE(second.isOpenElsewhere());
        EXPECT_EQ(second.getProfile("anna")->statistics.pickRight, 1);
        second.addProfile(profileNamed("bert"));
        second.updateProfile(profileNamed("anna", 99));
        bool saved = true;
        second.whenSaved([&](bool written) { saved = written; });
        second.waitForPendingWrites();
        EXPECT_FALSE(saved);
        EXPECT_EQ(read(storeFile()), before);
        EXPECT_EQ(leftovers(), (QStringList{"profile_manager.json.AbC123", "profile_manager.json.bak.new"}));
    }
    first->updateProfile(profileNamed("anna", 2));
    first->waitForPendingWrites();
    EXPECT_EQ(profilesIn(read(storeFile())), (QMap<QString, int>{{"anna", 2}}));
    first.reset();

    ProfileManager next;
    EXPECT_FALSE(next.isOpenElsewhere());
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
    next.updateProfile(profileNamed("anna", 3));
    next.waitForPendingWrites();
    EXPECT_EQ(profilesIn(read(storeFile())), (QMap<QString, int>{{"anna", 3}}));
}

// A file that another program put in the store's place is kept aside, byte for byte, and its
// profiles that the store lacks are added; the store's own progress is kept and the learner told.
// A file deleted meanwhile is written again, with nothing to tell.
TEST_F(StoreFilesTest, AFileChangedByAnotherProgramIsKeptAsideAndItsNewProfilesAdded) {
    const auto replaceByRename = [](const QString& file, const QByteArray& bytes) {
        write(file + ".synced", bytes);
        ASSERT_EQ(::rename(QFile::encodeName(file + ".synced").constData(), QFile::encodeName(file).constData()), 0);
    };
    const auto restoreInPlaceWithItsTimes = [](const QString& file, const QByteArray& bytes) {
        struct stat before {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &before), 0);
        write(file, bytes);
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
    };
    const struct {
        const char* what;
        std::function<void(const QString&, const QByteArray&)> change;
        bool sameSize; // the other file holds only the store's own profile, one digit changed
    } cases[] = {
        {"replaced by a rename", replaceByRename, false},
        {"rewritten in place", [](const QString& file, const QByteArray& bytes) { write(file, bytes); }, false},
        {"restored in place, same size and times", restoreInPlaceWithItsTimes, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& file : QDir(dataDir()).entryList(QDir::Files)) {
            QFile::remove(path(file));
        }
        ProfileManager manager;
        QStringList told;
        manager.setChangedOutsideHandler([&](const QString& keptAs, int added) {
            told << QFileInfo(keptAs).fileName() + ":" + QString::number(added);
        });
        ASSERT_TRUE(manager.addProfile(profileNamed("ours", 1)));
        manager.waitForPendingWrites();
        const QByteArray ourFirst = read(storeFile());

        const QByteArray theirs = c.sameSize ? storeOf({profileNamed("ours", 2)})
                                             : storeOf({profileNamed("theirs", 7), profileNamed("ours", 40)});
        ASSERT_EQ(c.sameSize, theirs.size() == ourFirst.size());
        c.change(storeFile(), theirs);
        manager.updateProfile(profileNamed("ours", 5));
        manager.waitForPendingWrites();
        manager.waitForPendingWrites(); // the write that adds their profiles

        const QStringList aside = entries(QStringLiteral("profile_manager.json.changed-*"));
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(read(path(aside[0])), theirs);
        EXPECT_EQ(told, QStringList{aside[0] + (c.sameSize ? ":0" : ":1")});
        const QMap<QString, int> expected =
            c.sameSize ? QMap<QString, int>{{"ours", 5}} : QMap<QString, int>{{"ours", 5}, {"theirs", 7}};
        EXPECT_EQ(profilesIn(read(storeFile())), expected);
        EXPECT_EQ(manager.numProfiles(), expected.size());
        // The backup is the store's own previous generation: before the replaced file, or before
        // the write that added the other file's profiles.
        const QMap<QString, int> backedUp = c.sameSize ? QMap<QString, int>() : QMap<QString, int>{{"ours", 5}};
        EXPECT_EQ(profilesIn(read(storeFile() + ".bak")), backedUp);
    }

    ProfileManager manager;
    bool toldOfChange = false;
    manager.setChangedOutsideHandler([&](const QString&, int) { toldOfChange = true; });
    ASSERT_TRUE(QFile::remove(storeFile()));
    const int asideBefore = static_cast<int>(entries(QStringLiteral("*.changed-*")).size());
    manager.updateProfile(profileNamed("ours", 6));
    manager.waitForPendingWrites();
    EXPECT_EQ(profilesIn(read(storeFile())).value("ours"), 6);
    EXPECT_FALSE(toldOfChange);
    EXPECT_EQ(entries(QStringLiteral("*.changed-*")).size(), asideBefore);
}

// The store is the entry in its folder: a link there is read, then replaced by a regular file at
// the first save, its target left as it was; the backup is a real copy; a dangling link is an
// unreadable store, moved aside and told, and nothing is made where it pointed.
TEST_F(StoreFilesTest, ALinkInTheStoresPlaceIsReplacedNeverWrittenThrough) {
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString target = QDir(elsewhere.path()).filePath("profiles.json");
    const QByteArray targetBytes = storeOf({profileNamed("linked", 3)});
    write(target, targetBytes);
    ASSERT_TRUE(QFile::link(target, storeFile()));
    {
        ProfileManager manager;
        EXPECT_FALSE(manager.savedProgressUnreadable());
        ASSERT_EQ(manager.numProfiles(), 1);
        manager.updateProfile(profileNamed("linked", 4));
        manager.waitForPendingWrites();
        manager.updateProfile(profileNamed("linked", 5));
        manager.waitForPendingWrites();
    }
    EXPECT_EQ(read(target), targetBytes);
    EXPECT_FALSE(QFileInfo(storeFile()).isSymLink());
    EXPECT_EQ(profilesIn(read(storeFile())), (QMap<QString, int>{{"linked", 5}}));
    EXPECT_FALSE(QFileInfo(storeFile() + ".bak").isSymLink());
    EXPECT_EQ(profilesIn(read(storeFile() + ".bak")), (QMap<QString, int>{{"linked", 4}}));

    // A backup that is a link is replaced too.
    ASSERT_TRUE(QFile::remove(storeFile() + ".bak"));
    ASSERT_TRUE(QFile::link(target, storeFile() + ".bak"));
    {
        ProfileManager manager;
        manager.updateProfile(profileNamed("linked", 6));
        manager.waitForPendingWrites();
    }
    EXPECT_EQ(read(target), targetBytes);
    EXPECT_FALSE(QFileInfo(storeFile() + ".bak").isSymLink());
    EXPECT_EQ(profilesIn(read(storeFile() + ".bak")), (QMap<QString, int>{{"linked", 5}}));

    const QString nowhere = QDir(elsewhere.path()).filePath("gone/profiles.json");
    ASSERT_TRUE(QFile::remove(storeFile()));
    ASSERT_TRUE(QFile::remove(storeFile() + ".bak"));
    ASSERT_TRUE(QFile::link(nowhere, storeFile()));
    {
        ProfileManager manager;
        EXPECT_TRUE(manager.savedProgressUnreadable());
        EXPECT_EQ(manager.numProfiles(), 0);
        ASSERT_TRUE(manager.addProfile(profileNamed("fresh")));
        manager.waitForPendingWrites();
    }
    const QStringList aside = entries(QStringLiteral("profile_manager.json.corrupt-*"));
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(QFileInfo(path(aside[0])).symLinkTarget(), nowhere);
    EXPECT_FALSE(QFileInfo::exists(nowhere));
    EXPECT_FALSE(QFileInfo(storeFile()).isSymLink());
    ProfileManager reopened;
    EXPECT_FALSE(reopened.savedProgressUnreadable()) << "told once";
    EXPECT_EQ(reopened.numProfiles(), 1);
}

// Makes writes of regular files past `bytes` fail (EFBIG) while it lives, as a full disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        const struct rlimit limit { bytes, m_previous.rlim_max };
        m_ok = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    [[nodiscard]] bool ok() const { return m_ok; }

private:
    struct rlimit m_previous {};
    void (*m_previousHandler)(int){nullptr};
    bool m_ok{false};
};

// A write that fails changes nothing on disk and leaves nothing behind; the next one that can be
// written keeps the generation before it as the backup, and no staging link stays, even when the
// backup already was the store's file.
TEST_F(StoreFilesTest, AFailedWriteLeavesTheFilesAsTheyWereAndNothingBehind) {
    ProfileManager manager;
    ASSERT_TRUE(manager.addProfile(profileNamed("anna", 1)));
    manager.waitForPendingWrites();
    manager.updateProfile(profileNamed("anna", 2));
    manager.waitForPendingWrites();
    const QByteArray file = read(storeFile());
    const QByteArray backup = read(storeFile() + ".bak");
    ASSERT_EQ(profilesIn(backup).value("anna"), 1);

    LearningProfile big = profileNamed("anna", 3);
    for (int c = 0; c < 200; ++c) {
        big.markCharacterProficiency(QString::number(0x3041 + c, 16), true);
    }
    bool saved = true;
    {
        const FileSizeLimit limit(static_cast<rlim_t>(file.size() + 100));
        ASSERT_TRUE(limit.ok());
        manager.updateProfile(big);
        manager.whenSaved([&](bool written) { saved = written; });
        manager.waitForPendingWrites();
    }
    EXPECT_FALSE(saved);
    EXPECT_TRUE(manager.store().lastWriteFailed());
    EXPECT_EQ(read(storeFile()), file);
    EXPECT_EQ(read(storeFile() + ".bak"), backup);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();

    manager.updateProfile(big);
    manager.waitForPendingWrites();
    EXPECT_FALSE(manager.store().lastWriteFailed());
    EXPECT_EQ(read(storeFile() + ".bak"), file);
    EXPECT_EQ(profilesIn(read(storeFile())).value("anna"), 3);

    // The backup as a second name of the store's file: the rename onto it does nothing.
    ASSERT_TRUE(QFile::remove(storeFile() + ".bak"));
    ASSERT_EQ(::link(QFile::encodeName(storeFile()).constData(), QFile::encodeName(storeFile() + ".bak").constData()),
              0);
    manager.updateProfile(profileNamed("anna", 4));
    manager.waitForPendingWrites();
    EXPECT_EQ(profilesIn(read(storeFile() + ".bak")).value("anna"), 3);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
}

} // namespace
} // namespace tessaru
