#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tessaru {

// Screenshots of the screens as a learner meets them: the main menu (fresh and with a stored
// profile), the about page and each page of the new-game wizard, on a 360 × 780 unit phone at each
// density, with the real script, a throw-away profile store and analytics simulated. Returns the
// files written ("screens-<name>-<density>x.png").
class GalleryScreens {
public:
    GalleryScreens() = delete;
    static QStringList writePngs(const QString& outDir, const QList<double>& densities = {1.0, 3.0});
};

} // namespace tessaru
