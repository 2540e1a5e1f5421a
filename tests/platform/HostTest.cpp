/*
 * Drives the two hosts, one without a window and one with, and checks what reaches the stage, the
 * focused field and the shared device state. Input enters as host calls or as Qt events sent
 * straight to the window, so each result can be read on the next line. The clock, frame count,
 * device info and data directory variable are shared by the whole process, so tests compare with a
 * value read first or put the old one back. Fields and counters live on the test's stack, so they
 * are unhooked from the stage before they go out of scope.
 */
#include "display/DisplayEvents.h"
#include "display/InputFocusTarget.h"
#include "display/Sprite.h"
#include "foundation/AppUtils.h"
#include "foundation/Clock.h"
#include "foundation/FrameTicker.h"
#include "platform/DataDirectory.h"
#include "platform/DesktopKeys.h"
#include "platform/DeviceOptions.h"
#include "platform/HeadlessHost.h"
#include "platform/LinkOpener.h"
#include "platform/StageFit.h"
#include "platform/WindowHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace tessaru;

namespace {
// A minimal text field: keeps what it is given.
class Field : public InputFocusTarget {
public:
    // Commit text is added for good, while the preedit replaces the last one: it is the whole of
    // the text still being composed, and an empty one ends the composition. The replacement range
    // is ignored.
    void inputMethodCommit(const QString& commit, const QString& preedit, int, int) override {
        text += commit;
        composing = preedit;
    }
    // The return value says whether the field used the key; false leaves it for others. Backspace
    // is used up even on an empty text, where chop does nothing.
    bool inputKeyPress(int key, const QString& typed, Qt::KeyboardModifiers) override {
        if (key == Qt::Key_Backspace) {
            text.chop(1);
            return true;
        }
        // Keys that type nothing are refused, and so is the back key even if it comes with text,
        // so that back can still leave the screen while a field has focus.
        if (typed.isEmpty() || key == KeyCode::BACK)
            return false;
        text += typed;
        return true;
    }
    QRectF inputRectangle() const override { return QRectF(10, 20, 200, 40); }
    QString surroundingText() const override { return text; }
    // The cursor stays at the end, which fits the edits above: they append or cut there.
    int cursorPosition() const override { return static_cast<int>(text.size()); }
    void focusIn() override { ++focusIns; }
    void focusOut() override { ++focusOuts; }

    QString text;
    QString composing;
    int focusIns{0};
    int focusOuts{0};
};
} // namespace

// A frame is due each 1000/60, about 16.7 ms, and time left over is carried to the next call.
// After the full second, 10 ms gives no frame; another 10 ms makes 20, which gives one and leaves
// about 3.3 ms. The clock moves by the full amount even when no frame runs, hence 1020 at the end.
TEST(HeadlessHost, AdvanceRunsSixtyFramesASecondOnTheManualClock) {
    HeadlessHost host(10, 10);
    // Both counters are static and may have moved in earlier tests, so the checks are on
    // differences.
    const int64_t start = Clock::msSinceStart();
    const int64_t frames = FrameTicker::frameCount();
    EXPECT_EQ(host.advance(1000), 60);
    EXPECT_EQ(Clock::msSinceStart(), start + 1000);
    EXPECT_EQ(FrameTicker::frameCount(), frames + 60);
    EXPECT_EQ(host.advance(10), 0); // 10 ms later: no 60 Hz step yet
    EXPECT_EQ(host.advance(10), 1);
    EXPECT_EQ(host.advance(0), 0);
    EXPECT_EQ(Clock::msSinceStart(), start + 1020);
}

TEST(HeadlessHost, TypingGoesToTheFocusedField) {
    HeadlessHost host(10, 10);
    Field field;
    // This letter must be dropped, not kept for later: the field's text below is exactly "Aiko".
    host.type(QStringLiteral("x")); // nothing focused: a key press nobody takes
    host.stage().setFocus(&field);
    EXPECT_EQ(field.focusIns, 1);
    host.type(QStringLiteral("Aiko"));
    EXPECT_EQ(field.text, QStringLiteral("Aiko"));
    host.key(Qt::Key_Backspace);
    EXPECT_EQ(field.text, QStringLiteral("Aik"));
    EXPECT_FALSE(host.back()); // the field does not take the back key; nobody else does here
    // The field is destroyed before the host, being declared after it, so the stage must let go of
    // it first.
    host.stage().clearFocus(&field);
    EXPECT_EQ(field.focusOuts, 1);
    EXPECT_EQ(host.stage().focus(), nullptr);
}

// LinkOpener is static, yet the living host receives its links. A refused string returns false and
// leaves no entry, and the query string is kept unchanged.
TEST(HeadlessHost, RecordsLinksInsteadOfOpeningThem) {
    HeadlessHost host(10, 10);
    EXPECT_TRUE(LinkOpener::open(QStringLiteral("https://tessaru.app/?a=1&b=2"), QStringLiteral("_blank")));
    EXPECT_FALSE(LinkOpener::open(QStringLiteral("not a url")));
    EXPECT_EQ(host.openedLinks(), QStringList{QStringLiteral("https://tessaru.app/?a=1&b=2")});
}

TEST(DeviceOptions, ParsesTheDeviceAndFeedsAppUtils) {
    const auto headless = DeviceOptions::parse({"--size", "1170x2532", "--gallery", "--headless", "--out", "shots"});
    EXPECT_TRUE(headless.errors.isEmpty());
    EXPECT_TRUE(headless.gallery && headless.headless);
    EXPECT_EQ(headless.outDir, QStringLiteral("shots"));
    // A second parse without --headless, because --data-dir is refused together with it.
    const auto o = DeviceOptions::parse(
        {"--size", "1170x2532", "--dpi", "460", "--os", "ios", "--data-dir", "/tmp/tessaru-test-data"});
    EXPECT_TRUE(o.errors.isEmpty());
    EXPECT_EQ(o.size, QSize(1170, 2532));
    // Puts the parsed values into process-wide state: AppUtils for the device and an environment
    // variable for the data directory.
    o.apply();
    EXPECT_TRUE(AppUtils::isIOS());
    EXPECT_TRUE(AppUtils::isNotchedIPhone());
    EXPECT_NEAR(AppUtils::getScreenDensityScale(), 460.0 / 96.0, 1e-12);
    EXPECT_EQ(AppUtils::getSafeAreaTop(), 173);
    EXPECT_EQ(AppUtils::getSafeAreaBottom(), 86);
    EXPECT_EQ(qEnvironmentVariable("TESSARU_DATA_DIR"), QStringLiteral("/tmp/tessaru-test-data"));

    // A later apply replaces the density of 460/96 set above; a desktop without --dpi gets a scale
    // of exactly 1.
    DeviceOptions::parse({"--os", "desktop"}).apply();
    EXPECT_DOUBLE_EQ(AppUtils::getScreenDensityScale(), 1.0);

    // Each list has one mistake and must give one message. 8193 is one past the largest side, and
    // a width of 0 is reported like a malformed size.
    struct Bad {
        QStringList args;
        const char* error;
    } bad[] = {{{"--size", "1080"}, "WIDTHxHEIGHT"},
               {{"--size", "0x10"}, "WIDTHxHEIGHT"},
               {{"--size", "8193x100"}, "at most 8192"},
               {{"--dpi", "abc"}, "--dpi"},
               {{"--os", "beos"}, "--os"},
               {{"--dpi"}, "needs a value"},
               {{"--colour", "red"}, "Unknown option --colour"},
               {{"gallery"}, "Unexpected argument \"gallery\""},
               {{"--headless", "--out", "shots", "--data-dir", "/tmp/x"}, "--data-dir cannot be used with --headless"}};
    for (const auto& b : bad) {
        const QStringList errors = DeviceOptions::parse(b.args).errors;
        // An assertion, because the next line reads errors[0], which must exist.
        ASSERT_EQ(errors.size(), 1) << b.args.join(' ').toStdString();
        EXPECT_TRUE(errors[0].contains(QLatin1String(b.error))) << errors[0].toStdString();
    }
    EXPECT_TRUE(DeviceOptions::parse({"--help"}).help);
    EXPECT_TRUE(DeviceOptions::parse({"--version"}).version);
}

// The second argument is the memory in bytes, 0 when unknown. 8192 x 8192 is 67,108,864 pixels,
// and 2048 MB for them comes to 32 bytes a pixel. At that rate 1080 x 2340 needs about 77 MB and
// fits in 1 GiB.
TEST(DeviceOptions, RefusesSizesWhoseScreenImagesDoNotFitInMemory) {
    const int64_t gib = int64_t{1} << 30;
    EXPECT_TRUE(DeviceOptions::checkSize({8192, 8192}, 0).isEmpty()); // memory unknown: the side limit only
    EXPECT_TRUE(DeviceOptions::checkSize({1080, 2340}, gib).isEmpty());
    const QString refused = DeviceOptions::checkSize({8192, 8192}, gib);
    EXPECT_TRUE(refused.contains(QLatin1String("needs about 2048 MB"))) << refused.toStdString();
    EXPECT_TRUE(refused.contains(QLatin1String("1024 MB"))) << refused.toStdString();
}

// An empty string means the folder can be used; otherwise the string is the reason. An empty path
// gives no reason either.
TEST(DataDirectory, GivesTheReasonProgressCannotBeSaved) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_TRUE(DataDirectory::checkWritable({}).isEmpty());
    EXPECT_TRUE(DataDirectory::checkWritable(dir.path()).isEmpty());
    // Two missing levels: the check makes the folder with its parents, and the folder stays
    // afterwards.
    const QString fresh = dir.filePath(QStringLiteral("new/deeper"));
    EXPECT_TRUE(DataDirectory::checkWritable(fresh).isEmpty());
    EXPECT_TRUE(QFileInfo(fresh).isDir());
    // Hidden entries are counted too, so a probe file with a leading dot would also be noticed.
    EXPECT_TRUE(QDir(fresh).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)); // the probe is gone

    QFile file(dir.filePath(QStringLiteral("a-file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(DataDirectory::checkWritable(file.fileName()).contains(QLatin1String("is a file, not a folder")));
    // A folder cannot be made beneath a plain file, so this fails at the making, not at the
    // writing.
    EXPECT_TRUE(DataDirectory::checkWritable(file.fileName() + QStringLiteral("/inside"))
                    .contains(QLatin1String("cannot be made")));
    // Even for root, /proc takes no new files.
    EXPECT_TRUE(DataDirectory::checkWritable(QStringLiteral("/proc")).contains(QLatin1String("cannot be written")));
}

TEST(DesktopKeys, BackIsEscapeAltLeftAndBackspaceOutsideTextAndPageUpIsNotBack) {
    // One key press as the window gets it, whether a text field has focus, and the key the stage
    // should see.
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool textFocused;
        int stageKey;
    };
    // Focus changes the meaning of Escape and Backspace, but Key_Back is back even during editing.
    // Left needs Alt to count as back, and a key without a rule passes through unchanged.
    const Case cases[] = {
        {Qt::Key_Escape, {}, false, KeyCode::BACK},
        {Qt::Key_Escape, {}, true, Qt::Key_Escape}, // ends editing first
        {Qt::Key_Back, {}, true, KeyCode::BACK},
        {Qt::Key_Left, Qt::AltModifier, false, KeyCode::BACK},
        {Qt::Key_Left, {}, false, Qt::Key_Left},
        {Qt::Key_Backspace, {}, false, KeyCode::BACK},
        {Qt::Key_Backspace, {}, true, Qt::Key_Backspace},
        {Qt::Key_PageUp, {}, false, KeyCode::PAGE_UP},
        {Qt::Key_PageDown, {}, false, Qt::Key_PageDown},
        {Qt::Key_A, Qt::ControlModifier, true, Qt::Key_A},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopKeys::toStage(c.key, c.modifiers, c.textFocused), c.stageKey) << c.key;
    EXPECT_TRUE(DesktopKeys::isBackButton(Qt::BackButton));
    EXPECT_FALSE(DesktopKeys::isBackButton(Qt::LeftButton));
}

TEST(WindowHost, AnUnusedBackKeyLeavesTheWindowAsItIs) {
    for (const char* os : {"android", "desktop"}) {
        WindowHost window(DeviceOptions::parse({"--size", "200x400", "--os", os}));
        window.start();
        QCoreApplication::processEvents();
        for (int key : {Qt::Key_Escape, Qt::Key_PageUp, Qt::Key_Back}) {
            // Qt creates events as accepted, so finding it not accepted shows that the window
            // turned it down. Nothing listens on this stage, so no key is used.
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(&window, &press);
            EXPECT_FALSE(press.isAccepted()) << os << key;
        }
        // Lets a queued close or minimise take effect before the window is looked at.
        QCoreApplication::processEvents();
        EXPECT_TRUE(window.isVisible()) << os;
        EXPECT_FALSE(window.windowStates().testFlag(Qt::WindowMinimized)) << os;
    }
}

// A phone too large for the screen is shown as the same phone at a lower density: the stage is the
// window's size, painted straight into the window, its lengths in units as they were; the window
// keeps showing it pixel for pixel (it is no narrower than the narrowest phone laid out).
TEST(WindowHost, APhoneTooLargeForTheScreenIsDrawnAtTheWindowsSize) {
    // The device info belongs to the whole process, so it is put back at the end for later tests.
    const DeviceInfo saved = AppUtils::getDeviceInfo();
    const DeviceOptions options = DeviceOptions::parse({"--size", "1080x2340", "--dpi", "460", "--os", "android"});
    options.apply();
    // Worked out before the window exists, because the window lowers the density. The width in
    // units holds if pixels and density shrink by the same ratio, which is checked below.
    const double unitsWide = 1080 / AppUtils::getScreenDensityScale();
    {
        // The inner scope ends the window's life before the old device info returns.
        WindowHost window(options);
        ASSERT_LT(window.height(), 2340) << "the offscreen screen is expected to be smaller than the phone";
        window.start();
        QCoreApplication::processEvents();
        Stage& stage = window.stage();
        EXPECT_EQ(QSize(stage.stageWidth(), stage.stageHeight()), window.size());
        EXPECT_EQ(window.viewScale(), 1.0);
        EXPECT_FALSE(window.isLetterboxed());
        EXPECT_FALSE(stage.paintsOwnFrame());
        // The density is read anew here. One unit of slack allows for the window's whole-pixel
        // size.
        EXPECT_NEAR(stage.stageWidth() / AppUtils::getScreenDensityScale(), unitsWide, 1.0);
    }
    AppUtils::setDeviceInfo(saved);
}

TEST(WindowHost, LetterboxesAWideWindowAndRelaysAPortraitOne) {
    WindowHost window(DeviceOptions::parse({"--size", "400x800", "--os", "desktop"}));
    Stage& stage = window.stage();
    window.start();
    QCoreApplication::processEvents();
    // Measured, not assumed to be 400 x 800, since a window can come out smaller than asked for.
    const QSize start(stage.stageWidth(), stage.stageHeight());
    const double base = window.viewScale();
    int resizes = 0;
    // The counter's address names the listener's owner, and the same address removes it at the
    // end.
    stage.addEventListener(StageEvent::RESIZE, &resizes, [&](const Event&) { ++resizes; });
    auto box = stage.addChild(std::make_shared<Sprite>());
    box->graphics().beginFill(0xFFFFFF);
    box->graphics().drawRect(0, 0, 100, 100);
    box->graphics().endFill();
    int presses = 0;
    box->addEventListener(MouseEvent::MOUSE_DOWN, &presses, [&](const Event&) { ++presses; });

    // A landscape window keeps the old stage and zooms it, so no RESIZE is sent. With a 400 x 800
    // stage the scale is 300/800 = 0.375, the stage shows 150 wide, and each side bar is (600 -
    // 150)/2 = 225.
    window.resize(600, 300);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isLetterboxed());
    EXPECT_EQ(QSize(stage.stageWidth(), stage.stageHeight()), start);
    EXPECT_EQ(resizes, 0);
    EXPECT_NEAR(window.viewScale(), 300.0 / start.height(), 1e-9);
    EXPECT_GT(window.viewOffset().x(), 0);
    // A press on the stage's top-left corner, right of the bar, lands on the box.
    const QPointF corner = window.viewOffset() + QPointF(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, corner, corner, Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&window, &press);
    EXPECT_EQ(presses, 1);
    // Window pixels are divided by the scale: 5/0.375 is about 13.3 stage pixels, well within the
    // box of 100.
    EXPECT_NEAR(stage.pointerPosition().x(), 5 / window.viewScale(), 1e-6);
    // Without the release the pointer would still be down, and the isPointerDown check after the
    // bar press would mean nothing.
    QMouseEvent up(QEvent::MouseButtonRelease, corner, corner, Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(&window, &up);
    // Content beyond the stage's edge (the next page of a slide) lies under the bar: a press
    // there reaches nothing.
    auto beyond = stage.addChild(std::make_shared<Sprite>());
    beyond->graphics().beginFill(0xFFFFFF);
    beyond->graphics().drawRect(start.width(), 0, 400, start.height());
    beyond->graphics().endFill();
    int beyondPresses = 0;
    beyond->addEventListener(MouseEvent::MOUSE_DOWN, &beyondPresses, [&](const Event&) { ++beyondPresses; });
    // Ten window pixels right of the stage's edge. At a scale of 0.375 that is stage x of about
    // 426.7, where the second sprite is drawn, so the press would hit it if the window passed it
    // on.
    const QPointF inBar(window.viewOffset().x() + start.width() * window.viewScale() + 10, 100);
    QMouseEvent barPress(QEvent::MouseButtonPress, inBar, inBar, Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&window, &barPress);
    EXPECT_EQ(beyondPresses, 0);
    EXPECT_FALSE(stage.isPointerDown());
    beyond->removeEventListeners(&beyondPresses);

    // An upright window gets a stage of its own shape at the starting scale. This is the one
    // RESIZE so far; the landscape step added none.
    window.resize(300, 500);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.isLetterboxed());
    EXPECT_EQ(window.viewScale(), base);
    EXPECT_EQ(window.viewOffset(), QPointF());
    EXPECT_EQ(QSize(stage.stageWidth(), stage.stageHeight()),
              QSize(static_cast<int>(std::lround(300 / base)), static_cast<int>(std::lround(500 / base))));
    EXPECT_EQ(resizes, 1);

    // Below the narrowest phone the stage keeps that phone's size, zoomed out to the window.
    window.resize(150, 250);
    QCoreApplication::processEvents();
    // The minimum sizes are in points, so they are turned into stage pixels first. The stage may
    // exceed one minimum, as it keeps a phone's shape.
    const double d = StageFit::pixelsPerPoint(AppUtils::getScreenDensityScale());
    EXPECT_TRUE(window.isLetterboxed());
    EXPECT_GE(stage.stageWidth(), StageFit::MIN_WIDTH * d);
    EXPECT_GE(stage.stageHeight(), StageFit::MIN_HEIGHT * d);
    EXPECT_LT(window.viewScale(), base);
    EXPECT_LE(stage.stageWidth() * window.viewScale(), 150 + 0.5);
    // The listeners refer to local counters that are destroyed before the window and its stage.
    box->removeEventListeners(&presses);
    stage.removeEventListeners(&resizes);
}

TEST(WindowHost, TranslatesInputToTheStageAndPaintsFrames) {
    DeviceOptions options = DeviceOptions::parse({"--size", "400x800", "--os", "desktop"});
    WindowHost window(options);
    Stage& stage = window.stage();
    auto box = stage.addChild(std::make_shared<Sprite>());
    box->graphics().beginFill(0xFFFFFF);
    box->graphics().drawRect(0, 0, 400, 100);
    box->graphics().endFill();
    int clicks = 0;
    box->addEventListener(MouseEvent::CLICK, &clicks, [&](const Event&) { ++clicks; });
    int backs = 0;
    // The key is read from the stage, not from the event. Calling preventDefault marks it as used,
    // which makes the window accept the Qt event; without it the press would be turned down.
    stage.addEventListener(StageEvent::KEY_DOWN, &backs, [&](const Event&) {
        if (stage.keyCode() == KeyCode::BACK) {
            ++backs;
            stage.preventDefault();
        }
    });
    window.start();
    QCoreApplication::processEvents();

    // Window pixels per stage pixel, so that the press lands on stage point (50, 50) whatever
    // width the window got. In a window 200 wide the press is at 25 and the stage still reports
    // 50.
    const double scale = window.width() / 400.0;
    const QPointF inside(50 * scale, 50 * scale);
    QMouseEvent press(QEvent::MouseButtonPress, inside, inside, Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, inside, inside, Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(&window, &press);
    QCoreApplication::sendEvent(&window, &release);
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(stage.pointerPosition().x(), 50, 1e-6);

    // Sent while no field has focus: with one, Escape would reach the stage as Escape and not as
    // back.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &escape);
    EXPECT_EQ(backs, 1);
    EXPECT_TRUE(escape.isAccepted());
    // The mouse's back button takes the same path as the back key, and over the box it adds no
    // click.
    QMouseEvent backButton(QEvent::MouseButtonPress, inside, inside, Qt::BackButton, Qt::BackButton, {});
    QCoreApplication::sendEvent(&window, &backButton);
    EXPECT_EQ(backs, 2);
    EXPECT_EQ(clicks, 1);

    Field field;
    stage.setFocus(&field);
    QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImSurroundingText);
    // Set after the focus, so the query must ask the field for its present text.
    field.text = QStringLiteral("Ki");
    QCoreApplication::sendEvent(&window, &query);
    EXPECT_TRUE(query.value(Qt::ImEnabled).toBool());
    EXPECT_EQ(query.value(Qt::ImSurroundingText).toString(), QStringLiteral("Ki"));
    // One event carries both parts: "mi" is committed, making "Kimi", while "ta" is still being
    // composed and stays out of the text.
    QInputMethodEvent compose(QStringLiteral("ta"), {});
    compose.setCommitString(QStringLiteral("mi"));
    QCoreApplication::sendEvent(&window, &compose);
    EXPECT_EQ(field.text, QStringLiteral("Kimi"));
    EXPECT_EQ(field.composing, QStringLiteral("ta"));
    stage.clearFocus(&field);

    box->removeEventListeners(&clicks);
    stage.removeEventListeners(&backs);
}
