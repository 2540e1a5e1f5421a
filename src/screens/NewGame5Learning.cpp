/*
 * Sets how the new profile starts: learning from the beginning or practising as if already
 * completed, plus four options. The controls are read when "Next" is pressed; the handler first
 * resets what an earlier pass may have left in the profile, then applies the mode, the tips and
 * the remaining options before adding the name page. modeOptions() and optionBoxes() supply the
 * lists that are remembered in dispose() and recalled in init().
 */
#include "screens/NewGame5Learning.h"

#include "screens/NewGame6NamePage.h"
#include "screens/NewGameWizard.h"

#include "analytics/AnalyticsEvents.h"
#include "foundation/AppUtils.h"
#include "foundation/Clock.h"
#include "foundation/StringList.h"
#include "model/LearningProfile.h"
#include "model/TipTypes.h"

namespace tessaru {

namespace {
QString text(const char* key) {
    return StringList::getList().getString(QStringLiteral("pages/new-5-learning/") + QLatin1String(key));
}
} // namespace

void NewGame5Learning::init() {
    ScrollingInfoPage::init();
    m_header->setText(text("title"));
    m_description->setText(text("description"));
    m_footer->setButtonRightDisabledReason(
        StringList::getList().getString(QStringLiteral("pages/new-5-learning/next-disabled")));

    m_optionLearn = addContent(std::make_shared<OptionButton>(text("item-learn"), QStringLiteral("learn")));
    m_optionPractice = addContent(std::make_shared<OptionButton>(text("item-practice"), QStringLiteral("practice")));
    // Neither mode is selected at first, so "Next" waits for one of these events.
    for (const auto& option : {m_optionLearn, m_optionPractice})
        option->addEventListener(OptionButton::EVENT_SELECTED, this,
                                 [this](const Event&) { m_footer->enableButtonRight(); });

    m_optionsText = addContent(std::make_shared<StyledTextSprite>(1));
    m_optionsText->setText(text("description-options"));
    m_boxDisableTips = addContent(std::make_shared<CheckBox>(text("item-disable-tooltips")));
    m_boxCalligraphic = addContent(std::make_shared<CheckBox>(text("item-calligraphic-fonts")));
    // This box and the spaced review box start ticked, the other two unticked. The defaults are
    // set before the recall below, so that remembered choices can replace them.
    m_boxCalligraphic->setSelected(true);
    m_boxHideAnswers = addContent(std::make_shared<CheckBox>(text("item-hide-answers")));
    m_boxSpacedReview = addContent(std::make_shared<CheckBox>(text("item-spaced-review")));
    m_boxSpacedReview->setSelected(true);

    NewGameWizard::recallSelections(QStringLiteral("learning-mode"), modeOptions());
    NewGameWizard::recallSelections(QStringLiteral("learning-options"), optionBoxes());
    // Coming back to the wizard step may restore a mode, in which case "Next" has to be available
    // without a new press.
    if (m_optionLearn->selected() || m_optionPractice->selected())
        m_footer->enableButtonRight(true);
}

std::vector<std::shared_ptr<OptionButton>> NewGame5Learning::modeOptions() const {
    return {m_optionLearn, m_optionPractice};
}

// Used for both remembering and recalling, so the order is the same each time. The loops in
// layoutContent() and dispose() name the boxes themselves, so a new box has to be added there too.
std::vector<std::shared_ptr<CheckBox>> NewGame5Learning::optionBoxes() const {
    return {m_boxDisableTips, m_boxCalligraphic, m_boxHideAnswers, m_boxSpacedReview};
}

double NewGame5Learning::layoutContent(double descriptionBottom) {
    const double d = AppUtils::getScreenDensityScale();
    const double x = NewGameWizard::controlsX();
    const double gap = NewGameWizard::gapAfterControl();
    double y = descriptionBottom + NewGameWizard::gapAfterDescription();
    // The limit is the room between the controls' left edge and the right margin. It is set before
    // the heights are read, because a caption that wraps makes its control taller.
    const double maxWidth = _width - x - PADDING_EXTERNAL_H();
    for (const auto& option : {m_optionLearn, m_optionPractice})
        option->setMaxWidth(maxWidth);
    m_optionLearn->setPosition(x, y);
    y += m_optionLearn->height() + gap;
    m_optionPractice->setPosition(x, y);
    // The double gap sets the mode options apart from the text that introduces the check boxes.
    y += m_optionPractice->height() + 2 * gap;
    m_optionsText->setPosition(PADDING_EXTERNAL_H(), y);
    m_optionsText->setWidth(_width - 2 * PADDING_EXTERNAL_H());
    y += m_optionsText->height() + 20 * d;
    for (const auto& box : {m_boxDisableTips, m_boxCalligraphic, m_boxHideAnswers, m_boxSpacedReview}) {
        box->setMaxWidth(maxWidth);
        box->setPosition(x, y);
        y += box->height() + gap;
    }
    return y;
}

void NewGame5Learning::onClickFooterButtonRight() {
    LearningProfile* profile = NewGameWizard::profile();
    const bool practice = m_optionPractice->selected();
    // With neither mode selected nothing is written, so the profile stays as it was.
    if (!NewGameWizard::isTopPage(*this) || !profile || (!practice && !m_optionLearn->selected()))
        return;
    // The learner may come back to this page and choose again: start from a profile that has played
    // nothing and read no tip.
    profile->tipsRead.clear();
    profile->statistics = ProfileStatistics();
    // Assigned in both modes, so switching from practice back to learning clears the flag.
    profile->hasCompleted = practice;
    if (practice) {
        // One reading of the clock serves both times, so the profile counts as started and
        // finished at the same moment, with a play time of 0.
        const double now = Clock::wallMs();
        profile->statistics.firstPlayTime = now;
        profile->statistics.finishedTime = now;
        profile->statistics.finishedPlayTime = 0;
        for (const QLatin1StringView tip : {TipTypes::GAME_PIECES_MORE, TipTypes::GAME_PIECES_MORE_RIGHT,
                                            TipTypes::GAME_CHARACTER_NEW, TipTypes::GAME_PIECES_HIDDEN})
            profile->markTipAsRead(tip);
    }
    const bool tipsDisabled = m_boxDisableTips->selected();
    // Marks ten tips as read, including the four that practice marks above. Without the reset at
    // the top, tips marked in an earlier pass would stay read after this box is unticked.
    if (tipsDisabled) {
        for (const QLatin1StringView tip :
             {TipTypes::GAME_INTRO, TipTypes::GAME_MATCH_WRONG, TipTypes::GAME_MATCH_RIGHT, TipTypes::GAME_PIECES_MORE,
              TipTypes::GAME_PIECES_MORE_RIGHT, TipTypes::GAME_PIECES_HIDDEN, TipTypes::GAME_PIECE_FONT_STYLE,
              TipTypes::GAME_CHARACTER_PROFICIENCY, TipTypes::GAME_CHARACTER_NEW, TipTypes::GAME_SMALL_KANA})
            profile->markTipAsRead(tip);
    }
    const bool calligraphic = m_boxCalligraphic->selected();
    // The profile stores the opposite of the box: ticked, as it is by default, gives false.
    profile->useAlternateCharacters = !calligraphic;
    profile->hideAnswers = m_boxHideAnswers->selected();
    profile->spacedReview = m_boxSpacedReview->selected();
    AnalyticsEvents::newGameOptionsSelected(practice, tipsDisabled, calligraphic, profile->hideAnswers);
    NewGameWizard::addPage<NewGame6NamePage>();
}

void NewGame5Learning::dispose() {
    // The states are taken from the controls, so this precedes their disposal.
    NewGameWizard::rememberSelections(QStringLiteral("learning-mode"), modeOptions());
    NewGameWizard::rememberSelections(QStringLiteral("learning-options"), optionBoxes());
    for (const auto& option : {m_optionLearn, m_optionPractice}) {
        option->removeEventListeners(this);
        option->dispose();
    }
    // This page adds no listeners to the check boxes, so there are none to remove.
    for (const auto& box : {m_boxDisableTips, m_boxCalligraphic, m_boxHideAnswers, m_boxSpacedReview})
        box->dispose();
    ScrollingInfoPage::dispose();
}

} // namespace tessaru
