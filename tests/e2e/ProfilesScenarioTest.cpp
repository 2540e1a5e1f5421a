// Two stored profiles: "Continue" opens the selector, a pick plays that profile, and a long press
// or a swipe deletes one after asking, keeping the other in the store and on disk.

#include "LearnerTest.h"

#include "game/HUDButton.h"
#include "game/HeadsUpDisplay.h"
#include "pages/DialogViewer.h"
#include "screens/ProfileItem.h"
#include "screens/ProfileList.h"
#include "screens/ProfileSelectorPage.h"

namespace tessaru::testing_app {
namespace {

const QString AIKO = QStringLiteral("aaaaaaaa-aaaa-aaaa-aaaa-aaaaaaaaaaaa");
const QString BEN = QStringLiteral("bbbbbbbb-bbbb-bbbb-bbbb-bbbbbbbbbbbb");

// Works on a store of two profiles written before launch, so the list order is known: Aiko is item
// 0 and Ben is item 1.
class ProfilesScenarioTest : public LearnerTest {
protected:
    void openTheSelector() {
        LearningProfile ben = playableProfile(BEN, QStringLiteral("Ben"));
        // A single alphabet for Ben lets a test recognise his game by the character asked, not by
        // the profile id alone.
        ben.alphabets = {QStringLiteral("hiragana")};
        storeProfiles({playableProfile(AIKO, QStringLiteral("Aiko")), ben});
        launch();
        ASSERT_TRUE(arrivesAt({"MainPage"}));
        tapOn(*menu()->buttonContinue());
        ASSERT_TRUE(arrivesAt({"MainPage", "ProfileSelectorPage"}));
        ASSERT_EQ(items().size(), 2u);
    }
    // Read from the page anew at each call, since a deletion changes the list. The selector must
    // be the top page: top() gives null for a page of another type, so call this only once
    // arrivesAt() or showing() has confirmed it.
    [[nodiscard]] std::vector<std::shared_ptr<MobileButton>> items() const {
        return top<ProfileSelectorPage>()->list()->getItems();
    }
    // The cast by reference throws std::bad_cast when the item is not a ProfileItem, which the
    // test framework reports as a failure.
    [[nodiscard]] static QString idOf(const MobileButton& item) {
        return dynamic_cast<const ProfileItem&>(item).profile()->id;
    }
};

TEST_F(ProfilesScenarioTest, APickPlaysThatProfileAndClosingReturnsToTheMenu) {
    openTheSelector();
    ASSERT_EQ(idOf(*items().at(1)), BEN);
    tapOn(*items().at(1));
    ASSERT_TRUE(arrivesAt({"MainPage", "GamePage"}));
    ASSERT_TRUE(GameState::currentProfile);
    EXPECT_EQ(GameState::currentProfile->id, BEN);
    // The page can come to rest before its round has started, so the character is read only after
    // this wait.
    ASSERT_TRUE(advanceUntil([&] { return engine().isRoundStarted(); }));
    EXPECT_EQ(engine().currentCharacter()->alphabet, QStringLiteral("hiragana"));

    // Back from the game is the menu, not the selector (its group ended with the pick).
    ASSERT_TRUE(host.back());
    ASSERT_TRUE(arrivesAt({"MainPage"}));
    // Picking the other profile the second time shows that the current profile is replaced and not
    // kept from the first game.
    tapOn(*menu()->buttonContinue());
    ASSERT_TRUE(arrivesAt({"MainPage", "ProfileSelectorPage"}));
    tapOn(*items().at(0));
    ASSERT_TRUE(arrivesAt({"MainPage", "GamePage"}));
    EXPECT_EQ(GameState::currentProfile->id, AIKO);
}

TEST_F(ProfilesScenarioTest, DeletingOneAfterAskingKeepsTheOtherOnDisk) {
    struct Case {
        const char* name;
        bool byLongPress;
    };
    for (const Case c : {Case{"long press, then the menu's delete", true}, Case{"swipe", false}}) {
        SCOPED_TRACE(c.name);
        // A finished case leaves only Ben stored, so the directory is emptied before the two
        // profiles are written again. The application is closed first so that it is not running on
        // the files being removed.
        closeApp();
        for (const auto& file : QDir(dataDir()).entryList(QDir::Files))
            QFile::remove(QDir(dataDir()).filePath(file));
        openTheSelector();
        const auto aiko = items().at(0);
        ASSERT_EQ(idOf(*aiko), AIKO);
        if (c.byLongPress) {
            longPress(*aiko);
            // On success answer() returns once the menu is gone, so the wait below is for the
            // dialog alone.
            answer(viewer().menuViewer(), ProfileList::MENU_DELETE);
        } else {
            swipe(*aiko);
        }
        // The dialog asks first: "cancel" keeps both.
        ASSERT_TRUE(advanceUntil([&] { return viewer().dialogViewer().isVisible(); }));
        // In this dialog button 1 cancels and button 0, used further down, confirms.
        answer(viewer().dialogViewer(), 1);
        EXPECT_EQ(GameState::profileManager->numProfiles(), 2);
        EXPECT_EQ(storedOnDisk().size(), 2);

        if (c.byLongPress) {
            // The same gesture must bring the dialog up again: a cancelled deletion leaves the
            // item usable.
            longPress(*items().at(0));
            answer(viewer().menuViewer(), ProfileList::MENU_DELETE);
        } else {
            swipe(*items().at(0));
        }
        ASSERT_TRUE(advanceUntil([&] { return viewer().dialogViewer().isVisible(); }));
        answer(viewer().dialogViewer(), 0);
        advance(SETTLE_MS);

        // Checked without waiting: after the settling time the selector must still be open,
        // although a single profile is left to choose from.
        EXPECT_TRUE(showing({"MainPage", "ProfileSelectorPage"}));
        ASSERT_EQ(items().size(), 1u);
        EXPECT_EQ(idOf(*items().at(0)), BEN);
        ASSERT_EQ(GameState::profileManager->numProfiles(), 1);
        EXPECT_EQ(GameState::profileManager->getProfileAt(0)->id, BEN);
        const auto onDisk = storedOnDisk();
        // Asserted, not just expected, because front() on an empty list is undefined.
        ASSERT_EQ(onDisk.size(), 1);
        EXPECT_EQ(onDisk.front().id, BEN);
        EXPECT_EQ(onDisk.front().name, QStringLiteral("Ben"));

        // The one left plays; "Continue" now goes straight into it.
        tapOn(*items().at(0));
        ASSERT_TRUE(arrivesAt({"MainPage", "GamePage"}));
        EXPECT_EQ(GameState::currentProfile->id, BEN);
        ASSERT_TRUE(host.back());
        ASSERT_TRUE(arrivesAt({"MainPage"}));
        tapOn(*menu()->buttonContinue());
        ASSERT_TRUE(arrivesAt({"MainPage", "GamePage"}));
    }
}

} // namespace
} // namespace tessaru::testing_app
