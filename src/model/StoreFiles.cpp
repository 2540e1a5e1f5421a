/*
 * Handles the entries of a folder one at a time: identifying, writing, renaming and removing them.
 * writeWhole chains two steps, writeTemporary putting the full bytes under a new name beside the
 * target and replace renaming that name onto it. On Unix the rename swaps the files in one step;
 * elsewhere the old entry is removed first. The rename itself is made durable by syncFolder, which
 * writeWhole leaves to its caller. Methods share no state, apart from one random generator per
 * thread for the temporary names.
 */
#include "model/StoreFiles.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <random>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tessaru {

namespace {

#ifdef Q_OS_UNIX
// Reads errno, so call it straight after the failing call, before another system call can
// overwrite it.
QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// lstat describes a link itself rather than its target, so a dangling link still counts as an
// entry.
bool statEntry(const QString& path, struct stat& info) {
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

int64_t nanoseconds(const struct timespec& time) {
    return static_cast<int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}
#endif

// Six letters or digits, as the store's clean-up at start expects of a temporary's name.
QString randomSuffix() {
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // A generator must not be used by two threads at once, so each thread seeds its own.
    thread_local std::mt19937 generator{std::random_device{}()};
    // sizeof counts the closing zero: 62 characters make 63 bytes, so the last valid index is 61.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof letters) - 2);
    QString suffix;
    for (int i = 0; i < 6; ++i) {
        suffix += QLatin1Char(letters[pick(generator)]);
    }
    return suffix;
}

} // namespace

// Leaves out changedNs. Where the platform branch sets no device or inode, both stay 0 and size
// and modification time decide.
bool StoreFiles::Identity::sameContentAs(const Identity& other) const {
    return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
           modifiedNs == other.modifiedNs;
}

StoreFiles::Identity StoreFiles::identify(const QString& path) {
    Identity identity;
#ifdef Q_OS_UNIX
    struct stat info {};
    if (!statEntry(path, info)) {
        return identity;
    }
    identity.exists = true;
    identity.device = static_cast<uint64_t>(info.st_dev);
    identity.inode = static_cast<uint64_t>(info.st_ino);
    identity.size = static_cast<int64_t>(info.st_size);
    identity.modifiedNs = nanoseconds(info.st_mtim);
    identity.changedNs = nanoseconds(info.st_ctim);
#else
    const QFileInfo info(path);
    // exists() follows a link and is false for a dangling one, hence the second test.
    if (!info.exists() && !info.isSymLink()) {
        return identity;
    }
    identity.exists = true;
    identity.size = info.size();
    // Milliseconds scaled to nanoseconds: the unit matches the Unix branch, but steps are no finer
    // than a millisecond.
    identity.modifiedNs = info.lastModified(QTimeZone::UTC).toMSecsSinceEpoch() * 1'000'000;
    identity.changedNs = info.metadataChangeTime(QTimeZone::UTC).toMSecsSinceEpoch() * 1'000'000;
#endif
    return identity;
}

bool StoreFiles::hasEntry(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

bool StoreFiles::isLink(const QString& path) {
    return QFileInfo(path).isSymLink();
}

QString StoreFiles::writeTemporary(const QString& path, const QByteArray& bytes, QString& error) {
#ifdef Q_OS_UNIX
    // The new file takes the permissions of the one it replaces (through a link, its target's);
    // a first file gets the usual ones, as the umask leaves them.
    struct stat existing {};
    const bool hasMode = ::stat(QFile::encodeName(path).constData(), &existing) == 0 && S_ISREG(existing.st_mode);
    QString temporary;
    int fd = -1;
    // Only a name already taken leads to another try, up to 100 in all; any other error ends the
    // search at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = path + QLatin1Char('.') + randomSuffix();
        // O_EXCL makes the call fail when the name exists, even as a link, so no existing file is
        // opened or cut short.
        fd = ::open(QFile::encodeName(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            error = QStringLiteral("Could not create %1: %2").arg(temporary, systemError());
            return {};
        }
    }
    if (fd < 0) {
        error = QStringLiteral("Could not find a free temporary name beside %1").arg(path);
        return {};
    }
    // The umask filters the mode given to open: under umask 022 the file starts as 0644, and
    // fchmod is what restores a 0664. The mask drops the file type bits.
    bool ok = !hasMode || ::fchmod(fd, existing.st_mode & 07777) == 0;
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    // write may take only part of the data: if 4 of 10 bytes go out, the next round offers the
    // other 6. An empty array skips the loop and leaves an empty file.
    while (ok && left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            ok = false;
            break;
        }
        data += written;
        left -= written;
    }
    // The bytes must reach the disk before the caller renames the file, or a crash could leave the
    // final name on incomplete data.
    ok = ok && ::fdatasync(fd) == 0;
    if (!ok) {
        error = QStringLiteral("Could not write %1: %2").arg(temporary, systemError());
    }
    // close can still report a write error. It runs on failure too, so the descriptor is released,
    // and an earlier error message is kept.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = QStringLiteral("Could not write %1: %2").arg(temporary, systemError());
    }
    if (!ok) {
        ::unlink(QFile::encodeName(temporary).constData());
        return {};
    }
    return temporary;
#else
    const QString temporary = path + QLatin1Char('.') + randomSuffix();
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        error = QStringLiteral("Could not write %1: %2").arg(temporary, file.errorString());
        // The error text is taken before closing, and the file is closed before removal because
        // some platforms refuse to delete an open file.
        file.close();
        QFile::remove(temporary);
        return {};
    }
    return temporary;
#endif
}

// On Unix both names must be on one file system, which a temporary made beside its target
// satisfies.
bool StoreFiles::replace(const QString& from, const QString& to, QString& error) {
#ifdef Q_OS_UNIX
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        error = QStringLiteral("Could not replace %1: %2").arg(to, systemError());
        return false;
    }
    return true;
#else
    // QFile::rename does not overwrite an existing file, so the old entry has to go first.
    removeEntry(to);
    if (!QFile::rename(from, to)) {
        error = QStringLiteral("Could not replace %1").arg(to);
        return false;
    }
    return true;
#endif
}

bool StoreFiles::writeWhole(const QString& path, const QByteArray& bytes, QString& error) {
    const QString temporary = writeTemporary(path, bytes, error);
    if (temporary.isEmpty()) {
        return false;
    }
    if (!replace(temporary, path, error)) {
        removeEntry(temporary);
        return false;
    }
    return true;
}

QString StoreFiles::moveAside(const QString& path, const QString& infix, double wallMs) {
    // Casting NaN, infinity or a huge double to an integer is undefined; such a time becomes 0,
    // giving the stamp 19700101-000000-000.
    const qint64 ms = std::isfinite(wallMs) && std::fabs(wallMs) < 8.64e15 ? static_cast<qint64>(wallMs) : 0;
    const QString stamp = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    const QString base = path + infix + stamp;
    QString target = base;
    for (int n = 2; hasEntry(target) && n <= 1000; ++n) {
        target = base + QLatin1Char('-') + QString::number(n);
    }
    // The loop also ends when the names run out, so the last candidate, ending in -1000, is tested
    // once more.
    if (hasEntry(target)) {
        return {};
    }
#ifdef Q_OS_UNIX
    // The entry itself moves: a link stays a link (to the same target).
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) != 0) {
        return {};
    }
#else
    if (!QFile::rename(path, target)) {
        return {};
    }
#endif
    return target;
}

bool StoreFiles::syncFolder(const QString& directory) {
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
#else
    (void)directory;
    return true;
#endif
}

bool StoreFiles::removeEntry(const QString& path) {
#ifdef Q_OS_UNIX
    // An entry that is already gone counts as removed. unlink takes away a link, not its target.
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
#else
    return QFile::remove(path) || !hasEntry(path);
#endif
}

} // namespace tessaru
