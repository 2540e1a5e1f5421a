/*
 * Draws a progress bar with two overlaid fills, a title above it, and a triangle and label below
 * that follow the tip of the main fill. setPhase turns counts into the label's text and two
 * fractions, then sets or tweens these. The tweens come back through setTweenValue to the setters,
 * which hand redrawPhase or redrawGlow to RenderUtils instead of calling them directly. A rise or
 * fall against the previous target also makes the label glow in one of two colours.
 */
#include "game/HUDBar.h"

#include "foundation/AppUtils.h"
#include "foundation/Equations.h"
#include "foundation/MathUtils.h"
#include "foundation/StringList.h"
#include "foundation/StringUtils.h"
#include "foundation/ZTween.h"
#include "ui/MainMenuButton.h"
#include "ui/RenderUtils.h"
#include "ui/TextSpriteAlign.h"

#include <cmath>

namespace tessaru {

namespace {

const QString kFont = QStringLiteral("DroidSans");
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int32_t kTrackColor = 0x50463E;
constexpr int32_t kFillColor = 0xFCCF94;
constexpr double kTimeFill = 0.6;
constexpr double kTimeGlow = 0.3;

// The track passes a dark highlight and a light shadow, which makes it look sunken; the fill
// passes them the usual way round and looks raised.
BevelFilter innerBevel(uint32_t highlight, double highlightAlpha, uint32_t shadow, double shadowAlpha) {
    BevelFilter bevel;
    bevel.distance = 2;
    bevel.angle = 90;
    bevel.highlightColor = highlight;
    bevel.highlightAlpha = highlightAlpha;
    bevel.shadowColor = shadow;
    bevel.shadowAlpha = shadowAlpha;
    bevel.blurX = 4;
    bevel.blurY = 4;
    bevel.strength = 1;
    bevel.quality = 2;
    bevel.type = BevelType::Inner;
    return bevel;
}

// n / total, or 0 without a total.
double share(double n, int32_t total) {
    // As n is a double this is a real division: 3 of 12 gives 0.25.
    return total > 0 ? n / total : 0.0;
}

} // namespace

HUDBar::HUDBar() : m_density(AppUtils::getScreenDensityScale()) {
    const double d = m_density;
    // Rounded to whole pixels: a density of 1.5 gives 7.5 and so a height of 8.
    _height = std::round(5 * d);

    background = addChild(std::make_shared<Box>(_width, _height, kTrackColor));
    background->setFilters({innerBevel(0x000000, 0.7, 0xFFFFFF, 0.2)});
    foreground = addChild(std::make_shared<Box>(0, _height, kFillColor));
    foreground->setFilters({innerBevel(0xFFD991, 1.0, 0x624C2F, 1.0)});
    // Lies over the main fill at a quarter of its opacity, so both lengths can be read at once;
    // the stroke is added later and covers both.
    foregroundProficiency = addChild(std::make_shared<Box>(0, _height, kFillColor));
    foregroundProficiency->setAlpha(0.25);
    stroke = addChild(std::make_shared<Box>(_width, _height, 0x000000, 1));
    stroke->setAlpha(0.3);

    // Holds the triangle and the label together so that redrawGlow can put one glow around both
    // without replacing their own drop shadows.
    labelContainer = addChild(std::make_shared<Sprite>());
    triangle = labelContainer->addChild(std::make_shared<Triangle>(6 * d, 7 * d, kWhite, -90));
    triangle->setFilters({MainMenuButton::dropShadow()});
    labelField = labelContainer->addChild(std::make_shared<TextSprite>(kFont, 8 * d, kWhite));
    labelField->setFilters({MainMenuButton::dropShadow()});

    titleField = addChild(std::make_shared<RichTextSprite>(kFont, 9 * d, kWhite));
    titleField->setStyle(QStringLiteral("small"), kFont, 8 * d, kWhite, 0.9);
    titleField->setAlign(TextSpriteAlign::Center);
    titleField->setBlockAlignHorizontal(TextSpriteAlign::Center);
    titleField->setBlockAlignVertical(TextSpriteAlign::Bottom);
    titleField->setFilters({MainMenuButton::dropShadow()});
    titleField->setText(StringList::getList().getString(QStringLiteral("pages/game/hud/bar-title")));
}

HUDBar::~HUDBar() {
    // The tweens work on this object, so they must be gone before it is.
    ZTween::remove(this);
}

void HUDBar::setPhase(bool completedMode, int32_t charsCompleted, int32_t charsTotal, double charProficiency,
                      bool immediate) {
    const StringList& strings = StringList::getList();
    const double proficiency = share(charProficiency, charsTotal);
    if (completedMode) {
        labelField->setText(
            StringUtils::fillPlaceholders(strings.getString(QStringLiteral("pages/game/hud/bar-label-completed")),
                                          {{u"[[%1]]", QString::number(proficiency * 100, 'f', 1)}}));
    } else {
        labelField->setText(StringUtils::fillPlaceholders(
            strings.getString(QStringLiteral("pages/game/hud/bar-label")),
            {{u"[[%1]]", QString::number(charsCompleted)}, {u"[[%2]]", QString::number(charsTotal)}}));
    }

    // charProficiency is a sum over the characters. With 46 characters, 23 completed and a sum of
    // 11.5, the normal mode shows 23 and 46 with fills of 0.5 and 0.25; the completed mode shows
    // 25.0 and both fills stand at 0.25.
    const double p = completedMode ? proficiency : share(charsCompleted, charsTotal);
    const double q = proficiency;

    // The new text may have another width, and the setters request nothing when their value stays
    // the same, so the label's placement is requested here in any case.
    RenderUtils::addFunction(this, &HUDBar::redrawPhase);
    // Stops a fill still under way, which would otherwise go on changing the values set below.
    ZTween::remove(this, PHASE, PHASE_CHAR);
    if (immediate) {
        setPhaseValue(p);
        setPhaseChar(q);
    } else {
        ZTween::add(this, {{PHASE, p}, {PHASE_CHAR, q}}, {.time = kTimeFill, .transition = Equations::quartOut});
        // Clears both glows, including the delayed half of an earlier flash, so that a rise
        // directly after a fall does not mix the two.
        ZTween::remove(this, RED_PHASE, BLUE_PHASE);
        setRedPhase(0);
        setBluePhase(0);
        // Compares targets, not the fill on screen, which may still be moving. If the last target
        // was 0.5 and the new one is 0.4, the label glows as for a fall even while the fill has
        // only reached 0.3. An equal target gives no glow.
        if (p > _lastPhase)
            flash(BLUE_PHASE);
        else if (p < _lastPhase)
            flash(RED_PHASE);
    }
    // Stored for an immediate change as well, so the next animated one is compared with what the
    // bar shows.
    _lastPhase = p;
}

void HUDBar::flash(const char* glow) {
    const QString name = QString::fromLatin1(glow);
    // The second tween waits exactly as long as the first one runs, so the glow rises for 0.3 s
    // and fades for 0.3 s, as long in all as the fill moves.
    ZTween::add(this, {{name, 1.0}}, {.time = kTimeGlow, .transition = Equations::quadOut});
    ZTween::add(this, {{name, 0.0}}, {.time = kTimeGlow, .delay = kTimeGlow, .transition = Equations::quadIn});
}

void HUDBar::setPhaseValue(double value) {
    if (value == _phase)
        return;
    _phase = value;
    RenderUtils::addFunction(this, &HUDBar::redrawPhase);
}

void HUDBar::setPhaseChar(double value) {
    if (value == _phaseChar)
        return;
    _phaseChar = value;
    RenderUtils::addFunction(this, &HUDBar::redrawPhase);
}

void HUDBar::setBluePhase(double value) {
    if (value == _bluePhase)
        return;
    _bluePhase = value;
    RenderUtils::addFunction(this, &HUDBar::redrawGlow);
}

void HUDBar::setRedPhase(double value) {
    if (value == _redPhase)
        return;
    _redPhase = value;
    RenderUtils::addFunction(this, &HUDBar::redrawGlow);
}

double HUDBar::tweenValue(const QString& name) const {
    // The names are plain character constants; the view makes this a comparison of text without
    // building a QString.
    if (name == QLatin1StringView(PHASE))
        return _phase;
    if (name == QLatin1StringView(PHASE_CHAR))
        return _phaseChar;
    if (name == QLatin1StringView(BLUE_PHASE))
        return _bluePhase;
    if (name == QLatin1StringView(RED_PHASE))
        return _redPhase;
    return ResizableSprite::tweenValue(name);
}

void HUDBar::setTweenValue(const QString& name, double value) {
    if (name == QLatin1StringView(PHASE))
        setPhaseValue(value);
    else if (name == QLatin1StringView(PHASE_CHAR))
        setPhaseChar(value);
    else if (name == QLatin1StringView(BLUE_PHASE))
        setBluePhase(value);
    else if (name == QLatin1StringView(RED_PHASE))
        setRedPhase(value);
    else
        ResizableSprite::setTweenValue(name, value);
}

void HUDBar::redrawWidth() {
    background->setWidth(_width);
    stroke->setWidth(_width);
    // Rounded so that the title is anchored on a whole pixel.
    titleField->setX(std::round(_width / 2));
    // The lengths of the fills and the place of the label depend on the width too, and redrawPhase
    // works them out.
    RenderUtils::addFunction(this, &HUDBar::redrawPhase);
}

void HUDBar::redrawHeight() {
    background->setHeight(_height);
    foreground->setHeight(_height);
    foregroundProficiency->setHeight(_height);
    stroke->setHeight(_height);
    titleField->setY(-6 * m_density);
    RenderUtils::addFunction(this, &HUDBar::redrawPhase);
}

void HUDBar::redrawPhase() {
    const double d = m_density;
    foreground->setWidth(_width * _phase);
    foregroundProficiency->setWidth(_width * _phaseChar);

    // Read after the fill has its new width, since the triangle and label are placed from it.
    const double tipX = foreground->width();
    const double tipY = _height + 2 * d;
    triangle->setPosition(tipX, tipY + triangle->length());
    const double labelWidth = labelField->width();
    // The label is centred under the tip but kept within the bar, while the triangle always stays
    // at the tip. On a bar 200 wide with a label of 30, a phase of 0.5 puts the label at 85, 0.02
    // at 0 instead of -11, and 1 at 170 instead of 185.
    labelField->setPosition(std::round(MathUtils::clamp(tipX - labelWidth / 2, 0, _width - labelWidth)),
                            std::round(tipY + triangle->length() + 3 * d));
}

void HUDBar::redrawGlow() {
    const double d = m_density;
    GlowFilter glow;
    glow.blurX = 4 * d;
    glow.blurY = 4 * d;
    glow.strength = 4;
    // Blue wins if both phases are above 0. Once both are back at 0 the filter list is emptied, so
    // no invisible glow stays on the container.
    if (_bluePhase > 0) {
        glow.color = COLOR_GLOW_UP;
        glow.alpha = _bluePhase;
        labelContainer->setFilters({glow});
    } else if (_redPhase > 0) {
        glow.color = COLOR_GLOW_DOWN;
        glow.alpha = _redPhase;
        labelContainer->setFilters({glow});
    } else {
        labelContainer->setFilters({});
    }
}

} // namespace tessaru
