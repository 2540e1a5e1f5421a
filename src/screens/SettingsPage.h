#pragma once

#include "model/GameState.h"
#include "pages/AbstractInfoDescriptionPage.h"
#include "ui/CheckBox.h"
#include "ui/OptionButton.h"
#include "ui/ScrollView.h"
#include "ui/StyledTextSprite.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace tessaru {

class LearningProfile;

// The current profile's choices during play: how to play (the method), alphabets, romanization
// system, the groups to study and to leave out, the calligraphic font, hidden answers and spaced
// review, all in one scrolling column. Each change goes into the profile at once, renews its
// eligible characters and marks it hasChangedConsiderably, so that the game starts its round
// again when it shows; the changes are stored when the page hides and when the application is
// deactivated. The last alphabet cannot be unticked, and no group box can be changed so that no
// character would be left. "Back" returns to the game.
class SettingsPage : public AbstractInfoDescriptionPage {
public:
    explicit SettingsPage(std::shared_ptr<LearningProfile> profile = GameState::currentProfile);

    [[nodiscard]] const std::shared_ptr<LearningProfile>& profile() const { return m_profile; }
    [[nodiscard]] const std::shared_ptr<ScrollView>& scrollView() const { return m_scrollView; }
    // One per method, in the order of LearningMethods::all().
    [[nodiscard]] const std::vector<std::shared_ptr<OptionButton>>& methodOptions() const { return m_methodOptions; }
    [[nodiscard]] const std::vector<std::shared_ptr<CheckBox>>& alphabetBoxes() const { return m_alphabetBoxes; }
    [[nodiscard]] const std::vector<std::shared_ptr<OptionButton>>& systemOptions() const { return m_systemOptions; }
    [[nodiscard]] const std::vector<std::shared_ptr<CheckBox>>& includeBoxes() const { return m_includeBoxes; }
    [[nodiscard]] const std::vector<std::shared_ptr<CheckBox>>& excludeBoxes() const { return m_excludeBoxes; }
    [[nodiscard]] const std::shared_ptr<CheckBox>& calligraphicBox() const { return m_calligraphicBox; }
    [[nodiscard]] const std::shared_ptr<CheckBox>& hideAnswersBox() const { return m_hideAnswersBox; }
    [[nodiscard]] const std::shared_ptr<CheckBox>& spacedReviewBox() const { return m_spacedReviewBox; }
    [[nodiscard]] const std::shared_ptr<StyledTextSprite>& totalText() const { return m_totalText; }
    // Whether changes wait to be stored.
    [[nodiscard]] bool hasUnstoredChanges() const { return m_unstored; }

    // Stores what is still unstored, then releases the controls and the base.
    void dispose() override;

protected:
    void init() override;
    void onPreHide() override;
    void onPause() override;
    void redrawHeight() override;
    // The description lies in the scroll view; the page lays it out with the rest.
    void redrawDescription() override {}

private:
    struct Row {
        std::shared_ptr<DisplayObject> node;
        // Texts span the page; controls are indented and keep their own width.
        bool isText;
        double extraGapBefore;
    };

    void buildMethods();
    void buildAlphabets();
    void buildSystems();
    void buildGroups();
    void buildOptions();
    std::shared_ptr<StyledTextSprite> addText(const QString& text, double extraGapBefore = 0);
    template <class T> std::shared_ptr<T> addControl(std::shared_ptr<T> control);
    void layoutContent();

    void onMethodSelected(const OptionButton& option);
    void onAlphabetChanged();
    void onSystemSelected(const OptionButton& option);
    void onGroupChanged(bool include, const CheckBox& changed);
    void onCalligraphicChanged();
    void onHideAnswersChanged();
    void onSpacedReviewChanged();

    void applyAlphabetRule();
    void applyGroupRule();
    // Renews the profile's eligible characters and shows their number.
    void renewEligibleCharacters();
    void markChanged();
    void storeChanges();
    [[nodiscard]] static QStringList checkedValues(const std::vector<std::shared_ptr<CheckBox>>& boxes);
    [[nodiscard]] int eligibleCount(const QStringList& include, const QStringList& exclude) const;

    std::shared_ptr<LearningProfile> m_profile;
    std::shared_ptr<ScrollView> m_scrollView;
    std::vector<Row> m_rows;
    std::vector<std::shared_ptr<MobileButton>> m_controls;
    std::vector<std::shared_ptr<OptionButton>> m_methodOptions;
    std::vector<std::shared_ptr<CheckBox>> m_alphabetBoxes;
    std::vector<std::shared_ptr<OptionButton>> m_systemOptions;
    std::vector<std::shared_ptr<CheckBox>> m_includeBoxes;
    std::vector<std::shared_ptr<CheckBox>> m_excludeBoxes;
    std::shared_ptr<CheckBox> m_calligraphicBox;
    std::shared_ptr<CheckBox> m_hideAnswersBox;
    std::shared_ptr<CheckBox> m_spacedReviewBox;
    std::shared_ptr<StyledTextSprite> m_totalText;
    bool m_unstored{false};
};

} // namespace tessaru
