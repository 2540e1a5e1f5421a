/*
 * Turns a tap in the profile list into the profile being played: the reported id is looked up in
 * the profile manager, the result becomes GameState::currentProfile, and the navigation then
 * leaves the selector. init() makes the list and listens to it, redrawHeight() fits it between
 * header and footer, and dispose() undoes both.
 */
#include "screens/ProfileSelectorPage.h"

#include "foundation/Console.h"
#include "foundation/StringList.h"
#include "model/GameState.h"
#include "model/LearningProfile.h"
#include "model/ProfileManager.h"
#include "pages/Navigation.h"

namespace tessaru {

void ProfileSelectorPage::init() {
    AbstractInfoPage::init();
    m_header->setText(StringList::getList().getString(QStringLiteral("pages/profile-selector/title")));
    m_footer->hideButtonRight(true);
    m_list = container->addChild(std::make_shared<ProfileList>());
    m_list->addEventListener(QString::fromLatin1(ProfileList::EVENT_SELECTED_PROFILE), this,
                             [this](const Event&) { onSelectedProfile(); });
}

void ProfileSelectorPage::redrawHeight() {
    AbstractInfoPage::redrawHeight();
    if (!m_list)
        return;
    m_list->setPosition(0, m_header->height());
    m_list->setWidth(_width);
    m_list->setHeight(_height - m_header->height() - m_footer->height());
}

void ProfileSelectorPage::onSelectedProfile() {
    const QString id = m_list->selectedProfile();
    auto profile = GameState::profileManager ? GameState::profileManager->getProfile(id) : nullptr;
    // The entries show the store as it was when the list was filled, so the id may have gone
    // since. The pick already counts as made, and the refill also lets the list take taps again.
    if (!profile) {
        warn("Profile " + id + " is no longer stored; it is not opened and the list is read again");
        m_list->refill();
        return;
    }
    // Set before the navigation call, so that whatever it opens already finds the profile current.
    GameState::currentProfile = std::move(profile);
    Navigation::get().finishProfileSelector();
}

void ProfileSelectorPage::dispose() {
    if (m_list) {
        // The listener holds a plain pointer to this page, so it goes before the list is disposed.
        m_list->removeEventListeners(this);
        m_list->dispose();
        m_list->removeFromParent();
    }
    AbstractInfoPage::dispose();
}

} // namespace tessaru
