/*
 * Turns a profile's statistics and its choice of alphabets and groups into short texts for
 * FinishPage. The functions keep no state; nextStep() also reads the shared GameState::script and
 * compares it with the profile.
 */
#include "game/FinishSummary.h"

#include "foundation/StringList.h"
#include "foundation/StringUtils.h"
#include "model/GameState.h"
#include "model/LearningProfile.h"
#include "model/ScriptInformation.h"
#include "ui/RichTextSprite.h"

#include <QStringList>

#include <cmath>

namespace tessaru {

namespace {
QString text(const char* key) {
    return StringList::getList().getString(QStringLiteral("pages/finish/") + QLatin1String(key));
}
} // namespace

// Counts eligible characters without checking that they are learned, so the number is right only
// for a completed profile.
int FinishSummary::charactersLearned(LearningProfile& profile) {
    return static_cast<int>(profile.getEligibleCharacters().size());
}

QString FinishSummary::timeToLearn(double ms) {
    // NaN and infinity must be caught before the cast, which is undefined for them.
    if (!std::isfinite(ms) || ms <= 0)
        return QStringLiteral("-");
    // Whole units only, rounded down: 3,725,000 ms is 3725 s, 62 min, so 1 hour and 2 minutes,
    // with the 5 seconds dropped. Anything from 1 to 999 ms reads as 0 seconds, not "-".
    const auto seconds = static_cast<qint64>(std::floor(ms / 1000));
    const qint64 minutes = seconds / 60;
    const qint64 hours = minutes / 60;
    if (hours > 0)
        return StringUtils::fillPlaceholders(text("time-hours"), {{u"[[hours]]", QString::number(hours)},
                                                                  {u"[[minutes]]", QString::number(minutes % 60)}});
    if (minutes > 0)
        return StringUtils::fillPlaceholders(text("time-minutes"), {{u"[[minutes]]", QString::number(minutes)}});
    return StringUtils::fillPlaceholders(text("time-seconds"), {{u"[[seconds]]", QString::number(seconds)}});
}

QString FinishSummary::accuracy(const LearningProfile& profile) {
    const double right = profile.statistics.pickRight;
    const double picks = right + profile.statistics.pickWrong;
    if (picks <= 0)
        return QStringLiteral("-");
    // Rounded down, so 199 right of 200 gives 99, and a single wrong pick keeps the figure below
    // 100.
    return StringUtils::fillPlaceholders(text("accuracy-value"),
                                         {{u"[[percent]]", QString::number(std::floor(right / picks * 100))}});
}

QString FinishSummary::nextStep(const LearningProfile& profile) {
    if (!GameState::script)
        return text("next-practice");
    // The first missing alphabet in the script's order wins, even if groups are left out as well.
    for (const ScriptAlphabet& alphabet : GameState::script->alphabets) {
        if (!profile.alphabets.contains(alphabet.id))
            return StringUtils::fillPlaceholders(text("next-alphabet"),
                                                 {{u"[[alphabet]]", RichTextSprite::escape(alphabet.name)}});
    }
    QStringList groups;
    for (const ScriptGroup& group : GameState::script->groups) {
        // An exclusion outweighs an inclusion: a group in both lists counts as left out.
        const bool leftOut = !profile.includeGroups.contains(group.id) || profile.excludeGroups.contains(group.id);
        // A group with no characters for this profile is passed over, since adding it would bring
        // nothing new to learn.
        if (leftOut && profile.getNumberOfCharactersOnAGroup(group.id) > 0)
            groups << RichTextSprite::escape(group.name);
    }
    if (!groups.isEmpty())
        return StringUtils::fillPlaceholders(text("next-groups"), {{u"[[groups]]", groups.join(text("groups-join"))}});
    return text("next-practice");
}

} // namespace tessaru
