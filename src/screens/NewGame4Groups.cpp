/*
 * Lets the learner pick groups to include and exclude, and keeps the wizard's profile in step with
 * the boxes. Both box lists are built from the same groups, and a change in either runs through
 * GroupBoxes and then update(), which writes the profile, counts the eligible characters, switches
 * "Next" and lays the page out again. The alphabets and system must therefore be in the profile
 * before this page is built.
 */
#include "screens/NewGame4Groups.h"

#include "screens/GroupBoxes.h"
#include "screens/NewGame5Learning.h"
#include "screens/NewGameWizard.h"

#include "analytics/AnalyticsEvents.h"
#include "foundation/AppUtils.h"
#include "foundation/StringList.h"
#include "foundation/StringUtils.h"
#include "model/GameState.h"
#include "model/LearningProfile.h"
#include "model/ScriptInformation.h"

#include <algorithm>

namespace tessaru {

namespace {
QStringList checkedValues(const std::vector<std::shared_ptr<CheckBox>>& boxes) {
    QStringList values;
    for (const auto& box : boxes) {
        if (box->selected())
            values << box->value();
    }
    return values;
}
} // namespace

void NewGame4Groups::init() {
    ScrollingInfoPage::init();
    m_header->setText(StringList::getList().getString(QStringLiteral("pages/new-4-groups/title")));
    m_description->setText(StringList::getList().getString(QStringLiteral("pages/new-4-groups/description-include")));
    m_footer->setButtonRightDisabledReason(
        StringList::getList().getString(QStringLiteral("pages/new-4-groups/next-disabled")));

    const LearningProfile* profile = NewGameWizard::profile();
    const QString label = StringList::getList().getString(QStringLiteral("pages/new-4-groups/item-label"));
    // Holds pointers into the script's groups together with the finished captions, so both box
    // lists get the same groups in the same order. The pointers are used within init() alone; the
    // boxes receive the id.
    std::vector<std::pair<const ScriptGroup*, QString>> listed;
    if (GameState::script && profile) {
        for (const ScriptGroup& group : GameState::script->groups) {
            const int32_t count = profile->getNumberOfCharactersOnAGroup(group.id);
            // A group without characters for this profile gets no box in either list.
            if (count > 0) {
                listed.emplace_back(&group, StringUtils::fillPlaceholders(
                                                label, {{u"[[%1]]", group.name}, {u"[[%2]]", QString::number(count)}}));
            }
        }
    }
    // Include boxes, the exclude text, exclude boxes and the closing text, in reading order.
    for (const auto& [group, caption] : listed)
        m_includeBoxes.push_back(makeBox(caption, group->id, group->isDefault));
    m_excludeText = makeText(StringList::getList().getString(QStringLiteral("pages/new-4-groups/description-exclude")));
    // The opposite of the include default, so at first each listed group is ticked on exactly one
    // side.
    for (const auto& [group, caption] : listed)
        m_excludeBoxes.push_back(makeBox(caption, group->id, !group->isDefault));
    // Starts empty; update() fills in the count. It has to exist before the first update(), which
    // sets its text without a null check.
    m_bottomText = makeText({});
    NewGameWizard::recallSelections(QStringLiteral("groups-include"), m_includeBoxes);
    NewGameWizard::recallSelections(QStringLiteral("groups-exclude"), m_excludeBoxes);
    // Run once without a change by the learner, so the profile holds the group lists even if no
    // box is touched.
    update(true);
}

std::shared_ptr<CheckBox> NewGame4Groups::makeBox(const QString& caption, const QString& groupId, bool checked) {
    auto box = addContent(std::make_shared<CheckBox>(caption, groupId));
    // Set before the listeners are added, so the starting state does not reach update() while
    // m_bottomText is still null.
    box->setSelected(checked);
    for (const char* type : {CheckBox::EVENT_SELECTED, CheckBox::EVENT_DESELECTED}) {
        // The handler keeps a raw pointer to the box: a shared one would let the box own a
        // listener that owns the box. Which side the box belongs to is found by looking it up in
        // the include list.
        box->addEventListener(type, this, [this, b = box.get()](const Event&) {
            const bool include = std::find_if(m_includeBoxes.begin(), m_includeBoxes.end(),
                                              [b](const auto& own) { return own.get() == b; }) != m_includeBoxes.end();
            // The other side is adjusted before update(), so the profile receives both lists in
            // their final state.
            GroupBoxes::untickOther(*b, include, m_includeBoxes, m_excludeBoxes);
            update(false);
        });
    }
    return box;
}

std::shared_ptr<StyledTextSprite> NewGame4Groups::makeText(const QString& markup) {
    auto text = addContent(std::make_shared<StyledTextSprite>(1));
    text->setText(markup);
    return text;
}

void NewGame4Groups::update(bool immediate) {
    LearningProfile* profile = NewGameWizard::profile();
    int32_t eligible = 0;
    if (profile) {
        // Both lists are written before the count, which is taken from the profile. Without a
        // profile the count stays 0 and "Next" is disabled.
        profile->includeGroups = checkedValues(m_includeBoxes);
        profile->excludeGroups = checkedValues(m_excludeBoxes);
        eligible = static_cast<int32_t>(profile->getEligibleCharacters(true).size());
    }
    m_bottomText->setText(StringUtils::fillPlaceholders(
        StringList::getList().getString(QStringLiteral("pages/new-4-groups/description-bottom")),
        {{u"[[%1]]", QString::number(eligible)}}));
    NewGameWizard::enableNext(*m_footer, eligible > 0, immediate);
    // The new text may take a different height, so the positions are worked out again.
    relayout();
}

double NewGame4Groups::layoutContent(double descriptionBottom) {
    const double d = AppUtils::getScreenDensityScale();
    const double textX = PADDING_EXTERNAL_H();
    const double textWidth = _width - 2 * PADDING_EXTERNAL_H();
    // The column helper returns the y at which the next item can start; 4 density units are added
    // before the text.
    double y =
        NewGameWizard::placeInColumn(m_includeBoxes, descriptionBottom + NewGameWizard::gapAfterDescription(), _width) +
        4 * d;
    m_excludeText->setPosition(textX, y);
    // The width is set before the height is read below, as wrapping decides how tall the text is.
    m_excludeText->setWidth(textWidth);
    y = NewGameWizard::placeInColumn(m_excludeBoxes, y + m_excludeText->height() + NewGameWizard::gapAfterDescription(),
                                     _width) +
        4 * d;
    m_bottomText->setPosition(textX, y);
    m_bottomText->setWidth(textWidth);
    return y + m_bottomText->height();
}

void NewGame4Groups::onClickFooterButtonRight() {
    const LearningProfile* profile = NewGameWizard::profile();
    if (!NewGameWizard::isTopPage(*this) || !profile)
        return;
    // The profile is not written here, because update() has already stored both lists.
    AnalyticsEvents::newGameGroupsSelected(profile->includeGroups, profile->excludeGroups);
    NewGameWizard::addPage<NewGame5Learning>();
}

void NewGame4Groups::dispose() {
    // Include and exclude selections have separate keys, since the two lists carry the same group
    // ids.
    NewGameWizard::rememberSelections(QStringLiteral("groups-include"), m_includeBoxes);
    NewGameWizard::rememberSelections(QStringLiteral("groups-exclude"), m_excludeBoxes);
    for (const auto* boxes : {&m_includeBoxes, &m_excludeBoxes}) {
        for (const auto& box : *boxes) {
            box->removeEventListeners(this);
            box->dispose();
        }
    }
    ScrollingInfoPage::dispose();
}

} // namespace tessaru
