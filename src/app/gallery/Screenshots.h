#pragma once

#include <QString>
#include <QStringList>

namespace tessaru {

// Pictures of the game as a learner sees it, taken on a headless phone 360 × 780 units at 1× and
// 3× density: "<screen>-1x.png" and "<screen>-3x.png". The game runs on a temporary store seeded
// with one profile; nothing is reported to analytics.
class Screenshots {
public:
    Screenshots() = delete;

    [[nodiscard]] static QStringList screenNames();
    // Returns false, with the reason in `error`, when a screen cannot be reached or written.
    static bool writePngs(const QString& dir, QStringList& written, QString& error);
};

} // namespace tessaru
