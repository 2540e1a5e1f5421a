/*
 * Tables of string keys that the strings file tests hold against assets/data/strings.xml, and one
 * function that joins them into a single list of full paths. Three tables are bare keys; the
 * fourth, kPlaceholders, pairs a key with the names its text must contain. StringsFileTest takes
 * the joined list to look for missing or blank texts, then compares each text's placeholders with
 * kPlaceholders. A key that is not in that fourth table is expected to have no placeholder, so a
 * text that gains one means moving its key there. A key belongs in one table only, because the
 * joined list may not contain a path twice.
 */
#pragma once

// The keys that the screens and the analytics read, by screen, with the placeholders each one fills.

#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace tessaru::stringsfile {

// Keys that the screens read, by screen. Keys with placeholders are listed in kPlaceholders instead.
inline const char* const kPlainKeys[] = {
    "generic/button-back",
    "generic/button-next",
    "generic/link-failed/title",
    "generic/link-failed/button-copy",
    "generic/link-failed/button-close",
    "generic/data-dir-unwritable/title",
    "generic/data-dir-unwritable/button",
    "language/methods/read",
    "language/methods/write",
    "language/systems/hepburn",
    "language/systems/nihon-shiki",
    "language/systems/kunrei-shiki",
    "language/alphabets/katakana",
    "language/alphabets/hiragana",
    "language/groups/gojuon",
    "language/groups/yoon",
    "language/groups/dakuten",
    "language/groups/handakuten",
    "language/groups/rare",
    "language/groups/historical",
    "pages/main/title",
    "pages/main/button-continue",
    "pages/main/button-new",
    "pages/main/button-about",
    "pages/about/title",
    "pages/about/body-ios",
    "pages/about/body-android",
    "pages/about/body-desktop",
    "pages/new-1-method/title",
    "pages/new-1-method/description",
    "pages/new-1-method/method-read",
    "pages/new-1-method/method-write",
    "pages/new-2-alphabets/title",
    "pages/new-2-alphabets/description",
    "pages/new-3-system/title",
    "pages/new-3-system/description",
    "pages/new-4-groups/title",
    "pages/new-4-groups/description-include",
    "pages/new-4-groups/description-exclude",
    "pages/new-5-learning/title",
    "pages/new-5-learning/description",
    "pages/new-5-learning/item-learn",
    "pages/new-5-learning/item-practice",
    "pages/new-5-learning/description-options",
    "pages/new-5-learning/item-disable-tooltips",
    "pages/new-5-learning/item-calligraphic-fonts",
    "pages/new-5-learning/item-hide-answers",
    "pages/new-6-name/title",
    "pages/new-6-name/description",
    "pages/new-6-name/name-default",
    "pages/game/hud/button-settings",
    "pages/game/hud/button-close",
    "pages/game/hud/bar-title",
    "pages/stats/title",
    "pages/stats/description-alphabets-join",
    "pages/stats/description-groups-all",
    "pages/stats/description-groups-join",
    "pages/finish/title",
    "pages/finish/figure-characters",
    "pages/finish/figure-time",
    "pages/finish/figure-accuracy",
    "pages/finish/groups-join",
    "pages/finish/next-practice",
    "pages/profile-selector/title",
    "pages/profile-selector/alphabets-join",
    "pages/profile-selector/groups-join",
    "pages/profile-selector/profile-description-groups-all",
    "pages/profile-selector/profile-description-practice",
    "pages/profile-selector/profile-description-unfinished",
    "pages/profile-selector/menu-cancel",
    "pages/profile-selector/menu-delete-confirm-title",
    "pages/profile-selector/menu-delete-confirm-button-yes",
    "pages/profile-selector/menu-delete-confirm-button-no",
    "pages/settings/title",
    "pages/settings/description",
    "pages/settings/alphabets-description",
    "pages/settings/system-description",
    "pages/settings/groups-include-description",
    "pages/settings/groups-exclude-description",
    "pages/settings/options-description",
};

// The tips' message and button keys, under "pages/game/tutorial/".
inline const char* const kTutorialKeys[] = {
    "message-intro-welcome",
    "message-intro-welcome-button",
    "message-intro-top-read",
    "message-intro-top-write",
    "message-intro-top-button",
    "message-intro-bottom-1-read",
    "message-intro-bottom-1-write",
    "message-intro-bottom-1-button",
    "message-intro-bottom-1-read-practice",
    "message-intro-bottom-1-write-practice",
    "message-intro-bottom-1-button-practice",
    "message-intro-bottom-2",
    "message-intro-bottom-2-button",
    "message-character-font-read",
    "message-character-font-write",
    "message-character-font-button",
    "message-pieces-more-read",
    "message-pieces-more-write",
    "message-pieces-more-button",
    "message-character-new-1-read",
    "message-character-new-1-write",
    "message-character-new-1-button",
    "message-character-new-2",
    "message-character-new-2-button",
    "message-pieces-hidden",
    "message-pieces-hidden-button",
    "message-match-wrong",
    "message-match-wrong-button",
    "message-match-right-1",
    "message-match-right-1-button",
    "message-match-right-2",
    "message-match-right-2-button",
    "message-pieces-more-right",
    "message-pieces-more-right-button",
    "message-character-proficiency",
    "message-character-proficiency-button",
};

// Analytics texts: category, action and label keys of every reported event.
inline const char* const kTrackingKeys[] = {
    "pages/new-1-method/tracking/event-method-selected-category",
    "pages/new-1-method/tracking/event-method-selected-action",
    "pages/new-1-method/tracking/event-method-selected-label-read",
    "pages/new-1-method/tracking/event-method-selected-label-write",
    "pages/new-2-alphabets/tracking/event-alphabets-selected-category",
    "pages/new-2-alphabets/tracking/event-alphabets-selected-action",
    "pages/new-3-system/tracking/event-system-selected-category",
    "pages/new-3-system/tracking/event-system-selected-action",
    "pages/new-4-groups/tracking/event-groups-selected-category",
    "pages/new-4-groups/tracking/event-groups-selected-include-action",
    "pages/new-4-groups/tracking/event-groups-selected-exclude-action",
    "pages/new-5-learning/tracking/event-options-selected-category",
    "pages/new-5-learning/tracking/event-options-selected-learning-action",
    "pages/new-5-learning/tracking/event-options-selected-learning-label-practice",
    "pages/new-5-learning/tracking/event-options-selected-learning-label-learn",
    "pages/new-5-learning/tracking/event-options-selected-disable-tooltips-action",
    "pages/new-5-learning/tracking/event-options-selected-all-label-true",
    "pages/new-5-learning/tracking/event-options-selected-all-label-false",
    "pages/new-5-learning/tracking/event-options-selected-fonts-action",
    "pages/new-5-learning/tracking/event-options-selected-fonts-label-calligraphic",
    "pages/new-5-learning/tracking/event-options-selected-fonts-label-gothic",
    "pages/new-5-learning/tracking/event-options-selected-hide-answers-action",
    "pages/game/tracking/event-round-played-category",
    "pages/game/tracking/event-round-played-action",
    "pages/game/tracking/event-round-correct-category",
    "pages/game/tracking/event-round-correct-action",
    "pages/game/tracking/event-round-correct-label",
    "pages/game/tracking/event-game-played-category",
    "pages/game/tracking/event-game-played-action",
    "pages/game/tracking/event-game-played-label",
    "pages/finish/tracking/event-finished-category",
    "pages/finish/tracking/event-finished-action",
    "pages/finish/tracking/event-finished-label",
    "pages/settings/tracking/event-alphabets-selected-category",
    "pages/settings/tracking/event-alphabets-selected-action",
    "pages/settings/tracking/event-system-selected-category",
    "pages/settings/tracking/event-system-selected-action",
    "pages/settings/tracking/event-groups-selected-category",
    "pages/settings/tracking/event-groups-selected-include-action",
    "pages/settings/tracking/event-groups-selected-exclude-action",
    "pages/settings/tracking/event-options-selected-category",
    "pages/settings/tracking/event-options-selected-fonts-action",
    "pages/settings/tracking/event-options-selected-fonts-label-calligraphic",
    "pages/settings/tracking/event-options-selected-fonts-label-gothic",
    "pages/settings/tracking/event-options-selected-hide-answers-action",
    "pages/settings/tracking/event-options-selected-hide-answers-label-true",
    "pages/settings/tracking/event-options-selected-hide-answers-label-false",
};

// One row of kPlaceholders. Rows are written as brace lists, so the order of the fields matters:
// the path first, then the set of names. The row for "pages/profile-selector/profile-title" has
// the names "name" and "method", which fits its text "[[name]] <small>([[method]])</small>";
// dropping [[method]] from that text, or adding a third name to it, makes the comparison in
// StringsFileTest fail.
struct PlaceholderCase {
    // The full path from the top group down, since namedKeys adds no prefix to these as it does to
    // the tutorial keys. The row does not own the characters: it points at a string literal, which
    // lasts as long as the program, and a new row needs a string that lasts as long.
    const char* key;
    // The names without their double brackets. Because this is a set, neither the order nor the
    // number of uses counts: a text that shows [[name]] twice still has the one name "name".
    // Numbered names such as "%1" are compared as ordinary strings, so "%1" and "%2" are two
    // different names and their order in a translated sentence is free.
    QSet<QString> names;
};

// The placeholders each screen fills in: a text must hold exactly these, or a value is lost or a
// bracketed name shows on screen.
inline const std::vector<PlaceholderCase> kPlaceholders = {
    {"pages/new-3-system/system-recommended", {"%1"}},
    {"pages/new-4-groups/description-bottom", {"%1"}},
    {"pages/new-4-groups/item-label", {"%1", "%2"}},
    {"pages/new-6-name/name-default-sequential", {"%1"}},
    {"pages/game/hud/bar-label", {"%1", "%2"}},
    {"pages/game/hud/bar-label-completed", {"%1"}},
    {"pages/stats/description",
     {"title", "method", "alphabets", "system", "chars", "total", "percentage", "percentage-retention", "groups",
      "pick-right", "pick-wrong", "pick-accuracy", "first-play-time", "finished-time", "finish-play-time",
      "play-time"}},
    {"pages/stats/description-groups-some", {"groups"}},
    {"pages/stats/description-date-time", {"date", "time"}},
    {"pages/stats/description-long-time", {"hours", "minutes", "seconds"}},
    {"pages/profile-selector/profile-title", {"name", "method"}},
    {"pages/profile-selector/profile-description",
     {"alphabets", "system", "groups", "chars", "total", "percentage", "percentage-retention", "finished"}},
    {"pages/profile-selector/profile-description-groups-exclude", {"excludeGroups"}},
    {"pages/profile-selector/profile-description-groups-include", {"includeGroups"}},
    {"pages/profile-selector/profile-description-groups-some", {"includeGroups", "excludeGroups"}},
    {"pages/profile-selector/profile-description-finished", {"finished-date", "finished-time"}},
    {"pages/profile-selector/menu-delete", {"name"}},
    {"pages/profile-selector/menu-delete-confirm-message", {"name"}},
    {"pages/settings/groups-total-description", {"%1"}},
    {"generic/data-dir-unwritable/message", {"reason"}},
    {"generic/link-failed/message", {"address"}},
    {"pages/finish/description", {"chars"}},
    {"pages/finish/accuracy-value", {"percent"}},
    {"pages/finish/time-hours", {"hours", "minutes"}},
    {"pages/finish/time-minutes", {"minutes"}},
    {"pages/finish/time-seconds", {"seconds"}},
    {"pages/finish/next", {"next"}},
    {"pages/finish/next-alphabet", {"alphabet"}},
    {"pages/finish/next-groups", {"groups"}},
};

// Joins the four tables into full key paths, in the order plain, tutorial, tracking, placeholder.
// The list is built anew on each call, so a caller may change its copy. A table added to this
// header is not checked by the tests that walk this list until it gets a loop here as well.
inline QStringList namedKeys() {
    QStringList keys;
    // Each literal becomes a QString through the implicit conversion from const char*, which reads
    // the bytes as UTF-8. These paths are complete already and go in unchanged.
    for (const char* key : kPlainKeys)
        keys << key;
    // The tutorial table leaves out the path that its keys share, so it is put back here:
    // "message-match-wrong" becomes "pages/game/tutorial/message-match-wrong". The prefix has to
    // be a QString, as two character pointers cannot be added, and the sum is formed before the
    // append because + binds tighter than <<.
    for (const char* key : kTutorialKeys)
        keys << QString("pages/game/tutorial/") + key;
    // The analytics texts are held to the same rules as the screen texts: present, not blank and
    // without placeholders. Their stricter form, fit for an event id, is tested separately in
    // StringsFileTest.
    for (const char* key : kTrackingKeys)
        keys << key;
    // Only the path of each row is taken; the names are read from kPlaceholders directly by the
    // test that needs them. The reference avoids copying a set for each row.
    for (const auto& c : kPlaceholders)
        keys << c.key;
    // Duplicates are left in on purpose of the check in EveryKeyTheScreensReadHoldsText, which
    // compares the length of this list with the size of a set made from it. Removing them here
    // would leave that check nothing to find.
    return keys;
}

} // namespace tessaru::stringsfile
