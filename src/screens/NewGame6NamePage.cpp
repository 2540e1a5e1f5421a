/*
 * Builds a text field that starts with a remembered or default name and turns its content into the
 * name of the profile under construction. A change of the text runs evaluateNext(), which sets the
 * state of the "Next" button and of the limit note from the field, while Enter and the button meet
 * in onClickFooterButtonRight(). That method works on GameState::currentProfile, which must
 * already exist, and hands it to the profile manager before the game starts. The flag m_stored
 * links it with dispose(), which otherwise saves the typed text for the next visit.
 */
#include "screens/NewGame6NamePage.h"

#include "screens/NewGameWizard.h"

#include "foundation/Console.h"
#include "foundation/StringList.h"
#include "foundation/StringUtils.h"
#include "model/GameState.h"
#include "model/LearningProfile.h"
#include "model/ProfileManager.h"
#include "pages/Navigation.h"
#include "pages/PageViewer.h"
#include "ui/TextSpriteAlign.h"

namespace tessaru {

namespace {
const QString kPage = QStringLiteral("name");
} // namespace

void NewGame6NamePage::init() {
    AbstractInfoDescriptionPage::init();
    m_header->setText(StringList::getList().getString(QStringLiteral("pages/new-6-name/title")));
    m_description->setText(StringList::getList().getString(QStringLiteral("pages/new-6-name/description")));
    m_footer->setButtonRightDisabledReason(
        StringList::getList().getString(QStringLiteral("pages/new-6-name/next-disabled")));

    m_inputField = container->addChild(std::make_shared<StageInputField>());
    m_inputField->setMaxChars(NewGameWizard::NAME_MAX_CHARS);
    m_inputField->setAlign(TextSpriteAlign::Center);
    // The text is set before the change listener is attached, so the first state of "Next" comes
    // from the evaluateNext(true) that ends init().
    m_inputField->setText(NewGameWizard::recalledText(kPage).value_or(NewGameWizard::defaultName()));
    m_inputField->addEventListener(StageInputField::EVENT_CHANGED, this, [this](const Event&) { evaluateNext(false); });
    // Enter confirms as "Next" does, for a name "Next" takes.
    m_inputField->addEventListener(StageInputField::EVENT_ENTER, this,
                                   [this](const Event&) { onClickFooterButtonRight(); });
    m_inputField->addEventListener(StageInputField::EVENT_LIMIT, this, [this](const Event&) { m_inputField->shake(); });

    m_limitNote = container->addChild(std::make_shared<StyledTextSprite>(1));
    m_limitNote->setText(
        StringUtils::fillPlaceholders(StringList::getList().getString(QStringLiteral("pages/new-6-name/name-limit")),
                                      {{u"[[%1]]", QString::number(NewGameWizard::NAME_MAX_CHARS)}}));
    // Must come after m_limitNote is made, since showLimitNote() uses it without a check.
    evaluateNext(true);
}

// Blanks at the ends go before the limit is applied, so they don't count towards it.
QString NewGame6NamePage::name() const {
    return NewGameWizard::limitName(m_inputField->text().trimmed());
}

void NewGame6NamePage::evaluateNext(bool immediate) {
    NewGameWizard::enableNext(*m_footer, !name().isEmpty(), immediate);
    showLimitNote();
}

// Counts the raw text, blanks included, because that is what fills the input: 28 letters and two
// blanks show the note although name() has 28 characters.
void NewGame6NamePage::showLimitNote() {
    m_limitNote->setVisible(m_inputField->text().size() >= NewGameWizard::NAME_MAX_CHARS);
}

// Works from top to bottom: the input needs the description's final height, and the note needs the
// input's. The note's gap is half of gapAfterControl(), 8 units.
void NewGame6NamePage::redrawDescription() {
    AbstractInfoDescriptionPage::redrawDescription();
    m_inputField->setPosition(NewGameWizard::controlsX(),
                              m_description->y() + m_description->height() + NewGameWizard::gapAfterDescription());
    m_inputField->setWidth(_width - 2 * NewGameWizard::controlsX());
    m_limitNote->setWidth(m_inputField->width());
    m_limitNote->setPosition(NewGameWizard::controlsX(),
                             m_inputField->y() + m_inputField->height() + NewGameWizard::gapAfterControl() / 2);
}

void NewGame6NamePage::onPreShow() {
    AbstractInfoDescriptionPage::onPreShow();
    m_inputField->freeze();
}

void NewGame6NamePage::onPostShow() {
    AbstractInfoDescriptionPage::onPostShow();
    m_inputField->focus();
}

void NewGame6NamePage::onPreHide() {
    AbstractInfoDescriptionPage::onPreHide();
    m_inputField->freeze();
}

void NewGame6NamePage::onClickFooterButtonRight() {
    const QString name = this->name();
    // Enter arrives here whatever the state of "Next", so the empty name is refused again.
    if (m_stored || name.isEmpty())
        return;
    const std::shared_ptr<LearningProfile> profile = GameState::currentProfile;
    if (!profile || !GameState::profileManager) {
        error("No profile under construction or no profile store; nothing to store");
        return;
    }
    // Set only once a profile and a store are known to exist; after the error above the page can
    // still be confirmed, and its text is still remembered.
    m_stored = true;
    profile->name = name;
    // From here on the method uses locals and global state, no members of the page. The local
    // shared pointer keeps the profile alive past the reset of currentProfile, for its id below.
    if (auto* viewer = PageViewer::getInstance())
        viewer->endPageGroup(PageGroups::GAME_NEW);
    GameState::profileManager->addProfile(*profile);
    GameState::currentProfile.reset();
    Navigation::get().startGame(profile->id);
}

void NewGame6NamePage::dispose() {
    // The text has to be read before the input is disposed. It is kept as typed, untrimmed.
    if (!m_stored)
        NewGameWizard::rememberText(kPage, m_inputField->text());
    m_inputField->removeEventListeners(this);
    m_inputField->dispose();
    AbstractInfoDescriptionPage::dispose();
}

} // namespace tessaru
