#pragma once

#include <QString>
#include <QStringList>

namespace tessaru {

// The design events the program reports, one function per occasion. Category, action and fixed labels
// are the texts of the string list's "…/tracking/…" keys, so the reported vocabulary lives in the
// strings file; ids and lists are passed through as labels. Each function ends in
// AnalyticsUtils::trackEvent.
class AnalyticsEvents {
public:
    AnalyticsEvents() = delete;

    // New-game wizard, on "Next" of each page.
    // The method's id ("read", "write", ...) picks the label.
    static void newGameMethodSelected(const QString& methodId);
    // One event per alphabet id, in the given order.
    static void newGameAlphabetsSelected(const QStringList& alphabetIds);
    static void newGameSystemSelected(const QString& systemId);
    // Two events: the included and the excluded group ids, each joined with ",".
    static void newGameGroupsSelected(const QStringList& included, const QStringList& excluded);
    // Four events: learning mode, tips disabled, font, answers hidden.
    static void newGameOptionsSelected(bool practice, bool tipsDisabled, bool calligraphic, bool answersHidden);

    // The two events at the end of a round that ended normally; the second carries the wrong picks.
    static void roundPlayed(int wrongPicks);
    // The play time since the last resume, reported in whole seconds (rounded).
    static void gamePlayed(double playTimeMs);
    // The profile's play time at completion, reported in whole seconds (rounded).
    static void gameFinished(double finishedPlayTimeMs);

    // Settings page, on each change.
    static void settingsAlphabetsSelected(const QStringList& alphabetIds);
    static void settingsMethodSelected(const QString& methodId);
    static void settingsSystemSelected(const QString& systemId);
    static void settingsIncludedGroupsChanged(const QStringList& included);
    static void settingsExcludedGroupsChanged(const QStringList& excluded);
    static void settingsFontChanged(bool calligraphic);
    static void settingsHideAnswersChanged(bool answersHidden);

    // Milliseconds to whole seconds, halves rounded up.
    [[nodiscard]] static double roundedSeconds(double ms);
};

} // namespace tessaru
