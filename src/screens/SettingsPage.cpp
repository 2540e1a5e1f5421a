/*
 * Builds one scrolling column of settings for the current profile and writes each change straight
 * into that shared profile. init() appends texts and controls to m_rows in display order, and
 * layoutContent() later stacks them from top to bottom. Control events lead to the on…Changed and
 * on…Selected handlers, which update the profile, refresh what depends on it and call
 * markChanged(). storeChanges() then writes the profile once when the page hides, pauses or is
 * disposed. The two apply…Rule methods disable boxes whose next change would leave no alphabet or
 * no character.
 */
#include "screens/SettingsPage.h"

#include "screens/GroupBoxes.h"

#include "analytics/AnalyticsEvents.h"
#include "foundation/AppUtils.h"
#include "foundation/Console.h"
#include "foundation/StringList.h"
#include "foundation/StringUtils.h"
#include "model/LearningProfile.h"
#include "model/ProfileManager.h"
#include "model/ScriptInformation.h"
#include "ui/MarkCaptionButton.h"
#include "ui/RichTextSprite.h"

#include <cmath>

namespace tessaru {

namespace {

QString text(const QString& key) {
    return StringList::getList().getString(key);
}

QString settingsText(const char* key) {
    return text(QStringLiteral("pages/settings/") + QLatin1String(key));
}

// Scales a design distance by the screen density: 16 units at a scale of 2 give 32.
double gap(double units) {
    return units * AppUtils::getScreenDensityScale();
}

void setEnabledAt(MobileButton& control, bool enabled) {
    control.setEnabled(enabled ? 1.0 : 0.0);
}

} // namespace

// Only keeps the pointer; the controls are made in init(). The profile is shared, so edits made
// here are seen by its other holders at once.
SettingsPage::SettingsPage(std::shared_ptr<LearningProfile> profile) : m_profile(std::move(profile)) {}

void SettingsPage::init() {
    AbstractInfoDescriptionPage::init();
    m_header->setText(settingsText("title"));
    m_scrollView = container->addChild(std::make_shared<ScrollView>());
    // The base page placed the description itself; it moves into the scroll view so that it
    // scrolls with the settings below it.
    m_description->removeFromParent();
    m_scrollView->addChildScroll(m_description);
    m_description->setText(settingsText("description"));
    // Must stay the first row, because layoutContent() gives row 0 the wider gap.
    m_rows.push_back({m_description, true, 0});

    // The page then shows just its title and description. With no controls nothing sets
    // m_unstored, so storeChanges() has nothing to do.
    if (!m_profile || !GameState::script) {
        warn("No current profile or script: there is nothing to set");
    } else {
        // The order of these calls is the order on the page, as each one appends its rows.
        buildMethods();
        buildAlphabets();
        buildSystems();
        buildGroups();
        buildOptions();
    }
    m_footer->hideButtonRight(true);
}

std::shared_ptr<StyledTextSprite> SettingsPage::addText(const QString& content, double extraGapBefore) {
    auto field = m_scrollView->addChildScroll(std::make_shared<StyledTextSprite>(1.0));
    field->setText(content);
    m_rows.push_back({field, true, extraGapBefore});
    return field;
}

// Registers a control in three places: the scroll view shows it, m_rows positions it and
// m_controls lets dispose() detach and release it. A control added without this would miss its
// layout or its clean-up.
template <class T> std::shared_ptr<T> SettingsPage::addControl(std::shared_ptr<T> control) {
    m_scrollView->addChildScroll(control);
    m_rows.push_back({control, false, 0});
    m_controls.push_back(control);
    return control;
}

void SettingsPage::buildMethods() {
    addText(settingsText("method-description"));
    for (const LearningMethodInfo& method : LearningMethods::all()) {
        auto option = addControl(std::make_shared<OptionButton>(text(QStringLiteral("language/methods/") + method.id),
                                                                method.id, QStringLiteral("settings-method")));
        // Compares addresses, so it relies on methodInfo() returning a reference to an entry of
        // LearningMethods::all(), not to a copy. The selection is set before the listener is
        // attached, so opening the page does not count as a change.
        option->setSelected(&m_profile->methodInfo() == &method);
        // The listener holds a raw pointer because a shared one, kept inside the option's own
        // listener, would make the option keep itself alive.
        option->addEventListener(OptionButton::EVENT_SELECTED, this,
                                 [this, o = option.get()](const Event&) { onMethodSelected(*o); });
        m_methodOptions.push_back(option);
    }
}

void SettingsPage::buildAlphabets() {
    addText(settingsText("alphabets-description"), gap(4));
    for (const ScriptAlphabet& alphabet : GameState::script->alphabets) {
        auto box = addControl(std::make_shared<CheckBox>(RichTextSprite::escape(alphabet.name), alphabet.id));
        box->setSelected(m_profile->alphabets.contains(alphabet.id));
        box->addEventListener(CheckBox::EVENT_SELECTED, this, [this](const Event&) { onAlphabetChanged(); });
        box->addEventListener(CheckBox::EVENT_DESELECTED, this, [this](const Event&) { onAlphabetChanged(); });
        m_alphabetBoxes.push_back(box);
    }
    // Needed at the start too: a profile with a single alphabet must open with that box already
    // disabled.
    applyAlphabetRule();
}

void SettingsPage::buildSystems() {
    addText(settingsText("system-description"), gap(4));
    const QString recommended = text(QStringLiteral("pages/new-3-system/system-recommended"));
    for (const ScriptSystem& system : GameState::script->systems) {
        // Escaped before it is used, since it ends up in the caption either alone or inside the
        // "recommended" template.
        const QString name = RichTextSprite::escape(system.name);
        const QString caption =
            system.isDefault ? StringUtils::fillPlaceholders(recommended, {{u"[[%1]]", name}}) : name;
        auto option = addControl(std::make_shared<OptionButton>(caption, system.id));
        option->setSelected(m_profile->system == system.id);
        option->addEventListener(OptionButton::EVENT_SELECTED, this,
                                 [this, o = option.get()](const Event&) { onSystemSelected(*o); });
        m_systemOptions.push_back(option);
    }
}

// Lists the groups twice, first to include and then to exclude, from one prepared list. Groups
// without characters for this profile get no box in either column.
void SettingsPage::buildGroups() {
    struct Listed {
        const ScriptGroup* group;
        QString caption;
    };
    std::vector<Listed> listed;
    const QString label = text(QStringLiteral("pages/new-4-groups/item-label"));
    for (const ScriptGroup& group : GameState::script->groups) {
        const int32_t count = m_profile->getNumberOfCharactersOnAGroup(group.id);
        if (count > 0)
            listed.push_back(
                {&group, StringUtils::fillPlaceholders(label, {{u"[[%1]]", RichTextSprite::escape(group.name)},
                                                               {u"[[%2]]", QString::number(count)}})});
    }
    // Captures by reference, which is fine because it is called only within this method. The
    // listener made inside it outlives the method and therefore captures by value.
    const auto addBoxes = [&](const char* description, bool include) {
        addText(settingsText(description), gap(4));
        auto& boxes = include ? m_includeBoxes : m_excludeBoxes;
        const QStringList& checked = include ? m_profile->includeGroups : m_profile->excludeGroups;
        for (const Listed& entry : listed) {
            auto box = addControl(std::make_shared<CheckBox>(entry.caption, entry.group->id));
            box->setSelected(checked.contains(entry.group->id));
            const auto changed = [this, include, b = box.get()](const Event&) { onGroupChanged(include, *b); };
            box->addEventListener(CheckBox::EVENT_SELECTED, this, changed);
            box->addEventListener(CheckBox::EVENT_DESELECTED, this, changed);
            boxes.push_back(box);
        }
    };
    addBoxes("groups-include-description", true);
    addBoxes("groups-exclude-description", false);
    // Added empty to take its place below the boxes; renewEligibleCharacters() fills in the number
    // and must find the field already made.
    m_totalText = addText(QString(), gap(4));
    applyGroupRule();
    renewEligibleCharacters();
}

void SettingsPage::buildOptions() {
    addText(settingsText("options-description"));
    m_calligraphicBox =
        addControl(std::make_shared<CheckBox>(text(QStringLiteral("pages/new-5-learning/item-calligraphic-fonts"))));
    // The box is the inverse of the profile's flag: ticked means useAlternateCharacters is false.
    // onCalligraphicChanged() inverts it in the same way when writing.
    m_calligraphicBox->setSelected(!m_profile->useAlternateCharacters);
    m_hideAnswersBox =
        addControl(std::make_shared<CheckBox>(text(QStringLiteral("pages/new-5-learning/item-hide-answers"))));
    m_hideAnswersBox->setSelected(m_profile->hideAnswers);
    m_spacedReviewBox =
        addControl(std::make_shared<CheckBox>(text(QStringLiteral("pages/new-5-learning/item-spaced-review"))));
    m_spacedReviewBox->setSelected(m_profile->usesSpacedReview());
    const auto spacedChanged = [this](const Event&) { onSpacedReviewChanged(); };
    m_spacedReviewBox->addEventListener(CheckBox::EVENT_SELECTED, this, spacedChanged);
    m_spacedReviewBox->addEventListener(CheckBox::EVENT_DESELECTED, this, spacedChanged);
    for (const auto& box : {m_calligraphicBox, m_hideAnswersBox}) {
        // Decided once per box and captured, so both boxes can share one listener body.
        const bool calligraphic = box == m_calligraphicBox;
        const auto changed = [this, calligraphic](const Event&) {
            calligraphic ? onCalligraphicChanged() : onHideAnswersChanged();
        };
        box->addEventListener(CheckBox::EVENT_SELECTED, this, changed);
        box->addEventListener(CheckBox::EVENT_DESELECTED, this, changed);
    }
}

void SettingsPage::redrawHeight() {
    AbstractInfoDescriptionPage::redrawHeight();
    // Lets a redraw that comes before init() has made the scroll view pass without harm.
    if (!m_scrollView)
        return;
    m_scrollView->setPosition(0, m_header->height());
    m_scrollView->setWidth(_width);
    // The view fills what lies between header and footer: a page 800 high with a header of 60 and
    // a footer of 50 leaves 690.
    m_scrollView->setHeight(_height - m_header->height() - m_footer->height());
    layoutContent();
}

// Stacks the rows from the top padding down and sets the scrollable height. On a page 400 wide
// with a padding of 20, a text starts at 20 and is 360 wide; a control starts at 40 and is at most
// 340 wide, so it ends at 380 or before.
void SettingsPage::layoutContent() {
    const double padH = PADDING_EXTERNAL_H();
    const double padV = PADDING_EXTERNAL_V();
    double y = padV;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const Row& row = m_rows[i];
        y += row.extraGapBefore;
        if (row.isText) {
            row.node->setX(padH);
            row.node->setWidth(_width - 2 * padH);
        } else {
            // Clear of the right padding, where the scroll bar runs.
            if (auto* control = dynamic_cast<MarkCaptionButton*>(row.node.get()))
                control->setMaxWidth(_width - 3 * padH);
            row.node->setX(2 * padH);
        }
        // Width limits are set above before the height is read below, so that the height belongs
        // to the present page width.
        row.node->setY(y);
        // The description is followed by a wider gap than the rows after it.
        y += row.node->height() + (i == 0 ? gap(20) : gap(16));
    }
    // Rounded up so that a fractional height does not cut off the end of the column.
    m_scrollView->setContentHeight(std::ceil(y + padV));
}

// Returns the values in box order, which follows the script, not the order in which the user
// ticked them.
QStringList SettingsPage::checkedValues(const std::vector<std::shared_ptr<CheckBox>>& boxes) {
    QStringList values;
    for (const auto& box : boxes) {
        if (box->selected())
            values << box->value();
    }
    return values;
}

// Counts for a trial selection handed in as arguments, so applyGroupRule() can try a change
// without writing it to the profile's group lists.
int SettingsPage::eligibleCount(const QStringList& include, const QStringList& exclude) const {
    return static_cast<int>(m_profile->getEligibleCharactersExtra(include, exclude).size());
}

// With two or more ticked, every box is free. With one ticked, that box is disabled and the others
// stay free, so another alphabet has to be ticked before this one can go.
void SettingsPage::applyAlphabetRule() {
    const bool several = checkedValues(m_alphabetBoxes).size() > 1;
    for (const auto& box : m_alphabetBoxes)
        setEnabledAt(*box, several || !box->selected());
}

// Tries the next click on each box and disables the box if no character would remain. For an
// included group that click unticks it, for an excluded group it ticks it; the opposite clicks are
// left enabled without a count.
void SettingsPage::applyGroupRule() {
    const QStringList include = checkedValues(m_includeBoxes);
    const QStringList exclude = checkedValues(m_excludeBoxes);
    for (const auto& box : m_includeBoxes) {
        QStringList without = include;
        without.removeAll(box->value());
        setEnabledAt(*box, !box->selected() || eligibleCount(without, exclude) > 0);
    }
    for (const auto& box : m_excludeBoxes)
        setEnabledAt(*box, box->selected() || eligibleCount(include, QStringList(exclude) << box->value()) > 0);
}

void SettingsPage::renewEligibleCharacters() {
    const auto count = m_profile->getEligibleCharacters(true).size();
    // Null until buildGroups() has added the field.
    if (m_totalText) {
        m_totalText->setText(StringUtils::fillPlaceholders(settingsText("groups-total-description"),
                                                           {{u"[[%1]]", QString::number(count)}}));
    }
}

void SettingsPage::onAlphabetChanged() {
    // Written first, because the renewal and the counts below work from the profile.
    m_profile->alphabets = checkedValues(m_alphabetBoxes);
    applyAlphabetRule();
    // The eligible characters follow the alphabets at once, and with them the total and which group
    // boxes may change.
    renewEligibleCharacters();
    applyGroupRule();
    markChanged();
    AnalyticsEvents::settingsAlphabetsSelected(m_profile->alphabets);
}

void SettingsPage::onMethodSelected(const OptionButton& option) {
    // Selecting the current method again must not mark the profile as changed, which would start
    // the game's round again and cause a store.
    if (option.value() == m_profile->method)
        return;
    m_profile->method = option.value();
    markChanged();
    AnalyticsEvents::settingsMethodSelected(m_profile->method);
}

void SettingsPage::onSystemSelected(const OptionButton& option) {
    if (option.value() == m_profile->system)
        return;
    m_profile->system = option.value();
    // Another system can change which characters are eligible, so the total and the group boxes
    // are refreshed as after a change of alphabet.
    renewEligibleCharacters();
    applyGroupRule();
    markChanged();
    AnalyticsEvents::settingsSystemSelected(m_profile->system);
}

void SettingsPage::onGroupChanged(bool include, const CheckBox& changed) {
    // Comes before both lists are read, so that any box it unticks in the other column is missing
    // from what the profile receives.
    GroupBoxes::untickOther(changed, include, m_includeBoxes, m_excludeBoxes);
    m_profile->includeGroups = checkedValues(m_includeBoxes);
    m_profile->excludeGroups = checkedValues(m_excludeBoxes);
    applyGroupRule();
    renewEligibleCharacters();
    markChanged();
    if (include)
        AnalyticsEvents::settingsIncludedGroupsChanged(m_profile->includeGroups);
    else
        AnalyticsEvents::settingsExcludedGroupsChanged(m_profile->excludeGroups);
}

void SettingsPage::onCalligraphicChanged() {
    m_profile->useAlternateCharacters = !m_calligraphicBox->selected();
    markChanged();
    AnalyticsEvents::settingsFontChanged(m_calligraphicBox->selected());
}

void SettingsPage::onHideAnswersChanged() {
    m_profile->hideAnswers = m_hideAnswersBox->selected();
    markChanged();
    AnalyticsEvents::settingsHideAnswersChanged(m_hideAnswersBox->selected());
}

void SettingsPage::onSpacedReviewChanged() {
    // The memory states stay in the records either way, so switching back keeps what was learnt.
    m_profile->spacedReview = m_spacedReviewBox->selected();
    markChanged();
}

// Sets two flags with separate uses: the one in the profile tells the game to restart its round,
// while m_unstored belongs to this page and is cleared again by storeChanges().
void SettingsPage::markChanged() {
    m_profile->hasChangedConsiderably = true;
    m_unstored = true;
}

void SettingsPage::storeChanges() {
    // Hiding, pausing and disposing may follow one another; after the first has stored, the others
    // return here until something changes again.
    if (!m_unstored || !m_profile)
        return;
    if (!GameState::profileManager) {
        warn("No profile store: the settings are not stored");
        // m_unstored stays set, so a later call tries again.
        return;
    }
    GameState::profileManager->updateProfile(*m_profile);
    m_unstored = false;
    info("Settings stored for profile " + m_profile->id);
}

void SettingsPage::onPreHide() {
    AbstractInfoDescriptionPage::onPreHide();
    storeChanges();
}

void SettingsPage::onPause() {
    AbstractInfoDescriptionPage::onPause();
    storeChanges();
}

void SettingsPage::dispose() {
    // Stored first, while the page is still whole, in case it is disposed without having been
    // hidden.
    storeChanges();
    for (const auto& control : m_controls) {
        // Detached before disposal, so that no event from a control reaches a handler of this page
        // during the teardown.
        control->removeEventListeners(this);
        control->dispose();
    }
    m_controls.clear();
    if (m_scrollView) {
        m_scrollView->dispose();
        m_scrollView->removeFromParent();
    }
    AbstractInfoDescriptionPage::dispose();
}

} // namespace tessaru
