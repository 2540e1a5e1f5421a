// Games in processes of their own on one data folder, and games ended by signals.

#include "model/ProfileManager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <memory>

namespace tessaru {
namespace {

constexpr int TIMEOUT_MS = 30000;

// A store_process helper: commands in, answer lines out.
class StoreProcess {
public:
    explicit StoreProcess(const QString& folder) {
        m_process.start(QStringLiteral(TESSARU_STORE_PROCESS), {folder});
        EXPECT_TRUE(m_process.waitForStarted(TIMEOUT_MS));
        m_opened = readLine().startsWith("open ");
    }
    ~StoreProcess() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(TIMEOUT_MS);
        }
    }
    StoreProcess(const StoreProcess&) = delete;
    StoreProcess& operator=(const StoreProcess&) = delete;

    // The line the helper answers to `command`.
    QByteArray ask(const QByteArray& command) {
        m_process.write(command + '\n');
        return readLine();
    }
    QByteArray readLine() {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(TIMEOUT_MS)) {
                ADD_FAILURE() << "no answer from the store process; it said: "
                              << m_process.readAllStandardError().toStdString();
                return {};
            }
        }
        m_lastLine = m_process.readLine().trimmed();
        return m_lastLine;
    }
    [[nodiscard]] const QByteArray& lastLine() const { return m_lastLine; }
    [[nodiscard]] bool opened() const { return m_opened; }
    QProcess& process() { return m_process; }

private:
    QProcess m_process;
    QByteArray m_lastLine;
    bool m_opened{false};
};

class StoreProcessTest : public ::testing::Test {
protected:
    [[nodiscard]] QString folder() const { return m_folder.path(); }
    [[nodiscard]] QString storeFile() const { return QDir(folder()).filePath(QStringLiteral("profile_manager.json")); }
    [[nodiscard]] QString lockFile() const { return storeFile() + QStringLiteral(".lock"); }
    // The profiles on disk: id → right answers.
    [[nodiscard]] QMap<QString, int> storedProfiles() const {
        QFile file(storeFile());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QMap<QString, int> profiles;
        for (const QJsonValue& record : QJsonDocument::fromJson(file.readAll()).object().value("profiles").toArray()) {
            profiles.insert(record["id"].toString(), record["statistics"]["pickRight"].toInt());
        }
        return profiles;
    }
    // Ends the process with `signal` and tells whether it exited by itself with status 0.
    static bool endsWithStatusZero(QProcess& process, int signal) {
        ::kill(static_cast<pid_t>(process.processId()), signal);
        return process.waitForFinished(TIMEOUT_MS) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

private:
    QTemporaryDir m_folder;
};

// The second game on a folder reads it and saves nothing; the first one's profiles and answers,
// before and after the second one started, are all on disk.
TEST_F(StoreProcessTest, ASecondGameOnTheFolderOnlyReadsIt) {
    StoreProcess first(folder());
    ASSERT_EQ(first.lastLine(), "open 0");
    ASSERT_EQ(first.ask("add anna"), "added anna 1");

    StoreProcess second(folder());
    ASSERT_EQ(second.lastLine(), "open 1");
    EXPECT_EQ(second.ask("list"), "profiles anna");
    EXPECT_EQ(second.ask("add bert"), "added bert 0");
    EXPECT_EQ(second.ask("save anna 50"), "saved 50 0");

    EXPECT_EQ(first.ask("add cleo"), "added cleo 1");
    EXPECT_EQ(first.ask("save anna 7"), "saved 7 1");
    // A store of this process is another game too.
    {
        LocalStore::setDataDirectory(folder());
        ProfileManager third;
        EXPECT_TRUE(third.isOpenElsewhere());
        LocalStore::setDataDirectory(QString());
    }
    EXPECT_TRUE(endsWithStatusZero(second.process(), SIGTERM));
    EXPECT_TRUE(QFile::exists(lockFile())) << "the second game let go of a lock it never held";
    EXPECT_EQ(first.ask("save anna 8"), "saved 8 1");
    EXPECT_EQ(storedProfiles(), (QMap<QString, int>{{"anna", 8}, {"cleo", 0}}));

    EXPECT_TRUE(endsWithStatusZero(first.process(), SIGTERM));
    EXPECT_FALSE(QFile::exists(lockFile()));
    StoreProcess next(folder());
    EXPECT_EQ(next.lastLine(), "open 0");
}

TEST_F(StoreProcessTest, TheLockOfAGameThatDiedIsTakenOver) {
    {
        StoreProcess killed(folder());
        ASSERT_EQ(killed.lastLine(), "open 0");
        ASSERT_EQ(killed.ask("add anna"), "added anna 1");
        killed.process().kill(); // SIGKILL: the lock file stays
        ASSERT_TRUE(killed.process().waitForFinished(TIMEOUT_MS));
    }
    ASSERT_TRUE(QFile::exists(lockFile()));
    StoreProcess next(folder());
    EXPECT_EQ(next.lastLine(), "open 0");
    EXPECT_EQ(next.ask("save anna 3"), "saved 3 1");
}

// A signal asks the game to quit: the saves asked for just before are written and it exits 0.
TEST_F(StoreProcessTest, TermIntAndHupQuitAfterThePendingSaves) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        StoreProcess game(folder());
        ASSERT_EQ(game.lastLine(), "open 0");
        if (signal == SIGTERM) {
            ASSERT_EQ(game.ask("add anna"), "added anna 1");
        }
        QByteArray answers;
        for (int n = 1; n <= 40; ++n) {
            answers += "ask anna " + QByteArray::number(100 * signal + n) + '\n';
        }
        game.process().write(answers);
        while (game.readLine() != "asked " + QByteArray::number(100 * signal + 40)) {
            ASSERT_FALSE(game.lastLine().isEmpty()) << "the game stopped answering";
        }
        EXPECT_TRUE(endsWithStatusZero(game.process(), signal));
        EXPECT_EQ(game.readLine(), "quit " + QByteArray::number(signal));
        EXPECT_EQ(storedProfiles().value("anna"), 100 * signal + 40);
        EXPECT_FALSE(QFile::exists(lockFile()));
    }
}

// The game itself, in a window on the offscreen platform: a signal ends it as closing the window
// does (exit 0, the folder let go of); a second game on the folder leaves the first one's lock.
TEST_F(StoreProcessTest, TheGameQuitsNormallyOnASignal) {
    QTemporaryDir logs;
    const QString log = QDir(logs.path()).filePath(QStringLiteral("game.log"));
    const auto startGame = [this, &log](QProcess& game) {
        game.setProcessChannelMode(QProcess::MergedChannels);
        game.setStandardOutputFile(log, QIODevice::Append);
        game.start(QStringLiteral(TESSARU_GAME), {QStringLiteral("--data-dir"), folder()});
        return game.waitForStarted(TIMEOUT_MS);
    };
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        QProcess game;
        ASSERT_TRUE(startGame(game));
        // The lock is taken once the game has opened its store, in its event loop.
        for (int waited = 0; !QFile::exists(lockFile()) && waited < TIMEOUT_MS; waited += 20) {
            QThread::msleep(20);
        }
        ASSERT_TRUE(QFile::exists(lockFile()));
        if (signal == SIGTERM) {
            QProcess second;
            ASSERT_TRUE(startGame(second));
            QThread::msleep(1500);
            EXPECT_TRUE(endsWithStatusZero(second, SIGTERM));
            EXPECT_TRUE(QFile::exists(lockFile()));
        }
        EXPECT_TRUE(endsWithStatusZero(game, signal));
        EXPECT_FALSE(QFile::exists(lockFile()));
    }
    QFile logged(log);
    ASSERT_TRUE(logged.open(QIODevice::ReadOnly));
    const QByteArray output = logged.readAll();
    for (const char* report : {"Sanitizer", "runtime error:"}) {
        EXPECT_FALSE(output.contains(report)) << output.mid(output.indexOf(report) - 200, 4000).toStdString();
    }
}

} // namespace
} // namespace tessaru
