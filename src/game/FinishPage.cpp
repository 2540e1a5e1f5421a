/*
 * Fills the page's texts from the string list and sets up its footer, then reacts to two events,
 * arrival and the right button. A flag for each lets its action run once per page object.
 */
#include "game/FinishPage.h"

#include "analytics/AnalyticsEvents.h"
#include "foundation/Console.h"
#include "foundation/StringList.h"
#include "model/GameState.h"
#include "model/LearningProfile.h"
#include "pages/Navigation.h"

namespace tessaru {

FinishPage::FinishPage() {
    const StringList& strings = StringList::getList();
    m_header->setText(strings.getString(QStringLiteral("pages/finish/title")));
    m_description->setText(strings.getString(QStringLiteral("pages/finish/description")));
    m_footer->enableButtonRight(true);
    m_footer->hideButtonLeft(true);
}

void FinishPage::onPostShow() {
    AbstractInfoDescriptionPage::onPostShow();
    if (m_reported)
        return;
    // Set before the profile check, so an arrival without a profile uses up the single report too.
    m_reported = true;
    if (!GameState::currentProfile) {
        error("No current profile to report");
        return;
    }
    AnalyticsEvents::gameFinished(GameState::currentProfile->statistics.finishedPlayTime);
}

void FinishPage::onClickFooterButtonRight() {
    if (m_continued)
        return;
    m_continued = true;
    Navigation::get().startGameAgain();
}

} // namespace tessaru
