/*
 * Drives the game page inside the page viewer with taps, dispatched events and a hand-advanced
 * host clock, then reads the result from the viewer, the engine, the recorded tracking events and
 * the recorded navigation calls. A test stores a profile first and opens the page second; those
 * that play or interrupt a round also call finishEntry() before touching the board. Page, field,
 * viewer and recorders belong to the fixture, so tests that loop over cases release the page and
 * field before the next setup. Waiting goes through advanceUntil() on a condition where the moment
 * matters, and through fixed advances where nothing more should happen.
 */
#include "GameFieldFixture.h"

#include "game/StatsPage.h"

#include <cmath>

namespace tessaru {
namespace {

using testing_game::GameFieldTest;

class GamePageTest : public GameFieldTest {
protected:
    // The tests that play the game to its end call useSmallScript(1) over this, before they store
    // their profile.
    void SetUp() override { useSmallScript(6); }

    [[nodiscard]] QString gamePlayedId() const {
        return text("pages/game/tracking/event-game-played-category") + ':' +
               text("pages/game/tracking/event-game-played-action") + ':' +
               text("pages/game/tracking/event-game-played-label");
    }
    // Unlike the game-played id this one has no label part. countEvents() compares whole ids, so a
    // missing or additional part would make the count 0.
    [[nodiscard]] QString roundPlayedId() const {
        return text("pages/game/tracking/event-round-played-category") + ':' +
               text("pages/game/tracking/event-round-played-action");
    }
    [[nodiscard]] static QString text(const char* key) {
        return StringList::getList().getString(QString::fromLatin1(key));
    }
    // The count runs from the start of the test, not from the last look: after a second
    // deactivation the expected number is 2, not 1.
    [[nodiscard]] int countEvents(const QString& id) const {
        return static_cast<int>(
            std::count_if(events->cbegin(), events->cend(), [&](const auto& event) { return event.id == id; }));
    }
    // The position is a page index counted from 0: with four pages the last one is on top at
    // position 3. The position is compared exactly, so a slide that is still short of its end does
    // not pass.
    [[nodiscard]] bool onTop(const char* className) const {
        // A page added is on the list at once; it is on top once the slide to it has ended.
        return viewer->pages().back()->className() == QLatin1String(className) && !viewer->isMoving() &&
               viewer->position() == static_cast<double>(viewer->pages().size() - 1);
    }
    // A failed ASSERT_TRUE in this helper returns from the helper only; the calling test goes on
    // and reports its own failures after it.
    void openStats() {
        tap(*page->headsUpDisplay()->statsButton());
        ASSERT_TRUE(advanceUntil([this] { return onTop("StatsPage"); }));
    }
    void backToGame() {
        viewer->goBack();
        ASSERT_TRUE(advanceUntil([this] { return onTop("GamePage"); }));
    }
};

TEST_F(GamePageTest, BoardLiesBelowTheHeadsUpDisplayWithinThePaddingsAndSafeAreas) {
    struct Case {
        int width;
        int height;
        double density;
        int top;
        int bottom;
    };
    for (const Case& c : {Case{320, 480, 1, 0, 0}, Case{1080, 2340, 3, 96, 48}}) {
        SCOPED_TRACE(c.density);
        makeScreen(c.width, c.height, c.density);
        PageServices::setPaddings(c.top, c.bottom);
        storedProfile(3, false);
        openGamePage();
        // For the second case the display is 150 + 96 = 246 high, h is 45 and v is 60. The board
        // then starts at (45, 306), is 1080 - 90 = 990 wide and 2340 - 120 - 246 - 48 = 1926 high.
        // The top safe area makes the display taller, while the bottom one is taken from the
        // board.
        const double hudHeight = std::round(50 * c.density) + c.top;
        const double h = std::round(15 * c.density);
        const double v = std::round(20 * c.density);
        const auto& hud = *page->headsUpDisplay();
        EXPECT_EQ(hud.x(), 0);
        EXPECT_EQ(hud.y(), 0);
        EXPECT_EQ(hud.width(), c.width);
        EXPECT_EQ(hud.height(), hudHeight);
        EXPECT_EQ(field->x(), h);
        EXPECT_EQ(field->y(), hudHeight + v);
        EXPECT_EQ(field->width(), c.width - 2 * h);
        EXPECT_EQ(field->height(), c.height - 2 * v - hudHeight - c.bottom);
        EXPECT_EQ(field->margins(), h);
        ASSERT_TRUE(page->background()->bitmapData());
        EXPECT_EQ(page->background()->bitmapData()->width(), c.width);
        EXPECT_EQ(page->background()->bitmapData()->height(), c.height);
        // Paper, then the board, then the display, from the bottom up.
        const auto& children = page->contentContainer()->children();
        // Gives the index of a node among the children, or the number of children if the node is
        // not there.
        const auto at = [&](const DisplayObject* node) {
            return std::find_if(children.cbegin(), children.cend(), [&](const auto& n) { return n.get() == node; }) -
                   children.cbegin();
        };
        EXPECT_LT(at(page->background().get()), at(field.get()));
        EXPECT_LT(at(field.get()), at(&hud));
        page.reset();
        field.reset();
    }
}

// The statistics page and back: the round goes on where it was, its timer stopped while away.
TEST_F(GamePageTest, StatisticsAndBackKeepTheRoundWithItsTimerPausedWhileAway) {
    storedProfile(3, false);
    openGamePage();
    finishEntry();
    const auto prompt = field->engine().currentCharacter();
    ASSERT_TRUE(prompt);
    EXPECT_FALSE(field->engine().isRoundPaused());

    openStats();
    EXPECT_TRUE(field->engine().isRoundPaused());
    EXPECT_EQ(countEvents(gamePlayedId()), 1);
    // Twice the bound checked at the end, so a timer that kept running under the statistics page
    // would push the play time over 10,000.
    host->advance(20'000);
    backToGame();
    EXPECT_EQ(field->engine().currentCharacter(), prompt);
    EXPECT_FALSE(field->engine().isRoundPaused());
    EXPECT_EQ(countEvents(roundPlayedId()), 0);

    // The twenty seconds away are not play time.
    tap(*rightPiece());
    // The round-played event marks the end of the round, so the play time is read only after it
    // has arrived.
    ASSERT_TRUE(advanceUntil([this] { return countEvents(roundPlayedId()) == 1; }));
    EXPECT_LT(field->profile().statistics.playTime, 10'000);
}

TEST_F(GamePageTest, AConsiderableChangeEndsTheRoundBeforeThePageSlidesInAndStartsOneOnArrival) {
    storedProfile(3, false);
    openGamePage();
    finishEntry();
    openStats();
    field->profile().hasChangedConsiderably = true;
    viewer->goBack();
    // Stops as soon as the slide begins, while the page is not yet on top. By then the old round
    // must have ended, the board must be empty and the flag must be cleared, so that the page does
    // not slide in with outdated pieces.
    ASSERT_TRUE(advanceUntil([this] { return viewer->isMoving(); }));
    EXPECT_FALSE(field->engine().isRoundStarted());
    EXPECT_FALSE(field->profile().hasChangedConsiderably);
    EXPECT_EQ(field->numBottomPieces(), 0u);
    ASSERT_TRUE(advanceUntil([this] { return onTop("GamePage"); }));
    EXPECT_TRUE(field->engine().isRoundStarted());
    EXPECT_GT(field->numBottomPieces(), 0u);
    // Ended without analytics.
    EXPECT_EQ(countEvents(roundPlayedId()), 0);
}

TEST_F(GamePageTest, DeactivationPausesTheRoundTimerAndActivationResumesIt) {
    storedProfile(3, false);
    openGamePage();
    finishEntry();
    host->deactivate();
    EXPECT_TRUE(field->engine().isRoundPaused());
    EXPECT_EQ(countEvents(gamePlayedId()), 1);
    host->activate();
    EXPECT_FALSE(field->engine().isRoundPaused());
    host->deactivate();
    host->activate();
    EXPECT_EQ(countEvents(gamePlayedId()), 2);
}

TEST_F(GamePageTest, DisposeSavesTheProfileAndLetsGoOfTheField) {
    storedProfile(3, false);
    openGamePage();
    finishEntry();
    // Changed in memory only, so finding 42 in the store shows that dispose() wrote the profile.
    // The fixture still holds the field, which is why its disposed state can be read afterwards.
    field->profile().statistics.pickRight = 42;
    page->dispose();
    EXPECT_EQ(fromStore()->statistics.pickRight, 42);
    EXPECT_TRUE(field->isDisposed());
    EXPECT_FALSE(page->background()->bitmapData());
    // Nothing the page leaves behind reacts any more.
    page->headsUpDisplay()->dispatchEvent(HeadsUpDisplay::EVENT_REQUEST_STATS);
    // Both events would lead somewhere on a live page: the first to a third page in the viewer,
    // the second to a navigation call. The wait gives a late reaction time to show.
    field->dispatchEvent(GameField::EVENT_GAME_FINISHED);
    host->advance(SETTLE_MS);
    EXPECT_EQ(viewer->pages().size(), 2u);
    EXPECT_TRUE(navigation.calls.isEmpty());
}

// A second request while the page viewer is about to move, or moving, acts not again: neither by
// taps on the host nor by the display's events sent directly.
TEST_F(GamePageTest, EachButtonActsOnceWhileTheMoveItAskedForIsPendingOrRunning) {
    // The last two members are the end state. The viewer starts with three pages here, so
    // statistics and settings end with four at position 3, and close ends with two at position 1.
    // Acting twice would give another number of pages.
    struct Case {
        const char* name;
        const char* event;
        std::function<const DisplayObject&(const HeadsUpDisplay&)> button;
        std::size_t pages;
        double position;
    };
    // The lambdas state their return type because a deduced one would drop the reference and
    // return the button by value.
    const Case cases[] = {
        {"statistics", HeadsUpDisplay::EVENT_REQUEST_STATS,
         [](const HeadsUpDisplay& hud) -> const DisplayObject& { return *hud.statsButton(); }, 4, 3},
        {"settings", HeadsUpDisplay::EVENT_REQUEST_SETTINGS,
         [](const HeadsUpDisplay& hud) -> const DisplayObject& { return *hud.settingsButton(); }, 4, 3},
        {"close", HeadsUpDisplay::EVENT_REQUEST_CLOSE,
         [](const HeadsUpDisplay& hud) -> const DisplayObject& { return *hud.closeButton(); }, 2, 1},
    };
    for (const bool byEvent : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (byEvent ? ", events" : ", taps"));
            storedProfile(3, false);
            openGamePage(2);
            const auto request = [&] {
                if (byEvent) {
                    page->headsUpDisplay()->dispatchEvent(QString::fromLatin1(c.event));
                } else {
                    tap(c.button(*page->headsUpDisplay()));
                }
            };
            const auto settled = [&] {
                return advanceUntil([&] {
                    return viewer->position() == c.position && !viewer->isMoving() && viewer->pages().size() == c.pages;
                });
            };
            // Two requests without time between them cover the pending move, and the one 100 ms
            // later the running move. The fourth comes after the move has ended, when the game
            // page is no longer on top.
            request();
            request();
            host->advance(100);
            request();
            EXPECT_TRUE(settled());
            request();
            host->advance(SETTLE_MS);
            EXPECT_TRUE(settled());
            EXPECT_EQ(viewer->pages().size(), c.pages);
            EXPECT_EQ(viewer->position(), c.position);
            EXPECT_LE(navigation.calls.size(), 1);
            // The recorder outlives the page, so calls from this case would otherwise count
            // towards the next one.
            navigation.calls.clear();
            page.reset();
            field.reset();
            makeScreen(WIDTH, HEIGHT, 1);
        }
    }
}

TEST_F(GamePageTest, MasteringTheLastCharacterUpdatesTheBarAndFinishesTheGameOnce) {
    useSmallScript(1);
    // With these arguments the only character is one right answer short of mastered: the bar's
    // last phase goes from 0 to 1 on the tap itself, before the clock moves.
    storedProfile(6, false);
    openGamePage();
    finishEntry();
    EXPECT_EQ(page->headsUpDisplay()->getBar()->lastPhase(), 0);
    tap(*rightPiece());
    EXPECT_EQ(page->headsUpDisplay()->getBar()->lastPhase(), 1);
    ASSERT_TRUE(advanceUntil([this] { return !navigation.calls.isEmpty(); }));
    // The wait after the first call lets a second finishGame show up in the list.
    host->advance(SETTLE_MS);
    EXPECT_EQ(navigation.calls, QStringList{"finishGame"});
    EXPECT_FALSE(field->engine().isRoundStarted());
    EXPECT_TRUE(fromStore()->hasCompleted);
}

// The round that masters the last character ends while the statistics page is on top: the page
// goes to the finish page once it is back, and starts no round of practice first.
TEST_F(GamePageTest, AGameFinishedWhileAwayFinishesWhenThePageIsBack) {
    useSmallScript(1);
    storedProfile(6, false);
    openGamePage();
    finishEntry();
    tap(*rightPiece());
    // Sent directly after the right pick, with no time in between, so the round is still ending
    // when the page is left.
    page->headsUpDisplay()->dispatchEvent(HeadsUpDisplay::EVENT_REQUEST_STATS);
    ASSERT_TRUE(advanceUntil([this] { return field->profile().hasCompleted; }));
    ASSERT_TRUE(advanceUntil([this] { return onTop("StatsPage"); }));
    // The game is already completed here, but the call must wait for the page's return. It is
    // expected as soon as the page is on top again.
    EXPECT_TRUE(navigation.calls.isEmpty());
    backToGame();
    EXPECT_EQ(navigation.calls, QStringList{"finishGame"});
    EXPECT_FALSE(field->engine().isRoundStarted());
}

} // namespace
} // namespace tessaru
