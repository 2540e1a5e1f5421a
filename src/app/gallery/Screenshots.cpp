/*
 * Takes pictures of the running game at the scales 1 and 3. The table in scenes() gives each
 * picture a name, the profile to store beforehand and a function that leads to the screen. For
 * each entry writePngs fills a new data folder, launches the game on a headless host and lets a
 * Tour tap, type and wait until the screen is reached, then grabs it. The first screen that cannot
 * be reached or written ends the run with an error. After a full run the pictures of
 * GalleryScreens and GalleryProfiles are added.
 */
#include "Screenshots.h"

#include "GalleryProfiles.h"
#include "GalleryScreens.h"

#include "analytics/AnalyticsUtils.h"
#include "analytics/DroppingAnalyticsClient.h"
#include "app/ApplicationFrame1.h"
#include "app/ApplicationFrame2.h"
#include "app/HeadlessLaunch.h"
#include "app/Main.h"
#include "foundation/AppUtils.h"
#include "foundation/AssetLoader.h"
#include "foundation/Clock.h"
#include "game/DrawingPad.h"
#include "game/FinishPage.h"
#include "game/GameField.h"
#include "game/GamePage.h"
#include "game/GamePiece.h"
#include "game/HeadsUpDisplay.h"
#include "game/KanaCardPage.h"
#include "game/KanaChartPage.h"
#include "game/StatsPage.h"
#include "model/GameState.h"
#include "model/LearningProfile.h"
#include "model/LocalStore.h"
#include "model/ProfileManager.h"
#include "pages/PageViewer.h"
#include "pages/TooltipViewer.h"
#include "platform/HeadlessHost.h"
#include "screens/AboutPage.h"
#include "screens/MainPage.h"
#include "ui/EmptyMobileButton.h"
#include "ui/ImageLibrary.h"
#include "ui/KanaStrokesSprite.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

namespace tessaru {

namespace {

constexpr double WIDTH_UNITS = 360;
constexpr double HEIGHT_UNITS = 780;
// Long enough for the cover's fade and any slide.
constexpr double SETTLE_MS = 2500;

// The density follows the scale like the size does: scale 3 gives 288 dpi and 1080 × 2340 pixels.
DeviceInfo phoneAt(double scale) {
    DeviceInfo info;
    info.system = OperatingSystem::Android;
    info.operatingSystemText = QStringLiteral("Android 13");
    info.manufacturer = QStringLiteral("Android");
    info.runtime = RuntimeKind::Application;
    info.dpi = 96.0 * scale;
    info.screenWidth = static_cast<int>(WIDTH_UNITS * scale);
    info.screenHeight = static_cast<int>(HEIGHT_UNITS * scale);
    return info;
}

// The moment of every picture is reached through what a learner taps.
class Tour {
public:
    // Keeps references only, so the launch and the host must outlive the tour.
    Tour(HeadlessLaunch& launch, HeadlessHost& host) : m_launch(launch), m_host(host) {}

    // Null as long as the launch has no main object; top(), still() and menu() pass that on as
    // null or false.
    [[nodiscard]] PageViewer* viewer() const { return m_launch.main() ? m_launch.main()->pageViewer().get() : nullptr; }
    [[nodiscard]] AbstractPage* top() const {
        return viewer() && !viewer()->pages().empty() ? viewer()->pages().back().get() : nullptr;
    }
    // Taps the middle of the node's bounds on the stage, so the input takes the same way as a
    // finger's. True means only that the tap was sent; whether it had an effect is for a following
    // until() to find out.
    bool tap(const DisplayObject* node) {
        if (!node)
            return fail("what is to be tapped is not there");
        const QPointF p = node->getBounds(&m_host.stage()).center();
        m_host.tap(p.x(), p.y());
        return true;
    }
    // The viewer shows its top page and no slide is running.
    [[nodiscard]] bool still() const {
        // The position counts pages from 0, so with three pages the viewer is at rest on the top
        // one at exactly 2.
        const PageViewer* v = viewer();
        return v && !v->isMoving() && v->position() == static_cast<double>(v->pages().size() - 1);
    }
    // Runs frames until `condition` holds and the viewer is still, at most `ms` of the clock; when it
    // does not, why() says what was waited for.
    bool until(const std::function<bool()>& condition, const char* what, double ms = 8000) {
        // Counted in whole frames, rounded up, of the launch's clock and not of real time, so a
        // slow machine does not shorten the wait.
        const auto frames = static_cast<int>(std::ceil(ms / HeadlessHost::FRAME_MS));
        for (int frame = 0; frame < frames; ++frame) {
            // Tested before the first frame, so a condition that already holds costs no time. It
            // is called again for each frame and should change nothing.
            if (condition() && still())
                return true;
            m_launch.advance(HeadlessHost::FRAME_MS);
        }
        // Reads, for example, "the main menu did not happen within 8 s", so `what` has to be a
        // phrase that fits in front.
        m_why = QStringLiteral("%1 did not happen within %2 s").arg(QLatin1String(what)).arg(ms / 1000);
        return false;
    }
    // Records why the screen cannot be reached; false.
    bool fail(const char* why) {
        // Returning false lets a caller leave with the reason in one statement.
        m_why = QLatin1String(why);
        return false;
    }
    // Stays empty when a step gave up without a reason; writePngs then puts a general text in its
    // place.
    [[nodiscard]] const QString& why() const { return m_why; }
    void settle(double ms = SETTLE_MS) { m_launch.advance(ms); }
    // A frame without moving the clock.
    void frameNow() { m_host.frame(); }
    // The menu is the bottom page of the viewer, so it is found even while other pages lie on top
    // of it.
    [[nodiscard]] MainPage* menu() const {
        return viewer() ? dynamic_cast<MainPage*>(viewer()->pages().front().get()) : nullptr;
    }
    // Null whenever another page covers the game, for instance the statistics.
    [[nodiscard]] GamePage* game() const { return dynamic_cast<GamePage*>(top()); }
    // The menu's "Continue game", then the game page at rest.
    bool play() {
        // The chain stops at the first step that fails, so why() still names that step.
        return until([&] { return menu() != nullptr; }, "the main menu") && tap(menu()->buttonContinue().get()) &&
               until([&] { return game() != nullptr; }, "the game page after Continue game");
    }
    // A round's pieces are in and its right answer takes a tap.
    [[nodiscard]] bool roundReady() const {
        // A tap sent before all of this holds could be lost, so the scenes wait for it before they
        // answer.
        const GamePage* page = game();
        if (!page || !still())
            return false;
        const RoundEngine& engine = page->field()->engine();
        const PieceModel* right = engine.rightPiece();
        return engine.isRoundStarted() && engine.piecesExitState() == 0 && right && right->takesInput();
    }
    // Null for a null model as well as for a piece of another kind; tap() turns that into a
    // failure.
    [[nodiscard]] GamePiece* piece(PieceModel* model) const { return dynamic_cast<GamePiece*>(model); }
    // Needs the game page on top, as it is once roundReady() has held.
    [[nodiscard]] GamePiece* rightPiece() const { return piece(game()->field()->engine().rightPiece()); }
    // A wrong answer of the round that takes a tap (new characters start with theirs dimmed).
    [[nodiscard]] GamePiece* wrongPiece() const {
        // Gives the first match in the engine's order. Null is an ordinary result here:
        // roundWithAWrongAnswer() takes it as a sign to play on.
        const RoundEngine& engine = game()->field()->engine();
        for (const auto& model : engine.bottomPieces())
            if (model.get() != engine.rightPiece() && model->takesInput())
                return piece(model.get());
        return nullptr;
    }
    // A typed-answer round is in and its input has the keyboard.
    [[nodiscard]] bool drawnRoundReady() const {
        // Holds only for rounds that are answered by drawing, since the field must have a drawn
        // board.
        const GamePage* page = game();
        if (!page || !still() || !page->field()->drawnBoard())
            return false;
        const RoundEngine& engine = page->field()->engine();
        return engine.isRoundStarted() && engine.currentCharacter() && engine.piecesExitState() == 0;
    }
    // Also asks for the keyboard focus, because typeAnswer() sends plain keys to the host and does
    // not tap the box first.
    [[nodiscard]] bool typedRoundReady() const {
        const GamePage* page = game();
        if (!page || !still() || !page->field()->typedBoard())
            return false;
        const RoundEngine& engine = page->field()->engine();
        const auto& box = page->field()->typedBoard()->input()->box();
        return engine.isRoundStarted() && engine.currentCharacter() && engine.piecesExitState() == 0 && box &&
               box->hasFocus();
    }
    // Types an answer and Enter: the round's own sound, in another system where the script has one.
    bool typeAnswer(bool right) {
        // The right answer is the character's roman in capitals, the wrong one the fixed text
        // "xo". The game page must be on top.
        const RoundEngine& engine = game()->field()->engine();
        if (!engine.currentCharacter())
            return fail("the typed round has no character");
        m_host.type(right ? engine.currentCharacter()->roman.toUpper() : QStringLiteral("xo"));
        m_host.key(Qt::Key_Return);
        return true;
    }
    // Plays right answers until a round offers a wrong answer that takes a tap.
    bool roundWithAWrongAnswer() {
        // Leaves the round it finds unanswered, so the caller can go on to tap its wrong or its
        // right piece. The limit ends the search if such a round never comes.
        for (int round = 0; round < 60; ++round) {
            if (!until([&] { return roundReady(); }, "a round ready for an answer"))
                return false;
            if (wrongPiece())
                return true;
            tap(rightPiece());
        }
        return fail("no round in 60 offered a wrong answer to tap");
    }

private:
    HeadlessLaunch& m_launch;
    HeadlessHost& m_host;
    QString m_why;
};

// What is stored before the game starts.
enum class Seed { None, Quiet, Tips, Typed, Spaced, Drawn };

// One picture: the name is part of the file name and is also what screenNames() lists.
struct Scene {
    const char* name;
    Seed seed;
    // Brings the launched game to the screen; false when it cannot be reached.
    std::function<bool(Tour&)> reach;
    // Launches the game from the folder without a script. For such a scene `reach` is not called;
    // the error view is looked for instead.
    bool badData{false};
};

// Draws one of the pad's expected strokes through its pointer steps, reversed when asked.
void drawStroke(DrawingPad& pad, std::size_t stroke, bool reversed, QPointF moved = {}) {
    // `stroke` must be below the pad's stroke count. `moved` is added before toLocal(), so it is
    // in the units of the drawing and means the same at both scales.
    std::vector<QPointF> points = pad.strokes()->drawing().strokes[stroke].sample(30);
    if (reversed)
        std::reverse(points.begin(), points.end());
    for (QPointF& p : points)
        p += moved;
    // Follows the order of a real pointer: down at the first point, along all the points, then up.
    pad.beginStroke(pad.toLocal(points.front()));
    for (const QPointF& p : points)
        pad.extendStroke(pad.toLocal(p));
    pad.endStroke();
}

// The card of ア turned into a pad, its first stroke drawn right and, when asked, its second drawn
// well to the left of its place.
bool reachPad(Tour& tour, bool wrong) {
    // The round only brings the game to a quiet state; the card is then laid over it directly, not
    // by a tap.
    if (!tour.play() || !tour.roundWithAWrongAnswer())
        return false;
    tour.viewer()->addPage(AbstractPage::make<KanaCardPage>(QStringLiteral("ア")));
    if (!tour.until([&] { return dynamic_cast<KanaCardPage*>(tour.top()) != nullptr; }, "the kana card"))
        return false;
    tour.settle(600);
    // The cast is sound because the wait above ended only with a KanaCardPage on top.
    auto* card = static_cast<KanaCardPage*>(tour.top());
    // Has to come first, as the pad is used right after it.
    card->startDrawing();
    drawStroke(*card->pad(), 0, false);
    if (wrong) {
        // The second stroke has index 1. The shift of 30 to the left is what makes it count as
        // wrong, for its shape and direction are right.
        drawStroke(*card->pad(), 1, false, QPointF(-30, 4));
        tour.settle(250); // the drawn stroke fading, the expected one drawing itself
    } else {
        tour.settle(100);
    }
    return true;
}

// Built once, on the first call. The order here is the order of the pictures and of screenNames(),
// and the names are literals, so the pointers to them stay valid.
const std::vector<Scene>& scenes() {
    static const std::vector<Scene> list = {
        {"main-menu", Seed::Quiet,
         [](Tour& tour) { return tour.until([&] { return tour.menu() != nullptr; }, "the main menu"); }},
        {"about", Seed::Quiet,
         [](Tour& tour) {
             // Waits for the menu before it reads the button from it, as menu() is null until
             // then.
             return tour.until([&] { return tour.menu() != nullptr; }, "the main menu") &&
                    tour.tap(tour.menu()->buttonAbout().get()) &&
                    tour.until([&] { return dynamic_cast<AboutPage*>(tour.top()) != nullptr; }, "the about page");
         }},
        {"round", Seed::Quiet,
         [](Tour& tour) {
             if (!tour.play() || !tour.until([&] { return tour.roundReady(); }, "a round ready for an answer"))
                 return false;
             tour.settle(500);
             return true;
         }},
        {"tip", Seed::Tips,
         [](Tour& tour) {
             // settle() returns nothing, so the comma supplies the true that the chain needs.
             return tour.play() &&
                    tour.until([&] { return tour.viewer()->tooltipViewer().isVisible(); }, "the welcome tip") &&
                    (tour.settle(600), true);
         }},
        {"wrong-pick", Seed::Quiet,
         [](Tour& tour) {
             // The wrong piece is looked up only after the round with one has been found; the
             // order of the chain matters.
             if (!tour.play() || !tour.roundWithAWrongAnswer() || !tour.tap(tour.wrongPiece()))
                 return false;
             tour.settle(400);
             return true;
         }},
        {"right-pick", Seed::Quiet,
         [](Tour& tour) {
             // Picks wrong first on purpose, so the picture shows a right pick in a round that
             // already has a mistake.
             if (!tour.play() || !tour.roundWithAWrongAnswer() || !tour.tap(tour.wrongPiece()))
                 return false;
             tour.settle(400);
             if (!tour.tap(tour.rightPiece()))
                 return false;
             // The moment of the pick: the answers leave at once.
             tour.frameNow();
             return true;
         }},
        {"typed-wrong", Seed::Typed,
         [](Tour& tour) {
             // The stored profile uses the typing method, so the wait is for a typed board with
             // the focus and not for pieces to tap.
             if (!tour.play() ||
                 !tour.until([&] { return tour.typedRoundReady(); }, "a round ready for a typed answer") ||
                 !tour.typeAnswer(false))
                 return false;
             tour.settle(600);
             return true;
         }},
        {"typed-right", Seed::Typed,
         [](Tour& tour) {
             if (!tour.play() ||
                 !tour.until([&] { return tour.typedRoundReady(); }, "a round ready for a typed answer") ||
                 !tour.typeAnswer(true))
                 return false;
             // The check mark has shown; the prompt is about to leave.
             tour.settle(300);
             return true;
         }},
        {"drawn-stroke", Seed::Drawn,
         [](Tour& tour) {
             if (!tour.play() || !tour.until([&] { return tour.drawnRoundReady(); }, "a round to draw"))
                 return false;
             drawStroke(*tour.game()->field()->drawnBoard()->pad(), 0, false);
             tour.settle(300);
             return true;
         }},
        {"drawn-wrong", Seed::Drawn,
         [](Tour& tour) {
             if (!tour.play() || !tour.until([&] { return tour.drawnRoundReady(); }, "a round to draw"))
                 return false;
             // Stops as soon as the pad is finished, so no stroke is drawn on a kana that is
             // already solved or shown. The stroke count keeps the index in range for short kana.
             DrawingPad& pad = *tour.game()->field()->drawnBoard()->pad();
             // Each stroke drawn backwards: the third wrong stroke shows the whole kana.
             for (std::size_t i = 0; i < pad.strokes()->strokeCount() && !pad.isFinished(); ++i)
                 drawStroke(pad, i, true);
             tour.settle(900);
             return true;
         }},
        {"statistics", Seed::Quiet,
         [](Tour& tour) {
             // Plays up to a quiet round first, since the statistics button belongs to the game
             // page's display.
             if (!tour.play() || !tour.roundWithAWrongAnswer())
                 return false;
             return tour.tap(tour.game()->headsUpDisplay()->statsButton().get()) &&
                    tour.until([&] { return dynamic_cast<StatsPage*>(tour.top()) != nullptr; }, "the statistics page");
         }},
        {"statistics-reviews", Seed::Spaced,
         [](Tour& tour) {
             if (!tour.play())
                 return false;
             // A first sitting of right answers, then the next day, when its reviews are due.
             for (int round = 0; round < 24; ++round) {
                 // Each round is waited for before it is answered, so 24 taps give 24 separate
                 // right answers.
                 if (!tour.until([&] { return tour.roundReady(); }, "a round"))
                     return false;
                 tour.tap(tour.rightPiece());
             }
             // 86,400,000 ms are 24 × 60 × 60 × 1000, exactly one day. Only the wall clock jumps;
             // no frames are run for that time.
             Clock::setWallMs(Clock::wallMs() + 86400000.0);
             // Lets a round of the new day come in before the statistics are opened.
             return tour.until([&] { return tour.roundReady(); }, "a round") &&
                    tour.tap(tour.game()->headsUpDisplay()->statsButton().get()) &&
                    tour.until([&] { return dynamic_cast<StatsPage*>(tour.top()) != nullptr; }, "the statistics page");
         }},
        {"kana-chart", Seed::Quiet,
         [](Tour& tour) {
             if (!tour.play() || !tour.roundWithAWrongAnswer() ||
                 !tour.tap(tour.game()->headsUpDisplay()->statsButton().get()) ||
                 !tour.until([&] { return dynamic_cast<StatsPage*>(tour.top()) != nullptr; }, "the statistics page"))
                 return false;
             tour.settle(600);
             // The chart is opened by the right button in the footer of the statistics page, which
             // the wait above has put on top.
             return tour.tap(static_cast<AbstractInfoPage*>(tour.top())->footer()->buttonRight().get()) &&
                    tour.until([&] { return dynamic_cast<KanaChartPage*>(tour.top()) != nullptr; }, "the kana chart");
         }},
        {"kana-card", Seed::Quiet,
         [](Tour& tour) {
             if (!tour.play() || !tour.roundWithAWrongAnswer())
                 return false;
             tour.viewer()->addPage(AbstractPage::make<KanaCardPage>(QStringLiteral("あ")));
             if (!tour.until([&] { return dynamic_cast<KanaCardPage*>(tour.top()) != nullptr; }, "the kana card"))
                 return false;
             tour.settle(600);
             // Halfway through the drawing: the second of three strokes half drawn.
             static_cast<KanaCardPage*>(tour.top())->showStrokes(1.5);
             tour.frameNow();
             return true;
         }},
        {"pad-right-stroke", Seed::Quiet, [](Tour& tour) { return reachPad(tour, false); }},
        {"pad-wrong-stroke", Seed::Quiet, [](Tour& tour) { return reachPad(tour, true); }},
        {"finish", Seed::Quiet,
         [](Tour& tour) {
             // Waits for a round because the current profile, written to below, has to be in place
             // by then.
             if (!tour.play() || !tour.until([&] { return tour.roundReady(); }, "a round ready for an answer"))
                 return false;
             // As when the last character reaches its full grade, after some 40 minutes of play.
             GameState::currentProfile->hasCompleted = true;
             // 41 minutes and 17 seconds, 2,477,000 ms. With 412 right and 37 wrong picks, 449 in
             // all, about 92 % are right.
             GameState::currentProfile->statistics.finishedPlayTime = 41 * 60 * 1000 + 17 * 1000;
             GameState::currentProfile->statistics.pickRight = 412;
             GameState::currentProfile->statistics.pickWrong = 37;
             // Called after the numbers are set, so that the page it opens can show them.
             Navigation::get().finishGame();
             return tour.until([&] { return dynamic_cast<FinishPage*>(tour.top()) != nullptr; }, "the finish page");
         }},
        {"bad-data", Seed::Quiet, [](Tour&) { return true; }, true},
    };
    return list;
}

// A store with one profile, as a learner who has created a game has: the katakana's basic group in
// Revised Hepburn, with or without the game's tips.
void seedStore(const QString& dataDir, Seed seed) {
    // Done even when nothing is stored, so that the launched game uses the scene's folder and not
    // the one of the scene before.
    LocalStore::setDataDirectory(dataDir);
    if (seed == Seed::None)
        return;
    ProfileManager manager;
    LearningProfile profile;
    profile.id = QStringLiteral("0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f");
    profile.name = QStringLiteral("Aiko");
    // Quiet, Tips and Spaced all use the reading method; they differ only in the tips and the
    // spaced review.
    profile.method = QString(seed == Seed::Typed   ? LearningProfile::METHOD_TYPE
                             : seed == Seed::Drawn ? LearningProfile::METHOD_DRAW
                                                   : LearningProfile::METHOD_READ);
    profile.system = QStringLiteral("hepburn");
    profile.alphabets = {QStringLiteral("katakana")};
    profile.includeGroups = {QStringLiteral("gojuon")};
    profile.canShowTips = seed == Seed::Tips;
    if (seed == Seed::Spaced)
        profile.spacedReview = true;
    manager.addProfile(profile);
    // The manager writes in the background. Without this wait the game could start before the
    // profile is on disk.
    manager.waitForPendingWrites();
}

// The target may lie in a subfolder that does not exist yet. QFile::copy does not overwrite, so an
// existing target gives false, as does a folder that could not be made.
bool copyFile(const QString& from, const QString& to) {
    QDir().mkpath(QFileInfo(to).absolutePath());
    return QFile::copy(from, to);
}

} // namespace

// Covers the table above only, not the pictures that the other two galleries add to a run.
QStringList Screenshots::screenNames() {
    QStringList names;
    for (const Scene& scene : scenes())
        names << QString::fromLatin1(scene.name);
    return names;
}

// `written` is added to, not cleared, and keeps the files finished before a failure. `error` is
// set only when the result is false.
bool Screenshots::writePngs(const QString& dir, QStringList& written, QString& error) {
    if (!QDir().mkpath(dir)) {
        error = QStringLiteral("Cannot create the folder %1").arg(dir);
        return false;
    }
    const DeviceInfo deviceBefore = AppUtils::getDeviceInfo();
    const QString assets = AssetLoader::baseDirectory();
    // Without its script file the game shows its bad-data message.
    QTemporaryDir broken;
    // Copies the strings and nothing else, so the missing script is what the game stumbles over
    // and not its texts.
    if (!broken.isValid() ||
        !copyFile(QDir(assets).filePath(QString::fromLatin1(ApplicationFrame1::URL_STRINGS)),
                  QDir(broken.path()).filePath(QString::fromLatin1(ApplicationFrame1::URL_STRINGS)))) {
        error = QStringLiteral("Cannot prepare the data of the bad-data picture");
        return false;
    }
    bool ok = true;
    for (const double scale : {1.0, 3.0}) {
        AppUtils::setDeviceInfo(phoneAt(scale));
        // Images made for the other scale must not turn up at this one.
        ImageLibrary::clearCache();
        for (const Scene& scene : scenes()) {
            // A new folder for each scene keeps what one game stores from reaching the next. It is
            // deleted at the end of the turn.
            QTemporaryDir data;
            seedStore(data.path(), scene.seed);
            AnalyticsUtils::setClient(std::make_unique<DroppingAnalyticsClient>());
            // Must be set before the launch, which loads its files from there.
            AssetLoader::setBaseDirectory(scene.badData ? broken.path() : assets);
            // Declared outside the inner block, so the launch that runs on it is gone before the
            // host is.
            HeadlessHost host(static_cast<int>(std::lround(WIDTH_UNITS * scale)),
                              static_cast<int>(std::lround(HEIGHT_UNITS * scale)));
            bool reached = false;
            // Stands when run() fails, since `reached` then stays false and nothing replaces this
            // text.
            QString why = QStringLiteral("the game did not start");
            {
                HeadlessLaunch launch(host);
                if (launch.run()) {
                    launch.advance(SETTLE_MS);
                    Tour tour(launch, host);
                    if (scene.badData) {
                        // The game never gets to its menu here, so the view with the message is
                        // the only sign of success.
                        reached = launch.frame2()->errorView() != nullptr;
                        why = QStringLiteral("the game started without its damaged-file message");
                    } else {
                        reached = scene.reach(tour);
                        // Read after the attempt, when it holds the reason of the step that
                        // failed.
                        why = tour.why();
                    }
                    // Runs for every scene, so a picture shows the game 300 ms later than its own
                    // waits suggest: "wrong-pick" is grabbed 400 + 300 = 700 ms after the tap.
                    launch.advance(300);
                }
                // The scale prints without decimals, as in "round-1x.png" and "round-3x.png".
                const QString file =
                    QDir(dir).filePath(QStringLiteral("%1-%2x.png").arg(QLatin1String(scene.name)).arg(scale));
                if (!reached) {
                    error = QStringLiteral("Cannot reach the screen %1 at %2x: %3")
                                .arg(QLatin1String(scene.name))
                                .arg(scale)
                                .arg(why.isEmpty() ? QStringLiteral("a step of the way failed") : why);
                    ok = false;
                } else if (!host.grab().save(file)) {
                    error = QStringLiteral("Cannot write %1").arg(file);
                    ok = false;
                } else {
                    written << file;
                }
            }
            // Put back before the failure check, so that a run that stops early leaves neither the
            // broken assets nor a deleted data folder behind.
            AssetLoader::setBaseDirectory(assets);
            LocalStore::setDataDirectory({});
            if (!ok)
                break;
        }
        if (!ok)
            break;
    }
    // Reached after a failure too, since both loops are left by break and not by return.
    AnalyticsUtils::reset();
    AppUtils::setDeviceInfo(deviceBefore);
    ImageLibrary::clearCache();
    if (ok) {
        // The wizard's pages, the profile selector and the settings are the game's screens too.
        written << GalleryScreens::writePngs(dir, {1.0, 3.0});
        written << GalleryProfiles::writePngs(dir, {1.0, 3.0});
    }
    return ok;
}

} // namespace tessaru
