#pragma once

#include <QString>

namespace tessaru {

// Where the application's asset files (data, fonts, icons, pictures) are: the build's assets
// folder unless the application names another one at start-up.
class AssetPaths {
public:
    AssetPaths() = delete;

    static void setAssetsDir(const QString& dir);
    [[nodiscard]] static QString assetsDir();
    // The path of a file given relative to the assets folder ("icons/play.svg").
    [[nodiscard]] static QString path(const QString& relative);
};

} // namespace tessaru
