// A fresh install: from the main menu through the six wizard pages into the game, with the real
// script and strings, and back to a menu that now offers to continue.

#include "AppTestSupport.h"

#include "pages/AbstractInfoPage.h"
#include "screens/MainPage.h"
#include "screens/NewGame1MethodPage.h"
#include "screens/NewGame5Learning.h"
#include "screens/NewGame6NamePage.h"

namespace tessaru::testing_app {
namespace {

// Drives the app as a user would, by taps and typing, and lets each tap settle before the next
// step looks at the page on top.
class NewGameFlowTest : public AppTest {
protected:
    // Maps the node's centre from its own coordinates to the stage, so the tap hits it however
    // deeply it is nested or moved.
    void tap(const DisplayObject& node) {
        const QPointF centre = node.localToGlobal(QPointF(node.width() / 2, node.height() / 2));
        host.tap(centre.x(), centre.y());
        advance(SETTLE_MS);
    }
    // Gives null when the top page is not a T, so it also serves as a check of which page is open.
    // The default type is the one whose footer tapNext() needs.
    template <class T = AbstractInfoPage> [[nodiscard]] std::shared_ptr<T> top() const {
        return std::dynamic_pointer_cast<T>(viewer().pages().back());
    }
    void tapNext() { tap(*top()->footer()->buttonRight()); }
};

TEST_F(NewGameFlowTest, AFreshInstallCreatesAProfileAndPlaysIt) {
    launch();
    advance(SETTLE_MS);
    // This pointer is kept to the end, where the same menu page must have switched its continue
    // button on.
    auto menu = top<MainPage>();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->buttonContinue()->enabled(), 0.0);

    tap(*menu->buttonNew());
    tap(*top<NewGame1MethodPage>()->optionWrite());
    // Four steps lead from page 1 to page 5. Pages 2 to 4 are left as they open, so the alphabets
    // and the system checked below are the wizard's preselected ones.
    for (int page = 1; page <= 4; ++page)
        tapNext();
    tap(*top<NewGame5Learning>()->optionLearn());
    tapNext();
    ASSERT_TRUE(top<NewGame6NamePage>());
    host.type(QStringLiteral("Aiko"));
    advance(SETTLE_MS);
    tapNext();

    EXPECT_EQ(pageNames(), (QStringList{"MainPage", "GamePage"}));
    ASSERT_EQ(GameState::profileManager->numProfiles(), 1);
    const auto stored = GameState::profileManager->getProfileAt(0);
    EXPECT_EQ(stored->name, QStringLiteral("Aiko"));
    EXPECT_EQ(stored->method, QStringLiteral("write"));
    EXPECT_EQ(stored->system, QStringLiteral("hepburn"));
    EXPECT_EQ(stored->alphabets, (QStringList{"katakana", "hiragana"}));
    ASSERT_TRUE(GameState::currentProfile);
    EXPECT_EQ(GameState::currentProfile->id, stored->id);
    EXPECT_TRUE(GameState::currentProfile->hasPlayed);
    // Checked before going back, so the list holds each screen once, in the order of the visit.
    EXPECT_EQ(analytics->screens,
              (QStringList{"MainPage", "NewGame1MethodPage", "NewGame2AlphabetsPage", "NewGame3SystemPage",
                           "NewGame4Groups", "NewGame5Learning", "NewGame6NamePage", "GamePage"}));

    viewer().goBack();
    advance(SETTLE_MS);
    EXPECT_EQ(pageNames(), QStringList{"MainPage"});
    EXPECT_EQ(menu->buttonContinue()->enabled(), 1.0);
}

} // namespace
} // namespace tessaru::testing_app
