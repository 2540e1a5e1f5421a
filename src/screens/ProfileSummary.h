#pragma once

#include <QString>
#include <QTime>

namespace tessaru {

class LearningProfile;

// The two texts that sum a stored profile up in the profile selector, as styled-text markup: the
// title (name and method) and the description (alphabets, system, groups, progress, completion).
// Every value put in is escaped, so names always show literally.
class ProfileSummary {
public:
    ProfileSummary() = delete;

    [[nodiscard]] static QString title(const LearningProfile& profile);
    // A profile name made safe to put into markup: escaped, and isolated for the bidirectional
    // layout, so that right-to-left text or direction marks in it never move the text around it.
    [[nodiscard]] static QString nameMarkup(const QString& name);
    // Reads the profile's eligible characters (computed once for a fresh profile).
    [[nodiscard]] static QString description(LearningProfile& profile);

    // The groups line: all, all but some, only some, or some without others.
    [[nodiscard]] static QString groupsText(const LearningProfile& profile);
    // Practice, completed on a date at a time, or not completed yet.
    [[nodiscard]] static QString finishedText(const LearningProfile& profile);
    // 12-hour clock: "12:05 AM", "12:30 PM", "9:07 PM".
    [[nodiscard]] static QString timeOfDay(const QTime& time);
    // `part` of `whole` in percent with one decimal; "0.0" when the whole is 0.
    [[nodiscard]] static QString percentage(double part, double whole);
};

} // namespace tessaru
