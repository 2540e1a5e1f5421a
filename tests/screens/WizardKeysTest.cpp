/*
 * Checks how the pages of the new-game wizard behave under the keyboard and when their Next button
 * is not available. The fixture reaches the viewer's KeyboardNavigator for the focus order and its
 * TooltipViewer for the balloon that explains a greyed Next. Since balloons appear and vanish over
 * several frames, the tests step the headless host until a condition holds.
 */
#include "WizardTestSupport.h"

#include "display/Stage.h"
#include "pages/TooltipBalloon.h"
#include "pages/TooltipViewer.h"
#include "ui/KeyboardNavigator.h"

#include <QDir>

#include <functional>

namespace tessaru::testing_screens {
namespace {

class WizardKeysTest : public WizardTest {
protected:
    [[nodiscard]] KeyboardNavigator& keys() const { return *viewer->keyboard(); }
    // Null when nothing is shown, or when the current element is not a TooltipBalloon, so callers
    // test it before use.
    [[nodiscard]] std::shared_ptr<TooltipBalloon> balloon() const {
        return std::dynamic_pointer_cast<TooltipBalloon>(viewer->tooltipViewer().currentElement());
    }
    // Tests the condition before each of at most 300 frames and once after the last, so a
    // condition that never holds ends in false and not in an endless loop.
    bool advanceUntil(const std::function<bool()>& condition) {
        for (int frame = 0; frame < 300; ++frame) {
            if (condition())
                return true;
            host.advance(HeadlessHost::FRAME_MS);
        }
        return condition();
    }
};

TEST_F(WizardKeysTest, TabVisitsThePagesOwnControlsBeforeBackAndNext) {
    walkTo(1);
    settle();
    const auto page = top<NewGame1MethodPage>();
    std::vector<DisplayObject*> expected;
    for (const auto& option : page->options())
        expected.push_back(option.get());
    // Next is greyed and out of reach until a method is chosen.
    expected.push_back(page->footer()->buttonLeft().get());
    EXPECT_EQ(keys().reachableControls(), expected);

    tap(*page->optionWrite());
    settle();
    // Next comes after Back once it can be used; the earlier entries keep their order.
    expected.push_back(page->footer()->buttonRight().get());
    EXPECT_EQ(keys().reachableControls(), expected);
    // Tab from nothing starts at the first method.
    EXPECT_TRUE(host.key(Qt::Key_Tab));
    EXPECT_EQ(keys().focused(), page->options().front().get());
    // Going backwards from the first control wraps round to the last one.
    EXPECT_TRUE(host.key(Qt::Key_Tab, {}, Qt::ShiftModifier));
    EXPECT_EQ(keys().focused(), page->footer()->buttonRight().get());
}

TEST_F(WizardKeysTest, AGreyedNextSaysWhyWhenPressed) {
    struct Case {
        int page;
        const char* reason;
    };
    for (const Case& c : {Case{1, "Choose how to play first."}, Case{6, "Type a name first."}}) {
        SCOPED_TRACE(c.page);
        walkTo(c.page);
        settle();
        // The name page opens with a name filled in. One Backspace has to empty it, or Next would
        // not be greyed.
        if (c.page == 6) {
            host.key(Qt::Key_Backspace);
            settle();
        }
        const auto footer = top<AbstractInfoPage>()->footer();
        ASSERT_EQ(footer->buttonRight()->enabled(), 0.0);
        tap(*footer->buttonRight());
        // The balloon fades in, so its text and button are used only once it is fully opaque.
        ASSERT_TRUE(advanceUntil([&] { return balloon() && balloon()->alpha() == 1.0; }));
        host.grab().save(QDir::tempPath() + QStringLiteral("/tessaru-next-disabled-%1.png").arg(c.page));
        EXPECT_EQ(balloon()->message()->text(), QString::fromLatin1(c.reason));
        EXPECT_EQ(balloon()->position(), QString::fromLatin1(TooltipViewer::POSITION_ABOVE));
        // Its button closes it; the page stays.
        tap(*balloon()->button());
        ASSERT_TRUE(advanceUntil([&] { return !viewer->tooltipViewer().isVisible(); }));
        EXPECT_EQ(top<AbstractInfoPage>()->footer(), footer);
        // Back to the main menu for the next case.
        while (top() != mainPage) {
            tapBack();
            settle();
        }
    }
    // Nor does a Next still fading in after a choice.
    walkTo(1);
    settle();
    // Taps through the host and advances a single frame, because settling would let the fade of
    // Next finish.
    const QPointF option = centreOf(*top<NewGame1MethodPage>()->optionRead());
    host.tap(option.x(), option.y());
    host.advance(HeadlessHost::FRAME_MS);
    // Makes sure that the next tap really falls within the fade.
    ASSERT_LT(top<AbstractInfoPage>()->footer()->buttonRight()->enabled(), 1.0);
    const QPointF next = centreOf(*top<AbstractInfoPage>()->footer()->buttonRight());
    host.tap(next.x(), next.y());
    settle();
    EXPECT_FALSE(viewer->tooltipViewer().isVisible());
    tapBack();
    settle();
    // An enabled Next shows no tip.
    walkTo(3);
    settle();
    tap(*top<AbstractInfoPage>()->footer()->buttonRight());
    settle();
    EXPECT_FALSE(viewer->tooltipViewer().isVisible());
}

} // namespace
} // namespace tessaru::testing_screens
