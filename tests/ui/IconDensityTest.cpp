/*
 * Checks that the icon of a button grows with the screen density in step with its caption. For
 * densities 1 and 3 the test sets a phone device, builds a fresh host, and lets a measuring
 * function put one button on the stage, size it and read the bounds of icon and caption. The
 * device must be set before the measuring function runs, because that function reads the density
 * first and scales its sizes by it.
 */
#include "ScopedDevice.h"

#include "foundation/AppUtils.h"
#include "platform/HeadlessHost.h"
#include "ui/IconTextButton.h"
#include "ui/MainMenuButton.h"
#include "ui/SymbolLibrary.h"

#include <gtest/gtest.h>

namespace tessaru {
namespace {

// Icon width over caption height of a button made at a screen density, in stage pixels.
struct IconMeasure {
    double iconWidth;
    double captionHeight;
};

IconMeasure measureMainMenuButton(HeadlessHost& host, double contentScale) {
    const double d = AppUtils::getScreenDensityScale();
    auto icon = SymbolLibrary::create(SymbolLibrary::ICON_PLAY);
    auto button = host.stage().addChild(std::make_shared<MainMenuButton>(icon, QStringLiteral("New game")));
    button->setContentScale(contentScale);
    button->setWidth(120 * d);
    button->setHeight(120 * d);
    // The caption is found by its place among the children, 2 here and 1 in the icon-text button,
    // so reordering them breaks the measure.
    const DisplayObject& caption = *button->getChildAt(2);
    const IconMeasure m{icon->getBounds(nullptr).width(), caption.getBounds(nullptr).height()};
    button->removeFromParent();
    return m;
}

IconMeasure measureIconTextButton(HeadlessHost& host) {
    const double d = AppUtils::getScreenDensityScale();
    auto icon = SymbolLibrary::create(SymbolLibrary::ICON_BRACKET_PREVIOUS);
    auto button = host.stage().addChild(std::make_shared<IconTextButton>(icon, QStringLiteral("Back")));
    button->setHeight(40 * d);
    const DisplayObject& caption = *button->getChildAt(1);
    const IconMeasure m{icon->getBounds(nullptr).width(), caption.getBounds(nullptr).height()};
    button->removeFromParent();
    return m;
}

TEST(IconDensityTest, IconsKeepTheirSizeBesideTheirCaptionsAtEveryDensity) {
    const testing_support::ScopedDevice device{AppUtils::getDeviceInfo()};
    struct Kind {
        const char* name;
        IconMeasure (*measure)(HeadlessHost&);
    };
    const Kind kinds[] = {
        {"main menu, content scale 1", [](HeadlessHost& h) { return measureMainMenuButton(h, 1.0); }},
        {"main menu, content scale 0.65", [](HeadlessHost& h) { return measureMainMenuButton(h, 0.65); }},
        {"footer", measureIconTextButton},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        IconMeasure at[2]{};
        const double densities[] = {1.0, 3.0};
        for (int i = 0; i < 2; ++i) {
            testing_support::ScopedDevice::set(testing_support::phoneDevice(densities[i]));
            HeadlessHost host(800, 800);
            at[i] = kind.measure(host);
        }
        // A zero width would let the next check pass with nothing drawn, and a zero height would
        // spoil the ratio.
        ASSERT_GT(at[0].iconWidth, 0.0);
        ASSERT_GT(at[0].captionHeight, 0.0);
        // An icon 20 wide at density 1 may measure 58.8 to 61.2 at density 3.
        EXPECT_NEAR(at[1].iconWidth, 3.0 * at[0].iconWidth, 0.02 * 3.0 * at[0].iconWidth);
        EXPECT_NEAR(at[1].iconWidth / at[1].captionHeight, at[0].iconWidth / at[0].captionHeight,
                    0.03 * at[0].iconWidth / at[0].captionHeight);
    }
}

} // namespace
} // namespace tessaru
