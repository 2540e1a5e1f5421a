/*
 * Lays out the strip above the game and connects it to the current profile. The constructor
 * creates the parts, places them with redraw and then fills the bar through update, which reads
 * the profile afresh at each call and hands the figures to the bar. Later size changes lead back
 * to redraw, which works out every position anew from the width, the height and the top padding.
 * Taps on the three buttons leave the display as its own request events.
 */
#include "game/HeadsUpDisplay.h"

#include "foundation/AppUtils.h"
#include "foundation/Console.h"
#include "foundation/StringList.h"
#include "model/GameState.h"
#include "model/LearningProfile.h"
#include "pages/PageServices.h"
#include "ui/SymbolLibrary.h"

#include <cmath>

namespace tessaru {

double HeadsUpDisplay::PADDING_EXTERNAL_H() {
    return std::round(15 * AppUtils::getScreenDensityScale());
}

double HeadsUpDisplay::BLUR_PADDING() {
    return std::round(16 * AppUtils::getScreenDensityScale());
}

HeadsUpDisplay::HeadsUpDisplay() {
    const double d = AppUtils::getScreenDensityScale();
    // The lines are one density unit thick, rounded to whole units. redraw reads this thickness
    // back from lineSettings, so the layout follows a change made here.
    const double line = std::round(1 * d);

    background = addChild(std::make_shared<Box>(_width, _height, 0x000000));
    background->setAlpha(0.2);
    barBackground = addChild(std::make_shared<Box>(_width, _height, 0x000000));
    barBackground->setAlpha(0.2);
    barBackground->setFilters({BlurFilter{.blurX = 16 * d, .blurY = 16 * d, .quality = 2}});
    lineTop = addChild(std::make_shared<Box>(_width, line, 0xFFFFFF));
    lineTop->setAlpha(0.2);
    lineSettings = addChild(std::make_shared<Box>(line, _height, 0xFFFFFF));
    lineSettings->setAlpha(0.2);
    lineClose = addChild(std::make_shared<Box>(line, _height, 0xFFFFFF));
    lineClose->setAlpha(0.2);

    bar = addChild(std::make_shared<HUDBar>());

    const StringList& strings = StringList::getList();
    buttonSettings =
        addChild(std::make_shared<HUDButton>(SymbolLibrary::create(SymbolLibrary::ICON_SETTINGS),
                                             strings.getString(QStringLiteral("pages/game/hud/button-settings"))));
    // Has no icon or caption of its own. redraw stretches it over the whole space between the two
    // separators, so the bar lies within its area.
    buttonStats = addChild(std::make_shared<EmptyMobileButton>());
    buttonClose =
        addChild(std::make_shared<HUDButton>(SymbolLibrary::create(SymbolLibrary::ICON_CLOSE),
                                             strings.getString(QStringLiteral("pages/game/hud/button-close"))));

    // Each click is sent on as an event of the display itself, so a listener needs to know only
    // the display and not its buttons.
    buttonSettings->addEventListener(MobileButton::EVENT_TOUCH_CLICK, this,
                                     [this](const Event&) { dispatchEvent(EVENT_REQUEST_SETTINGS); });
    buttonStats->addEventListener(MobileButton::EVENT_TOUCH_CLICK, this,
                                  [this](const Event&) { dispatchEvent(EVENT_REQUEST_STATS); });
    buttonClose->addEventListener(MobileButton::EVENT_TOUCH_CLICK, this,
                                  [this](const Event&) { dispatchEvent(EVENT_REQUEST_CLOSE); });

    setCacheAsBitmap(true);
    // The parts are placed before the first figures are set, and update gets true so that these
    // figures appear without an animation.
    redraw();
    update(true);
}

// Counts the completed characters against the eligible ones and passes on the proficiency grade,
// which is a sum over characters and not a ratio. The local shared pointer keeps the profile alive
// until the call ends.
void HeadsUpDisplay::update(bool immediate) {
    const std::shared_ptr<LearningProfile> profile = GameState::currentProfile;
    if (!profile) {
        warn("No current profile to show");
        // Without a profile the bar is reset to zeros, so that it does not go on showing the
        // figures of an earlier one.
        bar->setPhase(false, 0, 0, 0, immediate);
        return;
    }
    const int32_t completed = profile->getNumCompletedCharacters();
    const auto total = static_cast<int32_t>(profile->getEligibleCharacters().size());
    const double grade = profile->getScriptProficiencyGrade();
    if (AppUtils::isDebugBuild())
        log("User proficiency is", completed, "characters out of", total, "with a sum of", grade);
    bar->setPhase(profile->hasCompleted, completed, total, grade, immediate);
}

const std::shared_ptr<HUDBar>& HeadsUpDisplay::getBar() const {
    return bar;
}

std::shared_ptr<DisplayObject> HeadsUpDisplay::getProficiencyNumberSprite() const {
    return bar->getProficiencyNumberSprite();
}

void HeadsUpDisplay::dispose() {
    buttonSettings->dispose();
    buttonStats->dispose();
    buttonClose->dispose();
}

// Width and height both need the full layout, because the button width comes from the height and
// the space left for the bar comes from both.
void HeadsUpDisplay::redrawWidth() {
    redraw();
}

void HeadsUpDisplay::redrawHeight() {
    redraw();
}

// A worked case at density 1 with w = 400, h = 70 and t = 20: c is 50 and b is round(52.5) = 53.
// The separators stand at x 53 and 346, the close button starts at 347, and the statistics area
// runs from 54 to 346. The bar starts at 69 and is 262 wide, so it ends at 331, which leaves the
// padding of 15 on both sides.
void HeadsUpDisplay::redraw() {
    const double w = _width;
    const double h = _height;
    const double t = PageServices::paddingTop();
    const double c = h - t;
    const double b = std::round(h * BUTTON_RATIO);
    const double line = lineSettings->width();

    background->setWidth(w);
    background->setHeight(h);

    const double blur = BLUR_PADDING();
    // The dark box is inset by the blur size on each side, so that its soft edge has room to fade
    // out inside the content area. A content height of 50 at density 1 leaves a box 18 high.
    barBackground->setPosition(blur, blur + t);
    barBackground->setWidth(w - 2 * blur);
    barBackground->setHeight(c - 2 * blur);

    lineTop->setWidth(w);
    // The lower edge of the line touches the content. With no top padding the line would lie above
    // the display, so it is hidden then.
    lineTop->setY(t - lineTop->height());
    lineTop->setVisible(t > 0);

    for (const auto& separator : {lineSettings, lineClose}) {
        separator->setY(t);
        separator->setHeight(c);
    }
    lineSettings->setX(b);
    lineClose->setX(w - b - line);

    buttonSettings->setPosition(0, t);
    buttonClose->setPosition(w - b, t);
    for (const auto& button : {buttonSettings, buttonClose}) {
        button->setWidth(b);
        button->setHeight(c);
    }
    buttonStats->setPosition(b + line, t);
    buttonStats->setWidth(w - 2 * b - 2 * line);
    buttonStats->setHeight(c);

    const double padding = PADDING_EXTERNAL_H();
    bar->setX(b + padding + line);
    bar->setWidth(w - 2 * padding - 2 * b - 2 * line);
    // Centred in the content height c and then moved down by t, so the top padding does not pull
    // the bar off centre.
    bar->setY(std::round(c / 2 - bar->height() / 2) + t);
}

} // namespace tessaru
