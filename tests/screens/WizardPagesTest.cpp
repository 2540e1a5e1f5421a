/*
 * Walks through the pages of the new-game wizard one at a time and checks their initial state,
 * when Next is enabled, what Next writes to the profile and which events it reports. Leaving page
 * 1 creates the profile under construction in GameState::currentProfile, and the later pages fill
 * it in. Nothing reaches the profile manager before the last page, so up to then the tests look
 * only at the current profile. The method and learning pages run as parameterised tests over
 * tables of cases, the others as single tests.
 */
#include "WizardTestSupport.h"

#include "foundation/Clock.h"
#include "model/TipTypes.h"

namespace tessaru::testing_screens {
namespace {

// How page 1's choice is made: a tap on an option, or a press on the picture below it.
struct MethodPick {
    // Becomes the last part of the test's name, so it has to be unique and made of letters and
    // digits only.
    const char* name;
    bool picture;
    LearningMethod method;
};

// WizardTest is already a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second test base class.
class MethodPageTest : public WizardTest, public ::testing::WithParamInterface<MethodPick> {};

TEST_P(MethodPageTest, AChoiceEnablesNextWhichMakesTheProfile) {
    const MethodPick pick = GetParam();
    walkTo(1);
    auto page = top<NewGame1MethodPage>();
    // One option per method, in the order of the method list, none selected.
    const auto methods = LearningMethods::all();
    ASSERT_EQ(page->options().size(), methods.size());
    // Pictures and options run in parallel: the same index stands for the same method in both.
    ASSERT_EQ(page->pictures().size(), methods.size());
    for (std::size_t i = 0; i < methods.size(); ++i) {
        EXPECT_EQ(page->options()[i]->value(), methods[i].id);
        EXPECT_FALSE(page->options()[i]->selected());
    }
    EXPECT_EQ(page->optionType()->caption(), QStringLiteral("Type"));
    EXPECT_EQ(nextEnabled(), 0.0);
    tapGreyedNext();

    // The enumerator serves as the index, so the order of LearningMethod has to match that of
    // LearningMethods::all(), which the options follow. If only one of them were reordered, the
    // test would pick another method than it expects.
    const auto index = static_cast<std::size_t>(pick.method);
    const auto& option = page->options().at(index);
    if (pick.picture) {
        const auto& picture = page->pictures().at(index);
        // The centre is found in the picture's own coordinates and then converted, because the
        // host takes global ones.
        const QPointF centre = picture->localToGlobal(QPointF(picture->width() / 2, picture->height() / 2));
        host.press(centre.x(), centre.y());
        // The press itself selects.
        EXPECT_TRUE(option->selected());
        // The finger is lifted only after the check above, which keeps a selection made on release
        // from passing for one made on press.
        host.release(centre.x(), centre.y());
        host.advance(SETTLE_MS);
    } else {
        tap(*option);
    }
    EXPECT_TRUE(option->selected());
    EXPECT_EQ(nextEnabled(), 1.0);

    tapNext();
    ASSERT_TRUE(top<NewGame2AlphabetsPage>());
    ASSERT_TRUE(GameState::currentProfile);
    const QString firstId = profile().id;
    EXPECT_EQ(firstId.size(), 31);
    EXPECT_EQ(profile().scriptId, QStringLiteral("kana"));
    const QString id = LearningMethods::info(pick.method).id;
    EXPECT_EQ(profile().method, id);
    // Choosing reports nothing by itself: a single event stands here after Next.
    EXPECT_EQ(designEvents(), QStringList{"new-game:method-selected:" + id});

    // Back and "Next" again: a new profile replaces the one under construction.
    tapBack();
    tapNext();
    // A fresh id proves that a new profile was made and the first one was not reused.
    EXPECT_NE(profile().id, firstId);
}

// Each of the four methods is picked once by its option and once by its picture. The lambda at the
// end names the tests after the cases.
INSTANTIATE_TEST_SUITE_P(Picks, MethodPageTest,
                         ::testing::Values(MethodPick{"readOption", false, LearningMethod::Read},
                                           MethodPick{"writeOption", false, LearningMethod::Write},
                                           MethodPick{"typeOption", false, LearningMethod::Type},
                                           MethodPick{"readPicture", true, LearningMethod::Read},
                                           MethodPick{"writePicture", true, LearningMethod::Write},
                                           MethodPick{"typePicture", true, LearningMethod::Type},
                                           MethodPick{"drawOption", false, LearningMethod::Draw},
                                           MethodPick{"drawPicture", true, LearningMethod::Draw}),
                         [](const auto& info) { return std::string(info.param.name); });

// On a short screen the method pictures shrink to stay above the footer, whose "Next" still takes
// the tap.
TEST_F(WizardTest, MethodPicturesStayAboveTheFooterOnAShortScreen) {
    walkTo(1);
    // The size changes while the page is already open, so this tests the new layout of an existing
    // page.
    viewer->setWidth(216);
    viewer->setHeight(384);
    settle();
    auto page = top<NewGame1MethodPage>();
    const double footerTop = page->footer()->localToGlobal(QPointF(0, 0)).y();
    for (const auto& picture : page->pictures()) {
        // Compares the bottom edge of the picture with the top of the footer, both in global
        // coordinates, as the two have different parents.
        EXPECT_LE(picture->localToGlobal(QPointF(0, picture->height())).y(), footerTop);
        // A picture shrunk to nothing would pass the check above, so some width must remain.
        EXPECT_GT(picture->width(), 0.0);
    }
    // The taps show that the option and Next are not covered by anything after the change of size.
    tap(*page->optionDraw());
    tapNext();
    EXPECT_TRUE(top<NewGame2AlphabetsPage>());
}

TEST_F(WizardTest, AlphabetsNeedOneCheckedBoxAndAreStoredInScriptOrder) {
    walkTo(2);
    auto page = top<NewGame2AlphabetsPage>();
    ASSERT_EQ(page->boxes().size(), 2u);
    EXPECT_EQ(page->boxes()[0]->caption(), QStringLiteral("Katakana"));
    EXPECT_EQ(page->boxes()[1]->value(), QStringLiteral("hiragana"));
    EXPECT_TRUE(page->boxes()[0]->selected());
    EXPECT_TRUE(page->boxes()[1]->selected());
    EXPECT_EQ(nextEnabled(), 1.0);

    // Unticking both is possible here, unlike on the settings page, where the last alphabet is
    // locked. The wizard greys Next instead.
    tap(*page->boxes()[0]);
    tap(*page->boxes()[1]);
    EXPECT_EQ(nextEnabled(), 0.0);
    tapGreyedNext();
    // Ticked in reverse order on purpose: hiragana comes first here, yet the profile and the
    // events must list katakana first, as the script does.
    tap(*page->boxes()[1]);
    tap(*page->boxes()[0]);
    EXPECT_EQ(nextEnabled(), 1.0);
    tapNext();
    ASSERT_TRUE(top<NewGame3SystemPage>());
    EXPECT_EQ(profile().alphabets, (QStringList{"katakana", "hiragana"}));
    // The first event belongs to the method page and is skipped.
    EXPECT_EQ(designEvents().mid(1),
              (QStringList{"new-game:alphabet-selected:katakana", "new-game:alphabet-selected:hiragana"}));
}

TEST_F(WizardTest, SystemStartsOnTheRecommendedOneAndTakesThePick) {
    walkTo(3);
    auto page = top<NewGame3SystemPage>();
    ASSERT_EQ(page->options().size(), 3u);
    EXPECT_EQ(page->options()[0]->caption(), QStringLiteral("Revised Hepburn <small>(recommended)</small>"));
    EXPECT_EQ(page->options()[2]->caption(), QStringLiteral("Kunrei-shiki"));
    // A system is selected from the start, so Next is enabled without a tap.
    EXPECT_TRUE(page->options()[0]->selected());
    EXPECT_EQ(nextEnabled(), 1.0);
    tap(*page->options()[2]);
    // The options exclude one another, so picking the third lets go of the first.
    EXPECT_FALSE(page->options()[0]->selected());
    tapNext();
    ASSERT_TRUE(top<NewGame4Groups>());
    EXPECT_EQ(profile().system, QStringLiteral("kunrei-shiki"));
    EXPECT_EQ(designEvents().last(), QStringLiteral("new-game:system-selected:kunrei-shiki"));
}

// Gives the values of the boxes in their order, with + after the ticked ones.
QStringList values(const std::vector<std::shared_ptr<CheckBox>>& boxes) {
    QStringList list;
    for (const auto& box : boxes)
        list << box->value() + (box->selected() ? "+" : "");
    return list;
}

TEST_F(WizardTest, GroupsListOnlyGroupsWithCharactersAndCountTheEligibleOnes) {
    walkTo(4);
    auto page = top<NewGame4Groups>();
    // Both alphabets, Hepburn: the default groups included, the historical one left out, and no
    // boxes for "handakuten", which has no character.
    EXPECT_EQ(values(page->includeBoxes()), (QStringList{"gojuon+", "yoon+", "dakuten+", "rare+", "historical"}));
    EXPECT_EQ(values(page->excludeBoxes()), (QStringList{"gojuon", "yoon", "dakuten", "rare", "historical+"}));
    // The count covers both alphabets, since both are studied here.
    EXPECT_EQ(page->includeBoxes()[0]->caption(), QStringLiteral("Gojuon <small>– 5 kana</small>"));
    EXPECT_EQ(page->bottomText()->text(), QStringLiteral("You will study 7 characters."));
    // Next has not been tapped yet: the page writes its default lists to the profile when it
    // opens.
    EXPECT_EQ(profile().includeGroups, (QStringList{"gojuon", "yoon", "dakuten", "rare"}));
    EXPECT_EQ(profile().excludeGroups, QStringList{"historical"});

    // Leaving out every group leaves nothing to study; a group left out is no longer ticked to study.
    for (const auto& box : page->excludeBoxes()) {
        if (!box->selected())
            tap(*box);
    }
    // Ticking a group to leave it out also unticks it for study, so the first list ends up empty.
    EXPECT_EQ(values(page->includeBoxes()), (QStringList{"gojuon", "yoon", "dakuten", "rare", "historical"}));
    EXPECT_EQ(page->bottomText()->text(), QStringLiteral("You will study 0 characters."));
    // Next is greyed because nothing is left to study, which the settings page prevents by dimming
    // boxes.
    EXPECT_EQ(nextEnabled(), 0.0);
    // The profile follows each tap, so its own list of characters is already empty as well.
    EXPECT_TRUE(profile().getEligibleCharacters().empty());
    // Ticking a group to study takes it out of the groups left out.
    tap(*page->includeBoxes()[0]);
    EXPECT_EQ(values(page->excludeBoxes()), (QStringList{"gojuon", "yoon+", "dakuten+", "rare+", "historical+"}));
    // Four and not the five of the caption: one gojuon kana also belongs to a group that is left
    // out, and leaving out wins.
    EXPECT_EQ(page->bottomText()->text(), QStringLiteral("You will study 4 characters."));
    EXPECT_EQ(nextEnabled(), 1.0);
    // The closing text stays the last thing in the scrollable height.
    EXPECT_EQ(
        page->scrollContainer()->contentHeight(),
        std::ceil(page->bottomText()->y() + page->bottomText()->height() + AbstractInfoPage::PADDING_EXTERNAL_V()));

    tapNext();
    ASSERT_TRUE(top<NewGame5Learning>());
    // Next reports the groups with two events, one for each list, and these are the last two
    // recorded.
    EXPECT_EQ(
        designEvents().mid(designEvents().size() - 2),
        (QStringList{"new-game:groups-included:gojuon", "new-game:groups-excluded:yoon,dakuten,rare,historical"}));
}

TEST_F(WizardTest, GroupsOfHiraganaAloneInHepburn) {
    walkTo(2);
    // The first box is katakana; unticking it leaves hiragana alone.
    tap(*top<NewGame2AlphabetsPage>()->boxes()[0]);
    tapNext();
    tapNext();
    auto page = top<NewGame4Groups>();
    // The other groups have no hiragana character under Hepburn in this script, so they get no
    // boxes. Historical is missing too, which leaves the second list without a tick.
    EXPECT_EQ(values(page->includeBoxes()), (QStringList{"gojuon+", "dakuten+"}));
    EXPECT_EQ(values(page->excludeBoxes()), (QStringList{"gojuon", "dakuten"}));
    EXPECT_EQ(page->includeBoxes()[1]->caption(), QStringLiteral("Dakuten <small>– 1 kana</small>"));
    EXPECT_EQ(page->bottomText()->text(), QStringLiteral("You will study 2 characters."));

    // With nothing left out, the excluded event has no label.
    tapNext();
    // An empty list gives the bare event name, without a colon at its end.
    EXPECT_EQ(designEvents().last(), QStringLiteral("new-game:groups-excluded"));
}

struct LearningCase {
    // Used as the name of the test, so the same limits hold as for MethodPick. The four flags that
    // follow say which controls are tapped, and the two lists what must come of it.
    const char* name;
    bool practice;
    bool skipTips;
    bool calligraphic;
    bool hideAnswers;
    // Tips read, each with its count, in order of first reading.
    QStringList tips;
    // The four events that Next reports, in this order: learning mode, tips, font, hidden answers.
    QStringList events;
};

class LearningPageTest : public WizardTest, public ::testing::WithParamInterface<LearningCase> {};

TEST_P(LearningPageTest, OptionsAreAppliedOnNext) {
    const LearningCase& c = GetParam();
    walkTo(5);
    auto page = top<NewGame5Learning>();
    // Neither way of learning is selected at first, so Next stays greyed until the learner
    // decides. The boxes have defaults and do not hold it back.
    EXPECT_FALSE(page->optionLearn()->selected());
    EXPECT_FALSE(page->optionPractice()->selected());
    EXPECT_FALSE(page->boxDisableTips()->selected());
    EXPECT_TRUE(page->boxCalligraphic()->selected());
    EXPECT_FALSE(page->boxHideAnswers()->selected());
    EXPECT_TRUE(page->boxSpacedReview()->selected());
    EXPECT_EQ(nextEnabled(), 0.0);

    tap(c.practice ? *page->optionPractice() : *page->optionLearn());
    EXPECT_EQ(nextEnabled(), 1.0);
    if (c.skipTips)
        tap(*page->boxDisableTips());
    if (!c.calligraphic)
        tap(*page->boxCalligraphic());
    if (c.hideAnswers)
        tap(*page->boxHideAnswers());
    // The classic schedule is one tap away; the practice cases take it.
    if (c.practice)
        tap(*page->boxSpacedReview());
    // Read just before Next, because a practice profile is compared with this time exactly,
    // without any tolerance.
    const double now = Clock::wallMs();
    tapNext();
    ASSERT_TRUE(top<NewGame6NamePage>());

    const LearningProfile& p = profile();
    EXPECT_EQ(p.hasCompleted, c.practice);
    // Practice treats the learner as having finished: the first play and the finish get the same
    // time, while the time spent playing stays 0. A learner who starts from the beginning gets
    // zeros throughout.
    EXPECT_EQ(p.statistics.firstPlayTime, c.practice ? now : 0.0);
    EXPECT_EQ(p.statistics.finishedTime, p.statistics.firstPlayTime);
    EXPECT_EQ(p.statistics.finishedPlayTime, 0);
    QStringList tips;
    // Written as the id and its count, such as "tooltipGameIntro 1", so one comparison covers ids,
    // counts and order.
    for (const TipRead& tip : p.tipsRead)
        tips << QStringLiteral("%1 %2").arg(tip.id).arg(tip.timesRead);
    EXPECT_EQ(tips, c.tips);
    EXPECT_EQ(p.useAlternateCharacters, !c.calligraphic);
    EXPECT_EQ(p.hideAnswers, c.hideAnswers);
    // The box was unticked in the practice cases only. Either way the profile gets an explicit
    // value and is not left unset.
    EXPECT_EQ(p.spacedReview, std::optional<bool>(!c.practice));
    // Skipping the tips works by marking them as read, so this switch stays on even then.
    EXPECT_TRUE(p.canShowTips);
    EXPECT_EQ(designEvents().mid(designEvents().size() - 4), c.events);
    // Nothing is stored before the last page.
    EXPECT_EQ(GameState::profileManager->numProfiles(), 0);
}

// All ten tips in the order in which skipping marks them. Practice alone marks four of them; with
// skipping added those four come first with a count of 2, and the other six follow with 1.
const QStringList kAllTips{"tooltipGameIntro 1",          "tooltipGameMatchWrong 1",       "tooltipGameMatchRight 1",
                           "tooltipGamePiecesMore 1",     "tooltipGamePiecesMoreRight 1",  "tooltipGamePiecesHidden 1",
                           "tooltipGamePieceFontStyle 1", "tooltipCharacterProficiency 1", "tooltipCharacterNew 1",
                           "tooltipGameSmallKana 1"};

// Covers both ways of learning, each with and without tips. The last case also takes the plain
// typeface and hidden answers, so both values of those options are seen.
INSTANTIATE_TEST_SUITE_P(
    Cases, LearningPageTest,
    ::testing::Values(LearningCase{"learn",
                                   false,
                                   false,
                                   true,
                                   false,
                                   {},
                                   {"new-game:learning-mode:learn", "new-game:tips-disabled:false",
                                    "new-game:font:calligraphic", "new-game:answers-hidden:false"}},
                      LearningCase{"practice",
                                   true,
                                   false,
                                   true,
                                   false,
                                   {"tooltipGamePiecesMore 1", "tooltipGamePiecesMoreRight 1", "tooltipCharacterNew 1",
                                    "tooltipGamePiecesHidden 1"},
                                   {"new-game:learning-mode:practice", "new-game:tips-disabled:false",
                                    "new-game:font:calligraphic", "new-game:answers-hidden:false"}},
                      LearningCase{"practiceWithoutTips",
                                   true,
                                   true,
                                   true,
                                   false,
                                   {"tooltipGamePiecesMore 2", "tooltipGamePiecesMoreRight 2", "tooltipCharacterNew 2",
                                    "tooltipGamePiecesHidden 2", "tooltipGameIntro 1", "tooltipGameMatchWrong 1",
                                    "tooltipGameMatchRight 1", "tooltipGamePieceFontStyle 1",
                                    "tooltipCharacterProficiency 1", "tooltipGameSmallKana 1"},
                                   {"new-game:learning-mode:practice", "new-game:tips-disabled:true",
                                    "new-game:font:calligraphic", "new-game:answers-hidden:false"}},
                      LearningCase{"learnGothicHiddenWithoutTips",
                                   false,
                                   true,
                                   false,
                                   true,
                                   kAllTips,
                                   {"new-game:learning-mode:learn", "new-game:tips-disabled:true",
                                    "new-game:font:gothic", "new-game:answers-hidden:true"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessaru::testing_screens
