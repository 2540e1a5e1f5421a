#include "Screenshots.h"

#include "analytics/AnalyticsUtils.h"
#include "analytics/DroppingAnalyticsClient.h"
#include "app/ApplicationFrame1.h"
#include "app/ApplicationFrame2.h"
#include "app/HeadlessLaunch.h"
#include "app/Main.h"
#include "foundation/AppUtils.h"
#include "foundation/AssetLoader.h"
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
    Tour(HeadlessLaunch& launch, HeadlessHost& host) : m_launch(launch), m_host(host) {}

    [[nodiscard]] PageViewer* viewer() const { return m_launch.main() ? m_launch.main()->pageViewer().get() : nullptr; }
    [[nodiscard]] AbstractPage* top() const {
        return viewer() && !viewer()->pages().empty() ? viewer()->pages().back().get() : nullptr;
    }
    bool tap(const DisplayObject* node) {
        if (!node)
            return false;
        const QPointF p = node->getBounds(&m_host.stage()).center();
        m_host.tap(p.x(), p.y());
        return true;
    }
    // The viewer shows its top page and no slide is running.
    [[nodiscard]] bool still() const {
        const PageViewer* v = viewer();
        return v && !v->isMoving() && v->position() == static_cast<double>(v->pages().size() - 1);
    }
    // Runs frames until `condition` holds and the viewer is still, at most `ms` of the clock.
    bool until(const std::function<bool()>& condition, double ms = 8000) {
        for (double t = 0; t < ms; t += HeadlessHost::FRAME_MS) {
            if (condition() && still())
                return true;
            m_launch.advance(HeadlessHost::FRAME_MS);
        }
        return false;
    }
    void settle(double ms = SETTLE_MS) { m_launch.advance(ms); }
    // A frame without moving the clock.
    void frameNow() { m_host.frame(); }
    [[nodiscard]] MainPage* menu() const {
        return viewer() ? dynamic_cast<MainPage*>(viewer()->pages().front().get()) : nullptr;
    }
    [[nodiscard]] GamePage* game() const { return dynamic_cast<GamePage*>(top()); }
    // The menu's "Continue game", then the game page at rest.
    bool play() {
        return until([&] { return menu() != nullptr; }) && tap(menu()->buttonContinue().get()) &&
               until([&] { return game() != nullptr; });
    }
    // A round's pieces are in and its right answer takes a tap.
    [[nodiscard]] bool roundReady() const {
        const GamePage* page = game();
        if (!page || !still())
            return false;
        const RoundEngine& engine = page->field()->engine();
        const PieceModel* right = engine.rightPiece();
        return engine.isRoundStarted() && engine.piecesExitState() == 0 && right && right->takesInput();
    }
    [[nodiscard]] GamePiece* piece(PieceModel* model) const { return dynamic_cast<GamePiece*>(model); }
    [[nodiscard]] GamePiece* rightPiece() const { return piece(game()->field()->engine().rightPiece()); }
    // A wrong answer of the round that takes a tap (new characters start with theirs dimmed).
    [[nodiscard]] GamePiece* wrongPiece() const {
        const RoundEngine& engine = game()->field()->engine();
        for (const auto& model : engine.bottomPieces())
            if (model.get() != engine.rightPiece() && model->takesInput())
                return piece(model.get());
        return nullptr;
    }
    // A typed-answer round is in and its input has the keyboard.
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
        const RoundEngine& engine = game()->field()->engine();
        if (!engine.currentCharacter())
            return false;
        m_host.type(right ? engine.currentCharacter()->roman.toUpper() : QStringLiteral("xo"));
        m_host.key(Qt::Key_Return);
        return true;
    }
    // Plays right answers until a round offers a wrong answer that takes a tap.
    bool roundWithAWrongAnswer() {
        for (int round = 0; round < 60; ++round) {
            if (!until([&] { return roundReady(); }))
                return false;
            if (wrongPiece())
                return true;
            tap(rightPiece());
        }
        return false;
    }

private:
    HeadlessLaunch& m_launch;
    HeadlessHost& m_host;
};

// What is stored before the game starts.
enum class Seed { None, Quiet, Tips, Typed };

struct Scene {
    const char* name;
    Seed seed;
    // Brings the launched game to the screen; false when it cannot be reached.
    std::function<bool(Tour&)> reach;
    bool badData{false};
};

const std::vector<Scene>& scenes() {
    static const std::vector<Scene> list = {
        {"main-menu", Seed::Quiet, [](Tour& tour) { return tour.until([&] { return tour.menu() != nullptr; }); }},
        {"about", Seed::Quiet,
         [](Tour& tour) {
             return tour.until([&] { return tour.menu() != nullptr; }) && tour.tap(tour.menu()->buttonAbout().get()) &&
                    tour.until([&] { return dynamic_cast<AboutPage*>(tour.top()) != nullptr; });
         }},
        {"round", Seed::Quiet,
         [](Tour& tour) {
             if (!tour.play() || !tour.until([&] { return tour.roundReady(); }))
                 return false;
             tour.settle(500);
             return true;
         }},
        {"tip", Seed::Tips,
         [](Tour& tour) {
             return tour.play() && tour.until([&] { return tour.viewer()->tooltipViewer().isVisible(); }) &&
                    (tour.settle(600), true);
         }},
        {"wrong-pick", Seed::Quiet,
         [](Tour& tour) {
             if (!tour.play() || !tour.roundWithAWrongAnswer() || !tour.tap(tour.wrongPiece()))
                 return false;
             tour.settle(400);
             return true;
         }},
        {"right-pick", Seed::Quiet,
         [](Tour& tour) {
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
             if (!tour.play() || !tour.until([&] { return tour.typedRoundReady(); }) || !tour.typeAnswer(false))
                 return false;
             tour.settle(600);
             return true;
         }},
        {"typed-right", Seed::Typed,
         [](Tour& tour) {
             if (!tour.play() || !tour.until([&] { return tour.typedRoundReady(); }) || !tour.typeAnswer(true))
                 return false;
             // The check mark has shown; the prompt is about to leave.
             tour.settle(300);
             return true;
         }},
        {"statistics", Seed::Quiet,
         [](Tour& tour) {
             if (!tour.play() || !tour.roundWithAWrongAnswer())
                 return false;
             return tour.tap(tour.game()->headsUpDisplay()->statsButton().get()) &&
                    tour.until([&] { return dynamic_cast<StatsPage*>(tour.top()) != nullptr; });
         }},
        {"kana-chart", Seed::Quiet,
         [](Tour& tour) {
             if (!tour.play() || !tour.roundWithAWrongAnswer() ||
                 !tour.tap(tour.game()->headsUpDisplay()->statsButton().get()) ||
                 !tour.until([&] { return dynamic_cast<StatsPage*>(tour.top()) != nullptr; }))
                 return false;
             tour.settle(600);
             return tour.tap(static_cast<AbstractInfoPage*>(tour.top())->footer()->buttonRight().get()) &&
                    tour.until([&] { return dynamic_cast<KanaChartPage*>(tour.top()) != nullptr; });
         }},
        {"kana-card", Seed::Quiet,
         [](Tour& tour) {
             if (!tour.play() || !tour.roundWithAWrongAnswer())
                 return false;
             tour.viewer()->addPage(AbstractPage::make<KanaCardPage>(QStringLiteral("シ")));
             if (!tour.until([&] { return dynamic_cast<KanaCardPage*>(tour.top()) != nullptr; }))
                 return false;
             tour.settle(600);
             // Halfway through the drawing: the second of three strokes half drawn.
             static_cast<KanaCardPage*>(tour.top())->showStrokes(1.5);
             tour.frameNow();
             return true;
         }},
        {"finish", Seed::Quiet,
         [](Tour& tour) {
             if (!tour.play() || !tour.until([&] { return tour.roundReady(); }))
                 return false;
             // As when the last character reaches its full grade.
             GameState::currentProfile->hasCompleted = true;
             Navigation::get().finishGame();
             return tour.until([&] { return dynamic_cast<FinishPage*>(tour.top()) != nullptr; });
         }},
        {"bad-data", Seed::Quiet, [](Tour&) { return true; }, true},
    };
    return list;
}

// A store with one profile, as a learner who has created a game has: the katakana's basic group in
// Revised Hepburn, with or without the game's tips.
void seedStore(const QString& dataDir, Seed seed) {
    LocalStore::setDataDirectory(dataDir);
    if (seed == Seed::None)
        return;
    ProfileManager manager;
    LearningProfile profile;
    profile.id = QStringLiteral("0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f");
    profile.name = QStringLiteral("Aiko");
    profile.method = QString(seed == Seed::Typed ? LearningProfile::METHOD_TYPE : LearningProfile::METHOD_READ);
    profile.system = QStringLiteral("hepburn");
    profile.alphabets = {QStringLiteral("katakana")};
    profile.includeGroups = {QStringLiteral("gojuon")};
    profile.canShowTips = seed == Seed::Tips;
    manager.addProfile(profile);
    manager.waitForPendingWrites();
}

bool copyFile(const QString& from, const QString& to) {
    QDir().mkpath(QFileInfo(to).absolutePath());
    return QFile::copy(from, to);
}

} // namespace

QStringList Screenshots::screenNames() {
    QStringList names;
    for (const Scene& scene : scenes())
        names << QString::fromLatin1(scene.name);
    return names;
}

bool Screenshots::writePngs(const QString& dir, QStringList& written, QString& error) {
    if (!QDir().mkpath(dir)) {
        error = QStringLiteral("Cannot create the folder %1").arg(dir);
        return false;
    }
    const DeviceInfo deviceBefore = AppUtils::getDeviceInfo();
    const QString assets = AssetLoader::baseDirectory();
    // Without its script file the game shows its bad-data message.
    QTemporaryDir broken;
    if (!broken.isValid() ||
        !copyFile(QDir(assets).filePath(QString::fromLatin1(ApplicationFrame1::URL_STRINGS)),
                  QDir(broken.path()).filePath(QString::fromLatin1(ApplicationFrame1::URL_STRINGS)))) {
        error = QStringLiteral("Cannot prepare the data of the bad-data picture");
        return false;
    }
    bool ok = true;
    for (const double scale : {1.0, 3.0}) {
        AppUtils::setDeviceInfo(phoneAt(scale));
        ImageLibrary::clearCache();
        for (const Scene& scene : scenes()) {
            QTemporaryDir data;
            seedStore(data.path(), scene.seed);
            AnalyticsUtils::setClient(std::make_unique<DroppingAnalyticsClient>());
            AssetLoader::setBaseDirectory(scene.badData ? broken.path() : assets);
            HeadlessHost host(static_cast<int>(std::lround(WIDTH_UNITS * scale)),
                              static_cast<int>(std::lround(HEIGHT_UNITS * scale)));
            bool reached = false;
            {
                HeadlessLaunch launch(host);
                if (launch.run()) {
                    launch.advance(SETTLE_MS);
                    Tour tour(launch, host);
                    if (scene.badData)
                        reached = launch.frame2()->errorView() != nullptr;
                    else
                        reached = scene.reach(tour);
                    launch.advance(300);
                }
                const QString file =
                    QDir(dir).filePath(QStringLiteral("%1-%2x.png").arg(QLatin1String(scene.name)).arg(scale));
                if (!reached) {
                    error = QStringLiteral("Cannot reach the screen %1").arg(QLatin1String(scene.name));
                    ok = false;
                } else if (!host.grab().save(file)) {
                    error = QStringLiteral("Cannot write %1").arg(file);
                    ok = false;
                } else {
                    written << file;
                }
            }
            AssetLoader::setBaseDirectory(assets);
            LocalStore::setDataDirectory({});
            if (!ok)
                break;
        }
        if (!ok)
            break;
    }
    AnalyticsUtils::reset();
    AppUtils::setDeviceInfo(deviceBefore);
    ImageLibrary::clearCache();
    return ok;
}

} // namespace tessaru
