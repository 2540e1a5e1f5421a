/*
 * Offers the script's alphabets as check boxes and stores the ids of the checked ones in the
 * wizard's profile. Each change of a box gathers the checked ids anew to switch "Next", but the
 * profile is written when "Next" is pressed. dispose() hands the selections to NewGameWizard, and
 * init() asks for them under the same key.
 */
#include "screens/NewGame2AlphabetsPage.h"

#include "screens/NewGame3SystemPage.h"
#include "screens/NewGameWizard.h"

#include "analytics/AnalyticsEvents.h"
#include "foundation/StringList.h"
#include "model/GameState.h"
#include "model/LearningProfile.h"
#include "model/ScriptInformation.h"

namespace tessaru {

void NewGame2AlphabetsPage::init() {
    AbstractInfoDescriptionPage::init();
    m_header->setText(StringList::getList().getString(QStringLiteral("pages/new-2-alphabets/title")));
    m_description->setText(StringList::getList().getString(QStringLiteral("pages/new-2-alphabets/description")));
    m_footer->setButtonRightDisabledReason(
        StringList::getList().getString(QStringLiteral("pages/new-2-alphabets/next-disabled")));
    if (GameState::script) {
        for (const ScriptAlphabet& alphabet : GameState::script->alphabets) {
            auto box = container->addChild(std::make_shared<CheckBox>(alphabet.name, alphabet.id));
            box->setSelected(alphabet.isDefault);
            // Both events matter: unticking the last box has to disable "Next", just as ticking
            // the first one enables it.
            for (const char* type : {CheckBox::EVENT_SELECTED, CheckBox::EVENT_DESELECTED})
                box->addEventListener(type, this, [this](const Event&) { evaluateNext(false); });
            m_boxes.push_back(box);
        }
    }
    // The recall follows the defaults set above, so that remembered choices have the last word,
    // and precedes the first evaluation of "Next".
    NewGameWizard::recallSelections(QStringLiteral("alphabets"), m_boxes);
    evaluateNext(true);
}

QStringList NewGame2AlphabetsPage::checkedAlphabets() const {
    QStringList ids;
    for (const auto& box : m_boxes) {
        if (box->selected())
            ids << box->value();
    }
    return ids;
}

void NewGame2AlphabetsPage::evaluateNext(bool immediate) {
    NewGameWizard::enableNext(*m_footer, !checkedAlphabets().isEmpty(), immediate);
}

void NewGame2AlphabetsPage::redrawDescription() {
    // The base class goes first, because the boxes hang from the bottom edge of the description.
    AbstractInfoDescriptionPage::redrawDescription();
    NewGameWizard::placeInColumn(
        m_boxes, m_description->y() + m_description->height() + NewGameWizard::gapAfterDescription(), _width);
}

void NewGame2AlphabetsPage::onClickFooterButtonRight() {
    LearningProfile* profile = NewGameWizard::profile();
    const QStringList alphabets = checkedAlphabets();
    // The list is checked again here, so an empty one never replaces the alphabets in the profile.
    if (!NewGameWizard::isTopPage(*this) || !profile || alphabets.isEmpty())
        return;
    profile->alphabets = alphabets;
    AnalyticsEvents::newGameAlphabetsSelected(alphabets);
    NewGameWizard::addPage<NewGame3SystemPage>();
}

void NewGame2AlphabetsPage::dispose() {
    // The selections are read from the boxes, so this comes before the boxes are disposed.
    NewGameWizard::rememberSelections(QStringLiteral("alphabets"), m_boxes);
    for (const auto& box : m_boxes) {
        box->removeEventListeners(this);
        box->dispose();
    }
    AbstractInfoDescriptionPage::dispose();
}

} // namespace tessaru
