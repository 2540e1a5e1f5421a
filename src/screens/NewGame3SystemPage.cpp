/*
 * Offers the script's systems as options and stores the id of the selected one in the wizard's
 * profile. The page registers no listeners on its options: "Next" is enabled from the start, and
 * the selection is looked up when it is pressed. As on the alphabets page, the selection passes
 * through NewGameWizard under one key, written in dispose() and asked for in init().
 */
#include "screens/NewGame3SystemPage.h"

#include "screens/NewGame4Groups.h"
#include "screens/NewGameWizard.h"

#include "analytics/AnalyticsEvents.h"
#include "foundation/StringList.h"
#include "foundation/StringUtils.h"
#include "model/GameState.h"
#include "model/LearningProfile.h"
#include "model/ScriptInformation.h"

#include <algorithm>

namespace tessaru {

void NewGame3SystemPage::init() {
    AbstractInfoDescriptionPage::init();
    m_header->setText(StringList::getList().getString(QStringLiteral("pages/new-3-system/title")));
    m_description->setText(StringList::getList().getString(QStringLiteral("pages/new-3-system/description")));
    m_footer->setButtonRightDisabledReason(
        StringList::getList().getString(QStringLiteral("pages/new-3-system/next-disabled")));
    if (GameState::script) {
        const QString recommended =
            StringList::getList().getString(QStringLiteral("pages/new-3-system/system-recommended"));
        for (const ScriptSystem& system : GameState::script->systems) {
            // The default system's name is put into the "recommended" text, while the others show
            // their bare name. The caption is for display; the option's value stays system.id in
            // both cases.
            const QString caption =
                system.isDefault ? StringUtils::fillPlaceholders(recommended, {{u"[[%1]]", system.name}}) : system.name;
            auto option = container->addChild(std::make_shared<OptionButton>(caption, system.id));
            option->setSelected(system.isDefault);
            m_options.push_back(option);
        }
    }
    // This runs after the default is set, so that a remembered choice can take its place.
    NewGameWizard::recallSelections(QStringLiteral("system"), m_options);
    m_footer->enableButtonRight(true);
}

void NewGame3SystemPage::redrawDescription() {
    AbstractInfoDescriptionPage::redrawDescription();
    NewGameWizard::placeInColumn(
        m_options, m_description->y() + m_description->height() + NewGameWizard::gapAfterDescription(), _width);
}

void NewGame3SystemPage::onClickFooterButtonRight() {
    LearningProfile* profile = NewGameWizard::profile();
    if (!NewGameWizard::isTopPage(*this) || !profile)
        return;
    const auto selected =
        std::find_if(m_options.begin(), m_options.end(), [](const auto& option) { return option->selected(); });
    // A script without a default system starts with none selected.
    if (selected == m_options.end())
        return;
    // Stores the option's value, which is the system id given in init(), not the caption.
    profile->system = (*selected)->value();
    AnalyticsEvents::newGameSystemSelected(profile->system);
    NewGameWizard::addPage<NewGame4Groups>();
}

void NewGame3SystemPage::dispose() {
    // Reads the options, so it has to run before they are disposed.
    NewGameWizard::rememberSelections(QStringLiteral("system"), m_options);
    for (const auto& option : m_options)
        option->dispose();
    AbstractInfoDescriptionPage::dispose();
}

} // namespace tessaru
