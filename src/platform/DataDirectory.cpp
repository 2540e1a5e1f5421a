/*
 * Tests a folder by using it: a missing one is made with its parents, then a temporary file is
 * written inside, and the first failure becomes the returned sentence.
 */
#include "platform/DataDirectory.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

namespace tessaru {

QString DataDirectory::checkWritable(const QString& path) {
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    if (info.exists() && !info.isDir())
        return QStringLiteral("%1 is a file, not a folder.").arg(QDir::toNativeSeparators(path));
    if (!info.exists()) {
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(path.toStdString()), error);
        if (error) {
            return QStringLiteral("The folder %1 cannot be made: %2.")
                .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(error.message().c_str()));
        }
    }
    QTemporaryFile probe(QDir(path).filePath(QStringLiteral(".tessaru-write-check-XXXXXX")));
    // Writes are buffered, so a full disk may show only at the flush. The probe file is removed
    // when it goes out of scope.
    if (!probe.open() || probe.write("ok", 2) != 2 || !probe.flush()) {
        return QStringLiteral("The folder %1 cannot be written: %2.")
            .arg(QDir::toNativeSeparators(path), probe.errorString());
    }
    return {};
}

} // namespace tessaru
