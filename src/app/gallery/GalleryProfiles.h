#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tessaru {

// The profile screens' part of the gallery: the profile selector with three stored profiles, its
// menu and its delete dialog, and the settings page at its top and end, at each density; returns
// the files written. Works on a store in a temporary folder and leaves the shared state as found.
class GalleryProfiles {
public:
    GalleryProfiles() = delete;
    static QStringList writePngs(const QString& outDir, const QList<double>& densities = {1.0, 3.0});
};

} // namespace tessaru
