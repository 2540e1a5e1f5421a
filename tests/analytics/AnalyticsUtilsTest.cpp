/*
 * Tests AnalyticsUtils from both ends: with a recording client that lists the calls it receives,
 * and with the file client, whose output is read back from a temporary folder. AnalyticsUtils,
 * Console and Clock hold global state, so the fixture resets them around every test and runs on a
 * manual clock. Reports travel from the track functions to the installed client only after init
 * has started it, while the log lines are captured separately and checked on their own.
 */
#include "AnalyticsRecorder.h"
#include "LogCapture.h"

#include "analytics/AnalyticsUtils.h"
#include "analytics/DroppingAnalyticsClient.h"
#include "analytics/FileAnalyticsClient.h"
#include "foundation/Clock.h"
#include "foundation/Console.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

#include <memory>
#include <optional>
#include <vector>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

using namespace tessaru;

namespace {

// Four different values, so mixing up the systems, or a key with its secret, changes the recorded
// calls.
const QString kIosKey = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString kIosSecret = QStringLiteral("fedcba9876543210fedcba9876543210fedcba98");
const QString kAndroidKey = QStringLiteral("aaaabbbbccccddddeeeeffff00001111");
const QString kAndroidSecret = QStringLiteral("1111222233334444555566667777888899990000");

using testing_support::AnalyticsRecord;
using RecordingClient = testing_support::AnalyticsRecorder;

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Fixes the wall time at 1.7e12 milliseconds, which the file tests expect to find in the
        // written lines.
        Clock::useManual(0, 1.7e12);
        Console::reset();
        log.emplace();
        AnalyticsUtils::reset();
    }
    // Undoes the setup in reverse: the client goes first, then the log capture, and the real clock
    // returns last.
    void TearDown() override {
        AnalyticsUtils::reset();
        log.reset();
        Console::reset();
        Clock::useReal();
    }
    // Starts AnalyticsUtils with a recorder that accepts, declines or throws. Init leaves two
    // configure calls at the front of the list; they are erased so that tests see only their
    // reports. The min() keeps the erase within range if fewer were recorded.
    void useClient(RecordingClient::Start start = RecordingClient::Start::Accept) {
        // The last argument is the error text for a start that throws. It contains a secret on
        // purpose, so that a test can check the masking.
        AnalyticsUtils::setClient(std::make_unique<RecordingClient>(record, start, "bad secret " + kIosSecret));
        AnalyticsUtils::init("2.4.0", kIosKey, kIosSecret, kAndroidKey, kAndroidSecret);
        calls.erase(calls.begin(), calls.begin() + std::min<size_t>(2, calls.size()));
    }
    [[nodiscard]] bool logged(const QString& text) const { return log->contains(text); }
    std::shared_ptr<AnalyticsRecord> record = std::make_shared<AnalyticsRecord>();
    // Refers into the record, so record has to be declared first and must keep pointing to the
    // same object.
    std::vector<QString>& calls = record->calls;
    // Optional, so that SetUp and TearDown decide when capturing begins and ends.
    std::optional<testing_support::LogCapture> log;
};

TEST_F(AnalyticsTest, InitConfiguresBothSystemsThenStarts) {
    AnalyticsUtils::setClient(std::make_unique<RecordingClient>(record));
    AnalyticsUtils::init("2.4.0", kIosKey, kIosSecret, kAndroidKey, kAndroidSecret);
    // Both systems are configured, iOS first, whatever platform the test runs on. The start itself
    // leaves no entry in the list, so it is checked through isInitialized().
    const std::vector<QString> expected = {
        "configure ios 2.4.0 " + kIosKey + " " + kIosSecret,
        "configure android 2.4.0 " + kAndroidKey + " " + kAndroidSecret,
    };
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(AnalyticsUtils::isInitialized());
}

TEST_F(AnalyticsTest, ScreenViewsCompleteThePreviousScreen) {
    useClient();
    AnalyticsUtils::trackScreenView("MainPage");
    AnalyticsUtils::trackScreenView("AboutPage");
    AnalyticsUtils::trackScreenView("MainPage");
    // The first view has no earlier screen to complete, and the last one stays open: three views
    // give five calls.
    const std::vector<QString> expected = {"start MainPage", "complete MainPage", "start AboutPage",
                                           "complete AboutPage", "start MainPage"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(AnalyticsUtils::lastScreen(), "MainPage");
}

TEST_F(AnalyticsTest, DesignEventIds) {
    useClient();
    AnalyticsUtils::trackEvent("c", "a");
    AnalyticsUtils::trackEvent("c", "a", "l", 3);
    AnalyticsUtils::trackEvent("c", "a", "", 0);
    AnalyticsUtils::trackEvent("round", "correct", "wrong picks", 0);
    // Without a label and value the id has two parts and the value is -1. An empty label is left
    // out of the id, but its value of 0 is still sent. Spaces inside a label are kept.
    const std::vector<QString> expected = {"design c:a -1", "design c:a:l 3", "design c:a 0",
                                           "design round:correct:wrong picks 0"};
    EXPECT_EQ(calls, expected);
}

TEST_F(AnalyticsTest, ReportsAreDroppedWhenSimulatedOrNotStarted) {
    struct Case {
        const char* name;
        RecordingClient::Start start;
        bool simulated;
    };
    const Case cases[] = {{"simulated", RecordingClient::Start::Accept, true},
                          {"declined", RecordingClient::Start::Decline, false},
                          {"failed", RecordingClient::Start::Throw, false}};
    for (const Case& c : cases) {
        // Each case starts from a clean state; clearing the log as well makes sure the lines found
        // below were written by this case.
        AnalyticsUtils::reset();
        calls.clear();
        log->clear();
        useClient(c.start);
        // Set after init, so the simulated case has a started client and still must send nothing.
        AnalyticsUtils::setSimulated(c.simulated);
        AnalyticsUtils::trackScreenView("GamePage");
        AnalyticsUtils::trackEvent("c", "a", "l", 2);
        EXPECT_TRUE(calls.empty()) << c.name;
        // Simulation does not undo the start: isInitialized() stays true there and is false only
        // for the declined and failed starts.
        EXPECT_EQ(AnalyticsUtils::isInitialized(), c.start == RecordingClient::Start::Accept) << c.name;
        // Verbose logging goes on.
        EXPECT_TRUE(logged("Screen >>> Name: [GamePage]")) << c.name;
        EXPECT_TRUE(logged("Event >>> Category: [c] Action:[a] Label:[l] Value:[2]")) << c.name;
    }
    // Nothing is sent before init either.
    AnalyticsUtils::reset();
    // Here a client is installed but init is never called.
    calls.clear();
    AnalyticsUtils::setClient(std::make_unique<RecordingClient>(record));
    AnalyticsUtils::trackEvent("c", "a");
    EXPECT_TRUE(calls.empty());
}

TEST_F(AnalyticsTest, VerboseLines) {
    AnalyticsUtils::setClient(std::make_unique<RecordingClient>(record));
    AnalyticsUtils::init("2.4.0", kIosKey, kIosSecret, kAndroidKey, kAndroidSecret);
    AnalyticsUtils::trackEvent("c", "a");
    AnalyticsUtils::setSimulated(true);
    AnalyticsUtils::setVerbose(false);
    // Repeats the current value, which must not log a second line.
    AnalyticsUtils::setVerbose(false);
    // Verbose is off by now, so this view adds no line either.
    AnalyticsUtils::trackScreenView("MainPage");
    const std::vector<QString> expected = {
        "[D] [00000] AnalyticsUtils.(s)setClient() :: Analytics: verbose is true and simulated is false",
        "[D] [00000] AnalyticsUtils.(s)init() :: Analytics reporting is on",
        "[D] [00000] AnalyticsUtils.(s)trackEvent() :: Event >>> Category: [c] Action:[a] Label:[null] Value:[-1]",
        "[D] [00000] AnalyticsUtils.(s)setSimulated() :: simulated is true",
        "[D] [00000] AnalyticsUtils.(s)setVerbose() :: verbose is false",
    };
    // Compares the whole log, so an additional line fails the test just as a missing one does.
    EXPECT_EQ(std::vector<QString>(log->lines().begin(), log->lines().end()), expected);
}

TEST_F(AnalyticsTest, KeysNeverReachTheLogs) {
    // The log is not cleared between the starts, so the checks below cover the lines of all three.
    for (const auto start :
         {RecordingClient::Start::Accept, RecordingClient::Start::Decline, RecordingClient::Start::Throw}) {
        AnalyticsUtils::reset();
        useClient(start);
        AnalyticsUtils::trackScreenView("MainPage");
        AnalyticsUtils::trackEvent("c", "a", "l", 1);
    }
    // Shows that the failing start's message did reach the log, with the secret masked. Without
    // this, the search below could pass simply because nothing was logged.
    EXPECT_TRUE(logged("An error happened while starting analytics: bad secret ***"));
    for (const QString& line : log->lines()) {
        for (const QString& key : {kIosKey, kIosSecret, kAndroidKey, kAndroidSecret}) {
            EXPECT_FALSE(line.contains(key)) << line.toStdString();
        }
    }
}

TEST_F(AnalyticsTest, KeysComeFromTheBuildUnlessTheEnvironmentSetsThem) {
    const AnalyticsKeys built = AnalyticsKeys::fromBuild();
    // Overrides a single key; the iOS game key compared below must keep its built value.
    qputenv("TESSARU_ANALYTICS_ANDROID_SECRET_KEY", kAndroidSecret.toUtf8());
    const AnalyticsKeys overridden = AnalyticsKeys::fromBuild();
    // Removed at once, because the environment is shared by all tests in the process.
    qunsetenv("TESSARU_ANALYTICS_ANDROID_SECRET_KEY");
    EXPECT_EQ(overridden.androidSecretKey, kAndroidSecret);
    EXPECT_EQ(overridden.iosGameKey, built.iosGameKey);
}

class FileClientTest : public AnalyticsTest {
protected:
    // Parses the client's file into one object per line. A file that cannot be opened gives an
    // empty list, so "no file" and "nothing written" look the same to the caller.
    [[nodiscard]] std::vector<QJsonObject> fileLines() const {
        QFile file(QDir(dir.path()).filePath("analytics.jsonl"));
        std::vector<QJsonObject> out;
        if (!file.open(QIODevice::ReadOnly)) {
            return out;
        }
        for (const QByteArray& line : file.readAll().split('\n')) {
            // The text after the final line break is an empty piece: "a\nb\n" splits into three,
            // of which two are lines.
            if (!line.isEmpty()) {
                out.push_back(QJsonDocument::fromJson(line).object());
            }
        }
        return out;
    }
    // The folder is deleted with the fixture, after TearDown has already reset AnalyticsUtils.
    QTemporaryDir dir;
};

TEST_F(FileClientTest, WritesOneJsonLinePerReport) {
    AnalyticsUtils::setClient(std::make_unique<FileAnalyticsClient>(dir.path()));
    AnalyticsUtils::init("2.4.0", kIosKey, kIosSecret, kAndroidKey, kAndroidSecret);
    ASSERT_TRUE(AnalyticsUtils::isInitialized());
    AnalyticsUtils::trackScreenView("MainPage");
    // Moves the wall time between the two views, so the completion of MainPage must carry 1.7e12 +
    // 1500.
    Clock::advance(1500);
    AnalyticsUtils::trackScreenView("GamePage");
    AnalyticsUtils::trackEvent("game", "round-correct", "wrong picks", 2);

    const std::vector<QJsonObject> lines = fileLines();
    // One line for the start, one for MainPage, two for GamePage, which also completes MainPage,
    // and one for the event. The loop indexes the expected list by line, so a wrong count has to
    // stop the test here.
    ASSERT_EQ(lines.size(), 5u);
    const std::vector<std::vector<std::pair<QString, QJsonValue>>> expected = {
        {{"event", "start"}, {"time", 1.7e12}},
        {{"event", "progression"}, {"status", "start"}, {"name", "MainPage"}, {"time", 1.7e12}},
        {{"event", "progression"}, {"status", "complete"}, {"name", "MainPage"}, {"time", 1.7e12 + 1500}},
        {{"event", "progression"}, {"status", "start"}, {"name", "GamePage"}},
        {{"event", "design"}, {"id", "game:round-correct:wrong picks"}, {"value", 2}},
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].value("version"), QJsonValue("2.4.0")) << i;
        // Checks only the listed fields; a line may hold others.
        for (const auto& [key, value] : expected[i]) {
            EXPECT_EQ(lines[i].value(key), value) << i << " " << key.toStdString();
        }
    }
    QFile file(QDir(dir.path()).filePath("analytics.jsonl"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Searches the raw bytes, so a key would be found in any field, including ones not listed
    // above.
    const QByteArray all = file.readAll();
    for (const QString& key : {kIosKey, kIosSecret, kAndroidKey, kAndroidSecret}) {
        EXPECT_FALSE(all.contains(key.toUtf8()));
    }
}

TEST_F(FileClientTest, DeclinesWhenTheFolderCannotBeMade) {
    // A regular file stands where the parent folder would be, so the folder "sub" cannot be
    // created beneath it and the client declines to start.
    QFile blocker(QDir(dir.path()).filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    AnalyticsUtils::setClient(std::make_unique<FileAnalyticsClient>(blocker.fileName() + "/sub"));
    AnalyticsUtils::init("2.4.0", kIosKey, kIosSecret, kAndroidKey, kAndroidSecret);
    EXPECT_FALSE(AnalyticsUtils::isInitialized());
    AnalyticsUtils::trackScreenView("MainPage"); // dropped, no crash
}

TEST_F(FileClientTest, DefaultFolderIsTheDataDirectoryAndTheDroppingClientWritesNothing) {
    qputenv("TESSARU_DATA_DIR", dir.path().toUtf8());
    EXPECT_EQ(FileAnalyticsClient::defaultFolder(), dir.path());

    AnalyticsUtils::setClient(std::make_unique<DroppingAnalyticsClient>());
    AnalyticsUtils::init("2.4.0", kIosKey, kIosSecret, kAndroidKey, kAndroidSecret);
    // The dropping client counts as started, so the empty result shows that it discards reports,
    // not that they were held back.
    EXPECT_TRUE(AnalyticsUtils::isInitialized());
    AnalyticsUtils::trackScreenView("MainPage");
    AnalyticsUtils::trackEvent("c", "a");
    EXPECT_TRUE(fileLines().empty());

    // The default client writes to the data directory.
    AnalyticsUtils::reset();
    // No client is set after the reset, so init falls back to the default one. The variable must
    // still be set here, or the lines would go to another folder.
    AnalyticsUtils::init("2.4.0", kIosKey, kIosSecret, kAndroidKey, kAndroidSecret);
    AnalyticsUtils::trackEvent("c", "a");
    qunsetenv("TESSARU_DATA_DIR");
    // The start line and the event.
    EXPECT_EQ(fileLines().size(), 2u);
}

} // namespace
