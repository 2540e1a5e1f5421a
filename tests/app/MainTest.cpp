// Main: the portrait rule, the fading cover, and the moves between the menu, the game, the finish
// page and the profile selector.

#include "AppTestSupport.h"

#include "display/DisplayEvents.h"
#include "display/Stage.h"
#include "pages/Dialog.h"
#include "ui/Box.h"
#include "ui/StyledTextSprite.h"

namespace tessaru::testing_app {
namespace {

// Two ids that differ, so a test can tell which stored profile was opened, or ask for one that is
// not in the store.
const QString ID_A = QStringLiteral("aaaaaaaa-aaaa-aaaa-aaaa-aaaaaaaaaaa");
const QString ID_B = QStringLiteral("bbbbbbbb-bbbb-bbbb-bbbb-bbbbbbbbbbb");

// Fixture for the tests of Main. Tests that need profiles write them with storeProfiles() before
// launch(), so that they are there at start-up, and call advance(SETTLE_MS) after a move before
// they read the page names.
class MainTest : public AppTest {
protected:
    // Gives the ids of the viewer's current groups in their order. The tests expect an empty list
    // while the main menu stands alone, and one id once a game, finish or selector group is open.
    [[nodiscard]] QStringList groups() const {
        QStringList list;
        for (const auto& g : viewer().currentGroups())
            list << g.id;
        return list;
    }
    // Reads the store file raw, so a test can show that nothing was written at all, not merely
    // that the parsed values match. A file that cannot be opened gives an empty array.
    [[nodiscard]] QByteArray storeBytes() const {
        QFile file(QDir(dataDir()).filePath(QStringLiteral("profile_manager.json")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(MainTest, PortraitRuleRotatesLandscapeAndSquareScreens) {
    // The expected values follow from turning Main by 90 degrees about its own origin. On a
    // 480x320 screen a local point (px, py) lands at (480 - py, px), so x must be 480 to bring the
    // content back on screen, and Main's own size is the swapped 320x480. A square screen counts
    // as landscape: 400x400 is turned too, with x = 400.
    const struct {
        int width, height;
        double rotation, x;
        int mainWidth, mainHeight;
    } cases[] = {
        {320, 480, 0, 0, 320, 480},
        {480, 320, 90, 480, 320, 480},
        {400, 400, 90, 400, 400, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(c.width).arg(c.height).toStdString());
        // The size is set before launch(), so this covers the rule as applied at start-up; the
        // next test covers a change while running.
        host.stage().resize(c.width, c.height);
        launch();
        EXPECT_EQ(main()->rotation(), c.rotation);
        EXPECT_EQ(main()->x(), c.x);
        EXPECT_EQ(main()->y(), 0);
        EXPECT_EQ(main()->width(), c.mainWidth);
        EXPECT_EQ(main()->height(), c.mainHeight);
        // Main's far corner lands on the screen's opposite corner: it fills the screen.
        const QPointF farCorner = main()->localToGlobal(QPointF(c.mainWidth, c.mainHeight));
        // Unturned, the far corner is at the right edge; turned, it is at the left. For 480x320
        // the local corner (320, 480) maps to (480 - 480, 320) = (0, 320). The tolerance leaves
        // room for rounding in the mapping.
        EXPECT_NEAR(farCorner.x(), c.rotation == 0 ? c.width : 0, 1e-6);
        EXPECT_NEAR(farCorner.y(), c.height, 1e-6);
    }
}

TEST_F(MainTest, ResizingAfterStartUpReappliesThePortraitRule) {
    launch();
    // No second launch() follows, so Main has to react to the stage's change by itself. Going back
    // to 320x480 below checks that both the rotation and the x offset are undone.
    host.stage().resize(480, 320);
    EXPECT_EQ(main()->rotation(), 90);
    EXPECT_EQ(main()->x(), 480);
    // The viewer gets the upright size, not the screen's: 320 wide and 480 high although the stage
    // is now 480x320.
    EXPECT_EQ(viewer().width(), 320);
    EXPECT_EQ(viewer().height(), 480);
    host.stage().resize(320, 480);
    EXPECT_EQ(main()->rotation(), 0);
    EXPECT_EQ(main()->x(), 0);
}

TEST_F(MainTest, CoverFadesOutOverTwoSecondsWhileTapsReachTheMenu) {
    launch();
    const auto& cover = main()->cover();
    EXPECT_TRUE(cover->visible());
    int clicks = 0;
    const auto menu = viewer().pages().front();
    // The listener is registered under this, the handle by which the last line of the test removes
    // it. It captures the local counter by reference, so it must not outlive the test body.
    menu->addEventListener(MouseEvent::CLICK, this, [&clicks](const Event&) { ++clicks; });
    advance(500);
    EXPECT_GT(cover->alpha(), 0.0);
    EXPECT_LT(cover->alpha(), 1.0);
    // The cover is still partly opaque here, so a counted click proves that it lets input through
    // to the page below.
    host.tap(WIDTH / 2.0, HEIGHT / 2.0);
    EXPECT_EQ(clicks, 1);
    // 500 + 1600 = 2100 ms, just past the two seconds of the fade. The cover must then be hidden
    // as well as transparent.
    advance(1600);
    EXPECT_EQ(cover->alpha(), 0.0);
    EXPECT_FALSE(cover->visible());
    menu->removeEventListeners(this);
}

TEST_F(MainTest, ContinueOpensTheOnlyProfileDoesNothingWithoutOneAndOpensTheSelectorWithSeveral) {
    // startGame() without an id decides by the number of stored profiles: none leaves the menu
    // alone, one opens the game at once, two open the selector and choose no profile yet.
    const struct {
        const char* what;
        QList<LearningProfile> stored;
        QStringList pages;
        QStringList groups;
        QString current;
    } cases[] = {
        {"none", {}, {"MainPage"}, {}, {}},
        {"one", {playableProfile(ID_A, "Aiko")}, {"MainPage", "GamePage"}, {"continueGame"}, ID_A},
        {"two",
         {playableProfile(ID_A, "Aiko"), playableProfile(ID_B, "Ben")},
         {"MainPage", "ProfileSelectorPage"},
         {"profileSelector"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The app is closed before its files are removed, so each case starts from a store that no
        // running app is using.
        closeApp();
        QFile::remove(QDir(dataDir()).filePath("profile_manager.json"));
        // The backup has to go too, because a start-up can restore profiles from it and the case
        // would then begin with those of the case before.
        QFile::remove(QDir(dataDir()).filePath("profile_manager.json.bak"));
        storeProfiles(c.stored);
        launch();
        main()->startGame();
        advance(SETTLE_MS);
        EXPECT_EQ(pageNames(), c.pages);
        EXPECT_EQ(groups(), c.groups);
        // No current profile is compared as an empty id, which lets one table column serve the
        // cases with and without a profile.
        EXPECT_EQ(GameState::currentProfile ? GameState::currentProfile->id : QString(), c.current);
        if (GameState::currentProfile) {
            EXPECT_TRUE(GameState::currentProfile->hasPlayed);
        }
    }
}

TEST_F(MainTest, StartGameWithAnUnknownIdStaysWhereItIs) {
    storeProfiles({playableProfile(ID_A, "Aiko")});
    launch();
    // The store holds one profile, but under another id. An explicit id must not fall back to it,
    // and the miss is silent: no page, no group, no dialog.
    main()->startGame(ID_B);
    advance(SETTLE_MS);
    EXPECT_EQ(pageNames(), QStringList{"MainPage"});
    EXPECT_TRUE(groups().isEmpty());
    EXPECT_EQ(GameState::currentProfile, nullptr);
    EXPECT_EQ(dialogTitle(), "");
}

TEST_F(MainTest, AProfileWithNothingToPlayIsExplainedAndLeftAsStored) {
    LearningProfile empty = playableProfile(ID_A, "Aiko");
    // Without alphabets the profile has no characters to ask for, although it is otherwise the
    // same as one that opens a game.
    empty.alphabets.clear();
    storeProfiles({empty});
    // Taken before launch(), so the comparison at the end covers both the start-up and the refused
    // start.
    const QByteArray before = storeBytes();
    launch();
    main()->startGame();
    advance(SETTLE_MS);
    EXPECT_EQ(pageNames(), QStringList{"MainPage"});
    EXPECT_TRUE(groups().isEmpty());
    EXPECT_EQ(GameState::currentProfile, nullptr);
    EXPECT_EQ(dialogTitle(), StringList::getList().getString("generic/nothing-to-play/title"));
    // dialogTitle() is empty when no dialog is open. Without this check, a text lookup that gave
    // an empty string would make the line above pass with no dialog at all.
    EXPECT_FALSE(dialogTitle().isEmpty());
    EXPECT_EQ(storeBytes(), before);
    // Checks the manager's own profile as well as the file: a refused start must not mark it as
    // played in memory either.
    EXPECT_FALSE(GameState::profileManager->getProfile(ID_A)->hasPlayed);
}

TEST_F(MainTest, PageGroupMovesOfPlayFinishAndSelector) {
    storeProfiles({playableProfile(ID_A, "Aiko"), playableProfile(ID_B, "Ben")});
    launch();
    main()->startProfileSelector();
    advance(SETTLE_MS);
    EXPECT_EQ(pageNames(), (QStringList{"MainPage", "ProfileSelectorPage"}));

    // The selector sets the chosen profile, then hands over.
    GameState::currentProfile = GameState::profileManager->getProfile(ID_B);
    // Relies on currentProfile being set just before. The selector page gives way to the game, so
    // going back from the game will not lead to the selector.
    main()->finishProfileSelector();
    advance(SETTLE_MS);
    EXPECT_EQ(pageNames(), (QStringList{"MainPage", "GamePage"}));
    EXPECT_EQ(groups(), QStringList{"continueGame"});
    EXPECT_EQ(GameState::currentProfile->id, ID_B);

    main()->showSettings();
    advance(SETTLE_MS);
    EXPECT_EQ(pageNames(), (QStringList{"MainPage", "GamePage", "SettingsPage"}));
    viewer().goBack();
    advance(SETTLE_MS);

    // Settings was opened on top of the game and closed again, so the game is the top page here.
    // Finishing replaces it: GamePage is no longer under FinishPage.
    main()->finishGame();
    advance(SETTLE_MS);
    EXPECT_EQ(pageNames(), (QStringList{"MainPage", "FinishPage"}));
    EXPECT_EQ(groups(), QStringList{"finishGame"});

    // Playing on takes a fresh copy of what is stored.
    const auto played = GameState::currentProfile;
    // Works on a copy and stores it under the same id, so the name differs between the store and
    // the profile that was just played. That difference shows below which of the two the new game
    // uses.
    LearningProfile saved = *GameState::profileManager->getProfile(ID_B);
    saved.name = QStringLiteral("Ben, saved");
    GameState::profileManager->updateProfile(saved);
    main()->startGameAgain();
    advance(SETTLE_MS);
    EXPECT_EQ(pageNames(), (QStringList{"MainPage", "GamePage"}));
    EXPECT_EQ(groups(), QStringList{"continueGame"});
    ASSERT_NE(GameState::currentProfile, nullptr);
    // A different object with the stored name: the game was given a newly fetched profile, not the
    // old one changed in place.
    EXPECT_NE(GameState::currentProfile, played);
    EXPECT_EQ(GameState::currentProfile->name, "Ben, saved");

    // One step back from the second game reaches the menu, so neither the finish page nor the
    // first game was left in the stack.
    viewer().goBack();
    advance(SETTLE_MS);
    EXPECT_EQ(pageNames(), QStringList{"MainPage"});
    EXPECT_TRUE(groups().isEmpty());
}

TEST_F(MainTest, PagesAskForTheirMovesThroughNavigation) {
    storeProfiles({playableProfile(ID_A, "Aiko")});
    launch();
    // The cast turns the Main pointer into its Navigation base, so both sides compare as the same
    // type. It shows that a page calling Navigation::get() reaches this very Main.
    EXPECT_EQ(&Navigation::get(), static_cast<Navigation*>(main()));
    Navigation::get().startGame();
    advance(SETTLE_MS);
    EXPECT_EQ(pageNames(), (QStringList{"MainPage", "GamePage"}));
}

TEST_F(MainTest, UnreadableSavedProgressIsToldOnceOnTheFirstMenu) {
    const struct {
        const char* what;
        bool backup;
        const char* message;
    } cases[] = {
        {"restored", true, "generic/store-recovery/message-restored"},
        {"started empty", false, "generic/store-recovery/message-empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        closeApp();
        // Clears the whole folder, so that a backup from the case before cannot turn "started
        // empty" into "restored".
        for (const QString& file : QDir(dataDir()).entryList(QDir::Files))
            QFile::remove(QDir(dataDir()).filePath(file));
        if (c.backup) {
            storeProfiles({playableProfile(ID_A, "Aiko")});
            // The good store is copied to the backup name before the main file is overwritten
            // below; the other order would back up the damaged text.
            QFile::copy(QDir(dataDir()).filePath("profile_manager.json"),
                        QDir(dataDir()).filePath("profile_manager.json.bak"));
        }
        QFile damaged(QDir(dataDir()).filePath("profile_manager.json"));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The JSON stops in the middle of a key, so it cannot be parsed, as after an interrupted
        // write.
        damaged.write("{\"profiles\": [ {\"na");
        damaged.close();

        launch();
        advance(SETTLE_MS);
        EXPECT_EQ(dialogTitle(), StringList::getList().getString("generic/store-recovery/title"));
        // The cast gives null when no dialog is open or the element is of another type, hence the
        // assertion before the message is read.
        const auto dialog = std::dynamic_pointer_cast<Dialog>(viewer().dialogViewer().currentElement());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->message()->text(), StringList::getList().getString(c.message));
        EXPECT_TRUE(host.back()); // closes the dialog
        advance(SETTLE_MS);
        EXPECT_EQ(dialogTitle(), "");
        if (c.backup) {
            // Leaves the menu and returns to it, to show that a second visit does not repeat the
            // message. This needs a profile to play, which the case that started empty does not
            // have.
            main()->startGame();
            advance(SETTLE_MS);
            viewer().goBack();
            advance(SETTLE_MS);
            EXPECT_EQ(pageNames(), QStringList{"MainPage"});
            EXPECT_EQ(dialogTitle(), "") << "told only once";
        }
    }
}

// The counterpart of the test above: an intact store must not bring up the recovery message.
TEST_F(MainTest, AReadableStoreShowsNoDialog) {
    storeProfiles({playableProfile(ID_A, "Aiko")});
    launch();
    advance(SETTLE_MS);
    EXPECT_EQ(dialogTitle(), "");
}

TEST_F(MainTest, FakeBackBoxExistsOnlyWithItsSwitchAndGoesBack) {
    storeProfiles({playableProfile(ID_A, "Aiko")});
    launch();
    const auto& box = main()->testBack();
    // The switch is fixed when the program is built, so one build checks that the box is absent
    // and the other checks its place and effect.
    if (!ApplicationConstants::DEBUG_INTERFACE_CREATE_FAKE_BACK_BUTTON) {
        EXPECT_EQ(box, nullptr);
        return;
    }
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->x(), 0);
    EXPECT_EQ(box->y(), HEIGHT - Main::FAKE_BACK_HEIGHT);
    main()->startGame();
    advance(SETTLE_MS);
    // Taps the middle of the box, which sits in the bottom left corner, and expects the same
    // result as going back from the game.
    host.tap(Main::FAKE_BACK_WIDTH / 2, HEIGHT - Main::FAKE_BACK_HEIGHT / 2);
    advance(SETTLE_MS);
    EXPECT_EQ(pageNames(), QStringList{"MainPage"});
}

TEST_F(MainTest, AFailedSaveIsToldOncePerRun) {
    storeProfiles({playableProfile(ID_A, "Aiko")});
    launch();
    advance(SETTLE_MS);
    // The store's folder becomes a file: no write can succeed (also for a process that ignores
    // file modes).
    const QString folder = dataDir();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Changes the name before saving, so there is something new to write, then waits until the
    // write has ended. Without the wait, the dialog check could run before the failure is known.
    auto saveAgain = [] {
        auto profile = GameState::profileManager->getProfile(ID_A);
        profile->name += QLatin1Char('!');
        GameState::profileManager->updateProfile(*profile);
        GameState::profileManager->waitForPendingWrites(); // the outcome is taken here
    };
    saveAgain();
    advance(SETTLE_MS);
    EXPECT_EQ(dialogTitle(), StringList::getList().getString("generic/save-failed/title"));
    EXPECT_TRUE(host.back());
    advance(SETTLE_MS);
    // This save fails like the first, but its dialog was already shown and closed in this run, so
    // none may appear now.
    saveAgain();
    advance(SETTLE_MS);
    EXPECT_EQ(dialogTitle(), "") << "told once";
    // Puts a real folder back where the blocking file stood, so that dataDir() names a directory
    // again when the test ends.
    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().mkpath(folder));
}

} // namespace
} // namespace tessaru::testing_app
