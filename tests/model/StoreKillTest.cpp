#include "ModelFixtures.h"

#include "foundation/Random.h"
#include "model/LearningProfile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace tessaru {
namespace {

using namespace tessaru::testing;

class StoreKillTest : public ModelTest {};

// The last "saved <n>" line that the writer printed in full, or -1.
int lastReportedSave(const QByteArray& output) {
    int last = -1;
    for (const QByteArray& line : output.split('\n')) {
        if (line.startsWith("saved ") && output.contains(line + '\n')) {
            last = line.mid(6).toInt();
        }
    }
    return last;
}

// Killing the writer at any moment leaves a store file that parses and holds every save that was
// reported on disk, and nothing is ever moved aside.
TEST_F(StoreKillTest, KillingAWriterNeverCorruptsTheStoreNorLosesAnAcknowledgedSave) {
    Random::seed(20240501);
    const QString file = QDir(dataDir()).filePath("profile_manager.json");
    int highestReported = -1;
    int kills = 0;
    QTemporaryDir logs;
    ASSERT_TRUE(logs.isValid());
    const QString log = QDir(logs.path()).filePath("writer.log");
    for (int round = 0; round < 60; ++round) {
        QProcess writer;
        writer.setStandardErrorFile(log);
        writer.start(QStringLiteral(TESSARU_STORE_WRITER), {dataDir()});
        ASSERT_TRUE(writer.waitForStarted(10000));
        // Half of the kills land anywhere from start-up on, half while the writer is busy saving.
        if (round % 2 == 1) {
            writer.waitForReadyRead(10000);
        }
        QThread::msleep(static_cast<unsigned long>(1 + Random::next() * 80));
        ASSERT_EQ(writer.state(), QProcess::Running) << "the writer stopped by itself";
        writer.kill(); // SIGKILL
        ASSERT_TRUE(writer.waitForFinished(10000));
        ++kills;
        QFile errors(log);
        ASSERT_TRUE(errors.open(QIODevice::ReadOnly));
        const QByteArray logged = errors.readAll();
        for (const char* report : {"ThreadSanitizer", "AddressSanitizer", "runtime error:"}) {
            ASSERT_FALSE(logged.contains(report)) << logged.mid(logged.indexOf(report) - 200, 4000).toStdString();
        }
        highestReported = std::max(highestReported, lastReportedSave(writer.readAllStandardOutput()));

        if (!QFile::exists(file)) {
            EXPECT_EQ(highestReported, -1) << "saves were reported but there is no store";
            continue;
        }
        QFile stored(file);
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(stored.readAll(), &parseError);
        ASSERT_EQ(parseError.error, QJsonParseError::NoError) << "after kill " << kills;
        const QJsonArray profiles = document.object().value("profiles").toArray();
        if (profiles.isEmpty()) {
            EXPECT_EQ(highestReported, -1) << "saves were reported but the list is empty";
            continue;
        }
        const LearningProfile profile = LearningProfile::fromObject(profiles.at(0));
        EXPECT_EQ(profile.id, "writer-0");
        EXPECT_GE(profile.statistics.pickRight, highestReported) << "an acknowledged save was lost, kill " << kills;
    }
    EXPECT_GT(highestReported, 60) << "the writer saved too little to test anything";

    // The backup is a good generation too. (No store is opened here: after QProcess has forked,
    // ThreadSanitizer misses this process's locks and would report the store's writer thread.)
    QFile backup(file + ".bak");
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    QJsonParseError parseError;
    EXPECT_TRUE(QJsonDocument::fromJson(backup.readAll(), &parseError).object().value("profiles").isArray());
    EXPECT_EQ(parseError.error, QJsonParseError::NoError);
    EXPECT_TRUE(QDir(dataDir()).entryList({"*.corrupt-*"}, QDir::Files).isEmpty());
}

} // namespace
} // namespace tessaru
