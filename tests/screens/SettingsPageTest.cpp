/*
 * Drives the settings page headlessly through simulated taps and checks what its controls show,
 * what the current profile holds in memory and what the profile manager has stored. The fixture
 * stores a profile, makes it the current one and puts the settings page over a game page, so that
 * going back uncovers the game page. A tap changes the current profile at once, while the stored
 * one follows only when the page hides or the application is deactivated. The profile also carries
 * a mark, hasChangedConsiderably, which tells the game page to start a new round. The expected
 * counts rest on the characters of GameState::script, which one test replaces with a small script
 * of its own.
 */
#include "ProfileScreensTestSupport.h"

#include "game/engine/RoundEngine.h"
#include "model/ScriptCharacter.h"
#include "screens/SettingsPage.h"

#include <random>

namespace tessaru::testing_screens {
namespace {

// Call open() before tapControl() or profile(): the first uses the settings member, the second
// dereferences the current profile, and neither checks for null.
class SettingsTest : public ProfileScreensTest {
protected:
    // The game page with the settings of the current profile on top, as the game opens them.
    std::shared_ptr<SettingsPage> open(const std::function<void(LearningProfile&)>& edit = {}) {
        // The edit runs while the profile is being stored, so the page finds the edited values
        // when it is built. Changes made after opening would not reach controls that are already
        // there.
        const auto stored = storeProfile("Aiko", edit);
        GameState::currentProfile = GameState::profileManager->getProfile(stored->id);
        // The game page has to go in first: the tests that go back expect it to be the page that
        // remains, and the progression events name it before the settings page.
        addPage<GamePage>();
        settings = addPage<SettingsPage>();
        return settings;
    }
    // Holds the changes at once, stored or not. It dereferences without a check, so a test without
    // a current profile must not call it.
    [[nodiscard]] LearningProfile& profile() const { return *GameState::currentProfile; }
    // Asks the manager for the profile again at each call. The storing tests rely on this being a
    // different object from the current profile, since they expect old values here while profile()
    // already has the new ones.
    [[nodiscard]] std::shared_ptr<LearningProfile> stored() const {
        return GameState::profileManager->getProfile(profile().id);
    }
    // Finds the first control with the given value. Looking controls up by value keeps the tests
    // independent of the order in which the script lists its alphabets, systems and groups.
    template <class T>
    [[nodiscard]] static std::shared_ptr<T> withValue(const std::vector<std::shared_ptr<T>>& controls,
                                                      const QString& value) {
        for (const auto& control : controls) {
            if (control->value() == value)
                return control;
        }
        // ADD_FAILURE marks the test as failed but lets it run on, so some control must still be
        // returned for the callers, who dereference it at once. This needs a list with at least
        // one control.
        ADD_FAILURE() << "no control for " << value.toStdString();
        return controls.front();
    }
    // Scrolls the control into the middle of the view and taps it as a finger would.
    void tapControl(const MobileButton& control) {
        const auto& view = *settings->scrollView();
        // The distance the content can scroll, by which the wanted offset is divided to give a
        // position as a fraction. With a view 400 high, content 1400 high and a control at 700,
        // the range is 1000 and the position (700 - 200) / 1000 = 0.5, which puts the top edge of
        // the control at half the height of the view. Content that fits gives no positive range,
        // and is left alone, which also avoids dividing by zero.
        const double range = view.contentHeight() - view.height();
        if (range > 0)
            settings->scrollView()->setListPosition((control.y() - view.height() / 2) / range);
        tap(control);
        // One more frame passes before the caller looks at the page.
        host.advance(HeadlessHost::FRAME_MS);
    }
    // Gives one text per box: its value, + or - for its tick, and " dimmed" unless enabled is
    // exactly 1. A ticked box that cannot be tapped reads "katakana+ dimmed"; a box part way
    // through a fade would count as dimmed too.
    [[nodiscard]] static QStringList enabledStates(const std::vector<std::shared_ptr<CheckBox>>& boxes) {
        QStringList states;
        for (const auto& box : boxes)
            states << QStringLiteral("%1%2%3").arg(box->value(), box->selected() ? "+" : "-",
                                                   box->enabled() == 1 ? "" : " dimmed");
        return states;
    }
    [[nodiscard]] static int checkedCount(const std::vector<std::shared_ptr<CheckBox>>& boxes) {
        return static_cast<int>(std::count_if(boxes.begin(), boxes.end(), [](const auto& b) { return b->selected(); }));
    }
    [[nodiscard]] QString totalShown() const { return shownText(*settings->totalText()); }

    // Replaced by each open(), so in the tests that loop over cases it refers to the page of the
    // running case.
    std::shared_ptr<SettingsPage> settings;
};

TEST_F(SettingsTest, BuildsTheControlsFromTheScriptAndTheProfile) {
    // Each value differs from what another test expects or sets, so the controls must really be
    // read from the profile: the third system, two included groups, one excluded group, and both
    // options set.
    open([](LearningProfile& p) {
        p.alphabets = {"katakana"};
        p.system = "kunrei-shiki";
        p.includeGroups = {"gojuon", "yoon"};
        p.excludeGroups = {"rare"};
        p.useAlternateCharacters = false;
        p.hideAnswers = true;
    });
    EXPECT_EQ(shownText(*settings->header()->captionField()), "Settings");
    EXPECT_EQ(settings->footer()->buttonRight()->visibility(), 0);
    // Katakana is the only ticked alphabet, so its box is locked; hiragana can still be added.
    EXPECT_EQ(enabledStates(settings->alphabetBoxes()), (QStringList{"katakana+ dimmed", "hiragana-"}));
    QStringList systems;
    for (const auto& option : settings->systemOptions())
        systems << option->caption() + (option->selected() ? " +" : "");
    EXPECT_EQ(systems, (QStringList{"Revised Hepburn <small>(recommended)</small>", "Nihon-shiki", "Kunrei-shiki +"}));
    ASSERT_EQ(settings->includeBoxes().size(), 6u);
    EXPECT_EQ(settings->includeBoxes()[0]->caption(),
              QString::fromUtf8("Gojūon (single characters) <small>– 46 kana</small>"));
    // Two ticks for the two included groups, gojuon and yoon; the other four boxes stay empty.
    EXPECT_EQ(checkedCount(settings->includeBoxes()), 2);
    EXPECT_EQ(enabledStates(settings->excludeBoxes())[4], "rare+");
    // This box shows the opposite of useAlternateCharacters: false in the profile means the box is
    // ticked.
    EXPECT_TRUE(settings->calligraphicBox()->selected());
    EXPECT_TRUE(settings->hideAnswersBox()->selected());
    // The total at opening is the profile's eligible count: gojuon and yoon of katakana, without rare.
    const auto eligible = profile().getEligibleCharactersExtra(profile().includeGroups, profile().excludeGroups);
    EXPECT_EQ(totalShown(), QStringLiteral("You are studying %1 characters.").arg(eligible.size()));
    // The caption above counts 46 gojuon kana, but only 45 are eligible: one of them is also in
    // the excluded group rare, and leaving out wins over including. With the 39 yoon that makes
    // 84.
    EXPECT_EQ(eligible.size(), 45u + 39u);
    // Filling the controls from the profile must not pass for a change by the learner, or the game
    // would start a new round after a mere look at the settings.
    EXPECT_FALSE(profile().hasChangedConsiderably);
    EXPECT_EQ(analytics("progression"), (QStringList{"GamePage", "SettingsPage"}));
}

TEST_F(SettingsTest, AGroupWithNoCharacterOfTheProfileGetsNoBoxes) {
    // The script is replaced before open(), because the page takes its groups from it when it is
    // built. The group only-kata has a single character, a katakana one, so one box in each list
    // means that the profile opened here does not study katakana.
    GameState::script = ScriptInformation::fromXMLText(R"(<root id="kana">
  <systems><system id="hepburn" name="Revised Hepburn" default="true"/></systems>
  <alphabets><alphabet id="katakana" name="Katakana"/><alphabet id="hiragana" name="Hiragana"/></alphabets>
  <groups><group id="gojuon" name="Gojuon" default="true"/><group id="only-kata" name="Only katakana"/></groups>
  <characters>
    <character symbol="ア" roman="a" alphabet="katakana" groups="gojuon"/>
    <character symbol="ヴ" roman="vu" alphabet="katakana" groups="only-kata"/>
    <character symbol="あ" roman="a" alphabet="hiragana" groups="gojuon"/>
  </characters></root>)");
    ASSERT_TRUE(GameState::script);
    open([](LearningProfile& p) { p.includeGroups = {"gojuon"}; });
    ASSERT_EQ(settings->includeBoxes().size(), 1u);
    EXPECT_EQ(settings->includeBoxes()[0]->value(), "gojuon");
    EXPECT_EQ(settings->excludeBoxes().size(), 1u);
}

TEST_F(SettingsTest, TheLastAlphabetCannotBeUnticked) {
    open([](LearningProfile& p) { p.alphabets = {"katakana"}; });
    const auto katakana = withValue(settings->alphabetBoxes(), "katakana");
    const auto hiragana = withValue(settings->alphabetBoxes(), "hiragana");
    // A tap on the locked box must leave both the tick and the profile as they were, so the mark
    // stays off as well.
    tapControl(*katakana);
    EXPECT_EQ(enabledStates(settings->alphabetBoxes()), (QStringList{"katakana+ dimmed", "hiragana-"}));
    EXPECT_FALSE(profile().hasChangedConsiderably);

    // With two alphabets ticked either of them may go, so the first box is released.
    tapControl(*hiragana);
    EXPECT_EQ(enabledStates(settings->alphabetBoxes()), (QStringList{"katakana+", "hiragana+"}));
    EXPECT_EQ(profile().alphabets, (QStringList{"katakana", "hiragana"}));

    // Now katakana can be unticked, and the lock moves to hiragana: it belongs to whichever
    // alphabet is the last, not to a certain box.
    tapControl(*katakana);
    EXPECT_EQ(enabledStates(settings->alphabetBoxes()), (QStringList{"katakana-", "hiragana+ dimmed"}));
    EXPECT_EQ(profile().alphabets, QStringList{"hiragana"});
    EXPECT_TRUE(profile().hasChangedConsiderably);
}

TEST_F(SettingsTest, GroupBoxesThatWouldLeaveNoCharacterAreDimmed) {
    // Starting from one included group puts its boxes in both lists at the limit. The four
    // controls fetched here stay valid through the test, as the page updates its boxes in place.
    open([](LearningProfile& p) { p.includeGroups = {"gojuon"}; });
    const auto includeGojuon = withValue(settings->includeBoxes(), "gojuon");
    const auto includeYoon = withValue(settings->includeBoxes(), "yoon");
    const auto excludeGojuon = withValue(settings->excludeBoxes(), "gojuon");
    const auto excludeRare = withValue(settings->excludeBoxes(), "rare");
    // The only included group cannot go, nor can it be left out; leaving out "rare" still leaves some.
    EXPECT_EQ(includeGojuon->enabled(), 0);
    EXPECT_EQ(excludeGojuon->enabled(), 0);
    EXPECT_EQ(excludeRare->enabled(), 1);
    // Dimming alone would be a matter of looks; the tap shows that the box also refuses the
    // change.
    tapControl(*includeGojuon);
    EXPECT_TRUE(includeGojuon->selected());

    tapControl(*includeYoon);
    // Without gojuon the yoon characters would now remain, so both gojuon boxes can be used again.
    EXPECT_EQ(includeGojuon->enabled(), 1);
    EXPECT_EQ(excludeGojuon->enabled(), 1);
    EXPECT_EQ(profile().includeGroups, (QStringList{"gojuon", "yoon"}));
    // 46 gojuon and 39 yoon make 85.
    EXPECT_EQ(totalShown(), "You are studying 85 characters.");

    // This also takes gojuon out of the included groups, which leaves yoon as the only one: 85 -
    // 46 = 39.
    tapControl(*excludeGojuon);
    EXPECT_EQ(profile().excludeGroups, QStringList{"gojuon"});
    // Now only yoon is studied: its include box and any further exclusion of it are dimmed.
    EXPECT_EQ(includeYoon->enabled(), 0);
    EXPECT_EQ(withValue(settings->excludeBoxes(), "yoon")->enabled(), 0);
    EXPECT_EQ(totalShown(), "You are studying 39 characters.");
    EXPECT_EQ(profile().getEligibleCharacters().size(), 39u);
}

// A group is never ticked in both lists: the newer tick takes it out of the other list, so that it
// always changes what is studied.
TEST_F(SettingsTest, TickingAGroupInOneListUnticksItInTheOther) {
    // The flag tickInclude selects the list that is tapped, and the profile starts with historical
    // in the opposite list. The lists include and exclude are what the profile must hold after the
    // tap, and total is the number shown: 46 gojuon, plus the 2 historical kana when they are
    // studied.
    struct Case {
        const char* what;
        bool tickInclude;
        QStringList include;
        QStringList exclude;
        int total;
    } const cases[] = {
        {"study a group that was left out", true, {"gojuon", "historical"}, {}, 46 + 2},
        {"leave out a group that was studied", false, {"gojuon"}, {"historical"}, 46},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open([&](LearningProfile& p) {
            // The starting lists are the reverse of the expected ones: to tick historical for
            // study it has to begin as left out, and the other way round.
            p.includeGroups = c.tickInclude ? QStringList{"gojuon"} : QStringList{"gojuon", "historical"};
            p.excludeGroups = c.tickInclude ? QStringList{"historical"} : QStringList{};
        });
        tapControl(*withValue(c.tickInclude ? settings->includeBoxes() : settings->excludeBoxes(), "historical"));
        EXPECT_EQ(profile().includeGroups, c.include);
        EXPECT_EQ(profile().excludeGroups, c.exclude);
        // The box in the list that was not tapped must lose its tick by itself, to agree with the
        // profile.
        EXPECT_EQ(
            withValue(c.tickInclude ? settings->excludeBoxes() : settings->includeBoxes(), "historical")->selected(),
            false);
        EXPECT_EQ(totalShown(), QStringLiteral("You are studying %1 characters.").arg(c.total));
        // Closes this settings page before the next case opens its own. The game page stays on the
        // viewer, and the next open() puts a new pair of pages above it.
        viewer->goBack();
        settle();
    }
}

TEST_F(SettingsTest, NoSequenceOfGroupTapsLeavesNothingToStudy) {
    open([](LearningProfile& p) { p.alphabets = {"katakana", "hiragana"}; });
    std::vector<std::shared_ptr<CheckBox>> boxes = settings->includeBoxes();
    // Both lists go into one pool, so that the sequence mixes ticks for study with ticks for
    // leaving out, including those that move a group from one list to the other.
    boxes.insert(boxes.end(), settings->excludeBoxes().begin(), settings->excludeBoxes().end());
    // The fixed seed makes each run tap the same sequence, as the standard prescribes the output
    // of mt19937. A failure "after tap 57" can thus be repeated.
    std::mt19937 random(7);
    int changes = 0;
    for (int i = 0; i < 300; ++i) {
        const auto& box = boxes[random() % boxes.size()];
        // Kept to tell after the tap whether it took effect, since a dimmed box keeps its state.
        const bool was = box->selected();
        // Taps on dimmed boxes do nothing; the rest change the lists.
        tapControl(*box);
        // Adds 1 when the tapped box changed and 0 when it did not. A box in the other list that
        // is unticked along with it is not counted.
        changes += box->selected() != was;
        // Checked after each tap and not just at the end, as a later tap could hide a moment with
        // nothing to study.
        ASSERT_GT(profile().getEligibleCharacters().size(), 0u) << "after tap " << i;
        for (const QString& group : profile().includeGroups)
            ASSERT_FALSE(profile().excludeGroups.contains(group)) << group.toStdString() << " after tap " << i;
    }
    // Guards the test itself: if the taps missed their boxes, the checks in the loop would hold
    // without having tested anything.
    EXPECT_GT(changes, 100);
}

TEST_F(SettingsTest, ChangingAlphabetsOrSystemRenewsTheEligibleCharacters) {
    open([](LearningProfile& p) {
        p.alphabets = {"katakana"};
        p.includeGroups = {"gojuon"};
    });
    // Reads the list from the profile at each call, so the checks see whether it was worked out
    // again after a change. The alphabet is part of each entry because both alphabets have the
    // same romanisations.
    const auto romans = [this] {
        QStringList list;
        for (const auto& character : profile().getEligibleCharacters())
            list << character->alphabet + ":" + character->roman;
        return list;
    };
    ASSERT_TRUE(romans().contains("katakana:shi"));

    tapControl(*withValue(settings->alphabetBoxes(), "hiragana"));
    // 46 gojuon kana in each of two alphabets give 92.
    EXPECT_EQ(romans().size(), 92);
    EXPECT_TRUE(romans().contains("hiragana:shi"));
    EXPECT_EQ(totalShown(), "You are studying 92 characters.");

    // Hepburn writes this kana as shi and Kunrei-shiki as si, so a list kept from before the
    // change would still contain the old spelling.
    tapControl(*withValue(settings->systemOptions(), "kunrei-shiki"));
    EXPECT_EQ(profile().system, "kunrei-shiki");
    EXPECT_FALSE(romans().contains("katakana:shi"));
    EXPECT_TRUE(romans().contains("katakana:si"));
    EXPECT_TRUE(profile().hasChangedConsiderably);
}

TEST_F(SettingsTest, TheRoundAfterAChangeUsesTheNewAlphabetAndSystem) {
    open([](LearningProfile& p) {
        p.alphabets = {"katakana"};
        p.includeGroups = {"gojuon"};
    });
    // A round of the old settings is under way, as on the game page below.
    RoundEngine engine;
    // The round is built from the current profile, so its right piece has to be katakana. This
    // engine belongs to the test and stands in for the one of the game page.
    engine.start();
    ASSERT_TRUE(engine.isRoundStarted());
    ASSERT_EQ(engine.rightPiece()->character()->alphabet, "katakana");

    // Hiragana must be ticked first. Katakana is the only alphabet at this point, so its box is
    // locked and the tap to untick it would do nothing in the reverse order.
    tapControl(*withValue(settings->alphabetBoxes(), "hiragana"));
    tapControl(*withValue(settings->alphabetBoxes(), "katakana"));
    tapControl(*withValue(settings->systemOptions(), "kunrei-shiki"));
    tapBack();
    settle();
    // The game page sees the mark and starts its round again.
    ASSERT_TRUE(profile().hasChangedConsiderably);
    // The old round has to be dropped before start(), so that its pieces do not last into the new
    // one.
    engine.reset();
    engine.start();
    ASSERT_TRUE(engine.isRoundStarted());
    // The wrong choices count as well as the right one: a single katakana piece would show that
    // the old character list was still in use.
    for (const auto& piece : engine.bottomPieces()) {
        EXPECT_EQ(piece->character()->alphabet, "hiragana");
        EXPECT_TRUE(piece->character()->appliesToSystem("kunrei-shiki")) << piece->character()->roman.toStdString();
    }
    engine.dispose();
}

TEST_F(SettingsTest, TheMethodOptionsShowTheStoredMethodAndChangeIt) {
    struct Case {
        const char* stored;
        const char* shown;
    };
    // A method this version does not know plays as "write", and shows so.
    for (const Case& c : {Case{"read", "read"}, Case{"type", "type"}, Case{"write", "write"}, Case{"draw", "draw"},
                          Case{"paint", "write"}}) {
        SCOPED_TRACE(c.stored);
        // The method goes in as raw text, which allows for an id outside the known list, such as
        // "paint".
        open([&](LearningProfile& p) { p.method = QString::fromLatin1(c.stored); });
        QStringList shown;
        for (const auto& option : settings->methodOptions())
            shown << option->value() + (option->selected() ? "+" : "");
        QStringList expected{"read", "write", "type", "draw"};
        // Marks the option that should be selected. For the stored "paint" the shown method is
        // "write", which gives read, write+, type, draw.
        expected[static_cast<int>(expected.indexOf(QString::fromLatin1(c.shown)))] += "+";
        EXPECT_EQ(shown, expected);
        // Only a method that is not the selected one changes anything.
        tapControl(*withValue(settings->methodOptions(), QString::fromLatin1(c.shown)));
        // For "paint" this means that tapping the selected "write" does not replace the unknown id
        // in the profile.
        EXPECT_EQ(profile().method, QString::fromLatin1(c.stored));
        EXPECT_FALSE(profile().hasChangedConsiderably);
        tapBack();
        settle();
        // Removes the profile of this case from the manager. The id can still be read, as the
        // current profile remains set.
        GameState::profileManager->deleteProfile(profile().id);
    }

    open([](LearningProfile& p) { p.method = QStringLiteral("read"); });
    // A round that is answered with pieces is started first, so that the checks at the end show
    // the switch to typing and not just an engine that never had pieces.
    RoundEngine engine;
    engine.start();
    ASSERT_FALSE(engine.bottomPieces().empty());
    tapControl(*withValue(settings->methodOptions(), "type"));
    EXPECT_EQ(profile().method, QStringLiteral("type"));
    // The other methods' options let go of their selection.
    EXPECT_FALSE(withValue(settings->methodOptions(), "read")->selected());
    // The system options are a group of their own.
    EXPECT_EQ(std::count_if(settings->systemOptions().begin(), settings->systemOptions().end(),
                            [](const auto& o) { return o->selected(); }),
              1);
    tapBack();
    settle();
    // Going back hides the page, which stores the new method.
    EXPECT_EQ(stored()->method, QStringLiteral("type"));
    ASSERT_TRUE(profile().hasChangedConsiderably);
    engine.reset();
    engine.start();
    EXPECT_TRUE(engine.answersByTyping());
    // A typed answer needs no pieces to choose from, so the bottom row has to be empty after the
    // restart.
    EXPECT_TRUE(engine.bottomPieces().empty());
    engine.dispose();
}

TEST_F(SettingsTest, OptionsFollowTheirBoxes) {
    // Both options start opposite to BuildsTheControlsFromTheScriptAndTheProfile, so between them
    // the tests see each box open both ticked and unticked.
    open([](LearningProfile& p) {
        p.useAlternateCharacters = true;
        p.hideAnswers = false;
    });
    EXPECT_FALSE(settings->calligraphicBox()->selected());
    // Ticking the box clears useAlternateCharacters, as the two are opposites.
    tapControl(*settings->calligraphicBox());
    EXPECT_FALSE(profile().useAlternateCharacters);
    tapControl(*settings->hideAnswersBox());
    EXPECT_TRUE(profile().hideAnswers);
    tapControl(*settings->hideAnswersBox());
    EXPECT_FALSE(profile().hideAnswers);
    // Taking an option back to its first value does not clear the mark.
    EXPECT_TRUE(profile().hasChangedConsiderably);
}

TEST_F(SettingsTest, SpacedReviewFollowsItsBoxAndKeepsTheMemoryStates) {
    // The character is named by its code point in hexadecimal: 30a2 is the katakana letter a.
    open([](LearningProfile& p) { p.markCharacterTaught(QStringLiteral("30a2")); });
    // A profile stored without the setting plays the classic schedule.
    EXPECT_FALSE(settings->spacedReviewBox()->selected());
    tapControl(*settings->spacedReviewBox());
    // The setting has three states: not set, true and false. Not set looks like an unticked box,
    // but two taps end in an explicit false and do not return to the unset state.
    EXPECT_EQ(profile().spacedReview, std::optional<bool>(true));
    EXPECT_TRUE(profile().hasChangedConsiderably);
    tapControl(*settings->spacedReviewBox());
    EXPECT_EQ(profile().spacedReview, std::optional<bool>(false));
    // Changing the schedule must not cost the learner the memory of characters already taught.
    EXPECT_TRUE(profile().getCharacterMemory(QStringLiteral("30a2")));
}

TEST_F(SettingsTest, EachChangeReportsItsEvent) {
    open([](LearningProfile& p) {
        p.alphabets = {"katakana"};
        p.includeGroups = {"gojuon", "yoon"};
        p.useAlternateCharacters = false;
    });
    // The control is looked up when its step runs. It is returned as a MobileButton, the type
    // tapControl() takes, so that boxes and options fit in one list. The events are those which
    // this step adds, empty when it must report nothing.
    struct Step {
        std::function<std::shared_ptr<MobileButton>()> control;
        QStringList events;
    };
    // The order matters, as each step starts from the state the earlier ones left. Alphabets are
    // reported with one event for each selected alphabet, groups with one event that joins the
    // whole list by commas. The font box starts ticked, so its first tap reports gothic and its
    // second calligraphic.
    const Step steps[] = {
        {[&] { return withValue(settings->alphabetBoxes(), "hiragana"); },
         {"settings:alphabet-selected:katakana", "settings:alphabet-selected:hiragana"}},
        {[&] { return withValue(settings->methodOptions(), "type"); }, {"settings:method-selected:type"}},
        {[&] { return withValue(settings->systemOptions(), "nihon-shiki"); }, {"settings:system-selected:nihon-shiki"}},
        // The selected system again: nothing.
        {[&] { return withValue(settings->systemOptions(), "nihon-shiki"); }, {}},
        {[&] { return withValue(settings->includeBoxes(), "dakuten"); },
         {"settings:groups-included:gojuon,yoon,dakuten"}},
        {[&] { return withValue(settings->includeBoxes(), "gojuon"); }, {"settings:groups-included:yoon,dakuten"}},
        {[&] { return withValue(settings->excludeBoxes(), "handakuten"); }, {"settings:groups-excluded:handakuten"}},
        {[&] { return settings->calligraphicBox(); }, {"settings:font:gothic"}},
        // Its own new state, whatever the font box shows.
        {[&] { return settings->hideAnswersBox(); }, {"settings:answers-hidden:true"}},
        {[&] { return settings->calligraphicBox(); }, {"settings:font:calligraphic"}},
        {[&] { return settings->hideAnswersBox(); }, {"settings:answers-hidden:false"}},
    };
    QStringList expected;
    for (const Step& step : steps) {
        tapControl(*step.control());
        // The recorded events keep adding up, so the expected list grows with them. An event too
        // many or too few fails at the step that caused it.
        expected << step.events;
        EXPECT_EQ(analytics("design"), expected);
    }
}

TEST_F(SettingsTest, SelectingTheSelectedSystemChangesNothing) {
    open();
    // The profile is opened without edits and studies Hepburn, so this is a tap on the option
    // already selected.
    tapControl(*withValue(settings->systemOptions(), "hepburn"));
    EXPECT_FALSE(profile().hasChangedConsiderably);
    EXPECT_FALSE(settings->hasUnstoredChanges());
    EXPECT_TRUE(analytics("design").isEmpty());
}

TEST_F(SettingsTest, ChangesAreStoredWhenThePageHides) {
    open([](LearningProfile& p) { p.alphabets = {"katakana"}; });
    tapControl(*withValue(settings->alphabetBoxes(), "hiragana"));
    tapControl(*settings->hideAnswersBox());
    // Until the page hides, the change exists only in the current profile.
    EXPECT_EQ(stored()->alphabets, QStringList{"katakana"});

    tapBack();
    settle();
    EXPECT_EQ(pageNames(), QStringList{"GamePage"});
    EXPECT_EQ(stored()->alphabets, (QStringList{"katakana", "hiragana"}));
    EXPECT_TRUE(stored()->hideAnswers);
    // The mark stays on the profile for the game page to see.
    EXPECT_TRUE(profile().hasChangedConsiderably);
    // The last GamePage is reported because that page is shown again.
    EXPECT_EQ(analytics("progression"), (QStringList{"GamePage", "SettingsPage", "GamePage"}));
}

TEST_F(SettingsTest, ChangesAreStoredWhenTheApplicationIsDeactivated) {
    open([](LearningProfile& p) { p.system = "hepburn"; });
    tapControl(*withValue(settings->systemOptions(), "nihon-shiki"));
    // The page stays open here, so deactivation has to store the changes without the page being
    // hidden.
    host.deactivate();
    EXPECT_EQ(stored()->system, "nihon-shiki");
    // Storing clears the flag, and the next change sets it again.
    EXPECT_FALSE(settings->hasUnstoredChanges());
    host.activate();

    // Later changes are stored again at the next occasion, here the back key.
    tapControl(*settings->hideAnswersBox());
    EXPECT_TRUE(settings->hasUnstoredChanges());
    // The result tells that the key was handled, here by leaving the settings page.
    EXPECT_TRUE(host.back());
    settle();
    EXPECT_TRUE(stored()->hideAnswers);
    EXPECT_EQ(pageNames(), QStringList{"GamePage"});
}

TEST_F(SettingsTest, GoingBackWithoutAChangeLeavesTheProfileUnmarked) {
    // The page still hides in the usual way, so hiding alone must neither set the mark nor report
    // an event.
    open();
    tapBack();
    settle();
    EXPECT_EQ(pageNames(), QStringList{"GamePage"});
    EXPECT_FALSE(profile().hasChangedConsiderably);
    EXPECT_TRUE(analytics("design").isEmpty());
}

TEST_F(SettingsTest, WithoutACurrentProfileThePageOffersNothing) {
    // The pages are added by hand because open() would set a current profile. The page must log
    // the lack of one, build no alphabet boxes and still let the learner go back.
    addPage<GamePage>();
    settings = addPage<SettingsPage>();
    EXPECT_TRUE(settings->alphabetBoxes().empty());
    EXPECT_TRUE(logged("No current profile"));
    tapBack();
    settle();
    EXPECT_EQ(pageNames(), QStringList{"GamePage"});
}

} // namespace
} // namespace tessaru::testing_screens
