/*
 * Plays a seeded stream of user events against the launched application and stops at the first
 * fault. run() launches the app through relaunch(), then for each event lets oneEvent() draw one
 * kind of action, which picks its target from the live display tree, notes itself and acts through
 * the host. After each event the store audit compares what is stored with the app's profile
 * manager. Actions report trouble by setting m_fault, which run() reads once the action has
 * returned. The random choices here come from m_random, so adding, removing or reordering a draw
 * changes what a given seed plays.
 */
#include "Monkey.h"

#include "app/HeadlessLaunch.h"
#include "app/Main.h"
#include "display/HitTester.h"
#include "display/Stage.h"
#include "foundation/AppUtils.h"
#include "game/GameField.h"
#include "game/GamePage.h"
#include "game/GamePiece.h"
#include "model/GameState.h"
#include "model/LearningProfile.h"
#include "model/ProfileManager.h"
#include "model/ScriptCharacter.h"
#include "pages/AbstractInfoPage.h"
#include "pages/DialogViewer.h"
#include "pages/MenuViewer.h"
#include "pages/PageViewer.h"
#include "pages/TooltipViewer.h"
#include "platform/HeadlessHost.h"
#include "screens/ProfileSelectorPage.h"
#include "screens/SettingsPage.h"
#include "ui/EditableTextFieldSprite.h"
#include "ui/MobileButton.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <cxxabi.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace tessaru {

namespace {

// Window and screen sizes a phone or a desktop window may take, the odd ones included.
constexpr std::array<QSize, 9> SIZES{
    {{320, 480}, {360, 640}, {412, 915}, {640, 360}, {768, 1024}, {200, 300}, {480, 320}, {1024, 600}, {120, 90}}};

// Text that tends to upset fields and labels: a lone space, markup and entities, an emoji with a
// skin tone modifier, a right-to-left override, and "%1" placeholders that a careless
// QString::arg() would fill in.
const std::array<QString, 10> TEXTS{
    QStringLiteral("Aiko"),         QStringLiteral(" "),
    QStringLiteral("かなカナ"),     QStringLiteral("<b>bold</b> &amp; [[name]]"),
    QStringLiteral("🙂👍🏽"), QStringLiteral("A very long name that goes on past thirty characters"),
    QStringLiteral("\u202Eabc"),    QStringLiteral("x"),
    QStringLiteral("%1 %2 \\n"),    QStringLiteral("Ünïcödé")};

const std::array<int, 9> KEYS{Qt::Key_Escape, Qt::Key_Tab,  Qt::Key_Backtab,  Qt::Key_Return,   Qt::Key_Space,
                              Qt::Key_Up,     Qt::Key_Down, Qt::Key_PageDown, Qt::Key_Backspace};

// Gives the dynamic type of the node, since typeid looks through a reference to a polymorphic
// object. The demangled name is allocated with malloc, hence std::free; if demangling fails, the
// raw name is used and freeing null does nothing.
QString typeName(const DisplayObject& node) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status);
    QString text = QString::fromLatin1(status == 0 && name ? name : typeid(node).name());
    std::free(name);
    return text.remove(QLatin1String("tessaru::"));
}

// A profile that lacks one right answer for each character of a small group, so that the finish
// page is within the monkey's reach.
LearningProfile nearlyCompleteProfile() {
    LearningProfile profile;
    profile.id = QStringLiteral("monkey-nearly-complete");
    profile.name = QStringLiteral("Nearly there");
    profile.method = QStringLiteral("read");
    profile.system = QStringLiteral("hepburn");
    profile.alphabets = {QStringLiteral("katakana")};
    profile.includeGroups = {QStringLiteral("handakuten")};
    profile.hasPlayed = true;
    for (const char* symbol : {"パ", "ピ", "プ", "ペ", "ポ", "ピャ", "ピュ", "ピョ"}) {
        for (int i = 0; i < CharacterProficiency::DESIRED_CORRECT_ANSWERS - 1; ++i)
            profile.markCharacterProficiency(ScriptCharacter::idOf(QString::fromUtf8(symbol)), true);
    }
    return profile;
}

} // namespace

Monkey::Monkey(HeadlessHost& host, const QString& storeFile, uint64_t seed)
    : m_host(host), m_audit(storeFile), m_random(seed) {}

// Defined here because HeadlessLaunch is only declared in the header, and the unique_ptr needs the
// complete type to delete it.
Monkey::~Monkey() = default;

// The extra profile is added through a temporary manager that is gone by the end of the statement,
// before relaunch() starts the app with a manager of its own.
bool Monkey::run(int events, bool nearlyComplete) {
    if (nearlyComplete)
        ProfileManager().addProfile(nearlyCompleteProfile());
    if (!relaunch())
        return false;
    // With SECOND_GAME_EVERY at 150, a second game starts after the events with i = 75, 225, 375
    // and so on; a run of 75 events or fewer has none.
    for (int i = 0; i < events; ++i) {
        // Asked before the event as well as after it: the event may confirm the dialog and close
        // it, or open it, and in both cases a profile may rightly disappear.
        const bool mayDelete = deletionPending();
        oneEvent();
        // Outside the random draws, so that a seed plays the same events as before.
        if (i % SECOND_GAME_EVERY == SECOND_GAME_EVERY / 2)
            secondGame();
        m_seen[topName()] += 1;
        QString problem = m_audit.check(GameState::profileManager.get(), mayDelete || deletionPending());
        if (!problem.isEmpty()) {
            m_fault = QStringLiteral("event %1: %2").arg(i + 1).arg(problem);
            return false;
        }
        // Catches what relaunch(), deactivate() or secondGame() recorded. A problem found by the
        // audit just above replaces such a fault.
        if (!m_fault.isEmpty())
            return false;
        // Counts only events that passed, so note() numbers the current one as this value plus
        // one. Relaxed order is enough, as no other data is handed over with the counter.
        m_progress.fetch_add(1, std::memory_order_relaxed);
    }
    // Closes the app first, so that the last check sees what it left on disk; there is no manager
    // to compare with and no deletion is excused.
    m_launch.reset();
    if (QString problem = m_audit.check(nullptr, false); !problem.isEmpty()) {
        m_fault = QStringLiteral("after closing: ") + problem;
        return false;
    }
    return true;
}

// The old app is destroyed before the new one is built; assigning the new launch directly would
// have both alive for a moment. On the first call there is nothing to close, and the check looks
// at the store as it was prepared.
bool Monkey::relaunch() {
    m_launch.reset();
    if (QString problem = m_audit.check(nullptr, false); !problem.isEmpty()) {
        m_fault = QStringLiteral("after closing: ") + problem;
        return false;
    }
    m_launch = std::make_unique<HeadlessLaunch>(m_host);
    if (!m_launch->run() || !GameState::profileManager) {
        m_fault = QStringLiteral("the app did not start");
        return false;
    }
    if (QString problem = m_audit.checkReopened(*GameState::profileManager); !problem.isEmpty()) {
        m_fault = problem;
        return false;
    }
    // Gives the start 2.5 seconds of app time before the first event arrives.
    m_launch->advance(2500);
    return true;
}

void Monkey::oneEvent() {
    // Weights of the kinds of event, in the order of the cases below.
    static const std::array<double, 13> weights{40, 6, 4, 6, 8, 7, 5, 4, 4, 3, 8, 3, 0.7};
    // The weights need not add up to 100: they sum to 98.7, so a tap on a target comes up in about
    // 40.5% of draws and a relaunch in about 0.7%.
    std::discrete_distribution<int> kind(weights.begin(), weights.end());
    // During play, most rounds are answered right, so that profiles get on towards completion.
    PageViewer* pages = viewer();
    const bool playing = pages && !pages->pages().empty() && std::dynamic_pointer_cast<GamePage>(pages->pages().back());
    // On a game page 70% of events are forced to the right answer and the rest are drawn as usual,
    // which makes 0.7 + 0.3 × 6 / 98.7, or about 72%, in all. The first draw is made only while
    // playing.
    switch (playing && uniform(0, 1) < 0.7 ? 1 : kind(m_random)) {
    case 0:
        tapTarget();
        break;
    case 1:
        tapRightAnswer();
        break;
    case 2:
        longPressTarget();
        break;
    case 3:
        tapAnywhere();
        break;
    case 4:
        dragAnywhere();
        break;
    case 5:
        changeSettings();
        break;
    case 6:
        note(QStringLiteral("back"));
        m_host.back();
        break;
    case 7:
        pressKey();
        break;
    case 8:
        typeText();
        break;
    case 9:
        deactivate();
        break;
    case 10:
        wait();
        break;
    case 11:
        resize();
        break;
    default:
        note(QStringLiteral("relaunch"));
        relaunch();
        // Skips the pause below: relaunch() has already let time pass, and when it fails its first
        // check m_launch is empty.
        return;
    }
    // Mostly a short pause, often long enough for slides and fades to end.
    const double pause = uniform(0, 1) < 0.5 ? uniform(0, 400) : uniform(400, 3000);
    m_launch->advance(pause);
}

// Starts the real game program on the folder in use, keeps this app saving meanwhile, then ends
// the other with SIGTERM and looks at its exit, the lock file and its log.
void Monkey::secondGame() {
    note(QStringLiteral("second game"));
    const QString folder = QFileInfo(m_audit.filePath()).absolutePath();
    QProcess game;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    game.setProcessEnvironment(environment);
    // Both output streams end up in one buffer, so the log is found whichever stream it is written
    // to.
    game.setProcessChannelMode(QProcess::MergedChannels);
    game.start(QStringLiteral(TESSARU_GAME), {QStringLiteral("--data-dir"), folder});
    if (!game.waitForStarted(30000)) {
        m_fault = QStringLiteral("the second game did not start");
        return;
    }
    // This game goes on saving while the other one opens the store; the other's log (in a debug
    // build) tells when it has, else a while is given.
    QByteArray output;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 30000 && !output.contains("Main.logDevice") &&
           (AppUtils::isDebugBuild() || waited.elapsed() < 3000)) {
        const auto& store = GameState::profileManager;
        // Saves the current profile if there is one, else rewrites the first stored profile
        // unchanged; with no profiles at all, nothing is saved during the overlap.
        if (store && GameState::currentProfile)
            GameState::saveCurrentProfileData();
        else if (store && store->numProfiles() > 0)
            store->updateProfile(*store->getProfileAt(0));
        // The app moves on by about one frame per turn, while reading the other game's output
        // blocks for at most 5 ms.
        m_launch->advance(16);
        game.waitForReadyRead(5);
        output += game.readAll();
    }
    ::kill(static_cast<pid_t>(game.processId()), SIGTERM);
    const bool ended = game.waitForFinished(30000);
    output += game.readAll();
    // A process killed by the signal itself reports CrashExit, so this passes only if the game
    // handles SIGTERM and returns 0 within 30 seconds.
    if (!ended || game.exitStatus() != QProcess::NormalExit || game.exitCode() != 0) {
        m_fault = QStringLiteral("the second game did not quit normally on SIGTERM (status %1): %2")
                      .arg(game.exitCode())
                      .arg(QString::fromUtf8(output.right(2000)));
        return;
    }
    if (GameState::profileManager && !QFile::exists(m_audit.filePath() + QStringLiteral(".lock")))
        m_fault = QStringLiteral("the second game removed this game's lock");
    // Without the logDevice line the other game may not have got as far as the store, so the
    // missing refusal message would prove nothing.
    if (GameState::profileManager && output.contains("Main.logDevice") &&
        !output.contains("open for writing elsewhere"))
        m_fault = QStringLiteral("the second game took the store of this one");
}

// Null while no app is launched or it has no main object. The pointer is borrowed from the running
// app, so fetch it anew for each use rather than keeping it across a relaunch.
PageViewer* Monkey::viewer() const {
    Main* main = m_launch ? m_launch->main() : nullptr;
    return main ? main->pageViewer().get() : nullptr;
}

// Builds names such as "SomePage + dialog + tooltip", which serve both as keys of m_seen and as
// the place given in note().
QString Monkey::topName() const {
    PageViewer* pages = viewer();
    if (!pages || pages->pages().empty())
        return QStringLiteral("(no page)");
    QString name = pages->pages().back()->className();
    if (pages->dialogViewer().isVisible())
        name += QStringLiteral(" + dialog");
    if (pages->menuViewer().isVisible())
        name += QStringLiteral(" + menu");
    if (pages->tooltipViewer().isVisible())
        name += QStringLiteral(" + tooltip");
    return name;
}

// Any dialog over the profile selector counts, whatever it asks, so the audit is lenient for a
// while rather than reporting a deletion the user confirmed.
bool Monkey::deletionPending() const {
    PageViewer* pages = viewer();
    return pages && !pages->pages().empty() && pages->dialogViewer().isVisible() &&
           std::dynamic_pointer_cast<ProfileSelectorPage>(pages->pages().back());
}

QStringList Monkey::screensReached() const {
    QStringList lines;
    for (auto it = m_seen.cbegin(); it != m_seen.cend(); ++it)
        lines << QStringLiteral("%1 (%2)").arg(it.key()).arg(it.value());
    // QHash has no fixed order; sorting makes the reports of two runs comparable.
    lines.sort();
    return lines;
}

// Tells whether a tap on the middle of the node would land on it. `centre` is set even when the
// answer is false, and changeSettings() relies on that to know which way to scroll.
bool Monkey::reachable(const DisplayObject& node, QPointF& centre) const {
    centre = node.localToGlobal(QPointF(node.width() / 2, node.height() / 2));
    const Stage& stage = const_cast<HeadlessHost&>(m_host).stage();
    if (centre.x() < 0 || centre.y() < 0 || centre.x() >= stage.width() || centre.y() >= stage.height())
        return false;
    // The topmost object at that point must be the node or something inside it, such as a label on
    // a button; anything else means the node is covered.
    const DisplayObject* hit = HitTester::pick(stage, centre);
    if (hit == &node)
        return true;
    const auto* container = dynamic_cast<const DisplayObjectContainer*>(&node);
    return hit && container && container->contains(hit);
}

// Weights are relative to the other targets found: a right footer button beside four plain
// controls is chosen in 6 of 10 taps.
double Monkey::weightOf(const DisplayObject& node) const {
    PageViewer* pages = viewer();
    if (pages && !pages->pages().empty()) {
        if (const auto info = std::dynamic_pointer_cast<AbstractInfoPage>(pages->pages().back());
            info && info->footer() && info->footer()->buttonRight().get() == &node)
            return 6;
    }
    if (dynamic_cast<const GamePiece*>(&node))
        return 3;
    return 1;
}

// An invisible node hides its whole subtree, so the walk stops there. Children of a control that
// was taken are still visited, and a control that is not a target may contain some.
void Monkey::collectTargets(DisplayObject& node, std::vector<Target>& targets) const {
    if (!node.visible())
        return;
    const auto* button = dynamic_cast<const MobileButton*>(&node);
    const auto* box = dynamic_cast<const EditableTextFieldSprite*>(&node);
    QPointF centre;
    // The hit test comes last, as it searches the stage for each candidate that passes the simpler
    // conditions.
    if (((button && button->enabled() == 1.0 && !button->isDisposed()) || (box && box->editable())) &&
        reachable(node, centre))
        targets.push_back({&node, weightOf(node)});
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&node)) {
        for (const auto& child : container->children())
            collectTargets(*child, targets);
    }
}

// The nodes are raw pointers into the live tree; use them before anything is sent to the app or
// its time advances.
std::vector<Monkey::Target> Monkey::targets() const {
    std::vector<Target> found;
    collectTargets(m_host.stage(), found);
    return found;
}

void Monkey::tapTarget() {
    const std::vector<Target> found = targets();
    if (found.empty()) {
        tapAnywhere();
        return;
    }
    std::vector<double> weights;
    for (const Target& target : found)
        weights.push_back(target.weight);
    std::discrete_distribution<std::size_t> choose(weights.begin(), weights.end());
    const Target& target = found[choose(m_random)];
    QPointF centre;
    (void)reachable(*target.node, centre);
    // Noted before the tap, which may change the page that note() records or destroy the node.
    note(QStringLiteral("tap %1 at (%2, %3)").arg(typeName(*target.node)).arg(centre.x()).arg(centre.y()));
    m_host.tap(centre.x(), centre.y());
}

// Compares character ids between the top piece and the bottom ones and taps the first reachable
// match. Without a game page, a top piece or a reachable match it falls back to an ordinary tap.
void Monkey::tapRightAnswer() {
    PageViewer* pages = viewer();
    const auto game =
        pages && !pages->pages().empty() ? std::dynamic_pointer_cast<GamePage>(pages->pages().back()) : nullptr;
    const auto top = game && game->field() ? game->field()->topPiece() : nullptr;
    if (!top || !top->character()) {
        tapTarget();
        return;
    }
    for (std::size_t i = 0; i < game->field()->numBottomPieces(); ++i) {
        const auto piece = game->field()->bottomPiece(i);
        QPointF centre;
        if (piece && piece->character() && piece->character()->id() == top->character()->id() &&
            reachable(*piece, centre)) {
            note(QStringLiteral("tap the right answer %1").arg(piece->character()->id()));
            m_host.tap(centre.x(), centre.y());
            return;
        }
    }
    tapTarget();
}

void Monkey::longPressTarget() {
    const std::vector<Target> found = targets();
    if (found.empty())
        return;
    QPointF centre;
    // Chosen evenly, without the weights. Only the point is kept, because the node may be gone by
    // the time of the release.
    if (!reachable(*found[pick(static_cast<int>(found.size()))].node, centre))
        return;
    note(QStringLiteral("long press at (%1, %2)").arg(centre.x()).arg(centre.y()));
    m_host.press(centre.x(), centre.y());
    m_launch->advance(uniform(700, 1500));
    m_host.release(centre.x(), centre.y());
}

void Monkey::tapAnywhere() {
    const QPointF at = randomPoint();
    note(QStringLiteral("tap anywhere at (%1, %2)").arg(at.x()).arg(at.y()));
    m_host.tap(at.x(), at.y());
}

void Monkey::dragAnywhere() {
    // Half of the drags start on a control: swipes on list entries, scrolls of the settings.
    QPointF from = randomPoint();
    // Replaces the random start with the centre of a control. The second draw is made only if
    // there are targets.
    if (const std::vector<Target> found = targets(); !found.empty() && uniform(0, 1) < 0.5)
        (void)reachable(*found[pick(static_cast<int>(found.size()))].node, from);
    // Half of the drags keep their height and so run exactly sideways.
    const QPointF to = uniform(0, 1) < 0.5 ? QPointF(uniform(0, m_host.stage().width()), from.y()) : randomPoint();
    const int steps = 1 + pick(20);
    note(QStringLiteral("drag (%1, %2) → (%3, %4) in %5 steps")
             .arg(from.x())
             .arg(from.y())
             .arg(to.x())
             .arg(to.y())
             .arg(steps));
    m_host.drag(from, to, steps, uniform(20, 800));
}

void Monkey::changeSettings() {
    PageViewer* pages = viewer();
    const auto settings =
        pages && !pages->pages().empty() ? std::dynamic_pointer_cast<SettingsPage>(pages->pages().back()) : nullptr;
    if (!settings) {
        tapTarget();
        return;
    }
    std::vector<std::shared_ptr<MobileButton>> controls;
    for (const auto& box : settings->alphabetBoxes())
        controls.push_back(box);
    for (const auto& option : settings->systemOptions())
        controls.push_back(option);
    for (const auto& box : settings->includeBoxes())
        controls.push_back(box);
    for (const auto& box : settings->excludeBoxes())
        controls.push_back(box);
    controls.push_back(settings->calligraphicBox());
    controls.push_back(settings->hideAnswersBox());
    // Controls the page does not have come as null and are dropped; the check for an empty list
    // then protects pick(), which needs at least one entry.
    std::erase(controls, nullptr);
    if (controls.empty())
        return;
    const auto& control = controls[pick(static_cast<int>(controls.size()))];
    QPointF centre;
    if (reachable(*control, centre)) {
        note(QStringLiteral("settings: tap a control at (%1, %2)").arg(centre.x()).arg(centre.y()));
        m_host.tap(centre.x(), centre.y());
        return;
    }
    // Out of view: scroll towards it.
    const double middle = m_host.stage().height() / 2;
    // On a stage 480 high the middle is 240. A control centred at 600 gives -192, a drag from 240
    // up to 48 that brings lower content into view. The control itself is not tapped in this
    // event.
    const double towards = centre.y() > middle ? -middle * 0.8 : middle * 0.8;
    note(QStringLiteral("settings: scroll by %1").arg(towards));
    m_host.drag(QPointF(m_host.stage().width() / 2, middle), QPointF(m_host.stage().width() / 2, middle + towards), 8,
                200);
}

void Monkey::pressKey() {
    const int key = KEYS[pick(static_cast<int>(KEYS.size()))];
    // Written in hexadecimal, as Qt's key codes are listed: Key_Escape appears as 1000000.
    note(QStringLiteral("key %1").arg(key, 0, 16));
    m_host.desktopKey(key);
}

void Monkey::typeText() {
    const QString& text = TEXTS[pick(static_cast<int>(TEXTS.size()))];
    note(QStringLiteral("type \"%1\"").arg(text));
    m_host.type(text);
}

void Monkey::deactivate() {
    note(QStringLiteral("deactivate"));
    // A confirmed deletion may land while the app is in the background (its dialog fades out first).
    const bool mayDelete = deletionPending();
    m_host.deactivate();
    m_launch->advance(uniform(0, 3000));
    // The app saved when it went to the background: that is on disk now.
    if (QString problem = m_audit.check(GameState::profileManager.get(), mayDelete); !problem.isEmpty())
        m_fault = QStringLiteral("while deactivated: ") + problem;
    // Also done after a problem was found; run() stops once the event has returned.
    m_host.activate();
}

void Monkey::resize() {
    const QSize size = SIZES[pick(static_cast<int>(SIZES.size()))];
    note(QStringLiteral("resize to %1 × %2").arg(size.width()).arg(size.height()));
    m_host.stage().resize(size.width(), size.height());
}

void Monkey::wait() {
    // Averages 0.8 × 1500 + 0.2 × 16500 = 4500 ms, to which oneEvent() adds its own pause.
    const double ms = uniform(0, 1) < 0.8 ? uniform(0, 3000) : uniform(3000, 30000);
    note(QStringLiteral("wait %1 ms").arg(ms));
    m_launch->advance(ms);
}

QPointF Monkey::randomPoint() {
    // The braces fix the order of the draws, x before y; as plain function arguments they could be
    // evaluated either way and a seed would not be repeatable across compilers.
    return {uniform(0, m_host.stage().width()), uniform(0, m_host.stage().height())};
}

double Monkey::uniform(double from, double to) {
    // The upper end is excluded, so random points stay within the stage. The distribution is made
    // anew for each draw, which leaves m_random as the only state.
    return std::uniform_real_distribution<double>(from, to)(m_random);
}

// Gives an index from 0 to count - 1; count must be at least 1, or the range is invalid.
int Monkey::pick(int count) {
    return std::uniform_int_distribution<int>(0, count - 1)(m_random);
}

void Monkey::note(const QString& event) {
    // The two-argument arg() fills both places in one pass. Chained calls would put the page name
    // into a "%1" that typeText() had typed, since the event text is inserted first.
    m_recent << QStringLiteral("[%1] %2 on %3").arg(m_progress.load() + 1).arg(event, topName());
    if (m_recent.size() > 30)
        m_recent.removeFirst();
    // With TESSARU_MONKEY_TRACE set, every event goes to standard error as it happens (to see what
    // led to a crash).
    static const bool trace = qEnvironmentVariableIsSet("TESSARU_MONKEY_TRACE");
    if (trace)
        std::fprintf(stderr, "%s\n", qPrintable(m_recent.last()));
}

} // namespace tessaru
