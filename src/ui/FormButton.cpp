/*
 * Stacks a background, a centred caption, the border and a transparent hitter, then takes its
 * first size from the caption. Later layouts work from _width and _height, so a stretched button
 * keeps its caption centred and its hitter margin constant.
 */
#include "ui/FormButton.h"

#include "foundation/AppUtils.h"
#include "ui/SymbolLibrary.h"
#include "ui/TextSpriteAlign.h"

namespace tessaru {

FormButton::FormButton(const QString& caption)
    : HIT_MARGIN(3.0 * AppUtils::getScreenDensityScale()), TEXT_MARGIN(6.0 * AppUtils::getScreenDensityScale()) {
    const double d = AppUtils::getScreenDensityScale();
    background = SymbolLibrary::create(SymbolLibrary::ICON_FORM_BUTTON);
    if (!background)
        background = std::make_shared<Box>(_width, _height, 0xF4EADB);
    addChildAt(background, 0);

    captionField = addChild(std::make_shared<TextSprite>(QStringLiteral("DroidSans"), 11.0 * d, 0x000000));
    captionField->setAlign(TextSpriteAlign::Center);
    captionField->setBlockAlignHorizontal(TextSpriteAlign::Center);
    captionField->setBlockAlignVertical(TextSpriteAlign::Middle);
    captionField->setTracking(0.1);
    captionField->setText(caption);

    addChild(border);
    hitter = addChild(std::make_shared<Box>(_width, _height));
    hitter->setAlpha(0.0);

    // The caption's text must be set before it is measured here: at density 1, a caption 50 wide
    // and 15 high gives 62 by 36.
    _width = captionField->width() + 2.0 * TEXT_MARGIN;
    _height = captionField->height() * 2.4;
    // Assigning the two fields moves no child, so both layouts are run explicitly.
    redrawWidth();
    redrawHeight();
}

void FormButton::redrawState() {
    MobileButton::redrawState();
    background->setAlpha(0.4 + 0.6 * _enabled);
    captionField->setAlpha(0.4 + 0.6 * _enabled);
}

void FormButton::redrawWidth() {
    MobileButton::redrawWidth();
    background->setWidth(_width);
    captionField->setX(_width * 0.5);
    hitter->setX(-HIT_MARGIN);
    hitter->setWidth(_width + 2.0 * HIT_MARGIN);
}

void FormButton::redrawHeight() {
    MobileButton::redrawHeight();
    background->setHeight(_height);
    // Slightly below the middle: 19.08 for a height of 36.
    captionField->setY(_height * 0.53);
    hitter->setY(-HIT_MARGIN);
    hitter->setHeight(_height + 2.0 * HIT_MARGIN);
}

} // namespace tessaru
