/*
 * Sums up a stored profile as styled-text markup by filling templates from the string list.
 * title() and description() gather their values and pass them to StringUtils::fillPlaceholders;
 * description() puts in the finished texts of groupsText() and finishedText() as they are, since
 * the names in those are already escaped. Group names are read from the shared GameState::script.
 * A profile whose finish time equals its first play time, and is not 0, counts as a practice
 * profile; description() and finishedText() both test this and have to agree.
 */
#include "screens/ProfileSummary.h"

#include "foundation/StringList.h"
#include "foundation/StringUtils.h"
#include "model/GameState.h"
#include "model/LearningProfile.h"
#include "model/ScriptInformation.h"
#include "ui/RichTextSprite.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

namespace tessaru {

namespace {

QString text(const QString& key) {
    return StringList::getList().getString(QStringLiteral("pages/profile-selector/") + key);
}

QString escaped(const QString& value) {
    return RichTextSprite::escape(value);
}

} // namespace

QString ProfileSummary::title(const LearningProfile& profile) {
    const QString method =
        StringList::getList().getString(QStringLiteral("language/methods/") + profile.methodInfo().id);
    // The name goes in without another escaped(), because nameMarkup() has escaped it already and
    // a second pass would make the escape sequences visible.
    return StringUtils::fillPlaceholders(text(QStringLiteral("profile-title")),
                                         {{u"[[name]]", nameMarkup(profile.name)}, {u"[[method]]", escaped(method)}});
}

QString ProfileSummary::nameMarkup(const QString& name) {
    // First strong isolate … pop directional isolate.
    return QChar(0x2068) + escaped(name) + QChar(0x2069);
}

QString ProfileSummary::description(LearningProfile& profile) {
    const auto& strings = StringList::getList();
    QStringList alphabets;
    for (const QString& id : profile.alphabets)
        alphabets << escaped(strings.getString(QStringLiteral("language/alphabets/") + id));
    // May be null; the system placeholder is then filled with an empty text.
    const ScriptSystem* system = profile.getSystemInfo();

    const auto total = static_cast<int32_t>(profile.getEligibleCharacters().size());
    // A practice profile starts completed, with every character in play: what it knows is what it has learned.
    const bool practice =
        profile.statistics.finishedTime != 0 && profile.statistics.finishedTime == profile.statistics.firstPlayTime;
    // A completed profile shows the full total, a practice profile only its own count. With 46
    // eligible characters, a completed one shows 46 and "100.0"; a practice one with 10 completed
    // characters shows 10 and "21.7".
    const int32_t chars = profile.hasCompleted && !practice ? total : profile.getNumCompletedCharacters();
    // Divided by the total for the retention figure, so a grade of 23 over 46 characters gives
    // "50.0".
    const double gradeSum = profile.getScriptProficiencyGrade();

    return StringUtils::fillPlaceholders(text(QStringLiteral("profile-description")),
                                         {{u"[[alphabets]]", alphabets.join(text(QStringLiteral("alphabets-join")))},
                                          {u"[[system]]", system ? escaped(system->name) : QString()},
                                          {u"[[chars]]", QString::number(chars)},
                                          {u"[[total]]", QString::number(total)},
                                          {u"[[percentage]]", percentage(chars, total)},
                                          {u"[[percentage-retention]]", percentage(gradeSum, total)},
                                          {u"[[groups]]", groupsText(profile)},
                                          {u"[[finished]]", finishedText(profile)}});
}

// Walks the script's groups rather than the profile's lists, so names come out in script order and
// an id unknown to the script is ignored.
QString ProfileSummary::groupsText(const LearningProfile& profile) {
    QStringList included;
    QStringList excluded;
    qsizetype groupCount = 0;
    if (GameState::script) {
        groupCount = static_cast<qsizetype>(GameState::script->groups.size());
        for (const ScriptGroup& group : GameState::script->groups) {
            if (profile.includeGroups.contains(group.id))
                included << escaped(group.name);
            if (profile.excludeGroups.contains(group.id))
                excluded << escaped(group.name);
        }
    }
    // Comparing sizes is enough because each script group adds at most one name. Of 5 groups, 5
    // included and 1 excluded picks the "exclude" text; 3 included and none excluded picks
    // "include". Without a script both sides are 0, which gives the "all" text.
    const bool all = included.size() == groupCount;
    const bool none = excluded.isEmpty();
    const QString key = all ? (none ? QStringLiteral("profile-description-groups-all")
                                    : QStringLiteral("profile-description-groups-exclude"))
                            : (none ? QStringLiteral("profile-description-groups-include")
                                    : QStringLiteral("profile-description-groups-some"));
    const QString join = text(QStringLiteral("groups-join"));
    return StringUtils::fillPlaceholders(
        text(key), {{u"[[includeGroups]]", included.join(join)}, {u"[[excludeGroups]]", excluded.join(join)}});
}

QString ProfileSummary::finishedText(const LearningProfile& profile) {
    const ProfileStatistics& statistics = profile.statistics;
    // Has to come before the test for a finish time above 0, which a practice profile would pass
    // as well. The check against 0 keeps a profile with both times still 0 out of this case.
    if (statistics.finishedTime != 0 && statistics.finishedTime == statistics.firstPlayTime)
        return text(QStringLiteral("profile-description-practice"));
    if (statistics.finishedTime > 0) {
        const QDateTime finished = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(statistics.finishedTime));
        return StringUtils::fillPlaceholders(
            text(QStringLiteral("profile-description-finished")),
            {{u"[[finished-date]]", escaped(QLocale().toString(finished.date(), QLocale::ShortFormat))},
             {u"[[finished-time]]", timeOfDay(finished.time())}});
    }
    return text(QStringLiteral("profile-description-unfinished"));
}

QString ProfileSummary::timeOfDay(const QTime& time) {
    // Hours 0 and 12 both leave remainder 0 and are shown as 12; 13:07 becomes "1:07 PM".
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(hour)
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QString ProfileSummary::percentage(double part, double whole) {
    return QString::number(whole > 0 ? part / whole * 100.0 : 0.0, 'f', 1);
}

} // namespace tessaru
