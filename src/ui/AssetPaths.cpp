/*
 * Keeps one folder string for the whole process, set from TESSARU_ASSETS_DIR on first use, and
 * resolves names against its current value.
 */
#include "ui/AssetPaths.h"

#include <QDir>

namespace tessaru {

namespace {
QString& folder() {
    static QString dir = QStringLiteral(TESSARU_ASSETS_DIR);
    return dir;
}
} // namespace

void AssetPaths::setAssetsDir(const QString& dir) {
    folder() = dir;
}

QString AssetPaths::assetsDir() {
    return folder();
}

QString AssetPaths::path(const QString& relative) {
    // An absolute path comes back unchanged.
    return QDir(folder()).filePath(relative);
}

} // namespace tessaru
