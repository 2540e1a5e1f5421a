/*
 * Walks the new-game wizard to its sixth page, where the player's name is typed, and checks the
 * field, the proposed default name, confirming and going back. Tests reach a page with walkTo,
 * send keys and taps through the host, and let time pass before reading anything that fades or
 * slides. Results come from the field, the stored profiles, the navigation calls and the analytics
 * events. Two parameterized suites cover the default name against different stores and the way
 * back from each wizard page.
 */
#include "WizardTestSupport.h"

#include "foundation/StringList.h"
#include "foundation/XMLUtils.h"

#include "screens/NewGameWizard.h"
#include "ui/TextSpriteAlign.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>

namespace tessaru::testing_screens {
namespace {

class NamePageTest : public WizardTest {
protected:
    // Looks the page up anew on each call and needs the name page on top, so tests call walkTo(6)
    // first.
    [[nodiscard]] std::shared_ptr<StageInputField> field() const { return top<NewGame6NamePage>()->inputField(); }
    // Sends one Backspace per step, then waits so that the state of "Next" can be read right after
    // the call.
    void erase(int count) {
        for (int i = 0; i < count; ++i)
            host.key(Qt::Key_Backspace);
        host.advance(SETTLE_MS);
    }
};

TEST_F(NamePageTest, TheFieldArrivesFocusedWithTheDefaultNameSelected) {
    walkTo(6);
    const auto input = field();
    EXPECT_EQ(input->text(), QStringLiteral("Player"));
    EXPECT_EQ(input->maxChars(), 30);
    EXPECT_EQ(input->align(), TextSpriteAlign::Center);
    EXPECT_FALSE(input->isFrozen());
    EXPECT_TRUE(input->box()->hasFocus());
    EXPECT_EQ(input->box()->selectionBeginIndex(), 0);
    // The selection from 0 to 6 covers all six letters of "Player", which is why the first typed
    // text replaces the whole name.
    EXPECT_EQ(input->box()->selectionEndIndex(), 6);
    EXPECT_EQ(input->x(), 2 * AbstractInfoPage::PADDING_EXTERNAL_H());
    // Two margins are left free on each side, hence 2 for x and 4 for the width.
    EXPECT_EQ(input->width(), WIDTH - 4 * AbstractInfoPage::PADDING_EXTERNAL_H());
    EXPECT_EQ(nextEnabled(), 1.0);

    // Typing replaces the selected name; an empty name, or one of blanks only, dims "Next".
    host.type(QStringLiteral("Aiko"));
    EXPECT_EQ(input->text(), QStringLiteral("Aiko"));
    erase(4);
    EXPECT_EQ(input->text(), QString());
    EXPECT_EQ(nextEnabled(), 0.0);
    host.type(QStringLiteral("  "));
    host.advance(SETTLE_MS);
    EXPECT_EQ(nextEnabled(), 0.0);
    host.type(QStringLiteral("A"));
    host.advance(SETTLE_MS);
    EXPECT_EQ(nextEnabled(), 1.0);

    // Leaving the page takes the box and the keyboard off the screen.
    tapBack();
    EXPECT_EQ(host.stage().focus(), nullptr);
}

TEST_F(NamePageTest, TypedNamesStopAtThirtyUnitsAndNeverSplitAnEmoji) {
    walkTo(6);
    const auto input = field();
    // The emoji takes two UTF-16 units, and the limit of 30 counts units, not visible characters.
    const QString emoji = QStringLiteral("😀");
    // 29 + 2 = 31 is over the limit, so the emoji is dropped whole; keeping its first unit would
    // leave half a surrogate pair.
    host.type(QString(29, QLatin1Char('a')) + emoji);
    EXPECT_EQ(input->text(), QString(29, QLatin1Char('a')));
    // The "b" takes the thirtieth place, and the emoji after it finds no room.
    host.type(QStringLiteral("b") + emoji);
    EXPECT_EQ(input->text().size(), 30);
    EXPECT_TRUE(input->text().endsWith(QLatin1Char('b')));

    // 30 - 2 = 28 units remain, so the emoji now fits exactly and the "c" is cut.
    erase(2);
    host.type(emoji + QStringLiteral("c"));
    EXPECT_EQ(input->text(), QString(28, QLatin1Char('a')) + emoji);
}

TEST_F(NamePageTest, AFullFieldSaysSoAndShakesWhenTypingIsCut) {
    walkTo(6);
    const auto page = top<NewGame6NamePage>();
    const auto input = field();
    EXPECT_FALSE(page->limitNote()->visible());
    // These 29 letters replace the selected default name, leaving one place free: no note yet.
    host.type(QString(29, QLatin1Char('a')));
    EXPECT_FALSE(page->limitNote()->visible());
    EXPECT_EQ(input->shaking(), 0.0);
    host.type(QStringLiteral("b"));
    // Full, but nothing was cut.
    EXPECT_TRUE(page->limitNote()->visible());
    EXPECT_EQ(page->limitNote()->text(), QStringLiteral("<small>A name can have up to 30 characters.</small>"));
    EXPECT_EQ(input->shaking(), 0.0);
    host.type(QStringLiteral("c"));
    EXPECT_EQ(input->text().size(), 30);
    EXPECT_GT(input->shaking(), 0.0);
    // TIME_SHAKE is in seconds and the host advances in milliseconds; the extra 100 lets the shake
    // run out.
    host.advance(StageInputField::TIME_SHAKE * 1000 + 100);
    EXPECT_EQ(input->shaking(), 0.0);
    // Back to 29 units, below the limit, so the note goes.
    erase(1);
    EXPECT_FALSE(page->limitNote()->visible());
}

TEST_F(NamePageTest, EnterConfirmsATrimmedNameAndBlanksAreNoName) {
    walkTo(6);
    // Read before confirming, to check later that the profile started and stored is the one the
    // wizard was editing.
    const QString id = profile().id;
    // Blanks only: Enter does nothing.
    host.type(QStringLiteral("   "));
    EXPECT_TRUE(host.key(Qt::Key_Return));
    settle();
    ASSERT_TRUE(top<NewGame6NamePage>());
    EXPECT_EQ(nextEnabled(), 0.0);
    // A pasted line break is a space; the blanks around the name go.
    field()->focus();
    // The "\r\n" pair turns into one space and the last "\n" into another, which gives two spaces
    // at the end. The three blanks typed earlier are gone from the result, so the paste has
    // replaced them.
    QGuiApplication::clipboard()->setText(QStringLiteral("  Aiko\r\nTanaka \n"));
    host.key(Qt::Key_V, QStringLiteral("v"), Qt::ControlModifier);
    EXPECT_EQ(field()->text(), QStringLiteral("  Aiko Tanaka  "));
    // The field keeps the outer blanks; only the name read from the page is trimmed.
    EXPECT_EQ(top<NewGame6NamePage>()->name(), QStringLiteral("Aiko Tanaka"));
    EXPECT_TRUE(host.key(Qt::Key_Return));
    settle();
    EXPECT_EQ(navigation.calls, QStringList{"startGame " + id});
    const auto stored = GameState::profileManager->getProfile(id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name, QStringLiteral("Aiko Tanaka"));
}

TEST_F(NamePageTest, EscapeEndsEditingAndASecondEscapeGoesBack) {
    walkTo(6);
    ASSERT_TRUE(field()->box()->hasFocus());
    EXPECT_TRUE(host.desktopKey(Qt::Key_Escape));
    settle();
    // The first Escape only takes the focus away; the name page must still be on top before the
    // second one.
    EXPECT_FALSE(field()->box()->hasFocus());
    ASSERT_TRUE(top<NewGame6NamePage>());
    EXPECT_TRUE(host.desktopKey(Qt::Key_Escape));
    settle();
    EXPECT_TRUE(top<NewGame5Learning>());
}

TEST_F(NamePageTest, AnEmojiInTheNameShowsInColour) {
    walkTo(6);
    host.type(QStringLiteral("Hana ") + QString::fromUtf8("\xF0\x9F\x8C\xB8")); // cherry blossom
    host.advance(SETTLE_MS);
    const QImage image = host.grab();
    // The picture is left in the temporary folder; the test doesn't read it back.
    image.save(QDir::tempPath() + QStringLiteral("/tessaru-name-emoji.png"));
    // The bounds are widened to whole pixels and cut to the image, so that no pixel outside it is
    // read.
    const QRect box = field()->box()->getBounds(&host.stage()).toAlignedRect().intersected(image.rect());
    int coloured = 0;
    // QRect's bottom and right are the last row and column inside it, so both loops include them.
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Saturation and value run from 0 to 255. Grey pixels have almost no saturation, so a
            // glyph drawn without colour adds nothing to the count.
            coloured += c.saturation() > 80 && c.value() > 80 ? 1 : 0;
        }
    }
    // The blossom's pink petals, not a grey outline.
    EXPECT_GT(coloured, 40);
}

// Stored names, and the name the page proposes.
struct DefaultNameCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    QStringList stored;
    QString proposed;
};

class DefaultNameTest : public NamePageTest, public ::testing::WithParamInterface<DefaultNameCase> {};

TEST_P(DefaultNameTest, IsTheFirstFreeNameInAnyLetterCase) {
    for (const QString& name : GetParam().stored)
        storeProfile(name);
    // The profiles are stored first, so that the wizard finds them when it proposes a name.
    walkTo(6);
    EXPECT_EQ(field()->text(), GetParam().proposed);
}

// With "player" and "PLAYER 2" stored, "Player" and "Player 2" both count as taken and "Player 3"
// is proposed. A free plain name wins even when a numbered one is taken, and a gap in the numbers
// is filled before going on.
INSTANTIATE_TEST_SUITE_P(Stores, DefaultNameTest,
                         ::testing::Values(DefaultNameCase{"empty", {}, "Player"},
                                           DefaultNameCase{"otherNames", {"Aiko", "Player 2"}, "Player"},
                                           DefaultNameCase{"defaultTaken", {"player", "PLAYER 2"}, "Player 3"},
                                           DefaultNameCase{"gap", {"Player", "Player 3"}, "Player 2"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Replaces the two default-name texts for one test.
class DefaultNameTexts {
public:
    // The current texts are read before they are replaced, since the destructor needs them.
    DefaultNameTexts(const QString& first, const QString& numbered) {
        m_first = StringList::getList().getString(QStringLiteral("pages/new-6-name/name-default"));
        m_numbered = StringList::getList().getString(QStringLiteral("pages/new-6-name/name-default-sequential"));
        set(first, numbered);
    }
    // The string list is shared by the whole process, so the old texts must return before another
    // test or block reads them.
    ~DefaultNameTexts() { set(m_first, m_numbered); }

private:
    static void set(const QString& first, const QString& numbered) {
        QDomDocument document;
        // CDATA lets a text hold characters such as "<" unescaped. Both texts go in through one
        // arg call, which doesn't search inserted text again, so a "[[%1]]" in them reaches the
        // list as written.
        document.setContent(QStringLiteral("<strings><group name=\"pages\"><group name=\"new-6-name\">"
                                           "<string name=\"name-default\"><![CDATA[%1]]></string>"
                                           "<string name=\"name-default-sequential\"><![CDATA[%2]]></string>"
                                           "</group></group></strings>")
                                .arg(first, numbered));
        StringList::getList().setFromXML(document);
    }
    QString m_first;
    QString m_numbered;
};

TEST_F(NamePageTest, TheDefaultNameSearchEnds) {
    for (const char* name : {"Guest", "Visitor", "Player", "Player 2", "Player 3"})
        storeProfile(QString::fromLatin1(name));
    {
        // A numbered text without a number is tried once; taken, it is proposed all the same.
        DefaultNameTexts texts(QStringLiteral("Guest"), QStringLiteral("Visitor"));
        // Every number gives the same "Visitor" here, so a search that waited for a free name
        // would not end.
        EXPECT_EQ(NewGameWizard::defaultName(), QStringLiteral("Visitor"));
    }
    {
        // A numbered text that repeats the default one.
        DefaultNameTexts texts(QStringLiteral("Player 2"), QStringLiteral("Player [[%1]]"));
        // "Player 2" is taken as the default, then again as the first numbered name; "Player 3" is
        // taken too, which leaves 4.
        EXPECT_EQ(NewGameWizard::defaultName(), QStringLiteral("Player 4"));
    }
    {
        // A value is put in once: a number is not searched for placeholders.
        DefaultNameTexts texts(QStringLiteral("Player"), QStringLiteral("[[%1]] [[%1]]"));
        // "Player" is taken, so numbering starts at 2, and both placeholders get the same number.
        EXPECT_EQ(NewGameWizard::defaultName(), QStringLiteral("2 2"));
    }
    {
        // A long default text is cut to the limit without keeping half an emoji.
        DefaultNameTexts texts(QString(29, QLatin1Char('x')) + QStringLiteral("😀"), QStringLiteral("[[%1]]"));
        // 29 + 2 = 31 units is one too many; a cut at 30 would split the emoji, so it goes
        // entirely. The result is free, and the numbered text isn't needed.
        EXPECT_EQ(NewGameWizard::defaultName(), QString(29, QLatin1Char('x')));
    }
}

TEST_F(NamePageTest, NextStoresTheProfileOnceAndPlaysIt) {
    walkTo(6);
    const QString id = profile().id;
    host.type(QStringLiteral("Aiko"));
    host.advance(SETTLE_MS);
    auto page = top<NewGame6NamePage>();
    // Taken while the page is at rest, so that the second tap lands on the same spot.
    const QPointF centre = centreOf(*page->footer()->buttonRight());
    host.tap(centre.x(), centre.y());
    // A second tap before the slide starts, and a second "Next" however it comes.
    host.advance(HeadlessHost::FRAME_MS);
    host.tap(centre.x(), centre.y());
    // Sends the footer's event directly, without a touch, so the page itself has to ignore the
    // repeat.
    page->footer()->dispatchEvent(PageFooter::EVENT_CLICK_BUTTON_RIGHT);
    settle();

    EXPECT_EQ(GameState::profileManager->numProfiles(), 1);
    EXPECT_EQ(navigation.calls, QStringList{"startGame " + id});
    EXPECT_EQ(pageNames(), (QStringList{"MainPage", "GamePage"}));
    // The wizard's pages and its group are gone by now; the game page sits right above the menu in
    // a group of its own.
    EXPECT_EQ(groups(), QStringList{"continueGame 0 -1"});

    const auto stored = GameState::profileManager->getProfile(id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name, QStringLiteral("Aiko"));
    EXPECT_EQ(stored->method, QStringLiteral("read"));
    EXPECT_EQ(stored->system, QStringLiteral("hepburn"));
    EXPECT_EQ(stored->alphabets, (QStringList{"katakana", "hiragana"}));
    EXPECT_EQ(stored->includeGroups, (QStringList{"gojuon", "yoon", "dakuten", "rare"}));
    EXPECT_EQ(stored->excludeGroups, QStringList{"historical"});
    EXPECT_FALSE(stored->hasPlayed);
    EXPECT_FALSE(stored->hasCompleted);
    EXPECT_FALSE(stored->useAlternateCharacters);

    // Back from the game: the main menu, now with a profile to continue.
    viewer->goBack();
    settle();
    EXPECT_EQ(pageNames(), QStringList{"MainPage"});
    EXPECT_TRUE(groups().isEmpty());
    EXPECT_EQ(mainPage->buttonContinue()->enabled(), 1.0);
}

TEST_F(NamePageTest, TheWizardReportsEveryScreenAndChoiceInOrder) {
    walkTo(6);
    // No name is typed: the proposed one is enough for "Next".
    tapNext();
    EXPECT_EQ(screenViews(),
              (QStringList{"MainPage", "NewGame1MethodPage", "NewGame2AlphabetsPage", "NewGame3SystemPage",
                           "NewGame4Groups", "NewGame5Learning", "NewGame6NamePage", "GamePage"}));
    // Each alphabet gets its own event, while groups are joined by commas into one. The lists must
    // match exactly, so an added event, for instance one carrying the name, fails the test.
    EXPECT_EQ(designEvents(),
              (QStringList{"new-game:method-selected:read", "new-game:alphabet-selected:katakana",
                           "new-game:alphabet-selected:hiragana", "new-game:system-selected:hepburn",
                           "new-game:groups-included:gojuon,yoon,dakuten,rare", "new-game:groups-excluded:historical",
                           "new-game:learning-mode:learn", "new-game:tips-disabled:false", "new-game:font:calligraphic",
                           "new-game:answers-hidden:false"}));
}

// Back, by the footer button or the back key, from each wizard page.
class WizardBackTest : public WizardTest, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(WizardBackTest, GoesToThePreviousPage) {
    const auto [page, key] = GetParam();
    walkTo(page);
    // Read after the walk: going back must remove the top page and nothing else.
    QStringList expected = pageNames();
    expected.removeLast();
    if (key) {
        EXPECT_TRUE(host.back());
        settle();
    } else {
        tapBack();
    }
    EXPECT_EQ(pageNames(), expected);
    // The group lasts as long as a wizard page is open, so only the step back from page 1 ends it.
    EXPECT_EQ(groups(), page == 1 ? QStringList{} : QStringList{"newGame 0 -1"});
    EXPECT_EQ(GameState::profileManager->numProfiles(), 0);
    EXPECT_TRUE(navigation.calls.isEmpty());
}

// Range leaves out its end, so this gives pages 1 to 6, each with the button and the key: 12
// cases, with names such as "page3Key".
INSTANTIATE_TEST_SUITE_P(Pages, WizardBackTest, ::testing::Combine(::testing::Range(1, 7), ::testing::Bool()),
                         [](const auto& info) {
                             return "page" + std::to_string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "Key" : "Button");
                         });

} // namespace
} // namespace tessaru::testing_screens
