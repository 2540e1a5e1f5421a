#pragma once

#include "model/ProfileManager.h"
#include "ui/MobileButtonList.h"

#include <QString>

#include <memory>

namespace tessaru {

class LearningProfile;

class ProfileItem;

// The scrolling list of stored profiles, one ProfileItem each, the profile played last first (those
// never played in the store's order after them). Entries are made as they come near the view, so
// any number of profiles opens at once. A tap on an entry reports EVENT_SELECTED_PROFILE; a long
// press or a right-click opens a menu, named for the profile, to delete it; a sideways swipe, or
// Delete on the entry with the keyboard focus, asks at once. Deleting always asks first; the list
// is then filled again from the store. While a menu or dialog of the list is open, and after a
// profile was picked, further taps, presses, swipes and keys on entries do nothing, so one gesture
// acts once.
class ProfileList : public MobileButtonList {
public:
    static constexpr const char* EVENT_SELECTED_PROFILE = "onSelectedProfile";
    static constexpr int MENU_DELETE = 0;
    static constexpr int MENU_CANCEL = 1;
    static constexpr int MENU_CHART = 2;

    ProfileList();
    ~ProfileList() override;

    // The id of the profile last tapped.
    [[nodiscard]] const QString& selectedProfile() const { return _selectedProfile; }
    // Empties the list and fills it again from the store; taps pick again.
    void refill();
    // Whether a pick was reported; taps are ignored from then on until the list is filled again.
    [[nodiscard]] bool hasPicked() const { return m_picked; }
    // Whether a menu or dialog of the list is open.
    [[nodiscard]] bool isAsking() const { return m_asking; }

    void dispose() override;

protected:
    void onAddedToStage() override;
    void onRemovedFromStage() override;
    void onItemClick(MobileButton& button) override;
    void onItemLongClick(MobileButton& button) override;
    void onItemSwipeHorizontal(MobileButton& button) override;

private:
    void fill();
    void onKeyDown();
    void onClosedMenu();
    void onClosedDialog();
    void stopListening();
    // Asks whether the profile may be deleted.
    void askToDelete(const QString& profileId);
    [[nodiscard]] bool takesGestures() const { return !m_picked && !m_asking; }
    [[nodiscard]] static QString idOf(const MobileButton& button);

    [[nodiscard]] const void* keyOwner() const { return &m_order; }

    // The profiles in the order of the rows.
    std::vector<ProfileManager::Listed> m_order;
    QString _selectedProfile;
    QString _selectedProfileContextual;
    // The profile of the entry whose menu is open, for its kana chart.
    std::shared_ptr<LearningProfile> m_contextualProfile;
    QString _profileToBeActedUpon;
    // A menu or dialog of the list is open (from its request until it has closed).
    bool m_asking{false};
    bool m_picked{false};
};

} // namespace tessaru
