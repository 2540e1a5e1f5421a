// Every page of the application as the learner reaches it by taps: the back key there does what
// the learner expects (an open menu or dialog closes first), and sending the application to the
// background and back leaves it as it was; from anywhere, back keys lead home to the main menu.

#include "LearnerTest.h"

#include "game/HUDButton.h"
#include "game/HeadsUpDisplay.h"
#include "model/CharacterProficiency.h"
#include "pages/DialogViewer.h"
#include "platform/StageFit.h"
#include "screens/NewGame1MethodPage.h"
#include "screens/NewGame5Learning.h"
#include "screens/ProfileItem.h"
#include "screens/ProfileList.h"
#include "screens/ProfileSelectorPage.h"
#include "screens/SettingsPage.h"
#include "ui/CheckBox.h"
#include "ui/MobileButton.h"
#include "ui/ScrollView.h"
#include "ui/TextSprite.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLine>

namespace tessaru::testing_app {
namespace {

// The outline bounds of the glyphs a text node draws, in `space`'s coordinates; empty without glyphs.
QRectF inkIn(const TextSprite& text, const DisplayObject& space) {
    QRectF ink;
    // Qt applies the left factor first: from the text container to the stage, then back from the
    // stage into `space`.
    const QTransform toSpace = text.textContainer()->concatenatedTransform() * space.concatenatedTransform().inverted();
    for (const auto& node : text.lines()) {
        const QTextLine line = node->line();
        if (!line.isValid() || !node->visible())
            continue;
        // The glyph positions already contain the line's place in its layout, so that is taken off
        // before the node's own place is added. With the line at y 40 in the layout and its node
        // at y 10, a glyph at y 52 lands at 52 + (10 - 40) = 22.
        const QPointF offset = QPointF(node->x(), node->y()) - line.position();
        for (const QGlyphRun& run : line.glyphRuns()) {
            const QRawFont font = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
                const QRectF glyph = font.pathForGlyph(glyphs[i]).boundingRect();
                // A space has no outline and adds nothing, so the result covers drawn shapes only
                // and not the advance width of the line.
                if (!glyph.isEmpty())
                    ink = ink.united(toSpace.mapRect(glyph.translated(positions[i] + offset)));
            }
        }
    }
    return ink;
}

// One finding of findTextOutside. The ink is in page coordinates, so the failure message can print
// it next to the size of the box.
struct TextOutside {
    QString text;
    QRectF ink;
    QString why;
};

// Every shown text of `node`'s subtree whose ink leaves `box` (page coordinates) or, inside a
// scroll view that scrolls, runs under its scroll bar. Text in a scroll view is checked across
// only (it scrolls up and down).
void findTextOutside(const DisplayObject& node, const DisplayObject& page, const QRectF& box, const ScrollView* scroll,
                     std::vector<TextOutside>& found, const MobileButton* button = nullptr) {
    // Ends the walk for the whole subtree, so the children of a hidden or fully transparent node
    // are not measured whatever their own state.
    if (!node.visible() || node.alpha() <= 0.0)
        return;
    // A view that cannot scroll leaves `scroll` as it came in: outside any other scrolling view
    // its text is still held to the page's top and bottom, since no scrolling could bring it into
    // view.
    if (const auto* view = dynamic_cast<const ScrollView*>(&node))
        scroll = view->canScroll() ? view : scroll;
    // The innermost button replaces an outer one and is handed down to the children, so a caption
    // nested deeper in the button is still measured against it.
    if (const auto* b = dynamic_cast<const MobileButton*>(&node))
        button = b;
    if (const auto* text = dynamic_cast<const TextSprite*>(&node)) {
        const QRectF ink = inkIn(*text, page);
        if (ink.isEmpty())
            return;
        // Half a pixel for antialiasing.
        const QRectF allowed = box.adjusted(-0.5, -0.5, 0.5, 0.5);
        // The checks form one chain, so a text gives at most one finding, and the page's sides
        // come first. The button is looked at only when the page and the scroll bar raise nothing.
        if (ink.left() < allowed.left() || ink.right() > allowed.right())
            found.push_back({text->text(), ink, QStringLiteral("beyond the page's sides")});
        else if (!scroll && (ink.top() < allowed.top() || ink.bottom() > allowed.bottom()))
            found.push_back({text->text(), ink, QStringLiteral("beyond the page's top or bottom")});
        else if (scroll && ink.right() > scroll->indicator()->getBounds(&page).left() + 0.5)
            found.push_back({text->text(), ink, QStringLiteral("under the scroll bar")});
        else if (button) {
            // The button's corners go to stage coordinates and from there into the page's, so they
            // compare with the ink even when the page is shifted. With the page at x 100 and a
            // button from 110 to 210 on the stage, the frame is 10 to 110 in the page: ink ending
            // at 110.4 passes, at 111 it is reported.
            const QRectF frame = QRectF(button->localToGlobal(QPointF(0, 0)),
                                        button->localToGlobal(QPointF(button->width(), button->height())))
                                     .normalized();
            const QRectF inPage = page.concatenatedTransform().inverted().mapRect(frame);
            if (ink.left() < inPage.left() - 0.5 || ink.right() > inPage.right() + 0.5)
                found.push_back({text->text(), ink, QStringLiteral("beyond its button's sides")});
        }
        return;
    }
    if (const auto* container = dynamic_cast<const DisplayObjectContainer*>(&node)) {
        for (int i = 0; i < container->numChildren(); ++i)
            findTextOutside(*container->getChildAt(i), page, box, scroll, found, button);
    }
}

// The ids under which reach() stores the two profiles; it later finds a profile's list entry by id
// and not by its position.
const QString AIKO = QStringLiteral("aaaaaaaa-aaaa-aaaa-aaaa-aaaaaaaaaaaa");
const QString BEN = QStringLiteral("bbbbbbbb-bbbb-bbbb-bbbb-bbbbbbbbbbbb");
// In stack order with the main menu at index 0, so the first n + 1 names are the stack while
// wizard page n shows.
const QStringList WIZARD{"MainPage",       "NewGame1MethodPage", "NewGame2AlphabetsPage", "NewGame3SystemPage",
                         "NewGame4Groups", "NewGame5Learning",   "NewGame6NamePage"};

enum class Overlay { None, Menu, Dialog };

// One row of the table the tests walk through. `pages` is the whole stack from the bottom up;
// reach() picks its taps from the entries at 1 and 2, so a row with a new page there needs a
// branch in reach() as well.
struct Place {
    const char* name;
    // Where the learner is, and what is open over the page.
    QStringList pages;
    Overlay overlay{Overlay::None};
    // Where the back key leads from there.
    QStringList afterBack;
};

// Shared by the tests here: places() lists the stops, reach() starts the application anew and taps
// its way to one, overlayOf() finds the layer open there, and backHome() leaves it by back keys.
// As reach() rebuilds the stored data each time, a stop does not depend on the one before.
class EveryPageScenarioTest : public LearnerTest {
protected:
    static std::vector<Place> places() {
        std::vector<Place> list{
            {"main menu", {"MainPage"}, Overlay::None, {"MainPage"}},
            {"about", {"MainPage", "AboutPage"}, Overlay::None, {"MainPage"}},
            {"selector", {"MainPage", "ProfileSelectorPage"}, Overlay::None, {"MainPage"}},
            {"selector's menu",
             {"MainPage", "ProfileSelectorPage"},
             Overlay::Menu,
             {"MainPage", "ProfileSelectorPage"}},
            {"selector's dialog",
             {"MainPage", "ProfileSelectorPage"},
             Overlay::Dialog,
             {"MainPage", "ProfileSelectorPage"}},
            {"game", {"MainPage", "GamePage"}, Overlay::None, {"MainPage"}},
            {"statistics", {"MainPage", "GamePage", "StatsPage"}, Overlay::None, {"MainPage", "GamePage"}},
            {"settings", {"MainPage", "GamePage", "SettingsPage"}, Overlay::None, {"MainPage", "GamePage"}},
            {"finish", {"MainPage", "FinishPage"}, Overlay::None, {"MainPage"}},
        };
        static const char* const wizardNames[] = {"wizard 1", "wizard 2", "wizard 3",
                                                  "wizard 4", "wizard 5", "wizard 6"};
        // Page 3 expects the first four names, MainPage to NewGame3SystemPage, and after the back
        // key the first three.
        for (int page = 1; page <= 6; ++page)
            list.push_back({wizardNames[page - 1], WIZARD.mid(0, page + 1), Overlay::None, WIZARD.mid(0, page)});
        return list;
    }

    // A fresh run with two stored profiles, Ben's every character mastered (so that playing it
    // finishes the game), brought by taps to `place`.
    void reach(const Place& place) {
        // The order matters: the running application is closed before its files go, and the new
        // profiles are stored before launch() starts the next run.
        closeApp();
        for (const auto& file : QDir(dataDir()).entryList(QDir::Files))
            QFile::remove(QDir(dataDir()).filePath(file));
        LearningProfile aiko = playableProfile(AIKO, QStringLiteral("Aiko"));
        LearningProfile ben = playableProfile(BEN, QStringLiteral("Ben"));
        for (auto* profile : {&aiko, &ben})
            profile->canShowTips = false;
        ben.alphabets = {QStringLiteral("hiragana")};
        ben.includeGroups = {QStringLiteral("handakuten")};
        storeProfiles({aiko, ben});
        launch();
        auto mastered = GameState::profileManager->getProfile(BEN);
        // Each eligible character is marked correct as often as DESIRED_CORRECT_ANSWERS asks; the
        // changed profile is then handed back to the manager through updateProfile.
        for (const auto& character : mastered->getEligibleCharacters())
            for (int i = 0; i < CharacterProficiency::DESIRED_CORRECT_ANSWERS; ++i)
                mastered->markCharacterProficiency(character->id(), true);
        GameState::profileManager->updateProfile(*mastered);
        // A failed ASSERT returns from reach() only, not from the test, so callers look at
        // HasFatalFailure() before they go on.
        ASSERT_TRUE(arrivesAt({"MainPage"}));

        // value() gives an empty string past the end of the list, so for the main menu alone none
        // of the branches below is taken.
        const QString second = place.pages.value(1);
        if (second == QStringLiteral("AboutPage")) {
            tapOn(*menu()->buttonAbout());
        } else if (second == QStringLiteral("NewGame1MethodPage")) {
            tapOn(*menu()->buttonNew());
            // `page` is the wizard page now showing, and the loop stops before the wanted one. For
            // wizard 3 the stack has four entries, so it runs for pages 1 and 2 and taps next
            // twice; for wizard 1 it does not run.
            for (int page = 1; page < place.pages.size() - 1; ++page) {
                ASSERT_TRUE(arrivesAt(WIZARD.mid(0, page + 1)));
                // Pages 1 and 5 get an option picked before the next button; the others are passed
                // as they open.
                if (page == 1)
                    tapOn(*top<NewGame1MethodPage>()->optionRead());
                if (page == 5)
                    tapOn(*top<NewGame5Learning>()->optionLearn());
                tapNext();
            }
        } else if (!second.isEmpty()) {
            tapOn(*menu()->buttonContinue());
            ASSERT_TRUE(arrivesAt({"MainPage", "ProfileSelectorPage"}));
            const auto items = top<ProfileSelectorPage>()->list()->getItems();
            if (second == QStringLiteral("GamePage") || second == QStringLiteral("FinishPage")) {
                // The list shows the profile played last first: mastered Ben.
                const QString wanted = second == QStringLiteral("FinishPage") ? BEN : AIKO;
                // Entries that are not a ProfileItem are passed over by the cast.
                const auto item = std::find_if(items.begin(), items.end(), [&](const auto& button) {
                    const auto* entry = dynamic_cast<const ProfileItem*>(button.get());
                    return entry && entry->profile()->id == wanted;
                });
                ASSERT_NE(item, items.end());
                tapOn(**item);
                ASSERT_TRUE(arrivesAt({"MainPage", second}));
            }
            if (second == QStringLiteral("GamePage")) {
                // The statistics and settings buttons are tapped only once a round is ready, not
                // while the game page is still starting.
                ASSERT_TRUE(advanceUntil([&] { return roundReady(); }));
                const QString third = place.pages.value(2);
                if (third == QStringLiteral("StatsPage"))
                    tapOn(*gamePage()->headsUpDisplay()->statsButton());
                else if (third == QStringLiteral("SettingsPage"))
                    tapOn(*gamePage()->headsUpDisplay()->settingsButton());
            }
            // Both gestures go to the first entry of the list: a long press for the menu, a swipe
            // for the dialog.
            if (place.overlay == Overlay::Menu)
                longPress(*items.at(0));
            else if (place.overlay == Overlay::Dialog)
                swipe(*items.at(0));
        }
        ASSERT_TRUE(arrivesAt(place.pages));
        if (PageViewerOverlay* layer = overlayOf(place)) {
            // Waits until the layer is fully shown, so that the test's next step meets an open
            // menu or dialog and not one still fading in.
            ASSERT_TRUE(advanceUntil([&] { return layer->isVisible() && layer->visibility() == 1.0; }));
        }
    }
    // Null when nothing is open over the page, which lets callers test and use the result in one
    // `if`.
    [[nodiscard]] PageViewerOverlay* overlayOf(const Place& place) const {
        switch (place.overlay) {
        case Overlay::Menu:
            return &viewer().menuViewer();
        case Overlay::Dialog:
            return &viewer().dialogViewer();
        case Overlay::None:
            break;
        }
        return nullptr;
    }
    // Back keys lead home to the main menu, one page at a time.
    void backHome() {
        // The limit keeps a back key that does nothing from looping forever. The deepest place,
        // wizard 6, has seven pages and needs six presses, so ten leave room.
        for (int press = 0; press < 10 && !showing({"MainPage"}); ++press) {
            host.back();
            advance(SETTLE_MS);
        }
        EXPECT_TRUE(showing({"MainPage"})) << pageNames().join(' ').toStdString();
        EXPECT_TRUE(viewer().currentGroups().empty());
    }
};

// A window size in pixels with its density; `only` holds names as they stand in Place::name.
struct Screen {
    const char* name;
    int width, height;
    double dpi;
    // The places checked there; all when empty.
    std::vector<std::string> only;
};

// The smallest stage the game lays itself out on, at a density.
Screen smallest(const char* name, double dpi, std::vector<std::string> only) {
    // 96 DPI counts as density 1, so 288 DPI is 3. The sizes are rounded up because a fraction cut
    // off would put the stage below the minimum: 300.2 pixels must become 301.
    const double perPoint = StageFit::pixelsPerPoint(dpi / 96.0);
    return {name, static_cast<int>(std::ceil(StageFit::MIN_WIDTH * perPoint)),
            static_cast<int>(std::ceil(StageFit::MIN_HEIGHT * perPoint)), dpi, std::move(only)};
}

// GoogleTest finds this by its name and argument type and uses it to print the parameter in its
// messages.
void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name << " " << screen.width << " x " << screen.height << " at " << screen.dpi << " DPI";
}

class TextFitTest : public EveryPageScenarioTest, public ::testing::WithParamInterface<Screen> {};

// Every page at the narrowest phone the tests play on (320 × 480 at density 1), the default device
// and a middling one, and the long pages at the smallest stage: no caption leaves its page or runs
// under a scroll bar.
TEST_P(TextFitTest, NoTextLeavesItsPage) {
    const Screen& screen = GetParam();
    // Changes a copy of the current device info, so its other fields stay. It is set before
    // reach() launches the application, which then starts with this size and density.
    DeviceInfo device = AppUtils::getDeviceInfo();
    device.dpi = screen.dpi;
    device.screenWidth = screen.width;
    device.screenHeight = screen.height;
    AppUtils::setDeviceInfo(device);
    host.stage().resize(screen.width, screen.height);
    for (const Place& place : places()) {
        // Places with a menu or dialog are left out; the selector page beneath them has a row of
        // its own.
        if (place.overlay != Overlay::None || (!screen.only.empty() && std::find(screen.only.begin(), screen.only.end(),
                                                                                 place.name) == screen.only.end()))
            continue;
        SCOPED_TRACE(place.name);
        reach(place);
        if (HasFatalFailure())
            return;
        advance(SETTLE_MS);
        const auto& page = *viewer().pages().back();
        // The page's own box, a pixel in from the window's edges.
        const double edge = std::round(AppUtils::getScreenDensityScale());
        // The width loses the edge twice because the box also starts one edge in: with an edge of
        // 3 and a viewer 1080 wide it runs from 3 to 1077.
        const QRectF box(edge, 0, viewer().width() - 2 * edge, viewer().height());
        std::vector<TextOutside> found;
        findTextOutside(page, page, box, nullptr, found);
        for (const TextOutside& t : found)
            ADD_FAILURE() << "\"" << t.text.toStdString() << "\" " << t.why.toStdString() << ": " << t.ink.left()
                          << ".." << t.ink.right() << " x " << t.ink.top() << ".." << t.ink.bottom() << " in "
                          << box.width() << " x " << box.height();
    }
}

// The last argument names each test after its screen. GoogleTest takes only letters, digits and
// underscores there and wants each name once, hence smallest_3x.
INSTANTIATE_TEST_SUITE_P(Screens, TextFitTest,
                         ::testing::Values(Screen{"narrowest", 320, 480, 96, {}},
                                           Screen{"default", 1080, 2340, 460, {}},
                                           Screen{"middling", 720, 1280, 320, {}}, smallest("smallest", 96, {}),
                                           smallest("smallest_3x", 288, {})),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

TEST_F(EveryPageScenarioTest, TheBackKeyClosesWhatIsOpenOrGoesBackOnePage) {
    for (const Place& place : places()) {
        SCOPED_TRACE(place.name);
        reach(place);
        if (HasFatalFailure())
            return;
        host.back();
        EXPECT_TRUE(arrivesAt(place.afterBack));
        if (PageViewerOverlay* layer = overlayOf(place)) {
            EXPECT_TRUE(advanceUntil([&] { return !layer->isVisible(); }));
            EXPECT_EQ(GameState::profileManager->numProfiles(), 2); // closed without deleting
        }
        // A second back key at once, before the slide ends, never goes two pages or breaks the stack.
        if (place.pages.size() > 2) {
            // The first back key has already left the place, so it is reached afresh; three frames
            // later the second press falls into the running slide.
            reach(place);
            host.back();
            advance(HeadlessHost::FRAME_MS * 3);
            host.back();
            advance(SETTLE_MS);
            const QStringList now = pageNames();
            // What remains must be the start of the old stack, with at most two pages gone: from
            // wizard 3, with four pages, two to four may be left, in their old order.
            EXPECT_EQ(now, place.pages.mid(0, now.size()));
            EXPECT_GE(now.size(), std::max<qsizetype>(1, place.pages.size() - 2));
            EXPECT_FALSE(viewer().isMoving());
            // The position counts pages from 0, so with two pages left it must rest at exactly 1,
            // not between two pages.
            EXPECT_EQ(viewer().position(), static_cast<double>(viewer().pages().size() - 1));
        }
        backHome();
    }
}

TEST_F(EveryPageScenarioTest, TheBackgroundAndBackLeaveEveryPageAsItWas) {
    for (const Place& place : places()) {
        SCOPED_TRACE(place.name);
        reach(place);
        if (HasFatalFailure())
            return;
        const bool settings = place.pages.back() == QStringLiteral("SettingsPage");
        if (settings) {
            // Only boxes not yet selected are tapped, as a tap on a selected one could clear it.
            // With all of them on, the stored profile must list two alphabets below.
            for (const auto& box : top<SettingsPage>()->alphabetBoxes())
                if (!box->selected())
                    tapOn(*box);
            advance(200);
        }
        host.deactivate();
        if (settings) {
            // Stored while in the background, not at the game's next save.
            const auto onDisk = storedOnDisk();
            ASSERT_EQ(onDisk.size(), 2);
            EXPECT_EQ(onDisk.front().alphabets.size(), 2);
        }
        if (place.pages.back() == QStringLiteral("GamePage")) {
            EXPECT_TRUE(engine().isRoundPaused());
        }
        // Longer than the 20000 allowed for playTime further down, so counting the time in the
        // background would break that check.
        advance(30000);
        host.activate();
        advance(SETTLE_MS);
        EXPECT_TRUE(showing(place.pages)) << pageNames().join(' ').toStdString();
        if (PageViewerOverlay* layer = overlayOf(place)) {
            EXPECT_TRUE(layer->isVisible());
        }
        if (place.pages.back() == QStringLiteral("GamePage")) {
            EXPECT_FALSE(engine().isRoundPaused());
            // The count is noted before the pick and read again once the next round is ready; one
            // more right answer shows that the resumed round still takes input.
            const int32_t right = GameState::currentProfile->statistics.pickRight;
            pickRight();
            ASSERT_TRUE(advanceUntil([&] { return roundReady(); }));
            EXPECT_EQ(GameState::currentProfile->statistics.pickRight, right + 1);
            EXPECT_LT(GameState::currentProfile->statistics.playTime, 20000); // the background is not play
        }
        backHome();
    }
}

} // namespace
} // namespace tessaru::testing_app
