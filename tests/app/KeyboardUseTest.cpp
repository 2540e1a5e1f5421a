// The application by keyboard, as a desktop user meets it: Tab and Enter on the menu and the
// wizard, and Escape going back until the main menu, where it does nothing.

#include "AppTestSupport.h"

#include "ui/KeyboardNavigator.h"
#include "ui/MainMenuButton.h"
#include "ui/OptionButton.h"

namespace tessaru::testing_app {
namespace {

class KeyboardUseTest : public AppTest {};

TEST_F(KeyboardUseTest, TabAndEnterOpenTheWizardAndEscapeComesBackToTheMenu) {
    launch();
    advance(SETTLE_MS);
    KeyboardNavigator* keys = viewer().keyboard();
    ASSERT_NE(keys, nullptr);
    // No profile yet: "Continue game" is disabled, so Tab starts on "New game".
    EXPECT_TRUE(host.key(Qt::Key_Tab));
    EXPECT_NE(dynamic_cast<MainMenuButton*>(keys->focused()), nullptr);
    ASSERT_NE(keys->ring(), nullptr);
    EXPECT_TRUE(host.key(Qt::Key_Return));
    advance(SETTLE_MS);
    EXPECT_EQ(pageNames(), (QStringList{"MainPage", "NewGame1MethodPage"}));

    // The wizard's page: its option buttons and footer buttons, none of the menu's.
    int options = 0;
    for (DisplayObject* control : keys->reachableControls()) {
        EXPECT_EQ(dynamic_cast<MainMenuButton*>(control), nullptr);
        options += dynamic_cast<OptionButton*>(control) != nullptr;
    }
    EXPECT_GE(options, 2);

    EXPECT_TRUE(host.desktopKey(Qt::Key_Escape));
    advance(SETTLE_MS);
    EXPECT_EQ(pageNames(), QStringList{"MainPage"});
    // On the menu nobody takes back: the window leaves it alone.
    EXPECT_FALSE(host.desktopKey(Qt::Key_Escape));
    EXPECT_FALSE(host.desktopKey(Qt::Key_PageUp));
    advance(SETTLE_MS);
    EXPECT_EQ(pageNames(), QStringList{"MainPage"});
}

} // namespace
} // namespace tessaru::testing_app
