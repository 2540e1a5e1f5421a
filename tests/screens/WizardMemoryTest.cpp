/*
 * Checks that the new-game wizard remembers the learner's choices while stepping back and forth,
 * and forgets them once it is left. The main test makes a choice on each page, records what the
 * controls show, goes back to the first page and then forward again through newly made pages,
 * comparing each with its record. Free helpers turn controls into short texts and tap them by
 * value, while the fixture adds the same for the learning page, whose controls are of different
 * types.
 */
#include "WizardTestSupport.h"

#include "model/TipTypes.h"

#include <functional>

namespace tessaru::testing_screens {
namespace {

// What each page shows, as "value+" for a selected control and "value-" otherwise.
template <class Control> QStringList states(const std::vector<std::shared_ptr<Control>>& controls) {
    QStringList out;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        // A control without a value is named by its position, so that its state can still be told
        // from the others.
        const QString name = controls[i]->value().isEmpty() ? QString::number(i) : controls[i]->value();
        out << name + (controls[i]->selected() ? "+" : "-");
    }
    return out;
}

// Taps the first control with the value, through a callback because a free function has no tap of
// its own; tapper() supplies it. A missing value fails the test but does not end it.
template <class Control>
void tapValue(WizardTest& test, const std::vector<std::shared_ptr<Control>>& controls, const QString& value,
              const std::function<void(const DisplayObject&)>& tap) {
    for (const auto& control : controls) {
        if (control->value() == value) {
            tap(*control);
            return;
        }
    }
    ADD_FAILURE() << "no control " << value.toStdString();
    (void)test;
}

class WizardMemoryTest : public WizardTest {
protected:
    std::function<void(const DisplayObject&)> tapper() {
        // The callable refers to this fixture and is valid only as long as the test runs.
        return [this](const DisplayObject& node) { tap(node); };
    }
    // The order here gives the positions in learningStates() their meaning: learn, practice, tips
    // off, calligraphic, hidden answers, spaced review. The page is looked up at each call, so
    // after stepping back and forth the controls are those of the new page.
    [[nodiscard]] std::vector<std::shared_ptr<MobileButton>> learningControls() const {
        const auto page = top<NewGame5Learning>();
        return {page->optionLearn(),     page->optionPractice(), page->boxDisableTips(),
                page->boxCalligraphic(), page->boxHideAnswers(), page->boxSpacedReview()};
    }
    [[nodiscard]] QStringList learningStates() const {
        // Casting to a reference makes a control of an unsuitable type throw, where a pointer cast
        // would give null.
        QStringList out;
        for (const auto& control : learningControls())
            out << (dynamic_cast<const MarkCaptionButton&>(*control).selected() ? "+" : "-");
        return out;
    }
};

TEST_F(WizardMemoryTest, EveryPageKeepsItsChoicesWhenTheLearnerStepsBackAndForth) {
    tap(*mainPage->buttonNew());
    tap(*top<NewGame1MethodPage>()->optionType());
    tapNext();

    // Page 2: katakana only.
    tapValue(*this, top<NewGame2AlphabetsPage>()->boxes(), "hiragana", tapper());
    // Recorded now and compared when a new page is built later in the test.
    const QStringList alphabets = states(top<NewGame2AlphabetsPage>()->boxes());
    EXPECT_EQ(alphabets, (QStringList{"katakana+", "hiragana-"}));
    tapNext();
    // Page 3: Kunrei-shiki.
    tapValue(*this, top<NewGame3SystemPage>()->options(), "kunrei-shiki", tapper());
    const QStringList systems = states(top<NewGame3SystemPage>()->options());
    tapNext();
    // Page 4: historical included, yōon left out.
    tapValue(*this, top<NewGame4Groups>()->includeBoxes(), "historical", tapper());
    tapValue(*this, top<NewGame4Groups>()->excludeBoxes(), "yoon", tapper());
    const QStringList include = states(top<NewGame4Groups>()->includeBoxes());
    const QStringList exclude = states(top<NewGame4Groups>()->excludeBoxes());
    tapNext();
    // Page 5: practice, the tips off, the plain typeface, hidden answers, the classic schedule.
    for (const auto& control : learningControls())
        if (control != top<NewGame5Learning>()->optionLearn())
            tap(*control);
    const QStringList learning = learningStates();
    // The boxes for the typeface and spaced review start ticked, so the same round of taps that
    // ticks the other boxes unticks these two.
    EXPECT_EQ(learning, (QStringList{"-", "+", "+", "-", "+", "-"}));
    tapNext();
    // Page 6: a name of the learner's own.
    top<NewGame6NamePage>()->inputField()->focus();
    host.type(QStringLiteral("Hana"));
    ASSERT_EQ(top<NewGame6NamePage>()->inputField()->text(), QStringLiteral("Hana"));

    // Back to the first page, then forward again through new pages.
    for (int page = 6; page > 1; --page)
        tapBack();
    // Five steps back lead from page 6 to page 1.
    ASSERT_TRUE(top<NewGame1MethodPage>());
    EXPECT_TRUE(top<NewGame1MethodPage>()->optionType()->selected());
    tapNext();
    EXPECT_EQ(states(top<NewGame2AlphabetsPage>()->boxes()), alphabets);
    tapNext();
    EXPECT_EQ(states(top<NewGame3SystemPage>()->options()), systems);
    tapNext();
    EXPECT_EQ(states(top<NewGame4Groups>()->includeBoxes()), include);
    EXPECT_EQ(states(top<NewGame4Groups>()->excludeBoxes()), exclude);
    tapNext();
    EXPECT_EQ(learningStates(), learning);
    // The kept choice has to enable Next as well, not only look selected.
    EXPECT_EQ(nextEnabled(), 1.0);
    tapNext();
    EXPECT_EQ(top<NewGame6NamePage>()->inputField()->text(), QStringLiteral("Hana"));

    // The profile is made of the kept choices.
    EXPECT_EQ(profile().method, QStringLiteral("type"));
    EXPECT_EQ(profile().alphabets, QStringList{"katakana"});
    EXPECT_EQ(profile().system, QStringLiteral("kunrei-shiki"));
    EXPECT_TRUE(profile().includeGroups.contains("historical"));
    EXPECT_TRUE(profile().excludeGroups.contains("yoon"));
    EXPECT_TRUE(profile().hasCompleted);
    // The plain typeface is the alternate one, so the unticked calligraphic box gives true.
    EXPECT_TRUE(profile().useAlternateCharacters);
    EXPECT_TRUE(profile().hideAnswers);
    EXPECT_EQ(profile().spacedReview, std::optional<bool>(false));
}

TEST_F(WizardMemoryTest, ChoosingAgainOnTheLearningPageUndoesTheFirstChoice) {
    walkTo(5);
    tap(*top<NewGame5Learning>()->optionPractice());
    tap(*top<NewGame5Learning>()->boxDisableTips());
    tapNext();
    ASSERT_TRUE(profile().hasCompleted);
    ASSERT_TRUE(profile().hasReadTip(TipTypes::GAME_INTRO));
    tapBack();
    // The second visit chooses the opposite, and the second tap on the tips box unticks it. Next
    // must then take back what the first pass wrote: the completed state, the tips marked as read
    // and the finishing time.
    tap(*top<NewGame5Learning>()->optionLearn());
    tap(*top<NewGame5Learning>()->boxDisableTips());
    tapNext();
    EXPECT_FALSE(profile().hasCompleted);
    EXPECT_FALSE(profile().hasReadTip(TipTypes::GAME_INTRO));
    EXPECT_FALSE(profile().hasReadTip(TipTypes::GAME_CHARACTER_NEW));
    EXPECT_EQ(profile().statistics.finishedTime, 0);
}

TEST_F(WizardMemoryTest, ANewWizardStartsFromTheDefaults) {
    walkTo(2);
    tapValue(*this, top<NewGame2AlphabetsPage>()->boxes(), "katakana", tapper());
    tapBack();
    tapBack();
    // Two steps back from page 2 leave the wizard, which is what ends its memory.
    ASSERT_EQ(top(), mainPage);
    settle();
    walkTo(2);
    EXPECT_EQ(states(top<NewGame2AlphabetsPage>()->boxes()), (QStringList{"katakana+", "hiragana+"}));
}

} // namespace
} // namespace tessaru::testing_screens
