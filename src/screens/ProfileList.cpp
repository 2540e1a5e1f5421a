/*
 * Shows the stored profiles as rows and turns gestures on them into a pick or a request to delete.
 * fill() takes a snapshot of the store's order, from which rows are made on demand. A long press
 * opens a menu whose answer comes back in onClosedMenu(); Delete there, a swipe and the Delete key
 * all lead to askToDelete(), and onClosedDialog() carries out the answer. The flags m_picked and
 * m_asking guard the entry points, so whichever path sets one must also clear it on the way out,
 * or the list stops responding.
 */
#include "screens/ProfileList.h"

#include "screens/ProfileItem.h"
#include "screens/ProfileSummary.h"

#include "display/DisplayEvents.h"
#include "display/Stage.h"
#include "foundation/Console.h"
#include "foundation/StringList.h"
#include "foundation/StringUtils.h"
#include "game/KanaChartPage.h"
#include "model/GameState.h"
#include "model/ProfileManager.h"
#include "pages/PageViewer.h"
#include "ui/KeyboardNavigator.h"

#include <QVariant>

#include <algorithm>

namespace tessaru {

namespace {

QString text(const char* key) {
    return StringList::getList().getString(QStringLiteral("pages/profile-selector/") + QLatin1String(key));
}

// Whether a menu or dialog closed through the button of `value` (not with the back key).
bool pressed(const QVariant& clicked, int value) {
    // The validity checks matter because MENU_DELETE is 0 and toInt() of an empty QVariant is 0
    // too: without them, closing with the back key would count as Delete.
    return clicked.isValid() && !clicked.isNull() && clicked.toInt() == value;
}

} // namespace

ProfileList::ProfileList() {
    fill();
}

// Two removals are needed: the key listener is registered under keyOwner(), the viewer's listeners
// under `this`.
ProfileList::~ProfileList() {
    Stage::removeListenersOfOwner(keyOwner());
    stopListening();
}

void ProfileList::fill() {
    isPreparing = true;
    m_order.clear();
    if (GameState::profileManager)
        m_order = GameState::profileManager->profilesByLastPlay();
    else
        warn("No profile store: the list stays empty");
    // The callback runs whenever a row is needed, perhaps long after fill(), and looks the row up
    // in m_order. So m_order must keep matching the rows until they are set again.
    setRows(static_cast<int>(m_order.size()), [this](int row) {
        const auto& manager = GameState::profileManager;
        const ProfileManager::Listed& listed = m_order.at(static_cast<std::size_t>(row));
        std::shared_ptr<LearningProfile> profile = manager ? manager->getProfileAt(listed.index) : nullptr;
        // The store may have changed since the list was filled: the id decides.
        if (manager && (!profile || profile->id != listed.id))
            profile = manager->getProfile(listed.id);
        auto item = std::make_shared<ProfileItem>(std::move(profile));
        item->setAllowLongClick(true);
        item->setAllowHorizontalSwipe(true);
        return item;
    });
    isPreparing = false;
}

void ProfileList::onAddedToStage() {
    MobileButtonList::onAddedToStage();
    // Clears an earlier registration first, so that one key press is not handled twice. The
    // separate owner leaves listeners registered under `this` alone.
    Stage::removeListenersOfOwner(keyOwner());
    stage()->addEventListener(StageEvent::KEY_DOWN, keyOwner(), [this](const Event&) { onKeyDown(); });
}

void ProfileList::onRemovedFromStage() {
    Stage::removeListenersOfOwner(keyOwner());
    MobileButtonList::onRemovedFromStage();
}

void ProfileList::onKeyDown() {
    Stage* s = stage();
    PageViewer* viewer = PageViewer::getInstance();
    // A key press that another listener has already used is left alone, as is one that comes while
    // the list is asking or after a pick.
    if (!s || s->isDefaultPrevented() || s->keyCode() != Qt::Key_Delete || !viewer || !viewer->keyboard() ||
        !takesGestures())
        return;
    // Only an entry the keys could reach now: nothing covers it.
    auto* focused = dynamic_cast<ProfileItem*>(viewer->keyboard()->focused());
    const auto reachable = viewer->keyboard()->reachableControls();
    // A negative row means that the focused entry belongs to another list.
    if (!focused || rowOf(focused) < 0 || std::find(reachable.begin(), reachable.end(), focused) == reachable.end())
        return;
    // Marks the key as used, so that listeners checking isDefaultPrevented(), as this one does,
    // leave it.
    s->preventDefault();
    m_asking = true;
    askToDelete(idOf(*focused));
}

// Clears m_picked but not m_asking, which the callers in the deletion path reset themselves
// beforehand.
void ProfileList::refill() {
    removeAllItems();
    m_picked = false;
    fill();
}

// Gives an empty id for a button that is no ProfileItem or whose profile has been released.
QString ProfileList::idOf(const MobileButton& button) {
    const auto* item = dynamic_cast<const ProfileItem*>(&button);
    return item && item->profile() ? item->profile()->id : QString();
}

void ProfileList::onItemClick(MobileButton& button) {
    if (!takesGestures())
        return;
    const QString id = idOf(button);
    log("Click on item " + id);
    // The id and the flag are set before the event goes out, so a listener can read
    // selectedProfile() at once and a tap during the event is ignored.
    _selectedProfile = id;
    m_picked = true;
    dispatchEvent(QString::fromLatin1(EVENT_SELECTED_PROFILE));
}

void ProfileList::onItemLongClick(MobileButton& button) {
    PageViewer* viewer = PageViewer::getInstance();
    if (!takesGestures() || !viewer)
        return;
    _selectedProfileContextual = idOf(button);
    m_asking = true;
    // The menu's still background would otherwise keep the entry's pressed frame while it is open.
    button.cancelPress();
    // Registered for this one menu and removed in onClosedMenu(), so the list does not react to
    // menus that others open.
    viewer->addEventListener(QString::fromLatin1(PageViewer::EVENT_CLOSED_MENU), this,
                             [this](const Event&) { onClosedMenu(); });
    // The menu says whose profile it deletes: the entry may be hidden behind it.
    const auto* item = dynamic_cast<const ProfileItem*>(&button);
    const QString name = item && item->profile() ? item->profile()->name : QString();
    // Shares ownership, so the chart can still open if the entry itself is gone by then.
    m_contextualProfile = item ? item->profile() : nullptr;
    // Labels and values pair up by position, and the answer is compared by value, so the order
    // shown can change as long as both lists change together.
    viewer->showMenu({StringUtils::fillPlaceholders(text("menu-delete"), {{u"[[name]]", name}}), text("menu-chart"),
                      text("menu-cancel")},
                     {MENU_DELETE, MENU_CHART, MENU_CANCEL}, true);
}

void ProfileList::onClosedMenu() {
    PageViewer* viewer = PageViewer::getInstance();
    if (!viewer)
        return;
    viewer->removeEventListener(QString::fromLatin1(PageViewer::EVENT_CLOSED_MENU), this);
    // m_asking stays true from the menu into the dialog, which leaves no moment for another
    // gesture.
    if (pressed(viewer->getClickedMenuButtonValue(), MENU_DELETE)) {
        askToDelete(_selectedProfileContextual);
        return;
    }
    m_asking = false;
    if (pressed(viewer->getClickedMenuButtonValue(), MENU_CHART) && m_contextualProfile)
        viewer->addPage(AbstractPage::make<KanaChartPage>(m_contextualProfile));
    m_contextualProfile.reset();
}

void ProfileList::onItemSwipeHorizontal(MobileButton& button) {
    if (!takesGestures() || !PageViewer::getInstance())
        return;
    m_asking = true;
    askToDelete(idOf(button));
}

void ProfileList::askToDelete(const QString& profileId) {
    PageViewer* viewer = PageViewer::getInstance();
    _profileToBeActedUpon = profileId;
    // Looks the profile up again by id, since it may have left the store after the entry was made.
    const auto profile = GameState::profileManager ? GameState::profileManager->getProfile(profileId) : nullptr;
    if (!viewer || !profile) {
        warn("Profile " + profileId + " is no longer stored; nothing to delete, the list is read again");
        _profileToBeActedUpon.clear();
        // No dialog will close to reset the flag on this path, so it is cleared here; otherwise
        // the refilled list would ignore gestures.
        m_asking = false;
        refill();
        return;
    }
    viewer->addEventListener(QString::fromLatin1(PageViewer::EVENT_CLOSED_DIALOG), this,
                             [this](const Event&) { onClosedDialog(); });
    const QString message = StringUtils::fillPlaceholders(text("menu-delete-confirm-message"),
                                                          {{u"[[name]]", ProfileSummary::nameMarkup(profile->name)}});
    viewer->showDialog(text("menu-delete-confirm-title"), message,
                       {text("menu-delete-confirm-button-yes"), text("menu-delete-confirm-button-no")},
                       {MENU_DELETE, MENU_CANCEL}, PageViewer::ICON_WARNING, true);
}

void ProfileList::onClosedDialog() {
    PageViewer* viewer = PageViewer::getInstance();
    if (!viewer)
        return;
    viewer->removeEventListener(QString::fromLatin1(PageViewer::EVENT_CLOSED_DIALOG), this);
    // Takes the id and empties the member in one step, so no id is left over whichever answer was
    // given.
    const QString id = std::exchange(_profileToBeActedUpon, QString());
    m_asking = false;
    // "No" and the back key both end here, with the list and its rows unchanged.
    if (!pressed(viewer->getClickedDialogButtonValue(), MENU_DELETE))
        return;
    if (GameState::profileManager)
        GameState::profileManager->deleteProfile(id);
    // m_order still names the deleted profile until the rows are built again.
    refill();
}

void ProfileList::stopListening() {
    if (PageViewer* viewer = PageViewer::getInstance())
        viewer->removeEventListeners(this);
}

// Detaches from stage and viewer before the base is disposed, as both callbacks use this list. The
// destructor repeats it for a list destroyed without dispose().
void ProfileList::dispose() {
    Stage::removeListenersOfOwner(keyOwner());
    stopListening();
    MobileButtonList::dispose();
}

} // namespace tessaru
