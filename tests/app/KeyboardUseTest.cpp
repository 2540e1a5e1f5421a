// The application by keyboard, as a desktop user meets it: Tab and Enter on the menu and the
// wizard, Escape going back until the main menu, where it does nothing, and a round played with
// Enter, Space and the digits.

#include "AppTestSupport.h"

#include "game/GameField.h"
#include "game/GamePage.h"
#include "pages/TooltipViewer.h"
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

TEST_F(KeyboardUseTest, ARoundPlayedByKeyboardFromTheMenuOn) {
    storeProfiles({playableProfile(QStringLiteral("kb"), QStringLiteral("Kei"))});
    launch();
    advance(SETTLE_MS);
    // "Continue game" comes first.
    EXPECT_TRUE(host.key(Qt::Key_Tab));
    EXPECT_TRUE(host.key(Qt::Key_Return));
    advance(SETTLE_MS);
    ASSERT_EQ(pageNames(), (QStringList{"MainPage", "GamePage"}));
    const auto game = std::dynamic_pointer_cast<GamePage>(viewer().pages().back());
    ASSERT_NE(game, nullptr);
    const std::shared_ptr<GameField> field = game->field();

    // A first game opens with the introduction: Enter and Space go through it.
    TooltipViewer& tips = viewer().tooltipViewer();
    int steps = 0;
    for (; steps < 8 && tips.isVisible(); ++steps) {
        EXPECT_TRUE(host.key(steps % 2 == 0 ? Qt::Key_Return : Qt::Key_Space));
        advance(SETTLE_MS);
    }
    EXPECT_GT(steps, 0) << "the introduction showed";
    ASSERT_FALSE(tips.isVisible());

    // The right answer by its digit ends the round; the next one comes.
    std::size_t right = 0;
    while (right < field->numBottomPieces() &&
           field->bottomPiece(right)->character() != field->engine().currentCharacter())
        ++right;
    ASSERT_LT(right, field->numBottomPieces());
    EXPECT_TRUE(host.key(Qt::Key_1 + static_cast<int>(right), QString::number(right + 1)));
    EXPECT_EQ(field->profile().statistics.pickRight, 1);
    for (int i = 0; i < 8 && tips.isVisible(); ++i) {
        host.key(Qt::Key_Space);
        advance(SETTLE_MS);
    }
    advance(SETTLE_MS);
    EXPECT_NE(field->engine().currentCharacter(), nullptr);
    EXPECT_TRUE(field->engine().isRoundStarted());
}

} // namespace
} // namespace tessaru::testing_app
