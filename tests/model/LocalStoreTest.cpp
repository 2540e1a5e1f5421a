#include "ModelFixtures.h"

#include "model/LearningProfile.h"
#include "model/LocalStore.h"
#include "model/ProfileManager.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace tessaru {
namespace {

using namespace tessaru::testing;

class LocalStoreTest : public ModelTest {
protected:
    [[nodiscard]] QString path(const QString& name) const { return QDir(dataDir()).filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    [[nodiscard]] QByteArray read(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    [[nodiscard]] QStringList filesNamed(const QString& pattern) const {
        return QDir(dataDir()).entryList({pattern}, QDir::Files, QDir::Name);
    }
    [[nodiscard]] QJsonObject parsed(const QString& name) const {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(read(name), &parseError);
        EXPECT_EQ(parseError.error, QJsonParseError::NoError) << name.toStdString();
        return document.object();
    }
    static QByteArray storeWith(const QString& profileName) {
        LearningProfile profile;
        profile.name = profileName;
        profile.id = profileName.toLower();
        return QJsonDocument(QJsonObject{{"profiles", QJsonArray{profile.toObject()}}}).toJson();
    }
};

TEST_F(LocalStoreTest, DataDirectoryComesFromTheSettingThenTheEnvironment) {
    EXPECT_EQ(LocalStore::dataDirectory(), dataDir());
    LocalStore::setDataDirectory(QString());
    qputenv("TESSARU_DATA_DIR", dataDir().toUtf8() + "/from-env");
    EXPECT_EQ(LocalStore::dataDirectory(), dataDir() + "/from-env");
    {
        LocalStore store(QStringLiteral("settings"));
        store.setValue("volume", 3);
        EXPECT_TRUE(store.flush());
    }
    qunsetenv("TESSARU_DATA_DIR");
    EXPECT_EQ(parsed("from-env/settings.json"), (QJsonObject{{"volume", 3}}));
}

TEST_F(LocalStoreTest, FileAlwaysMatchesTheDataAfterListChanges) {
    LocalStore store(QStringLiteral("lists"));
    store.setValue("items", QJsonArray{1, 2, 3});
    store.setValue("title", "x");
    ASSERT_TRUE(store.flush());
    const struct {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"append",
         [&] {
             store.appendToList("items", QJsonObject{{"k", "v"}});
         }},
        {"replace", [&] { store.replaceInList("items", 0, "first"); }},
        {"remove", [&] { store.removeFromList("items", 1); }},
        {"append to new key", [&] { store.appendToList("more", true); }},
        {"replace out of range", [&] { store.replaceInList("items", 9, 0); }},
        {"set whole list", [&] { store.setValue("items", QJsonArray{"a"}); }},
        {"replace after set",
         [&] {
             store.replaceInList("items", 0, QJsonArray{1.5, QJsonValue()});
         }},
        {"scalar with quotes", [&] { store.setValue("title", "say \"hi\"\n"); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(parsed("lists.json"), store.data());
    }
    EXPECT_EQ(store.data().value("items"), (QJsonArray{QJsonArray{1.5, QJsonValue()}}));
}

TEST_F(LocalStoreTest, BackupHoldsThePreviousGeneration) {
    LocalStore store(QStringLiteral("gen"));
    store.setValue("n", 1);
    ASSERT_TRUE(store.flush());
    EXPECT_TRUE(filesNamed("gen.json.bak").isEmpty());
    store.setValue("n", 2);
    ASSERT_TRUE(store.flush());
    store.setValue("n", 3);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(parsed("gen.json"), (QJsonObject{{"n", 3}}));
    EXPECT_EQ(parsed("gen.json.bak"), (QJsonObject{{"n", 2}}));
}

// An unreadable store file is moved aside, never overwritten; the backup is used when it is good,
// else the store starts empty; either way the loss is flagged.
TEST_F(LocalStoreTest, UnreadableStoreIsMovedAsideAndTheBackupLoaded) {
    const struct {
        const char* what;
        QByteArray main; // null: no file
        QByteArray backup;
        QString expectedName; // "" for an empty list
        int movedAside;
    } cases[] = {
        {"garbage, good backup", "{\"profiles\":[{\"na", storeWith("Backup"), "Backup", 1},
        {"profiles not a list", R"({"profiles":{"a":1}})", storeWith("Backup"), "Backup", 1},
        {"not an object", "[1,2]", storeWith("Backup"), "Backup", 1},
        {"empty file", "", storeWith("Backup"), "Backup", 1},
        {"number too large", R"({"profiles":[],"x":1e400})", storeWith("Backup"), "Backup", 1},
        {"garbage, bad backup", "\x01\x02", "{oops", "", 2},
        {"garbage, no backup", "nope", QByteArray(), "", 1},
        {"no file, good backup", QByteArray(), storeWith("Backup"), "Backup", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& file : QDir(dataDir()).entryList(QDir::Files)) {
            QFile::remove(path(file));
        }
        if (!c.main.isNull()) {
            write("profile_manager.json", c.main);
        }
        if (!c.backup.isNull()) {
            write("profile_manager.json.bak", c.backup);
        }

        ProfileManager manager;
        EXPECT_TRUE(manager.savedProgressUnreadable());
        // The learner is told which of the two happened.
        EXPECT_EQ(manager.store().restoredPreviousGeneration(), !c.expectedName.isEmpty());
        if (c.expectedName.isEmpty()) {
            EXPECT_EQ(manager.numProfiles(), 0);
        } else {
            ASSERT_EQ(manager.numProfiles(), 1);
            EXPECT_EQ(manager.getProfileAt(0)->name, c.expectedName);
        }
        const QStringList aside = filesNamed("profile_manager.json*.corrupt-*");
        EXPECT_EQ(aside.size(), c.movedAside) << aside.join(' ').toStdString();
        if (!c.main.isNull()) {
            EXPECT_EQ(read(filesNamed("profile_manager.json.corrupt-*").value(0)), c.main); // kept byte for byte
        }
        // The store file is good again and holds what was loaded; a good backup is still there.
        EXPECT_EQ(parsed("profile_manager.json"), manager.store().data());
        if (!c.expectedName.isEmpty()) {
            EXPECT_EQ(parsed("profile_manager.json.bak"), manager.store().data());
        }
    }
}

TEST_F(LocalStoreTest, ASecondCorruptionKeepsTheFirstMovedAsideFile) {
    write("profile_manager.json", "first bad");
    { ProfileManager manager; }
    write("profile_manager.json", "second bad");
    ProfileManager manager;
    QStringList contents;
    for (const QString& name : filesNamed("profile_manager.json.corrupt-*")) {
        contents.append(QString::fromUtf8(read(name)));
    }
    contents.sort();
    EXPECT_EQ(contents, (QStringList{"first bad", "second bad"}));
}

TEST_F(LocalStoreTest, AGoodStoreFileIsUsedWhateverItsBackupHolds) {
    write("profile_manager.json", storeWith("Main"));
    write("profile_manager.json.bak", "not even json");
    ProfileManager manager;
    EXPECT_FALSE(manager.savedProgressUnreadable());
    EXPECT_FALSE(manager.store().restoredPreviousGeneration());
    EXPECT_EQ(manager.getProfileAt(0)->name, "Main");
    EXPECT_TRUE(filesNamed("*.corrupt-*").isEmpty());
}

} // namespace
} // namespace tessaru
