// A data file that is missing or cannot be read: the learner sees a message, nothing of the game is
// built and the store is not touched; the log names the file and the reason.

#include "LogCapture.h"

#include "AppTestSupport.h"

#include "app/StartupErrorView.h"
#include "foundation/AppUtils.h"
#include "foundation/Console.h"
#include "foundation/TextLoader.h"
#include "ui/TextSprite.h"

#include <QDirIterator>

namespace tessaru::testing_app {
namespace {

// Adds a byte-for-byte snapshot of the data folder to the fixture, so that a test can compare the
// store before and after a failed launch.
class BadDataTest : public AppTest {
protected:
    // Every file of the data folder with its bytes.
    [[nodiscard]] QMap<QString, QByteArray> dataFolder() const {
        QMap<QString, QByteArray> files;
        // Hidden files and subfolders are walked too, so a stray file that a launch leaves
        // anywhere below the folder shows up as a difference.
        QDirIterator it(dataDir(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            // A file that cannot be opened keeps its path in the map with "?" as its bytes, which
            // sets it apart from an empty file and from one that is gone.
            files.insert(it.filePath(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?"));
        }
        return files;
    }
};

TEST_F(BadDataTest, EachBadFileShowsItsMessageAndLeavesTheStoreAlone) {
    // Each case spoils one file and leaves the other good. `shown` must occur in the message on
    // screen, and `logged` in a log line that also names the file. The last case passes the limit
    // by its tags alone: 6 bytes of "<root>", MAX_BYTES spaces and 7 bytes of "</root>" make
    // MAX_BYTES + 13.
    const struct {
        const char* what;
        const char* file;
        QByteArray contents; // null: the file is removed
        const char* shown;
        const char* logged;
    } cases[] = {
        {"script missing", ApplicationFrame1::URL_SCRIPT, {}, "is missing: data/script.xml", "No such file"},
        {"strings missing", ApplicationFrame1::URL_STRINGS, {}, "is missing: data/strings.xml", "No such file"},
        {"script not XML", ApplicationFrame1::URL_SCRIPT, "<root><systems>", "is damaged: data/script.xml",
         "not well-formed"},
        {"strings not XML", ApplicationFrame1::URL_STRINGS, "strings & things", "is damaged: data/strings.xml",
         "not well-formed"},
        {"script without its sections", ApplicationFrame1::URL_SCRIPT, "<root id=\"kana\"/>",
         "is damaged: data/script.xml", "not a script file"},
        {"script declaring a DTD", ApplicationFrame1::URL_SCRIPT, "<!DOCTYPE root [<!ENTITY x \"y\">]><root>&x;</root>",
         "is damaged: data/script.xml", "not well-formed"},
        {"script far larger than any real one", ApplicationFrame1::URL_SCRIPT,
         "<root>" + QByteArray(TextLoader::MAX_BYTES, ' ') + "</root>", "is damaged: data/script.xml", "larger than"},
    };
    testing_support::LogCapture log;
    const QStringList& lines = log.lines();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The application of the previous case makes its last saves while closing, so it has to
        // end before the snapshot is taken, or those saves would count as changes of this case.
        closeApp();
        // A stored profile gives the comparison something to lose; with an empty folder, a launch
        // that wiped the store would go unnoticed.
        storeProfiles({playableProfile(QStringLiteral("aaaaaaaa-aaaa-aaaa-aaaa-aaaaaaaaaaa"), "Aiko")});
        const auto before = dataFolder();
        // Copies both files afresh from the build's assets, which undoes the damage of the
        // previous case.
        ownDataFiles();
        if (!c.contents.isNull())
            writeDataFile(c.file, c.contents);
        else
            removeDataFile(c.file);
        // The log and the analytics record outlive a single case, so both are reset just before
        // the launch that is to be judged.
        log.clear();
        analytics->started = false;

        // launch() itself expects run() to succeed: bad data is no failed start, since the
        // application has to keep running to show the message.
        HeadlessLaunch& app = launch();
        app.advance(SETTLE_MS);
        ASSERT_NE(app.frame2(), nullptr);
        // Startup must have stopped before the main object and the shared game state were made,
        // hence the checks on the globals as well as on the launch.
        EXPECT_EQ(app.main(), nullptr);
        EXPECT_EQ(Main::getInstance(), nullptr);
        EXPECT_EQ(GameState::profileManager, nullptr);
        EXPECT_EQ(GameState::script, nullptr);
        EXPECT_FALSE(analytics->started);
        const auto& view = app.frame2()->errorView();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->isOnStage());
        EXPECT_EQ(view->width(), WIDTH);
        EXPECT_EQ(view->height(), HEIGHT);
        EXPECT_EQ(view->title()->text(), StartupErrorView::titleText());
        EXPECT_TRUE(view->message()->text().contains(QLatin1String(c.shown))) << view->message()->text().toStdString();

        // Stage 1 turns the trace off in a release build, so only a debug build logs the failure.
        const QString logged = lines.filter(QLatin1String(c.file)).filter(QLatin1String(c.logged)).join('\n');
        // The comparison works both ways: a debug build must have logged a line with both the file
        // and the reason, and a release build must have logged none.
        EXPECT_EQ(logged.isEmpty(), !AppUtils::isDebugBuild()) << lines.join('\n').toStdString();
        EXPECT_EQ(dataFolder(), before);

        // The message fills the screen in the game's colours, not the black of stage 1.
        const QImage shot = host.grab();
        // A point close to the corner samples the background rather than the text.
        EXPECT_NE(shot.pixelColor(5, 5), QColor(Qt::black));
        AssetLoader::setBaseDirectory(QStringLiteral(TESSARU_ASSETS_DIR));
    }
}

// Loading must not give up at the first missing file, or the message would name only one of the
// two.
TEST_F(BadDataTest, BothFilesMissingNameBoth) {
    ownDataFiles();
    removeDataFile(ApplicationFrame1::URL_SCRIPT);
    removeDataFile(ApplicationFrame1::URL_STRINGS);
    HeadlessLaunch& app = launch();
    ASSERT_NE(app.frame2()->errorView(), nullptr);
    const QString message = app.frame2()->errorView()->message()->text();
    EXPECT_TRUE(message.contains("data/script.xml"));
    EXPECT_TRUE(message.contains("data/strings.xml"));
}

TEST_F(BadDataTest, TheTitleAndMessageFitTheScreen) {
    const struct {
        int width, height;
        double dpi;
    } screens[] = {{320, 480, 96}, {1080, 2340, 460}, {720, 1280, 320}, {1080, 1920, 640}};
    ownDataFiles();
    removeDataFile(ApplicationFrame1::URL_SCRIPT);
    for (const auto& screen : screens) {
        SCOPED_TRACE(QStringLiteral("%1x%2 at %3").arg(screen.width).arg(screen.height).arg(screen.dpi).toStdString());
        // Only the DPI is replaced; the other device values stay as the fixture set them.
        DeviceInfo device = AppUtils::getDeviceInfo();
        device.dpi = screen.dpi;
        AppUtils::setDeviceInfo(device);
        // Size and DPI are both in place before launch(), so the new application starts with them
        // instead of being resized later.
        host.stage().resize(screen.width, screen.height);
        HeadlessLaunch& app = launch();
        const auto& view = app.frame2()->errorView();
        ASSERT_NE(view, nullptr);
        for (const auto& text : {view->title(), view->message()}) {
            // The bounds are taken in the view's own coordinates, which makes 0 and view->width()
            // the right limits. Only the horizontal fit is checked.
            const QRectF bounds = text->getBounds(view.get());
            EXPECT_GE(bounds.left(), 0) << text->text().toStdString();
            EXPECT_LE(bounds.right(), view->width()) << text->text().toStdString();
        }
    }
}

// On a stage of 480 × 320 the view is turned by 90 degrees and keeps its own upright size of 320 ×
// 480, so its width runs along the stage's height.
TEST_F(BadDataTest, MessageFollowsThePortraitRule) {
    host.stage().resize(480, 320);
    ownDataFiles();
    removeDataFile(ApplicationFrame1::URL_SCRIPT);
    HeadlessLaunch& app = launch();
    const auto& view = app.frame2()->errorView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->rotation(), 90);
    EXPECT_EQ(view->width(), 320);
    EXPECT_EQ(view->height(), 480);
}

} // namespace
} // namespace tessaru::testing_app
