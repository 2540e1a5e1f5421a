#pragma once

#include "pages/Navigation.h"
#include "ui/BitmapPoll.h"
#include "ui/ResizableSprite.h"

#include <QString>

#include <deque>
#include <functional>
#include <memory>

namespace tessaru {

class AbstractPage;
class Box;
class LearningProfile;
class PageViewer;
class ScriptInformation;
class Stage;

// The root view of the application proper: it builds the shared state (script model, profile store),
// owns the page viewer that shows every screen and the pool of bitmaps that pages borrow, fades in
// from black, and moves the learner between the main menu, play, the finish page and the profile
// selector by opening and closing page groups. It is the pages' Navigation while it lives. One
// instance (getInstance()); construct, then init().
class Main : public ResizableSprite, public Navigation {
public:
    static constexpr double TIME_COVER_FADE = 2.0;
    static constexpr double FAKE_BACK_WIDTH = 80;
    static constexpr double FAKE_BACK_HEIGHT = 60;
    // Time a frame under the opaque cover may spend rasterizing the menu before the fade (the
    // cover paints nothing new then).
    static constexpr int64_t LAUNCH_PREPARATION_BUDGET_NS = 6'000'000;
    // What the rehearsed information page may take of a frame of the cover's fade.
    static constexpr int64_t REHEARSAL_BUDGET_NS = 3'000'000;
    // Frames the launch waits for the menu's wood from its worker before it waits within a frame.
    static constexpr int MAX_LAUNCH_WAIT_FRAMES = 60;

    // `script` is the model of the data library's script file, already read by stage 2.
    explicit Main(std::shared_ptr<const ScriptInformation> script);
    ~Main() override;

    [[nodiscard]] static Main* getInstance();

    // Lays out, adds the main menu and starts the launch: under the opaque cover the menu's
    // background is painted on a worker, then the menu is laid out and rasterized over a few
    // frames, then the cover fades and, when saved progress could not be read or cannot be saved,
    // the learner is told (one dialog after the other).
    void init();
    // Whether the menu is shown and the cover fades (or has faded).
    [[nodiscard]] bool isLaunched() const { return m_launchStep == LaunchStep::Done; }
    void showMainPage();

    void startGame(const QString& profileId = {}) override;
    void finishGame() override;
    void startGameAgain() override;
    void startProfileSelector() override;
    void finishProfileSelector() override;
    void showSettings() override;

    [[nodiscard]] BitmapPoll& getBitmapPoll() { return m_bitmapPoll; }

    // A save did not reach the disk (the store's save-failure handler): the learner is told once per
    // run; the store tries again at every later save.
    void onSaveFailed();
    // Another program had replaced the store's file (kept as `keptAs`): the learner is told.
    void onStoreChangedOutside(const QString& keptAs, int profilesAdded);

    // Ends the program when it cannot go on (another game has the data folder open), once the
    // learner has read why: the application's quit unless replaced (tests).
    static inline std::function<void()> quitApplication;

    [[nodiscard]] const std::shared_ptr<PageViewer>& pageViewer() const { return m_pageViewer; }
    [[nodiscard]] const std::shared_ptr<Box>& cover() const { return m_cover; }
    // Only with the fake-back debug switch.
    [[nodiscard]] const std::shared_ptr<Box>& testBack() const { return m_testBack; }

protected:
    void redrawWidth() override;
    void redrawHeight() override;

private:
    static void setInstance(Main* main);
    void logDevice() const;
    // A fresh copy of the stored profile that can be played, or null after telling why (unknown id
    // in the log; nothing to play in a dialog).
    [[nodiscard]] std::shared_ptr<LearningProfile> profileToPlay(const QString& profileId);
    void openGame(std::shared_ptr<LearningProfile> profile);
    // A dialog with the texts of the group `path` ("…/": "title", `messageKey`, "button") and the warning sign.
    void showNotice(const QString& path, const QString& messageKey = QStringLiteral("message"),
                    const QString& reason = {});
    // Shows the first start-up notice waiting, the next once its dialog has closed.
    void showNextStartupNotice();
    // What the next screens show, made ahead at this size (from the cover's fade).
    void prepareScreens();
    void warmNextFont();
    // Warms the next font not yet warmed; whether there was one.
    bool warmOneFont();
    // A step of making an information page off the screen and rasterizing it, then letting it go.
    void rehearseInfoPage();
    // One step of the launch a frame: the menu's background, the menu, its rasterization, the fade.
    void continueLaunch();
    void prepareInfoPageBars();

    enum class LaunchStep { Background, PreparingMenu, Done };
    // Whether the page viewer follows Main's size (from the menu's layout on).
    [[nodiscard]] bool viewerHasSize() const {
        return m_launchStep == LaunchStep::PreparingMenu || m_launchStep == LaunchStep::Done;
    }

    BitmapPoll m_bitmapPoll;
    std::shared_ptr<Box> m_background;
    std::shared_ptr<PageViewer> m_pageViewer;
    std::shared_ptr<Box> m_cover;
    std::shared_ptr<Box> m_testBack;
    Stage* m_screen{nullptr};
    bool m_saveFailureTold{false};
    // Names the queued prepareScreens().
    const char m_prepareKey{0};
    // Names the queued continueLaunch().
    const char m_launchKey{0};
    LaunchStep m_launchStep{LaunchStep::Background};
    int m_rehearsalWaits{0};
    int m_launchFrames{0};
    bool m_barsPrepared{false};
    qsizetype m_fontsWarmed{0};
    std::shared_ptr<AbstractPage> m_rehearsal;
    std::deque<std::function<void()>> m_startupNotices;
};

} // namespace tessaru
