#include "pages/PageHeader.h"

#include "pages/PageServices.h"
#include "pages/StretchedImages.h"

#include "foundation/AppUtils.h"
#include "ui/ImageLibrary.h"
#include "ui/MainMenuButton.h"
#include "ui/RenderUtils.h"
#include "ui/TextSpriteAlign.h"

#include <cmath>

namespace tessaru {

PageHeader::PageHeader() {
    const double d = AppUtils::getScreenDensityScale();
    m_background = addChild(std::make_shared<Bitmap>());
    m_captionField = addChild(std::make_shared<TextSprite>(QStringLiteral("DroidSans"), 13 * d, 0xFFFFFF));
    m_captionField->setAlign(TextSpriteAlign::Center);
    m_captionField->setBlockAlignHorizontal(TextSpriteAlign::Center);
    m_captionField->setBlockAlignVertical(TextSpriteAlign::Middle);
    m_captionField->setTracking(0.1);
    // The shadow of every caption on the wooden bars and buttons, sized for the screen's density.
    m_captionField->setFilters({MainMenuButton::dropShadow()});
}

void PageHeader::setText(const QString& text) {
    m_captionField->setText(text);
}

void PageHeader::redrawBackground() {
    // At the next render notification, once the width and the height are both set: a size passed
    // through on the way is never painted.
    RenderUtils::addFunction(this, &PageHeader::takeBackground);
}

void PageHeader::takeBackground() {
    if (m_background)
        m_background->setBitmapData(StretchedImages::get(ImageLibrary::BACKGROUND_HEADER,
                                                         static_cast<int>(std::ceil(_width)),
                                                         static_cast<int>(std::ceil(_height))));
}

void PageHeader::redrawWidth() {
    redrawBackground();
    m_captionField->setX(_width * 0.5);
}

void PageHeader::redrawHeight() {
    redrawBackground();
    const double top = PageServices::paddingTop();
    // With a height of 120 and a top padding of 20, the caption's middle is at 20 + 100 * 0.55 =
    // 75.
    m_captionField->setY(top + (_height - top) * 0.55);
}

// The caption stays, so setText and resizes still work afterwards.
void PageHeader::dispose() {
    if (!m_background)
        return;
    m_background->setBitmapData(nullptr);
    m_background->removeFromParent();
    m_background.reset();
}

} // namespace tessaru
