/*
 * Checks the figures, flashes, layout, taps and pictures of the game's top display on a headless
 * stage. A test either feeds a bare bar through setPhase or builds the whole display, which reads
 * the profile when it is built and again at update(). Animations move on with host->advance, so
 * what a check sees depends on the milliseconds given there. Script, profile, paddings and density
 * are shared state and are set before the display is built, since its height and first figures
 * come from them.
 */
#include "GameScreensFixture.h"

#include "display/Bitmap.h"
#include "foundation/ZTween.h"
#include "game/HeadsUpDisplay.h"
#include "ui/RenderUtils.h"

#include <QStringList>

#include <cmath>
#include <variant>

namespace tessaru {
namespace {

using testing_game::GameScreensTest;

// The colour of the label's glow, or 0 without one.
uint32_t glowColor(const DisplayObject& label) {
    // The first glow in the list decides, and filters of other kinds are passed over, since get_if
    // gives null for them. A glow of colour 0 would read as none.
    for (const BitmapFilter& filter : label.filters()) {
        if (const auto* glow = std::get_if<GlowFilter>(&filter))
            return glow->color;
    }
    return 0;
}

class HeadsUpDisplayTest : public GameScreensTest {
protected:
    // A script of `count` katakana of the one group "gojuon", and a profile over all of them.
    std::shared_ptr<LearningProfile> useCountedScript(int count) {
        auto script = std::make_shared<ScriptInformation>();
        script->id = QStringLiteral("kana");
        script->systems = {{QStringLiteral("hepburn"), QStringLiteral("Revised Hepburn"), true, {}}};
        script->alphabets = {{QStringLiteral("katakana"), QStringLiteral("Katakana"), true}};
        script->groups = {{QStringLiteral("gojuon"), QStringLiteral("Gojuon"), true, {}}};
        for (int i = 0; i < count; ++i) {
            script->characters.push_back(
                std::make_shared<const ScriptCharacter>(ScriptCharacter{QString(QChar(0x30A2 + i)),
                                                                        QStringLiteral("r%1").arg(i),
                                                                        1,
                                                                        QStringLiteral("katakana"),
                                                                        {},
                                                                        {QStringLiteral("gojuon")}}));
        }
        GameState::script = script;
        auto profile = useProfile();
        // The profile names the same alphabet and group ids as the script above. With a mismatch
        // the characters would not be eligible and the total would fall short of count.
        profile->alphabets = {QStringLiteral("katakana")};
        profile->includeGroups = {QStringLiteral("gojuon")};
        return profile;
    }
    [[nodiscard]] static QString idOf(int index) { return GameState::script->characters.at(index)->id(); }

    // A bar of width 200 on the stage.
    std::shared_ptr<HUDBar> barOnStage() {
        auto bar = host->stage().addChild(std::make_shared<HUDBar>());
        bar->setPosition(60, 40);
        bar->setWidth(200);
        return bar;
    }
    // A display across the top of the screen, sized as the game page sizes it.
    std::shared_ptr<HeadsUpDisplay> displayOnStage() {
        auto hud = host->stage().addChild(std::make_shared<HeadsUpDisplay>());
        // Density and top padding are read here, once, so a test sets them before this call.
        // Density 1 with padding 36 gives 50 + 36 = 86; density 3 with padding 108 gives 150 + 108
        // = 258.
        hud->setWidth(host->stage().stageWidth());
        hud->setHeight(std::round(50 * AppUtils::getScreenDensityScale()) + PageServices::paddingTop());
        return hud;
    }
};

TEST_F(HeadsUpDisplayTest, BarShowsCompletedShareAndProficiencyAndNeverNaN) {
    struct Case {
        bool completedMode;
        int32_t completed;
        int32_t total;
        double proficiency;
        const char* label;
        double phase;
        double phaseChar;
    };
    // Before completion, phase is completed / total and phaseChar is proficiency / total: 4 / 40 =
    // 0.1 and 10.5 / 40 = 0.2625. In completed mode both follow the proficiency, 38.92 / 40 =
    // 0.973, and the completed count of 31 has no part in the result. A total of 0 must give 0,
    // where a plain division would give 0 / 0, which is NaN.
    const Case cases[] = {
        {false, 4, 40, 10.5, "4 of 40 learned", 0.1, 0.2625},
        {true, 31, 40, 38.92, "97.3% remembered", 0.973, 0.973},
        {true, 40, 40, 40, "100.0% remembered", 1, 1},
        {false, 0, 0, 0, "0 of 0 learned", 0, 0},
        {true, 0, 0, 0, "0.0% remembered", 0, 0},
    };
    for (const bool immediate : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.label << (immediate ? " at once" : " animated"));
            auto bar = barOnStage();
            bar->setPhase(c.completedMode, c.completed, c.total, c.proficiency, immediate);
            host->advance(immediate ? HeadlessHost::FRAME_MS : 700);
            EXPECT_EQ(bar->label()->text(), c.label);
            EXPECT_NEAR(bar->phase(), c.phase, 1e-12);
            EXPECT_NEAR(bar->phaseChar(), c.phaseChar, 1e-12);
            EXPECT_NEAR(bar->foregroundBox()->width(), 200 * c.phase, 1e-9);
            EXPECT_NEAR(bar->foregroundProficiencyBox()->width(), 200 * c.phaseChar, 1e-9);
            EXPECT_FALSE(std::isnan(bar->getProficiencyNumberSprite()->x()));
            bar->removeFromParent();
        }
    }
}

TEST_F(HeadsUpDisplayTest, LabelPointsAtTheFillEndAndStaysWithinTheBar) {
    auto bar = barOnStage();
    const auto& label = bar->label();
    for (const double share : {0.0, 0.5, 1.0}) {
        bar->setPhase(false, static_cast<int32_t>(share * 10), 10, share * 10, true);
        host->advance(HeadlessHost::FRAME_MS);
        const double centre = label->x() + label->width() / 2;
        // Half of the 200 wide bar is 100, far enough from both ends for the label to be centred
        // on the fill's end. At shares 0 and 1 a centred label would stick out by half its width,
        // so there the bounds below are what counts.
        if (share == 0.5) {
            EXPECT_NEAR(centre, 100, 1);
        }
        EXPECT_GE(label->x(), 0);
        EXPECT_LE(label->x() + label->width(), 200.5);
        EXPECT_GT(label->y(), bar->height()); // under the bar, below the pointer
    }
}

TEST_F(HeadsUpDisplayTest, RiseFlashesBlueFallFlashesRedAndAnEqualTargetClearsTheFlash) {
    auto bar = barOnStage();
    const auto label = bar->getProficiencyNumberSprite();
    bar->setPhase(false, 5, 10, 6, true);
    EXPECT_EQ(bar->lastPhase(), 0.5);
    EXPECT_EQ(bar->bluePhase(), 0.0);

    // Both shares rise, to 0.6 and 0.7. The blue flash is near its height after 300 ms and gone
    // after 700, and the label's glow comes and goes with it.
    bar->setPhase(false, 6, 10, 7);
    host->advance(300);
    EXPECT_GT(bar->bluePhase(), 0.9);
    EXPECT_EQ(glowColor(*label), HUDBar::COLOR_GLOW_UP);
    host->advance(400);
    EXPECT_EQ(bar->bluePhase(), 0.0);
    EXPECT_EQ(glowColor(*label), 0u);

    // A fall from 0.6 to 0.5 turns the flash red. The check comes at 150 ms so that the next call
    // meets a flash still running.
    bar->setPhase(false, 5, 10, 6.5);
    host->advance(150);
    EXPECT_GT(bar->redPhase(), 0.0);
    EXPECT_EQ(bar->bluePhase(), 0.0);
    EXPECT_EQ(glowColor(*label), HUDBar::COLOR_GLOW_DOWN);

    // An equal target starts nothing and ends the running flash at once.
    bar->setPhase(false, 5, 10, 6.5);
    host->advance(HeadlessHost::FRAME_MS);
    EXPECT_EQ(bar->redPhase(), 0.0);
    EXPECT_FALSE(ZTween::hasTween(bar.get(), HUDBar::RED_PHASE, HUDBar::BLUE_PHASE));
    EXPECT_EQ(glowColor(*label), 0u);
    host->advance(700);
    EXPECT_EQ(bar->redPhase(), 0.0);
    EXPECT_EQ(bar->bluePhase(), 0.0);
}

TEST_F(HeadsUpDisplayTest, UpdateShowsTheCurrentProfile) {
    auto profile = useCountedScript(40);
    // Four characters with 7 right answers are learned and count 1 apiece; seven with 3 right
    // count 3 / 7 apiece. The proficiency is 4 + 7 × 3 / 7 = 7 of 40, against a completed share of
    // 4 / 40.
    for (int i = 0; i < 4; ++i)
        answer(*profile, idOf(i), 7);
    for (int i = 4; i < 11; ++i)
        answer(*profile, idOf(i), 3);
    auto hud = displayOnStage();
    host->advance(HeadlessHost::FRAME_MS);
    EXPECT_EQ(hud->getBar()->label()->text(), "4 of 40 learned");
    EXPECT_EQ(hud->getBar()->phase(), 0.1); // shown at once when built
    EXPECT_NEAR(hud->getBar()->phaseChar(), 7.0 / 40, 1e-12);
    EXPECT_EQ(hud->getProficiencyNumberSprite(), hud->getBar()->getProficiencyNumberSprite());

    profile->hasCompleted = true;
    hud->update();
    host->advance(700);
    EXPECT_EQ(hud->getBar()->label()->text(), "17.5% remembered");
    EXPECT_NEAR(hud->getBar()->phase(), 7.0 / 40, 1e-12);

    // Without an alphabet no character is eligible and the total becomes 0. The list is asked for
    // again before the update, and with true the bar shows the result with no frame in between.
    profile->alphabets.clear();
    profile->getEligibleCharacters(true);
    hud->update(true);
    EXPECT_EQ(hud->getBar()->label()->text(), "0.0% remembered");
    EXPECT_EQ(hud->getBar()->phase(), 0.0);
}

// One learned character of 10 sets the bar at 0.1. A wrong answer lowers the figures and starts
// the red flash; the second update finds them unchanged, and this equal target must end the flash
// instead of letting it run on beside a right pick.
TEST_F(HeadsUpDisplayTest, WrongThenRightInOneRoundClearsTheFlashOfTheWrongPick) {
    auto profile = useCountedScript(10);
    answer(*profile, idOf(0), 7);
    auto hud = displayOnStage();
    const auto& bar = hud->getBar();
    EXPECT_EQ(bar->lastPhase(), 0.1);

    profile->markCharacterProficiency(idOf(0), false); // the round's first pick: recorded
    hud->update();
    host->advance(150);
    EXPECT_GT(bar->redPhase(), 0.0);

    hud->update(); // the right pick of the same round changes no grade
    host->advance(HeadlessHost::FRAME_MS);
    EXPECT_EQ(bar->redPhase(), 0.0);
    EXPECT_EQ(bar->bluePhase(), 0.0);
    EXPECT_EQ(glowColor(*hud->getProficiencyNumberSprite()), 0u);
}

TEST_F(HeadsUpDisplayTest, LayoutWithAndWithoutTopSafeArea) {
    struct Case {
        int32_t paddingTop;
        double height;
        bool lineShown;
        double buttonWidth;
    };
    // 320 wide at density 1: the side buttons are round(H × 0.75) wide, the bar lies 15 + 1 inside
    // the separators and the content sits below the safe area.
    const Case cases[] = {
        {0, 50, false, 38},
        {36, 86, true, 65},
    };
    // Heights of 50 and 86 give 37.5 and 64.5, rounded to buttons of 38 and 65. For 38 the bar
    // starts at 38 + 16 = 54 and is 320 − 76 − 32 = 212 wide, which leaves 54 on the right too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paddingTop);
        PageServices::setPaddings(c.paddingTop, 0);
        auto hud = displayOnStage();
        host->advance(HeadlessHost::FRAME_MS);
        EXPECT_EQ(hud->height(), c.height);
        EXPECT_TRUE(hud->cacheAsBitmap());
        EXPECT_EQ(hud->topLine()->visible(), c.lineShown);
        EXPECT_EQ(hud->topLine()->y() + hud->topLine()->height(), c.paddingTop);

        const double b = c.buttonWidth;
        const auto& settings = hud->settingsButton();
        const auto& close = hud->closeButton();
        const auto& stats = hud->statsButton();
        EXPECT_EQ(QRectF(settings->x(), settings->y(), settings->width(), settings->height()),
                  QRectF(0, c.paddingTop, b, 50));
        EXPECT_EQ(QRectF(close->x(), close->y(), close->width(), close->height()),
                  QRectF(320 - b, c.paddingTop, b, 50));
        EXPECT_EQ(QRectF(stats->x(), stats->y(), stats->width(), stats->height()),
                  QRectF(b + 1, c.paddingTop, 320 - 2 * b - 2, 50));
        // The side buttons' captions keep clear of the window's edge and the separators.
        for (const auto& button : {settings, close}) {
            // Bounds are taken in the button's own coordinates, so both buttons share the limits 3
            // and b − 3, with half a unit of tolerance.
            const QRectF caption = button->caption()->getBounds(button.get());
            EXPECT_GE(caption.left(), 3.0 - 0.5) << button->caption()->text().toStdString();
            EXPECT_LE(caption.right(), b - 3.0 + 0.5) << button->caption()->text().toStdString();
        }
        const auto& bar = hud->getBar();
        EXPECT_EQ(bar->x(), b + 16);
        EXPECT_EQ(bar->width(), 320 - 2 * b - 32);
        EXPECT_EQ(bar->height(), 5);
        EXPECT_EQ(bar->y(), 23 + c.paddingTop);
        hud->removeFromParent();
    }
}

TEST_F(HeadsUpDisplayTest, EachButtonAsksForItsPageOnce) {
    useProfile();
    auto hud = displayOnStage();
    host->advance(HeadlessHost::FRAME_MS);
    QStringList requests;
    for (const char* event : {HeadsUpDisplay::EVENT_REQUEST_SETTINGS, HeadsUpDisplay::EVENT_REQUEST_STATS,
                              HeadsUpDisplay::EVENT_REQUEST_CLOSE}) {
        hud->addEventListener(event, this, [&requests, event](const Event&) { requests << event; });
    }
    // The taps fall on the left button, the middle one and the right one. The second of waiting
    // leaves room for a late or repeated request to show.
    host->tap(10, 25);
    host->tap(160, 40);
    host->tap(310, 10);
    host->advance(1000);
    EXPECT_EQ(requests, (QStringList{"onRequestSettings", "onRequestStats", "onRequestClose"}));

    // After dispose the same tap must add nothing, so the count stays at 3.
    hud->dispose();
    host->tap(10, 25);
    host->advance(1000);
    EXPECT_EQ(requests.size(), 3);
}

TEST_F(HeadsUpDisplayTest, PicturesAtOneAndThreeTimesDensity) {
    // Only the display's band of the screen.
    const Shot shots[] = {{360, 160, 1, 0, 0, "hud-1x"}, {1080, 480, 3, 108, 0, "hud-3x"}};
    // 1080 × 480 at density 3 is the same layout size as 360 × 160 at density 1.
    for (const Shot& shot : shots) {
        makeScreen(shot);
        auto profile = useProfile();
        const auto& eligible = profile->getEligibleCharacters();
        for (int i = 0; i < 14; ++i)
            answer(*profile, eligible.at(i)->id(), 7);
        for (int i = 14; i < 30; ++i)
            answer(*profile, eligible.at(i)->id(), 4, 3);
        auto paper = host->stage().addChild(
            std::make_shared<Bitmap>(StretchedImages::get(ImageLibrary::BACKGROUND_GAME, shot.width, shot.height)));
        auto hud = displayOnStage();
        // These answers come after the display is built. Given earlier they would be part of its
        // first figures, and update() would find an equal target and start no flash.
        profile->markCharacterProficiency(eligible.at(14)->id(), true);
        profile->markCharacterProficiency(eligible.at(14)->id(), true);
        profile->markCharacterProficiency(eligible.at(14)->id(), true);
        hud->update();
        host->advance(300); // the blue flash at its height
        EXPECT_FALSE(grab(shot.name + QStringLiteral("-flash")).isNull());
        host->advance(700);
        EXPECT_FALSE(grab(shot.name).isNull());
        // The bar's label sits inside the display, below the bar.
        EXPECT_LE(hud->getProficiencyNumberSprite()->getBounds(nullptr).bottom(), hud->height());
        hud->removeFromParent();
        paper->removeFromParent();
    }
}

} // namespace
} // namespace tessaru
