#pragma once

#include "pages/ScrollingInfoPage.h"

#include <QDateTime>
#include <QString>

namespace tessaru {

class LearningProfile;

// The current profile's settings and play statistics as one text, taken when the page is made
// (it does not change while shown) and laid out a frame after the one that starts the slide, with
// the page's preparation, so that the tap's frame does not lay out text too. The footer's back
// button goes back to the game, its right button opens the kana chart. The text scrolls between
// the bars when it is taller than the room there.
class StatsPage : public ScrollingInfoPage {
public:
    StatsPage();
    ~StatsPage() override;

    void dispose() override;

    // The description for a profile: every placeholder of "pages/stats/description" filled in one
    // pass, the profile's name escaped so that it shows as typed.
    [[nodiscard]] static QString describe(LearningProfile& profile);
    // A wall-clock moment (ms since 1970) as the locale's date and a 12-hour time; "-" for 0.
    [[nodiscard]] static QString dateTimeText(double ms);
    // "12:05 AM", "12:30 PM", "1:07 PM".
    [[nodiscard]] static QString timeText(const QTime& time);
    // A play duration in ms as hours, minutes and seconds; "-" for 0.
    [[nodiscard]] static QString durationText(double ms);

protected:
    // Lays out the scroll view at the size the page was made for.
    void init() override;
    // "Kana chart": the current profile's chart on top.
    void onClickFooterButtonRight() override;

private:
    void showDescription();

    QString m_pendingDescription;
    // Set while the description waits for its frame (also the key of that request).
    bool m_descriptionPending{false};
};

} // namespace tessaru
