/*
 * Tests how files are found, queued, loaded and handed out by type, from the single loader up to
 * the library. A test writes real files into a temporary folder of its own, adds them to a library
 * or queue, starts it, and turns the event loop with runUntil() until a completion is reported.
 * Loads report through the event loop, so listeners are added before the start, and nothing
 * arrives unless the loop turns. After a completion, spin() gives a second, unwanted report the
 * chance to show up. Listeners are registered under an address that serves as their key, and are
 * removed by it before the data they write to goes away.
 */
#include "LogCapture.h"

#include "foundation/AssetLibrary.h"
#include "foundation/AssetType.h"
#include "foundation/Console.h"
#include "foundation/ImageLoader.h"
#include "foundation/LoaderEvent.h"
#include "foundation/LoadingQueue.h"
#include "foundation/TextLoader.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace tessaru;

namespace {

// Makes the application object that the event loop and timers need, unless the program's main has
// made one already.
void ensureApplication() {
    if (QCoreApplication::instance() == nullptr) {
        // Static because QCoreApplication keeps a reference to argc and the argv pointer, so both
        // must live as long as it does.
        static int argc = 1;
        static char name[] = "foundation_tests";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv); // lives for the whole run
    }
}

// Runs the event loop until `done` holds; gives up after a few seconds so that a missing report
// fails the test instead of hanging it.
bool runUntil(const std::function<bool()>& done) {
    // The condition is tested about once a millisecond from inside the loop, so it may depend on
    // anything that events change.
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    // The limit is ten seconds. The loop is the timer's receiver, so a shot still pending when
    // this function returns is dropped with the loop and can't reach a dead object.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    poll.start(1);
    if (!done())
        loop.exec();
    // Asked once more rather than remembered: after a timeout this is what tells the caller that
    // the condition never came true.
    return done();
}

// Turns of the event loop without a condition, to let stray reports arrive.
void spin(int turns = 20) {
    // processEvents() handles what is pending and returns without waiting, so this is a number of
    // turns and not a length of time.
    for (int i = 0; i < turns; ++i)
        QCoreApplication::processEvents();
}

using testing_support::LogCapture;

// Counts a dispatcher's events and remembers the progress figures at each report.
struct Reports {
    // A template because the byte figures are asked of the concrete sender, a library or a queue;
    // afterwards only the dispatcher part is needed, to remove the listeners. Both listeners
    // capture this object, which is also their key, so it must stay where it was built.
    template <class Sender> explicit Reports(Sender& sender) : m_sender(&sender) {
        sender.addEventListener(LoaderEvent::PROGRESS, this, [this, &sender](const Event&) {
            progress.emplace_back(sender.bytesLoaded(), sender.bytesTotal());
        });
        sender.addEventListener(LoaderEvent::COMPLETE, this, [this](const Event&) { ++completes; });
    }
    // The sender must still be alive here. Declaring the Reports after its sender is enough, since
    // locals are destroyed in reverse order; otherwise forget() has to be called first.
    ~Reports() {
        if (m_sender != nullptr)
            m_sender->removeEventListeners(this);
    }
    // For a sender that is destroyed before this object: the destructor then leaves it alone.
    void forget() { m_sender = nullptr; }
    std::vector<std::pair<int32_t, int32_t>> progress;
    int completes{0};

private:
    EventDispatcher* m_sender;
};

class AssetLibraryTest : public ::testing::Test {
protected:
    // The application comes first, as loading needs its event loop. If the temporary folder could
    // not be made, the fatal assertion keeps the test body from running.
    void SetUp() override {
        ensureApplication();
        ASSERT_TRUE(m_dir.isValid());
    }
    // The base directory is static and would otherwise carry over to the next test, pointing at a
    // folder that is already deleted.
    void TearDown() override { AssetLoader::setBaseDirectory({}); }

    // Makes the folders in the name as needed and returns the full path. The file is closed as the
    // function returns, so its bytes are written out before a loader opens it. A second call with
    // the same name replaces the content.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Saves as PNG whatever the extension in the name. The size is what a test later compares with
    // the decoded picture.
    QString writeImage(const QString& name, int width, int height) {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(Qt::red);
        const QString path = m_dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    // Gives only a path in the test's folder and creates nothing, for loads that must fail.
    QString missing(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

} // namespace

TEST(AssetTypeTest, TypesFromURLs) {
    // The type comes from the last extension of the last path part, after a query or fragment is
    // cut off: "a/b.jpeg?x=1" is an image. A dot in a folder name does not count, "double.png.txt"
    // goes by "txt", and case matters, so ".PNG" has no type.
    const std::pair<const char*, const char*> cases[] = {
        {"data/script.xml", "xml"},
        {"styles/main.css", "css"},
        {"pictures/wood.png", "image"},
        {"some.folder/wood.png", "image"},
        {"a/b.jpeg?x=1", "image"},
        {"photo.jpg#top", "image"},
        {"anim.gif", "image"},
        {"clip.mp4", "video"},
        {"clip.mov", "video"},
        {"pictures/wood.PNG", ""},
        {"some.folder/noextension", ""},
        {"noextension", ""},
        {"trailing.", ""},
        {"archive.zip", ""},
        {"double.png.txt", ""},
    };
    for (const auto& [url, type] : cases)
        EXPECT_EQ(AssetType::getFromURL(QString::fromUtf8(url)), QString::fromUtf8(type)) << url;
    // List comparison includes the order, so the order of the types and of their extensions is
    // part of what is checked.
    EXPECT_EQ(AssetType::getTypes(), (QStringList{"css", "xml", "image", "video"}));
    EXPECT_EQ(AssetType::getExtensions(AssetType::IMAGE), (QStringList{"jpg", "jpeg", "gif", "png"}));
    EXPECT_TRUE(AssetType::getExtensions(QStringLiteral("swf")).isEmpty());
}

TEST_F(AssetLibraryTest, EmptyLibraryCompletesInsideStartLoadings) {
    AssetLibrary library{QStringLiteral("empty")};
    Reports reports(library);
    // No event loop is turned in this test, so a listener added after this call would miss the
    // completion.
    EXPECT_TRUE(library.startLoadings());
    EXPECT_EQ(reports.completes, 1);
    EXPECT_TRUE(reports.progress.empty());
}

TEST_F(AssetLibraryTest, LoadsFilesAsynchronouslyAndReturnsThemByType) {
    // The text starts with the UTF-8 byte order mark, which must not get in the way of the XML
    // parser.
    write(QStringLiteral("data/script.xml"), "\xEF\xBB\xBF<?xml version=\"1.0\"?><script><system id=\"h\"/></script>");
    write(QStringLiteral("data/style.css"), "p { color: red; }");
    writeImage(QStringLiteral("pictures/face.png"), 7, 5);
    // Lets the relative names below find the files in the temporary folder, while the records keep
    // the URL as it was added and can be looked up by it.
    AssetLoader::setBaseDirectory(m_dir.path());

    AssetLibrary library{QStringLiteral("files")};
    library.addDynamicAsset(QStringLiteral("data/script.xml"), QStringLiteral("script"));
    library.addDynamicAsset(QStringLiteral("data/style.css"), QStringLiteral("style"));
    library.addDynamicAsset(QStringLiteral("pictures/face.png"), QStringLiteral("face"));
    ASSERT_EQ(library.numAssets(), 3);
    EXPECT_EQ(library.getAssetItemInfoByName(QStringLiteral("face"))->type, AssetType::IMAGE);
    EXPECT_EQ(library.getAssetItemInfoByIndex(1)->name, QStringLiteral("style"));
    // An index just past the end or below zero gives a null record.
    EXPECT_EQ(library.getAssetItemInfoByIndex(3), nullptr);
    EXPECT_EQ(library.getAssetItemInfoByIndex(-1), nullptr);
    EXPECT_EQ(library.getAssetItemInfoByURL(QStringLiteral("data/style.css"))->name, QStringLiteral("style"));

    Reports reports(library);
    // This flag is also the key of the listener below. It stays false if the listener never runs,
    // and turns false if one record is still not loaded at the moment of completion.
    bool recordsLoadedAtCompletion = false;
    library.addEventListener(LoaderEvent::COMPLETE, &recordsLoadedAtCompletion, [&](const Event&) {
        recordsLoadedAtCompletion = true;
        for (qsizetype i = 0; i < library.numAssets(); ++i)
            recordsLoadedAtCompletion = recordsLoadedAtCompletion && library.getAssetItemInfoByIndex(i)->isLoaded;
    });
    ASSERT_TRUE(library.startLoadings());
    // Nothing arrives inside the call that started the loads.
    EXPECT_EQ(reports.completes, 0);
    EXPECT_TRUE(reports.progress.empty());
    EXPECT_TRUE(library.getAssetItemInfoByName(QStringLiteral("script"))->isLoading);
    // Until the file has arrived, the getter gives a null document and the phase stays below 1.
    EXPECT_TRUE(library.getXML(QStringLiteral("script")).isNull());
    EXPECT_LT(library.getAssetLoadedPhase(QStringLiteral("script")), 1.0);

    ASSERT_TRUE(runUntil([&] { return reports.completes > 0; }));
    // runUntil() stops at the first completion, so without these turns the count of exactly one
    // would prove little.
    spin();
    EXPECT_EQ(reports.completes, 1);
    EXPECT_TRUE(recordsLoadedAtCompletion);

    // Copies of a QDomDocument share their tree, so the library has to build a new one for each
    // call. If it gave out the same tree, the attribute set on the second would show up in the
    // first and in later calls.
    const QDomDocument first = library.getXML(QStringLiteral("script"));
    QDomDocument second = library.getXML(QStringLiteral("script"));
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.documentElement().tagName(), QStringLiteral("script"));
    second.documentElement().setAttribute(QStringLiteral("changed"), QStringLiteral("1"));
    EXPECT_FALSE(first.documentElement().hasAttribute(QStringLiteral("changed"))); // two separate documents
    EXPECT_EQ(first.toString(), library.getXML(QStringLiteral("script")).toString());

    EXPECT_EQ(library.getStyleSheet(QStringLiteral("style")), QStringLiteral("p { color: red; }"));
    EXPECT_EQ(library.getDisplayContent(QStringLiteral("face")).size(), QSize(7, 5));
    // The general getters return a variant whose alternative follows the asset's type; an unknown
    // name gives the empty alternative.
    EXPECT_TRUE(std::holds_alternative<QImage>(library.getAssetByName(QStringLiteral("face"))));
    EXPECT_TRUE(std::holds_alternative<QDomDocument>(library.getAssetByIndex(0)));
    EXPECT_TRUE(std::holds_alternative<QString>(library.getAssetByURL(QStringLiteral("data/style.css"))));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(library.getAssetByName(QStringLiteral("nothing"))));
    EXPECT_TRUE(library.getXML(QStringLiteral("nothing")).isNull());

    const auto record = library.getAssetItemInfoByName(QStringLiteral("style"));
    EXPECT_TRUE(record->isLoaded);
    EXPECT_FALSE(record->isLoading);
    // 17 is the length in bytes of "p { color: red; }". The record holds the real size, unlike the
    // library's totals, which use a fixed size for each type.
    EXPECT_EQ(record->bytesLoaded, 17);
    EXPECT_EQ(record->bytesTotal, 17);
    EXPECT_EQ(library.getAssetLoadedPhase(QStringLiteral("style")), 1.0);
    EXPECT_EQ(library.getAssetItemInfoByObject(record->loadingObject.get()), record);
    EXPECT_EQ(library.getAssetLoadedPhase(QStringLiteral("nothing")), 0.0);
    // The listener refers to locals of this test, so it is removed while they are still there.
    library.removeEventListeners(&recordsLoadedAtCompletion);
}

TEST_F(AssetLibraryTest, UnreadableFilesAreDroppedAndTheLibraryStillCompletes) {
    // One file that loads, one that does not exist and one that exists but is no picture: the last
    // two fail at different stages, and neither may hold up the completion.
    const QString good = write(QStringLiteral("strings.xml"), "<strings/>");
    const QString absent = missing(QStringLiteral("script.xml"));
    const QString notAnImage = write(QStringLiteral("broken.png"), "not a picture");
    LogCapture log;
    AssetLibrary library{QStringLiteral("dropping")};
    library.addDynamicAsset(absent, QStringLiteral("script"));
    library.addDynamicAsset(good, QStringLiteral("strings"));
    library.addDynamicAsset(notAnImage, QStringLiteral("broken"));
    Reports reports(library);
    ASSERT_TRUE(library.startLoadings());
    ASSERT_TRUE(runUntil([&] { return reports.completes > 0; }));
    spin();
    EXPECT_EQ(reports.completes, 1);
    EXPECT_FALSE(library.getXML(QStringLiteral("strings")).isNull());
    EXPECT_TRUE(library.getXML(QStringLiteral("script")).isNull());
    EXPECT_FALSE(library.getAssetItemInfoByName(QStringLiteral("script"))->isLoaded);
    EXPECT_TRUE(library.getDisplayContent(QStringLiteral("broken")).isNull());
    // The missing file, dropped before any report, no longer counts in the total.
    ASSERT_FALSE(reports.progress.empty());
    // An XML file counts as 10000 and an image as 100000. With the missing script the total would
    // be 120000; without it, 110000 is the most that may be reported.
    for (const auto& [loaded, total] : reports.progress)
        EXPECT_LE(total, 110000);
    // In the end only the strings file has loaded, so its 10000 is all that counts.
    EXPECT_EQ(reports.progress.back().first, 10000);
    // Repeated tries of one file still end in a single message.
    EXPECT_EQ(log.count("Can't load: reached maximum number of tries for TextLoader [" + absent + "] !"), 1);
    EXPECT_EQ(log.count("Can't load: reached maximum number of tries for ImageLoader [" + notAnImage + "] !"), 1);
    EXPECT_EQ(log.count("Cannot read width for image at " + notAnImage), 1);
}

// A text file past the loader's bound fails on its content, without being held; one at the bound loads.
TEST_F(AssetLibraryTest, TextFilesBeyondTheByteLimitFailAsUnusable) {
    // The absent file is there for contrast: it fails as well, but not on its content, so
    // failedOnContent() must tell the two failures apart.
    const struct {
        const char* what;
        qint64 bytes; // -1: no file
        bool loads;
        bool onContent;
    } cases[] = {
        {"at the limit", TextLoader::MAX_BYTES, true, false},
        {"one byte more", TextLoader::MAX_BYTES + 1, false, true},
        {"no file", -1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = c.bytes < 0 ? missing(QStringLiteral("absent.xml"))
                                         : write(QStringLiteral("big.xml"), QByteArray(c.bytes, 'x'));
        TextLoader loader;
        // Either outcome sets the flag, so the wait ends on failure too, and the checks below
        // decide whether the outcome was the right one.
        bool ended = false;
        loader.addEventListener(LoaderEvent::COMPLETE, &ended, [&](const Event&) { ended = true; });
        loader.addEventListener(LoaderEvent::IO_ERROR, &ended, [&](const Event&) { ended = true; });
        loader.load(path);
        ASSERT_TRUE(runUntil([&] { return ended; }));
        EXPECT_EQ(loader.isLoaded(), c.loads);
        EXPECT_EQ(loader.failedOnContent(), c.onContent);
        // A loader that failed must hold no data, not even the part that was read before the limit
        // was passed.
        EXPECT_EQ(loader.data().size(), c.loads ? c.bytes : 0);
        if (c.onContent) {
            EXPECT_TRUE(loader.errorText().startsWith(QLatin1String("larger than")))
                << loader.errorText().toStdString();
        }
    }
}

TEST_F(AssetLibraryTest, ProgressCountsEveryFileWithItsSimulatedSize) {
    // Large enough to arrive in several chunks.
    const QByteArray big = "<strings>" + QByteArray(3 * AssetLoader::CHUNK_SIZE, ' ') + "</strings>";
    struct Case {
        const char* name;
        std::vector<QString> files;
        int32_t total;
    };
    // The totals follow from the types and not from the real sizes: 10000 + 10000 = 20000 for two
    // XML files, and 10000 + 100000 = 110000 for an XML file and an image. The big file comes
    // first because the listener below watches record 0.
    const Case cases[] = {
        {"two xml files", {write("a.xml", big), write("b.xml", "<b/>")}, 20000},
        {"xml and image", {write("c.xml", big), writeImage("d.png", 2, 2)}, 110000},
    };
    for (const Case& c : cases) {
        AssetLibrary library{QStringLiteral("progress")};
        for (const QString& file : c.files)
            library.addDynamicAsset(file);
        Reports reports(library);
        std::vector<double> phases;
        // Notes the phase only while the big file is unfinished. It has to stay at 0.99 or less
        // then, so that a phase of 1 means loaded.
        library.addEventListener(LoaderEvent::PROGRESS, &phases, [&](const Event&) {
            if (!library.getAssetItemInfoByIndex(0)->isLoaded)
                phases.push_back(library.getAssetLoadedPhase(library.getAssetItemInfoByIndex(0)->name));
        });
        ASSERT_TRUE(library.startLoadings());
        ASSERT_TRUE(runUntil([&] { return reports.completes > 0; })) << c.name;

        ASSERT_GE(reports.progress.size(), 4u) << c.name;
        int32_t previous = 0;
        bool sawPartial = false;
        for (const auto& [loaded, total] : reports.progress) {
            EXPECT_EQ(total, c.total) << c.name;
            // The loaded figure may stand still between two reports but must not fall.
            EXPECT_GE(loaded, previous) << c.name;
            // Finished files add multiples of 10000, so a figure with a remainder, such as 2500,
            // can only come from a file that is partly read.
            sawPartial = sawPartial || (loaded > 0 && loaded < total && loaded % 10000 != 0);
            previous = loaded;
        }
        EXPECT_TRUE(sawPartial) << c.name << ": the big file reports its own fraction";
        EXPECT_EQ(reports.progress.back(), std::make_pair(c.total, c.total)) << c.name;
        EXPECT_EQ(library.bytesLoaded(), c.total);
        for (double phase : phases)
            EXPECT_LE(phase, 0.99) << c.name;
        // The vector belongs to this pass of the loop and is destroyed before the library, so its
        // listener goes first.
        library.removeEventListeners(&phases);
    }
}

TEST_F(AssetLibraryTest, CacheAvoidanceAppendsARandomParameter) {
    const QString file = write(QStringLiteral("strings.xml"), "<strings/>");
    // The URLs are checked straight after the start, before the loop turns. With fewer slots, an
    // asset still waiting might not have its final URL yet.
    AssetLibrary library{QStringLiteral("cache"), 3}; // all three start at once
    const auto plain = library.addDynamicAsset(file, QStringLiteral("plain"));
    const auto withQuery = library.addDynamicAsset(file + QStringLiteral("?v=2"), QStringLiteral("query"), true);
    const auto withoutQuery = library.addDynamicAsset(file, QStringLiteral("bare"), true);
    Reports reports(library);
    ASSERT_TRUE(library.startLoadings());
    EXPECT_EQ(plain->loadingObject->url(), file);
    // The added parameter is "r=" and one to seven digits. It is joined with "&" when the URL
    // already has a query and with "?" when it has none; the asset added without the flag keeps
    // its URL unchanged.
    const QRegularExpression number(QStringLiteral("^r=(\\d{1,7})$"));
    const QString queried = withQuery->loadingObject->url();
    EXPECT_TRUE(queried.startsWith(file + QStringLiteral("?v=2&"))) << queried.toStdString();
    EXPECT_TRUE(number.match(queried.section(u'&', 1)).hasMatch()) << queried.toStdString();
    const QString bare = withoutQuery->loadingObject->url();
    EXPECT_TRUE(bare.startsWith(file + QStringLiteral("?"))) << bare.toStdString();
    EXPECT_TRUE(number.match(bare.section(u'?', 1)).hasMatch()) << bare.toStdString();
    // The query does not stop the file from being read.
    ASSERT_TRUE(runUntil([&] { return reports.completes > 0; }));
    EXPECT_FALSE(library.getXML(QStringLiteral("query")).isNull());
    EXPECT_FALSE(library.getXML(QStringLiteral("bare")).isNull());
}

TEST_F(AssetLibraryTest, TheQueueStartsNoMoreThanItsSlots) {
    std::vector<std::shared_ptr<TextLoader>> loaders;
    std::vector<QString> order; // "open:i" and "done:i" as they happen
    LoadingQueue queue;
    // Two slots for three loaders, so exactly one has to wait.
    queue.setSlots(2);
    for (int i = 0; i < 3; ++i) {
        auto loader = std::make_shared<TextLoader>();
        loader->addEventListener(LoaderEvent::OPEN, &order,
                                 [&order, i](const Event&) { order.push_back(QStringLiteral("open:%1").arg(i)); });
        loader->addEventListener(LoaderEvent::COMPLETE, &order,
                                 [&order, i](const Event&) { order.push_back(QStringLiteral("done:%1").arg(i)); });
        queue.addTextLoader(loader, write(QStringLiteral("q%1.xml").arg(i), "<q/>"));
        loaders.push_back(std::move(loader));
    }
    Reports reports(queue);
    // A queue starts out paused: adding loaders opens nothing until resume(), which fills the free
    // slots at once.
    EXPECT_TRUE(queue.paused());
    EXPECT_EQ(queue.numLoading(), 0u);
    queue.resume();
    EXPECT_EQ(queue.numLoading(), 2u);
    EXPECT_EQ(queue.numWaiting(), 1u);
    EXPECT_FALSE(loaders[2]->isLoading());
    ASSERT_TRUE(runUntil([&] { return reports.completes > 0; }));
    // Gives the place of an entry in the recorded order, or the length of the list if the entry is
    // not there.
    const auto position = [&](const QString& entry) {
        return std::find(order.begin(), order.end(), entry) - order.begin();
    };
    // Either of the first two may finish first. The third may open as soon as one slot is free, so
    // the earlier of the two is what counts.
    EXPECT_GT(position("open:2"), std::min(position("done:0"), position("done:1")));
    for (const auto& loader : loaders) {
        EXPECT_TRUE(loader->isLoaded());
        // The loaders were declared before the list and outlive it, so their listeners must not
        // keep pointing at it.
        loader->removeEventListeners(&order);
    }
}

TEST_F(AssetLibraryTest, FailedItemsAreRetriedUpToTheLimitAndFreeTheirSlot) {
    const QString absent = missing(QStringLiteral("absent.xml"));
    LogCapture log;
    LoadingQueue queue;
    // Retries come on top of the first try: 1 + 2 = 3 attempts, and the loader reports an error
    // for each of them.
    queue.setMaximumRetries(2);
    auto failing = std::make_shared<TextLoader>();
    auto good = std::make_shared<TextLoader>();
    int failures = 0;
    failing->addEventListener(LoaderEvent::IO_ERROR, &failures, [&](const Event&) { ++failures; });
    queue.addTextLoader(failing, absent);
    queue.addTextLoader(good, write(QStringLiteral("good.xml"), "<g/>"));
    Reports reports(queue);
    queue.resume();
    ASSERT_TRUE(runUntil([&] { return reports.completes > 0; }));
    spin();
    EXPECT_EQ(failures, 3);
    // The file behind the failing one still loads, and the queue completes once although one of
    // its items never did.
    EXPECT_TRUE(good->isLoaded());
    EXPECT_EQ(reports.completes, 1);
    EXPECT_FALSE(failing->errorText().isEmpty());
    EXPECT_EQ(log.count("Can't load: reached maximum number of tries for TextLoader [" + absent + "] !"), 1);
    failing->removeEventListeners(&failures);
}

TEST_F(AssetLibraryTest, AssetsWithoutALoaderStopStartLoadings) {
    LogCapture log;
    AssetLibrary library{QStringLiteral("video")};
    // A video has a known type but no loader, and a text file has no type at all. Both can be
    // added; the trouble shows only at the start.
    library.addDynamicAsset(QStringLiteral("intro.mp4"), QStringLiteral("intro"));
    library.addDynamicAsset(QStringLiteral("readme.txt"), QStringLiteral("readme"));
    EXPECT_EQ(library.getAssetItemInfoByName(QStringLiteral("intro"))->type, AssetType::VIDEO);
    EXPECT_EQ(library.getAssetItemInfoByName(QStringLiteral("readme"))->type, QString());
    Reports reports(library);
    // The refusal is told by the return value alone. No completion follows, unlike with an empty
    // library, so a caller that ignores the result would wait for nothing.
    EXPECT_FALSE(library.startLoadings());
    EXPECT_FALSE(library.getAssetItemInfoByName(QStringLiteral("intro"))->isLoading);
    EXPECT_EQ(reports.completes, 0);
    EXPECT_EQ(log.count("AssetLibrary :: startLoads :: can't start loading of asset [intro.mp4] type 'video'!"), 1);
}

TEST_F(AssetLibraryTest, RegistryAndRecordsMovedBetweenLibraries) {
    EXPECT_EQ(AssetLibrary::getLibrary(QStringLiteral("registry-none")), nullptr);
    // Held by pointer so that it can be destroyed in the middle of the test, while the second
    // library of the same name lives on.
    auto data = std::make_unique<AssetLibrary>(QStringLiteral("registry-data"));
    AssetLibrary sameName{QStringLiteral("registry-data")};
    // With two libraries under one name, the lookup gives the one registered first.
    EXPECT_EQ(AssetLibrary::getLibrary(QStringLiteral("registry-data")), data.get());

    AssetLibrary additional{QStringLiteral("registry-additional")};
    additional.addDynamicAsset(write(QStringLiteral("extra.xml"), "<extra/>"), QStringLiteral("extra"));
    Reports reports(additional);
    ASSERT_TRUE(additional.startLoadings());
    ASSERT_TRUE(runUntil([&] { return reports.completes > 0; }));
    // The records are shared and not copied, so the second library can give out the loaded XML
    // without a load of its own.
    for (qsizetype i = 0; i < additional.numAssets(); ++i)
        data->addAssetItemInfo(additional.getAssetItemInfoByIndex(i));
    EXPECT_EQ(data->getXML(QStringLiteral("extra")).documentElement().tagName(), QStringLiteral("extra"));

    data->dispose();
    EXPECT_EQ(data->numAssets(), 0);
    // Disposing takes the library out of the registry, and the name then leads to the next one
    // registered under it.
    EXPECT_EQ(AssetLibrary::getLibrary(QStringLiteral("registry-data")), &sameName);
    EXPECT_EQ(additional.numAssets(), 1); // the shared record stays with the other library
    // The destructor runs on a library that is already disposed, and must not take the other
    // library's entry out with it.
    data.reset();
    EXPECT_EQ(AssetLibrary::getLibrary(QStringLiteral("registry-data")), &sameName);
}

// Under the sanitizers: a library destroyed by its own completion listener, and one destroyed
// while its loads are in flight, must not be called into afterwards.
TEST_F(AssetLibraryTest, LibrariesMayDieDuringReportsAndLoads) {
    const QString a = write(QStringLiteral("a.xml"), "<a/>");
    const QString b = write(QStringLiteral("b.xml"), "<b/>");
    auto library = std::make_unique<AssetLibrary>(QStringLiteral("dying"));
    library->addDynamicAsset(a);
    library->addDynamicAsset(b);
    bool destroyed = false;
    // The library is destroyed while it is still reporting, so the code that called this listener
    // must not touch it on return. The listener goes with the library and needs no removal.
    library->addEventListener(LoaderEvent::COMPLETE, &destroyed, [&](const Event&) {
        library.reset();
        destroyed = true;
    });
    ASSERT_TRUE(library->startLoadings());
    ASSERT_TRUE(runUntil([&] { return destroyed; }));
    spin();

    auto inFlight = std::make_unique<AssetLibrary>(QStringLiteral("dying"));
    inFlight->addDynamicAsset(a);
    inFlight->addDynamicAsset(b);
    Reports reports(*inFlight);
    ASSERT_TRUE(inFlight->startLoadings());
    // The library dies before the Reports here. Without this call, the destructor of the Reports
    // would reach into a destroyed object.
    reports.forget();
    inFlight.reset();
    // There is no event to wait for, as the point is that nothing arrives. The extra turns give
    // the cut-off loads time to send whatever they still might.
    spin(50);
    EXPECT_EQ(reports.completes, 0);
}
