/*
 * Turns choices made while setting up a game, played rounds and games, and settings changes into
 * calls of AnalyticsUtils::trackEvent. Each method looks up the category and action by key in the
 * shared StringList, then adds a label and sometimes a number. Labels come either from the same
 * string list or straight from the caller's ids. Nothing is remembered between calls, so the
 * methods don't depend on one another's order, but the string list has to hold the keys when they
 * run.
 */
#include "AnalyticsEvents.h"

#include "AnalyticsUtils.h"
#include "foundation/StringList.h"

#include <cmath>

namespace tessaru {

namespace {

// Keys go through fromLatin1, so they must stay plain ASCII or Latin-1. The list is fetched anew
// on each call, and no text is cached here.
QString text(const char* key) {
    return StringList::getList().getString(QString::fromLatin1(key));
}

// Picks between two keys, not two texts: the result still has to go through text() before it can
// serve as a label.
const char* choose(bool condition, const char* ifTrue, const char* ifFalse) {
    return condition ? ifTrue : ifFalse;
}

// Separator for group lists sent as one label; an id that itself held a comma could not be told
// apart from two ids.
const QString kComma = QStringLiteral(",");

} // namespace

// The label is looked up with the id as the end of its key, so a new method id needs its own entry
// in the string list. settingsMethodSelected sends the bare id instead.
void AnalyticsEvents::newGameMethodSelected(const QString& methodId) {
    AnalyticsUtils::trackEvent(text("pages/new-1-method/tracking/event-method-selected-category"),
                               text("pages/new-1-method/tracking/event-method-selected-action"),
                               StringList::getList().getString(QStringLiteral("pages/new-1-method/tracking/") +
                                                               QLatin1StringView("event-method-selected-label-") +
                                                               methodId));
}

// Sends one event per alphabet, in list order: two ids give two events with the same category and
// action, and an empty list gives none.
void AnalyticsEvents::newGameAlphabetsSelected(const QStringList& alphabetIds) {
    const QString category = text("pages/new-2-alphabets/tracking/event-alphabets-selected-category");
    const QString action = text("pages/new-2-alphabets/tracking/event-alphabets-selected-action");
    for (const QString& id : alphabetIds) {
        AnalyticsUtils::trackEvent(category, action, id);
    }
}

void AnalyticsEvents::newGameSystemSelected(const QString& systemId) {
    AnalyticsUtils::trackEvent(text("pages/new-3-system/tracking/event-system-selected-category"),
                               text("pages/new-3-system/tracking/event-system-selected-action"), systemId);
}

// Sends exactly two events, unlike the alphabets' one per id: the ids are joined, so "gojuon" and
// "yoon" become the label "gojuon,yoon". An empty list still sends its event, with an empty label.
void AnalyticsEvents::newGameGroupsSelected(const QStringList& included, const QStringList& excluded) {
    const QString category = text("pages/new-4-groups/tracking/event-groups-selected-category");
    AnalyticsUtils::trackEvent(category, text("pages/new-4-groups/tracking/event-groups-selected-include-action"),
                               included.join(kComma));
    AnalyticsUtils::trackEvent(category, text("pages/new-4-groups/tracking/event-groups-selected-exclude-action"),
                               excluded.join(kComma));
}

// Sends four events under one category, one per option, whatever the flags are; the action tells
// them apart.
void AnalyticsEvents::newGameOptionsSelected(bool practice, bool tipsDisabled, bool calligraphic, bool answersHidden) {
    const QString category = text("pages/new-5-learning/tracking/event-options-selected-category");
    // This pair of label keys serves both plain yes/no options below, tips and hidden answers;
    // learning and fonts have label keys of their own.
    const char* labelTrue = "pages/new-5-learning/tracking/event-options-selected-all-label-true";
    const char* labelFalse = "pages/new-5-learning/tracking/event-options-selected-all-label-false";
    AnalyticsUtils::trackEvent(
        category, text("pages/new-5-learning/tracking/event-options-selected-learning-action"),
        text(choose(practice, "pages/new-5-learning/tracking/event-options-selected-learning-label-practice",
                    "pages/new-5-learning/tracking/event-options-selected-learning-label-learn")));
    // The flag is true when tips are turned off, so the true label means disabled.
    AnalyticsUtils::trackEvent(category,
                               text("pages/new-5-learning/tracking/event-options-selected-disable-tooltips-action"),
                               text(choose(tipsDisabled, labelTrue, labelFalse)));
    AnalyticsUtils::trackEvent(
        category, text("pages/new-5-learning/tracking/event-options-selected-fonts-action"),
        text(choose(calligraphic, "pages/new-5-learning/tracking/event-options-selected-fonts-label-calligraphic",
                    "pages/new-5-learning/tracking/event-options-selected-fonts-label-gothic")));
    AnalyticsUtils::trackEvent(category,
                               text("pages/new-5-learning/tracking/event-options-selected-hide-answers-action"),
                               text(choose(answersHidden, labelTrue, labelFalse)));
}

void AnalyticsEvents::roundPlayed(int wrongPicks) {
    AnalyticsUtils::trackEvent(text("pages/game/tracking/event-round-played-category"),
                               text("pages/game/tracking/event-round-played-action"));
    // The number goes along as the event's value, so a round without a wrong pick still sends this
    // event, with 0.
    AnalyticsUtils::trackEvent(text("pages/game/tracking/event-round-correct-category"),
                               text("pages/game/tracking/event-round-correct-action"),
                               text("pages/game/tracking/event-round-correct-label"), wrongPicks);
}

// Takes milliseconds but reports whole seconds: 90400 is sent as 90.
void AnalyticsEvents::gamePlayed(double playTimeMs) {
    AnalyticsUtils::trackEvent(text("pages/game/tracking/event-game-played-category"),
                               text("pages/game/tracking/event-game-played-action"),
                               text("pages/game/tracking/event-game-played-label"), roundedSeconds(playTimeMs));
}

void AnalyticsEvents::gameFinished(double finishedPlayTimeMs) {
    AnalyticsUtils::trackEvent(text("pages/finish/tracking/event-finished-category"),
                               text("pages/finish/tracking/event-finished-action"),
                               text("pages/finish/tracking/event-finished-label"), roundedSeconds(finishedPlayTimeMs));
}

void AnalyticsEvents::settingsAlphabetsSelected(const QStringList& alphabetIds) {
    const QString category = text("pages/settings/tracking/event-alphabets-selected-category");
    const QString action = text("pages/settings/tracking/event-alphabets-selected-action");
    for (const QString& id : alphabetIds) {
        AnalyticsUtils::trackEvent(category, action, id);
    }
}

void AnalyticsEvents::settingsMethodSelected(const QString& methodId) {
    AnalyticsUtils::trackEvent(text("pages/settings/tracking/event-method-selected-category"),
                               text("pages/settings/tracking/event-method-selected-action"), methodId);
}

void AnalyticsEvents::settingsSystemSelected(const QString& systemId) {
    AnalyticsUtils::trackEvent(text("pages/settings/tracking/event-system-selected-category"),
                               text("pages/settings/tracking/event-system-selected-action"), systemId);
}

void AnalyticsEvents::settingsIncludedGroupsChanged(const QStringList& included) {
    AnalyticsUtils::trackEvent(text("pages/settings/tracking/event-groups-selected-category"),
                               text("pages/settings/tracking/event-groups-selected-include-action"),
                               included.join(kComma));
}

// The label is the whole list as passed in, not the difference from an earlier one.
void AnalyticsEvents::settingsExcludedGroupsChanged(const QStringList& excluded) {
    AnalyticsUtils::trackEvent(text("pages/settings/tracking/event-groups-selected-category"),
                               text("pages/settings/tracking/event-groups-selected-exclude-action"),
                               excluded.join(kComma));
}

void AnalyticsEvents::settingsFontChanged(bool calligraphic) {
    AnalyticsUtils::trackEvent(
        text("pages/settings/tracking/event-options-selected-category"),
        text("pages/settings/tracking/event-options-selected-fonts-action"),
        text(choose(calligraphic, "pages/settings/tracking/event-options-selected-fonts-label-calligraphic",
                    "pages/settings/tracking/event-options-selected-fonts-label-gothic")));
}

// Uses label keys of its own under the settings page, not the shared pair of
// newGameOptionsSelected, so a change of wording has to be made in both places.
void AnalyticsEvents::settingsHideAnswersChanged(bool answersHidden) {
    AnalyticsUtils::trackEvent(
        text("pages/settings/tracking/event-options-selected-category"),
        text("pages/settings/tracking/event-options-selected-hide-answers-action"),
        text(choose(answersHidden, "pages/settings/tracking/event-options-selected-hide-answers-label-true",
                    "pages/settings/tracking/event-options-selected-hide-answers-label-false")));
}

// Rounds to the nearest second with halves going up: 1499 gives 1 and 1500 gives 2. For negative
// input a half also goes up, so -1500 gives -1, where std::round would give -2.
double AnalyticsEvents::roundedSeconds(double ms) {
    return std::floor(ms / 1000.0 + 0.5);
}

} // namespace tessaru
