/*
 * Supplies the building blocks that the gallery pages share: the density scale, a stretched
 * background, headings, labels and a button held in its pressed state. Page builders work from top
 * to bottom, adding the height a heading returns to their running y, and add the background last
 * because it needs the final height. Sizes are multiplied by the density, so a page keeps its
 * proportions on each screen.
 */
#include "GalleryKit.h"

#include "display/DisplayEvents.h"
#include "foundation/AppUtils.h"
#include "foundation/ZTween.h"
#include "ui/ImageLibrary.h"
#include "ui/MainMenuButton.h"
#include "ui/TextSpriteAlign.h"

#include <algorithm>
#include <cmath>

namespace tessaru::gallery {

DeviceInfo phoneAt(double densityScale) {
    DeviceInfo info;
    info.system = OperatingSystem::Android;
    info.operatingSystemText = QStringLiteral("Android 13");
    info.runtime = RuntimeKind::Application;
    info.dpi = 96.0 * densityScale;
    info.screenWidth = static_cast<int>(360 * densityScale);
    info.screenHeight = static_cast<int>(780 * densityScale);
    return info;
}

double density() {
    return AppUtils::getScreenDensityScale();
}

void addBackground(Sprite& page, const char* image, double width, double height) {
    auto picture = ImageLibrary::create(QString::fromLatin1(image));
    if (!picture)
        return;
    picture->setSmoothing(true);
    picture->setScaleX(width / picture->pixelWidth());
    picture->setScaleY(height / picture->pixelHeight());
    // Index 0 puts the picture behind the children already on the page.
    page.addChildAt(picture, 0);
}

double addHeading(Sprite& page, const QString& text, double x, double y, uint32_t color, double maxWidth) {
    const double d = density();
    auto heading =
        page.addChild(std::make_shared<TextSprite>(QStringLiteral("HelveticaLightCondensed"), 24 * d, color));
    heading->setTrackingAsPhotoshop(40);
    heading->setText(text);
    // The size is rounded down so that the text stays within the limit: at density 1, a 400 pixel
    // heading with room for 328 gets size floor(24 * 328 / 400) = 19.
    if (heading->width() > maxWidth && maxWidth > 0)
        heading->setFontSize(std::floor(24 * d * maxWidth / heading->width()));
    heading->setPosition(x, y);
    if (color == 0xFFFFFF)
        heading->setFilters({MainMenuButton::dropShadow()});
    auto rule = page.addChild(std::make_shared<Sprite>());
    rule->graphics().beginFill(color, 0.35);
    // The rule runs 40 units past the text but stops at maxWidth: with a limit of 328, a 200 pixel
    // heading gets 240 and a 310 pixel one gets 328.
    rule->graphics().drawRect(0, 0, std::min(heading->width() + 40 * d, std::max(heading->width(), maxWidth)),
                              std::round(1 * d));
    rule->graphics().endFill();
    rule->setPosition(x, y + heading->height() + 2 * d);
    return heading->height() + 4 * d;
}

std::shared_ptr<TextSprite> addLabel(Sprite& page, const QString& text, double centreX, double y, uint32_t color,
                                     bool shadow, double maxWidth) {
    auto label = page.addChild(std::make_shared<TextSprite>(QStringLiteral("DroidSans"), 10 * density(), color));
    label->setAlign(TextSpriteAlign::Center);
    label->setBlockAlignHorizontal(TextSpriteAlign::Center);
    label->setTracking(0.1);
    label->setText(text);
    if (maxWidth > 0 && label->width() > maxWidth)
        label->setWidth(maxWidth);
    label->setPosition(centreX, y);
    if (shadow)
        label->setFilters({MainMenuButton::dropShadow()});
    return label;
}

void keepPressed(MobileButton& button, double pressed) {
    // Only the address matters: it identifies the owner of both listeners.
    static const char owner = 0;
    button.setPressed(pressed);
    // After the button's own release (its fade-out), the sample takes its state back.
    auto restore = [b = &button, pressed](const Event&) {
        // A tween still running on the property would overwrite the value set next.
        ZTween::remove(b, "pressed");
        b->setPressed(pressed);
    };
    button.addEventListener(MouseEvent::MOUSE_UP, &owner, restore);
    button.addEventListener(MouseEvent::ROLL_OUT, &owner, restore);
}

} // namespace tessaru::gallery
