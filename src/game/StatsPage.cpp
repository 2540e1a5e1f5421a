/*
 * Builds the statistics text of the current profile and shows it on a scrolling page. The
 * constructor sizes the page, makes the whole text through describe and keeps it in
 * m_pendingDescription; a delayed call to showDescription then hands it to the text sprite and
 * lays the page out again. The flag m_descriptionPending ties these together: its address
 * identifies the delayed request, and its value tells whether the text is still waiting. The
 * helpers before the class turn groups, reviews and ratios into finished pieces of localized text,
 * which describe puts into one template.
 */
#include "game/StatsPage.h"

#include "foundation/Clock.h"
#include "foundation/Console.h"
#include "foundation/StringList.h"
#include "foundation/StringUtils.h"
#include "game/KanaChartPage.h"
#include "model/GameState.h"
#include "model/LearningProfile.h"
#include "model/ScriptInformation.h"
#include "pages/PageViewer.h"
#include "ui/RenderUtils.h"
#include "ui/RichTextSprite.h"
#include "ui/SymbolLibrary.h"

#include <QLocale>

#include <cmath>

namespace tessaru {

namespace {

QString text(const QString& path) {
    return StringList::getList().getString(path);
}

// n / total × 100 with one decimal, "0.0" without a total.
QString percentage(double n, double total) {
    return QString::number(total > 0 ? n / total * 100 : 0.0, 'f', 1);
}

// The groups the learner left out: not included, or excluded. A group without any character of the
// profile's alphabets and system was never offered, so it is not named.
QString groupsLine(const LearningProfile& profile) {
    // Being in excludeGroups outweighs being in includeGroups: a group in both counts as left out.
    // Without a loaded script no name is collected, and the line reads as if all groups were in
    // use.
    QStringList names;
    if (GameState::script) {
        for (const ScriptGroup& group : GameState::script->groups) {
            const bool leftOut = !profile.includeGroups.contains(group.id) || profile.excludeGroups.contains(group.id);
            if (leftOut && profile.getNumberOfCharactersOnAGroup(group.id) > 0)
                names << group.name;
        }
    }
    if (names.isEmpty())
        return text(QStringLiteral("pages/stats/description-groups-all"));
    return StringUtils::fillPlaceholders(
        text(QStringLiteral("pages/stats/description-groups-some")),
        {{u"[[groups]]", names.join(text(QStringLiteral("pages/stats/description-groups-join")))}});
}

// Under spaced review, the lines with the reviews due now and the next one; nothing otherwise.
QString reviewsLines(LearningProfile& profile) {
    // The empty string still replaces its placeholder in describe, so the text simply has no
    // review lines.
    if (!profile.usesSpacedReview())
        return QString();
    // Read once, so that the wording, the wait and the count of due characters refer to the same
    // moment.
    const double now = Clock::wallMs();
    const double next = profile.getNextReviewTime();
    QString when = text(QStringLiteral("pages/stats/description-reviews-none"));
    // A next time of 0 means that no review is scheduled and keeps the "none" text; a time equal
    // to now already counts as due.
    if (next != 0 && next <= now) {
        when = text(QStringLiteral("pages/stats/description-reviews-now"));
    } else if (next != 0) {
        // Rounded up, so that a review still ahead never shows a wait of 0 minutes: 20 seconds
        // give 1 minute, and 90.5 minutes give 91, shown as 1 hour and 31 minutes.
        const auto minutes = static_cast<qint64>(std::ceil((next - now) / 60000));
        // From 48 hours (2880 minutes) on, the wait is given in whole days, rounded down: 2879
        // minutes read 47 hours and 59 minutes, 2880 read 2 days, and 4000 still read 2 days.
        const QString wait =
            minutes >= qint64{48} * 60
                ? StringUtils::fillPlaceholders(text(QStringLiteral("pages/stats/description-reviews-wait-days")),
                                                {{u"[[days]]", QString::number(minutes / (qint64{24} * 60))}})
                : StringUtils::fillPlaceholders(
                      text(QStringLiteral("pages/stats/description-reviews-wait-hours")),
                      {{u"[[hours]]", QString::number(minutes / 60)}, {u"[[minutes]]", QString::number(minutes % 60)}});
        when = StringUtils::fillPlaceholders(text(QStringLiteral("pages/stats/description-reviews-later")),
                                             {{u"[[date-time]]", StatsPage::dateTimeText(next)}, {u"[[wait]]", wait}});
    }
    return StringUtils::fillPlaceholders(
        text(QStringLiteral("pages/stats/description-reviews")),
        {{u"[[due]]", QString::number(profile.getNumDueCharacters(now))}, {u"[[next]]", when}});
}

} // namespace

StatsPage::StatsPage() {
    // Sized for the viewer before it reaches the stage, so that its first layout is its last: the
    // bars and the paper are asked for at their final sizes only (each size asked for is painted and
    // takes a place among the shared backgrounds, where it could push out the paper made ahead), and
    // the text is laid out once, at its final width. A bar of no height has no background.
    if (const PageViewer* viewer = PageViewer::getInstance()) {
        setWidth(viewer->width());
        setHeight(viewer->height());
        m_header->setHeight(0);
        m_footer->setHeight(0);
        redrawFooterAndHeader();
    }
    m_header->setText(text(QStringLiteral("pages/stats/title")));
    m_description->setScale(0.85);
    m_description->setWidth(_width - 2 * PADDING_EXTERNAL_H());
    m_footer->setButtonRight(SymbolLibrary::ICON_BRACKET_NEXT, text(QStringLiteral("pages/kana-chart/button-chart")));
    m_footer->enableButtonRight(true);
    // Without a profile the page keeps its title and buttons but no description is requested, so
    // the flag stays false and showDescription has nothing to do.
    if (!GameState::currentProfile) {
        error("No current profile to show");
        return;
    }
    // The text is composed now and only its layout waits, so play or reviews recorded in between
    // do not change it.
    m_pendingDescription = describe(*GameState::currentProfile);
    // Two frames ahead: the next frame is the one that draws the tap and starts the slide.
    m_descriptionPending = true;
    // The flag must be set before the request is made under its address; the destructor and
    // dispose cancel by that same address.
    RenderUtils::addFunctionLater(&m_descriptionPending, this, &StatsPage::showDescription, 2);
}

void StatsPage::init() {
    ScrollingInfoPage::init();
    redrawDescription();
}

// The request carries a pointer to this page, so it must not survive it, even when dispose was not
// called.
StatsPage::~StatsPage() {
    RenderUtils::cancelLater(&m_descriptionPending);
}

void StatsPage::dispose() {
    RenderUtils::cancelLater(&m_descriptionPending);
    // With the flag down, a showDescription that is still called returns without touching the
    // text.
    m_descriptionPending = false;
    ScrollingInfoPage::dispose();
}

void StatsPage::onClickFooterButtonRight() {
    // Made without a profile, the chart page takes the current one. Without a viewer the click
    // does nothing.
    if (PageViewer* viewer = PageViewer::getInstance())
        viewer->addPage(AbstractPage::make<KanaChartPage>());
}

void StatsPage::showDescription() {
    if (!m_descriptionPending)
        return;
    // Lowered first, so the text is handed over once only. The relayout has to come after setText,
    // since the height of the text decides how far the page scrolls.
    m_descriptionPending = false;
    m_description->setText(m_pendingDescription);
    m_pendingDescription.clear();
    relayout();
}

QString StatsPage::describe(LearningProfile& profile) {
    QStringList alphabets;
    for (const QString& id : profile.alphabets)
        alphabets << text(QStringLiteral("language/alphabets/") + id);
    const ScriptSystem* system = profile.getSystemInfo();

    const auto total = static_cast<qint64>(profile.getEligibleCharacters().size());
    // A profile marked as completed shows the full total, whatever its count of completed
    // characters is now; with 46 eligible characters it reads 46 of 46 and 100.0.
    const qint64 completed = profile.hasCompleted ? total : profile.getNumCompletedCharacters();
    const ProfileStatistics& statistics = profile.statistics;
    // Added up as double, the type percentage divides in. Before the first pick the sum is 0 and
    // the accuracy reads 0.0; 3 right and 1 wrong give 75.0.
    const auto picks = static_cast<double>(statistics.pickRight) + statistics.pickWrong;

    return StringUtils::fillPlaceholders(
        text(QStringLiteral("pages/stats/description")),
        {
            {u"[[title]]", RichTextSprite::escape(profile.name)},
            {u"[[method]]", text(QStringLiteral("language/methods/") + profile.methodInfo().id)},
            {u"[[alphabets]]", alphabets.join(text(QStringLiteral("pages/stats/description-alphabets-join")))},
            {u"[[system]]", system ? system->name : QStringLiteral("-")},
            {u"[[chars]]", QString::number(completed)},
            {u"[[total]]", QString::number(total)},
            {u"[[percentage]]", percentage(static_cast<double>(completed), static_cast<double>(total))},
            {u"[[reviews]]", reviewsLines(profile)},
            {u"[[percentage-retention]]", percentage(profile.getScriptProficiencyGrade(), static_cast<double>(total))},
            {u"[[groups]]", groupsLine(profile)},
            {u"[[pick-right]]", QString::number(statistics.pickRight)},
            {u"[[pick-wrong]]", QString::number(statistics.pickWrong)},
            {u"[[pick-accuracy]]", percentage(statistics.pickRight, picks)},
            {u"[[first-play-time]]", dateTimeText(statistics.firstPlayTime)},
            {u"[[finished-time]]", dateTimeText(statistics.finishedTime)},
            {u"[[finish-play-time]]", durationText(statistics.finishedPlayTime)},
            {u"[[play-time]]", durationText(statistics.playTime)},
        });
}

QString StatsPage::dateTimeText(double ms) {
    // NaN and infinities are caught here too, because converting them to an integer below would be
    // undefined.
    if (ms == 0 || !std::isfinite(ms))
        return QStringLiteral("-");
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms)).toLocalTime();
    return StringUtils::fillPlaceholders(
        text(QStringLiteral("pages/stats/description-date-time")),
        {{u"[[date]]", QLocale::system().toString(moment.date(), QLocale::ShortFormat)},
         {u"[[time]]", timeText(moment.time())}});
}

QString StatsPage::timeText(const QTime& time) {
    // The remainder is 0 at midnight and at noon, and both are written as 12; the untouched hour
    // then decides between AM and PM. So 0:05 gives 12:05 AM and 13:07 gives 1:07 PM.
    const int hour = time.hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(hour == 0 ? 12 : hour)
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QString StatsPage::durationText(double ms) {
    if (ms == 0)
        return QStringLiteral("-");
    // These are running totals, each rounded down; the larger unit is subtracted only when the
    // text is filled. 3725000 ms give s = 3725, m = 62 and h = 1, shown as 1 hour, 62 - 60 = 2
    // minutes and 3725 - 3720 = 5 seconds. Hours do not roll over into days, and a duration under
    // a second shows zeros, not "-".
    const auto s = static_cast<qint64>(std::floor(ms / 1000));
    const auto m = static_cast<qint64>(std::floor(ms / 1000 / 60));
    const auto h = static_cast<qint64>(std::floor(ms / 1000 / 60 / 60));
    return StringUtils::fillPlaceholders(text(QStringLiteral("pages/stats/description-long-time")),
                                         {{u"[[hours]]", QString::number(h)},
                                          {u"[[minutes]]", QString::number(m - 60 * h)},
                                          {u"[[seconds]]", QString::number(s - 60 * m)}});
}

} // namespace tessaru
