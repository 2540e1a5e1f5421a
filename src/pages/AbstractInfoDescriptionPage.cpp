/*
 * Adds a text sprite to the page's container and places it again after each base redraw, because
 * its position depends on the header height that the base sets first. A link event from the sprite
 * goes to a virtual handler, and dispose removes that listener before the base takes the page
 * apart.
 */
#include "pages/AbstractInfoDescriptionPage.h"

#include "foundation/Console.h"
#include "platform/LinkOpener.h"

namespace tessaru {

AbstractInfoDescriptionPage::AbstractInfoDescriptionPage() {
    m_description = container->addChild(std::make_shared<StyledTextSprite>(1));
    m_description->addEventListener(RichTextSpriteEvent::LINK, this, [this](const Event&) { onClickTextLink(); });
}

void AbstractInfoDescriptionPage::onClickTextLink() {
    const RichTextSpriteEvent& link = m_description->linkEvent();
    log("Clicked " + link.href);
    LinkOpener::open(link.href, link.hrefTarget);
}

void AbstractInfoDescriptionPage::redrawWidth() {
    AbstractInfoPage::redrawWidth();
    redrawDescription();
}

void AbstractInfoDescriptionPage::redrawHeight() {
    AbstractInfoPage::redrawHeight();
    redrawDescription();
}

void AbstractInfoDescriptionPage::redrawDescription() {
    m_description->setX(PADDING_EXTERNAL_H());
    // One margin on each side: a page 320 wide with margins of 10 leaves 300.
    m_description->setWidth(_width - 2 * PADDING_EXTERNAL_H());
    m_description->setY(m_header->height() + PADDING_EXTERNAL_V());
}

void AbstractInfoDescriptionPage::dispose() {
    m_description->removeEventListeners(this);
    AbstractInfoPage::dispose();
}

} // namespace tessaru
