/*
 * Checks how JSON stores reach the disk and come back: where the files live, when the backup
 * changes, what happens to unreadable files and how background writes are acknowledged. Tests use
 * LocalStore directly or through ProfileManager, whose constructor opens the profile_manager store
 * and does any recovery. The fixture's helpers read and write the same directory behind the
 * store's back, so file contents are compared with data() independently of the store's own
 * reading. A flush or a wait has to come before such a comparison, because changes reach the file
 * only then.
 */
#include "ModelFixtures.h"

#include "model/LearningProfile.h"
#include "model/LocalStore.h"
#include "model/ProfileManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <numeric>

namespace tessaru {
namespace {

using namespace tessaru::testing;

// Gives the tests raw access to the files in the data directory, beside the store under test.
class LocalStoreTest : public ModelTest {
protected:
    [[nodiscard]] QString path(const QString& name) const { return QDir(dataDir()).filePath(name); }
    // ASSERT_TRUE needs a function returning void and leaves only this helper when it fails, so
    // the calling test carries on with the file missing.
    void write(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A file that cannot be opened reads as empty, so a missing file and an empty one look the
    // same here.
    [[nodiscard]] QByteArray read(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Lists regular files only, sorted by name; a directory whose name fits the pattern is left
    // out.
    [[nodiscard]] QStringList filesNamed(const QString& pattern) const {
        return QDir(dataDir()).entryList({pattern}, QDir::Files, QDir::Name);
    }
    // A parse error is reported with the file's name, but the test continues with an empty object.
    [[nodiscard]] QJsonObject parsed(const QString& name) const {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(read(name), &parseError);
        EXPECT_EQ(parseError.error, QJsonParseError::NoError) << name.toStdString();
        return document.object();
    }
    // Builds the bytes of a store holding one profile, with an id made from the name: "Main" gets
    // the id "main". Tests then recognize by the name which file was loaded.
    static QByteArray storeWith(const QString& profileName) {
        LearningProfile profile;
        profile.name = profileName;
        profile.id = profileName.toLower();
        return QJsonDocument(QJsonObject{{"profiles", QJsonArray{profile.toObject()}}}).toJson();
    }
};

TEST_F(LocalStoreTest, DataDirectoryComesFromTheSettingThenTheEnvironment) {
    EXPECT_EQ(LocalStore::dataDirectory(), dataDir());
    // An empty setting gives way to the environment variable, so the lookup falls through to the
    // next source.
    LocalStore::setDataDirectory(QString());
    qputenv("TESSARU_DATA_DIR", dataDir().toUtf8() + "/from-env");
    EXPECT_EQ(LocalStore::dataDirectory(), dataDir() + "/from-env");
    {
        // Opened while the variable is set, so its file goes into from-env, a directory this test
        // does not create itself.
        LocalStore store(QStringLiteral("settings"));
        store.setValue("volume", 3);
        EXPECT_TRUE(store.flush());
    }
    // The environment belongs to the whole process, and a variable left set could lead later tests
    // to another directory.
    qunsetenv("TESSARU_DATA_DIR");
    EXPECT_EQ(parsed("from-env/settings.json"), (QJsonObject{{"volume", 3}}));
}

TEST_F(LocalStoreTest, FileAlwaysMatchesTheDataAfterListChanges) {
    LocalStore store(QStringLiteral("lists"));
    store.setValue("items", QJsonArray{1, 2, 3});
    store.setValue("title", "x");
    ASSERT_TRUE(store.flush());
    // The steps run in order on one store, each on what the previous one left. After append,
    // replace and remove, the items are "first", 3 and the object, so index 9 is out of range in
    // the later step.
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
        // Checked after each step and not just at the end, so a file that drifts from the data is
        // pinned to the change that caused it.
        EXPECT_EQ(parsed("lists.json"), store.data());
    }
    EXPECT_EQ(store.data().value("items"), (QJsonArray{QJsonArray{1.5, QJsonValue()}}));
}

TEST_F(LocalStoreTest, BackupHoldsThePreviousGeneration) {
    LocalStore store(QStringLiteral("gen"));
    store.setValue("n", 1);
    ASSERT_TRUE(store.flush());
    // The first flush finds no earlier file, so there is nothing to keep as a backup.
    EXPECT_TRUE(filesNamed("gen.json.bak").isEmpty());
    store.setValue("n", 2);
    ASSERT_TRUE(store.flush());
    store.setValue("n", 3);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(parsed("gen.json"), (QJsonObject{{"n", 3}}));
    // Only one generation back is kept: after writing 1, 2 and 3, the file holds 3, the backup
    // holds 2, and 1 is gone.
    EXPECT_EQ(parsed("gen.json.bak"), (QJsonObject{{"n", 2}}));
}

// An unreadable store file is moved aside, never overwritten; the backup is used when it is good,
// else the store starts empty; either way the loss is flagged.
TEST_F(LocalStoreTest, UnreadableStoreIsMovedAsideAndTheBackupLoaded) {
    // The rows cover text that does not parse, valid JSON of the wrong shape and a number beyond
    // the range of a double. With a bad backup as well, both files are moved aside, which gives 2.
    // With no main file nothing is moved, yet the loss is still flagged.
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
        // All cases share one data directory, so files left by the previous row, moved-aside ones
        // included, would distort the counts.
        for (const QString& file : QDir(dataDir()).entryList(QDir::Files)) {
            QFile::remove(path(file));
        }
        // Null and empty differ here: the "empty file" row writes a file of zero bytes, while a
        // null array writes none.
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
        // The star before .corrupt- also catches a backup that was moved aside. The narrower
        // pattern further down finds only the copy of the main file.
        const QStringList aside = filesNamed("profile_manager.json*.corrupt-*");
        EXPECT_EQ(aside.size(), c.movedAside) << aside.join(' ').toStdString();
        if (!c.main.isNull()) {
            EXPECT_EQ(read(filesNamed("profile_manager.json.corrupt-*").value(0)), c.main); // kept byte for byte
        }
        // The store file is good again and holds what was loaded; a good backup is still there.
        manager.waitForPendingWrites();
        EXPECT_EQ(parsed("profile_manager.json"), manager.store().data());
        if (!c.expectedName.isEmpty()) {
            EXPECT_EQ(parsed("profile_manager.json.bak"), manager.store().data());
        }
    }
}

TEST_F(LocalStoreTest, ASecondCorruptionKeepsTheFirstMovedAsideFile) {
    write("profile_manager.json", "first bad");
    { ProfileManager manager; }
    // The first manager has been destroyed by now, so this damages the file again after that
    // manager's recovery.
    write("profile_manager.json", "second bad");
    ProfileManager manager;
    QStringList contents;
    for (const QString& name : filesNamed("profile_manager.json.corrupt-*")) {
        contents.append(QString::fromUtf8(read(name)));
    }
    // The listing follows the generated file names, so sorting the contents keeps the comparison
    // independent of them.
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
    // Even the unparsable backup stays where it is as long as the main file loads.
    EXPECT_TRUE(filesNamed("*.corrupt-*").isEmpty());
}

// A reopened store writes back the values it did not change as it read them, without encoding them
// again; whatever the layout of the file, the next write parses to exactly the data.
TEST_F(LocalStoreTest, ValuesReadFromTheFileAreWrittenBackIntact) {
    const struct {
        const char* what;
        QByteArray text;
        QByteArray kept; // found verbatim in the file after the write; empty: no reuse expected
    } cases[] = {
        {"compact", R"({"items":[{"a":1},[2,3],"x"],"n":5})", R"({"a":1})"},
        {"indented", "{\n  \"items\" : [ {\"a\" : [ 1 , 2 ] } ,\n\t\"y\" ] ,\r\n \"n\": -0.5e3 }\n",
         "{\"a\" : [ 1 , 2 ] }"},
        {"brackets and quotes in strings", R"({"items":[[ "],[\"{" ],"b",{"k]" : "\\"},"\u00e9"],"s":"}{"})",
         R"([ "],[\"{" ])"},
        {"empty lists and objects", R"({"items":[[ ],{},[[]]],"o":{ }})", "[ ]"},
        {"escaped and repeated keys", R"({"it\u0065ms":[1],"items":[2,3],"items":[4,5,6]})", ""},
        {"deep nesting", "{\"items\":[ " + QByteArray(300, '[') + QByteArray(300, ']') + " ,1]}",
         QByteArray(300, '[') + QByteArray(300, ']')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write("spans.json", c.text);
        LocalStore store(QStringLiteral("spans"));
        ASSERT_FALSE(store.hadUnreadableData());
        // A copy taken before the changes; Qt's JSON containers copy on write, so the edits to the
        // store do not reach it.
        const QJsonObject before = store.data();
        // Index 1 is replaced so that element 0, the one quoted in the kept column, stays
        // untouched. Each row therefore needs a list of at least two elements.
        store.replaceInList("items", 1, "changed");
        store.appendToList("items", QJsonObject{{"new", true}});
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(parsed("spans.json"), store.data());
        // Spacing shows the reuse: encoding the list "[ ]" anew would lose its inner blank, so
        // finding it verbatim means the original bytes were copied.
        EXPECT_TRUE(read("spans.json").contains(c.kept)) << read("spans.json").toStdString();
        // Repeats both edits on a plain array, which gives an expected value that does not depend
        // on the store's own list code.
        QJsonArray expected = before.value("items").toArray();
        expected.replace(1, "changed");
        expected.append(QJsonObject{{"new", true}});
        EXPECT_EQ(store.data().value("items"), expected);
        for (const QString& key : before.keys()) {
            if (key != "items") {
                EXPECT_EQ(parsed("spans.json").value(key), before.value(key)) << key.toStdString();
            }
        }
    }
}

// Saves go to disk in the background: each is acknowledged in order once it is there, and a
// store opened on the same file meanwhile reads the newest data.
TEST_F(LocalStoreTest, BackgroundWritesAreAcknowledgedInOrderAndSeenByTheNextStore) {
    LocalStore store(QStringLiteral("queue"));
    std::vector<int> acknowledged;
    for (int i = 1; i <= 50; ++i) {
        store.setValue("n", i);
        store.writeInBackground();
        // The callback can run after this pass of the loop has ended, so i is captured by value;
        // by reference, the numbers recorded would not be reliable. It is registered right after
        // its own write is queued, which ties number i to value i.
        store.whenWritten([&acknowledged, i](bool written) {
            EXPECT_TRUE(written);
            acknowledged.push_back(i);
        });
    }
    {
        // Opened while the writes may still be under way, and it must see 50 and not some older
        // value from the file.
        LocalStore reader(QStringLiteral("queue"));
        EXPECT_EQ(reader.value("n"), 50);
    }
    store.waitForPendingWrites();
    EXPECT_FALSE(store.hasPendingWrites());
    std::vector<int> expected(50);
    std::iota(expected.begin(), expected.end(), 1);
    // Comparing with 1 to 50 in sequence catches a lost, repeated or reordered acknowledgement.
    EXPECT_EQ(acknowledged, expected);
    EXPECT_EQ(parsed("queue.json"), (QJsonObject{{"n", 50}}));

    bool toldAtOnce = false;
    // The callback has to run before whenWritten returns, since the flag is read in the next
    // statement without any wait.
    store.whenWritten([&](bool written) { toldAtOnce = written; });
    EXPECT_TRUE(toldAtOnce) << "nothing pending: told at once";
}

// A write killed between creating its temporary file and renaming it leaves the temporary behind;
// opening the store removes those of its own pattern and nothing else.
TEST_F(LocalStoreTest, OpeningRemovesOnlyTheStoresOwnStaleTemporaries) {
    write("profile_manager.json", storeWith("Main"));
    // A name is removed when the store's file name is followed by a dot and exactly six letters or
    // digits: abc12 has five, abc1234 has seven and ab-123 contains a hyphen. The unfinished
    // backup, .bak.new, goes too, while moved-aside files and the files of other stores stay.
    const struct {
        const char* name;
        bool removed;
    } files[] = {
        {"profile_manager.json.AbC123", true},   {"profile_manager.json.zzzzzz", true},
        {".profile_manager.json.000000", false}, {"profile_manager.json.bak", false},
        {"profile_manager.json.bak.new", true},  {"profile_manager.json.corrupt-20240101-000000-000", false},
        {"profile_manager.json.abc12", false},   {"profile_manager.json.abc1234", false},
        {"profile_manager.json.ab-123", false},  {"settings.json.AbC123", false},
        {"profile_manager.jsonxAbC123", false},  {"notes.txt", false},
    };
    for (const auto& file : files) {
        write(file.name, "left over");
    }
    // Dir123 fits the six-character pattern, so only its being a directory keeps it from removal.
    ASSERT_TRUE(QDir(dataDir()).mkdir("profile_manager.json.Dir123"));

    ProfileManager manager;
    EXPECT_EQ(manager.getProfileAt(0)->name, "Main");
    for (const auto& file : files) {
        EXPECT_EQ(QFile::exists(path(file.name)), !file.removed) << file.name;
    }
    EXPECT_TRUE(QFileInfo(path("profile_manager.json.Dir123")).isDir());
}

} // namespace
} // namespace tessaru
