#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tessaru {

// The page framework's part of the gallery: screenshots of a page slide, a dialog, a menu and a
// tooltip over information pages, at each density; returns the files written.
class GalleryPages {
public:
    GalleryPages() = delete;
    static QStringList writePngs(const QString& outDir, const QList<double>& densities = {1.0, 3.0});
};

} // namespace tessaru
