/*
 * Offers two options, each with a picture that acts as a second way to press it, and turns the
 * choice into a new current profile. Selecting an option enables the footer's right button;
 * pressing that button reads the selection back from the options, since the page keeps no copy of
 * it. Positions are recomputed whenever the description is redrawn, because everything hangs below
 * the description's bottom edge.
 */
#include "screens/NewGame1MethodPage.h"

#include "screens/NewGame2AlphabetsPage.h"
#include "screens/NewGameWizard.h"

#include "analytics/AnalyticsEvents.h"
#include "display/DisplayEvents.h"
#include "foundation/AppUtils.h"
#include "foundation/StringList.h"
#include "foundation/StringUtils.h"
#include "model/GameState.h"
#include "model/LearningProfile.h"
#include "model/ScriptInformation.h"
#include "ui/ImageLibrary.h"

#include <cmath>

namespace tessaru {

void NewGame1MethodPage::init() {
    AbstractInfoDescriptionPage::init();
    m_header->setText(StringList::getList().getString(QStringLiteral("pages/new-1-method/title")));
    m_description->setText(StringList::getList().getString(QStringLiteral("pages/new-1-method/description")));

    m_optionRead = container->addChild(std::make_shared<OptionButton>(
        StringList::getList().getString(QStringLiteral("pages/new-1-method/method-read")),
        LearningProfile::METHOD_READ));
    m_optionWrite = container->addChild(std::make_shared<OptionButton>(
        StringList::getList().getString(QStringLiteral("pages/new-1-method/method-write")),
        LearningProfile::METHOD_WRITE));
    // Nothing is selected in init, so these events are what first enables the button.
    for (const auto& option : {m_optionRead, m_optionWrite})
        option->addEventListener(OptionButton::EVENT_SELECTED, this,
                                 [this](const Event&) { m_footer->enableButtonRight(); });

    m_pictureRead = makePicture(ImageLibrary::THUMB_METHOD_READ, m_optionRead);
    m_pictureWrite = makePicture(ImageLibrary::THUMB_METHOD_WRITE, m_optionWrite);
}

std::shared_ptr<SmartBitmap> NewGame1MethodPage::makePicture(const char* image,
                                                             const std::shared_ptr<OptionButton>& option) {
    auto picture = container->addChild(std::make_shared<SmartBitmap>(ImageLibrary::create(QString::fromLatin1(image))));
    // One density unit, rounded to whole pixels: at density 1.5 the border is 2.
    picture->setBorder(std::round(AppUtils::getScreenDensityScale()));
    picture->setBorderAlpha(0.25);
    picture->setUseHandCursor(true);
    // Reacts to the press rather than the completed click. The handler holds its own reference to
    // the option, which lasts until dispose() removes the listener.
    picture->addEventListener(MouseEvent::MOUSE_DOWN, this, [option](const Event&) { option->simulateClick(); });
    return picture;
}

void NewGame1MethodPage::redrawDescription() {
    AbstractInfoDescriptionPage::redrawDescription();
    const double d = AppUtils::getScreenDensityScale();
    const double w = _width;

    const double optionsY = m_description->y() + m_description->height() + NewGameWizard::gapAfterDescription();
    // Equal space left, between and right: with w = 480 and options 120 and 150 wide, the gap is
    // 70 and the options start at 70 and 260.
    const double gap = (w - m_optionRead->width() - m_optionWrite->width()) / 3;
    m_optionRead->setPosition(std::round(gap), optionsY);
    m_optionWrite->setPosition(std::round(2 * gap + m_optionRead->width()), optionsY);

    // The pictures have their own gap, so they need not line up with the options' edges: with w =
    // 480 each is 192 wide, the gap is 32 and they start at 32 and 256.
    const double pictureWidth = std::round(w * 0.4);
    const double pictureGap = (w - 2 * pictureWidth) / 3;
    const double picturesY = std::round(optionsY + m_optionRead->height() + 10 * d);
    m_pictureRead->setWidth(pictureWidth);
    m_pictureRead->setPosition(std::round(pictureGap), picturesY);
    m_pictureWrite->setWidth(pictureWidth);
    m_pictureWrite->setPosition(std::round(2 * pictureGap + pictureWidth), picturesY);
}

void NewGame1MethodPage::onClickFooterButtonRight() {
    // Ignores a press when this page is not on top, so a repeated one cannot create a second
    // profile or page.
    if (!NewGameWizard::isTopPage(*this))
        return;
    const bool read = m_optionRead->selected();
    if (!read && !m_optionWrite->selected())
        return;
    // Each accepted press makes a fresh profile with a new id, so coming back here and going on
    // again replaces the current one along with anything later pages stored in it.
    auto profile = std::make_shared<LearningProfile>();
    profile->id = StringUtils::generateGUID();
    profile->scriptId = GameState::script ? GameState::script->id : QString();
    profile->method = read ? LearningProfile::METHOD_READ : LearningProfile::METHOD_WRITE;
    // Made current before the next page is added, so that page is never built ahead of the
    // profile.
    GameState::currentProfile = profile;
    AnalyticsEvents::newGameMethodSelected(read);
    NewGameWizard::addPage<NewGame2AlphabetsPage>();
}

void NewGame1MethodPage::dispose() {
    for (const auto& option : {m_optionRead, m_optionWrite}) {
        option->removeEventListeners(this);
        option->dispose();
    }
    for (const auto& picture : {m_pictureRead, m_pictureWrite}) {
        picture->removeEventListeners(this);
        picture->dispose();
    }
    AbstractInfoDescriptionPage::dispose();
}

} // namespace tessaru
