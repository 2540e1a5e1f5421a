#include "model/LocalStore.h"

#include "foundation/Clock.h"
#include "foundation/Console.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

#include <cmath>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tessaru {

namespace {

QString& directoryOverride() {
    static QString directory;
    return directory;
}

QByteArray encodeValue(const QJsonValue& value) {
    if (value.isObject()) {
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    }
    if (value.isArray()) {
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    }
    // A scalar is encoded as the single element of an array, without the brackets.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

// Makes the folder's entries (the renamed file) durable as well as the file's bytes.
void syncDirectory(const QString& directory) {
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        warn("Could not open the store folder to sync it:", directory);
        return;
    }
    if (::fsync(fd) != 0) {
        warn("Could not sync the store folder:", directory);
    }
    ::close(fd);
#else
    (void)directory;
#endif
}

} // namespace

LocalStore::LocalStore(QString name, Validator validator)
    : m_name(std::move(name)), m_directory(dataDirectory()), m_validator(std::move(validator)) {
    load();
}

void LocalStore::setDataDirectory(const QString& directory) {
    directoryOverride() = directory;
}

QString LocalStore::dataDirectory() {
    if (!directoryOverride().isEmpty()) {
        return directoryOverride();
    }
    const QString fromEnvironment = qEnvironmentVariable("TESSARU_DATA_DIR");
    if (!fromEnvironment.isEmpty()) {
        return fromEnvironment;
    }
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString LocalStore::filePath() const {
    return QDir(m_directory).filePath(m_name + QStringLiteral(".json"));
}

QString LocalStore::backupPath() const {
    return filePath() + QStringLiteral(".bak");
}

void LocalStore::load() {
    if (!QDir().mkpath(m_directory)) {
        error("Could not create the store folder", m_directory);
    }
    const QString path = filePath();
    const bool hasFile = QFileInfo::exists(path);
    if (hasFile) {
        if (readDocument(path, m_data)) {
            return;
        }
        m_hadUnreadableData = true;
        if (!moveAside(path)) {
            // Writing now would replace the only copy of that data.
            m_writeBlocked = true;
            error("Store", m_name, "will not be written: its unreadable file could not be moved aside.");
        }
    }

    const QString backup = backupPath();
    if (QFileInfo::exists(backup)) {
        if (readDocument(backup, m_data)) {
            m_restoredPreviousGeneration = true;
            if (!hasFile) {
                m_hadUnreadableData = true;
                warn("Store file", path, "is missing; using its previous generation.");
            }
            info("Store", m_name, "loaded its previous generation from", backup);
            if (!m_writeBlocked) {
                flush();
            }
            return;
        }
        m_hadUnreadableData = true;
        if (!moveAside(backup)) {
            m_writeBlocked = true;
            error("Store", m_name, "will not be written: its unreadable backup could not be moved aside.");
        }
    }
    m_data = QJsonObject();
    m_sizeInBytes = 0;
}

bool LocalStore::readDocument(const QString& path, QJsonObject& result) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error("Could not open store file", path, ":", file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error("Could not read store file", path, ":", file.errorString());
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        error("Store file", path, "is not a JSON object:", parseError.errorString(), "at", parseError.offset);
        return false;
    }
    const QJsonObject content = document.object();
    if (m_validator && !m_validator(content)) {
        error("Store file", path, "does not hold a valid store.");
        return false;
    }
    result = content;
    m_sizeInBytes = bytes.size();
    return true;
}

bool LocalStore::moveAside(const QString& path) {
    const double wall = Clock::wallMs();
    const qint64 ms = std::isfinite(wall) && std::fabs(wall) < 8.64e15 ? static_cast<qint64>(wall) : 0;
    const QString stamp = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    const QString base = path + QStringLiteral(".corrupt-") + stamp;
    QString target = base;
    for (int n = 2; QFileInfo::exists(target) && n <= 1000; ++n) {
        target = base + QLatin1Char('-') + QString::number(n);
    }
    if (QFileInfo::exists(target) || !QFile::rename(path, target)) {
        error("Could not move the unreadable store file", path, "aside.");
        return false;
    }
    error("Moved the unreadable store file", path, "aside as", target);
    return true;
}

void LocalStore::setValue(const QString& key, const QJsonValue& value) {
    m_data.insert(key, value);
    m_encoded.remove(key);
}

LocalStore::Encoded& LocalStore::listEncoding(const QString& key) {
    Encoded& encoded = m_encoded[key];
    const qsizetype size = m_data.value(key).toArray().size();
    if (!encoded.isList || encoded.items.size() != size) {
        encoded = Encoded{true, {}, QList<QByteArray>(size)};
    }
    return encoded;
}

void LocalStore::appendToList(const QString& key, const QJsonValue& item) {
    Encoded& encoded = listEncoding(key);
    // Taken out and put back so that the array is changed in place, not copied.
    QJsonArray list = m_data.take(key).toArray();
    list.append(item);
    m_data.insert(key, list);
    encoded.items.append(QByteArray());
}

void LocalStore::replaceInList(const QString& key, qsizetype index, const QJsonValue& item) {
    Encoded& encoded = listEncoding(key);
    if (index < 0 || index >= encoded.items.size()) {
        error("No element", index, "in the list", key);
        return;
    }
    QJsonArray list = m_data.take(key).toArray();
    list.replace(index, item);
    m_data.insert(key, list);
    encoded.items[index] = QByteArray();
}

void LocalStore::removeFromList(const QString& key, qsizetype index) {
    Encoded& encoded = listEncoding(key);
    if (index < 0 || index >= encoded.items.size()) {
        error("No element", index, "in the list", key);
        return;
    }
    QJsonArray list = m_data.take(key).toArray();
    list.removeAt(index);
    m_data.insert(key, list);
    encoded.items.removeAt(index);
}

QByteArray LocalStore::encodeDocument() {
    QByteArray out;
    out.reserve(m_sizeInBytes + 4096);
    out += '{';
    for (auto it = m_data.constBegin(); it != m_data.constEnd(); ++it) {
        if (it != m_data.constBegin()) {
            out += ',';
        }
        out += encodeValue(QJsonValue(it.key()));
        out += ':';
        const QJsonValue value = it.value();
        if (!value.isArray()) {
            Encoded& encoded = m_encoded[it.key()];
            if (encoded.isList || encoded.whole.isNull()) {
                encoded = Encoded{false, encodeValue(value), {}};
            }
            out += encoded.whole;
            continue;
        }
        Encoded& encoded = listEncoding(it.key());
        const QJsonArray list = value.toArray();
        out += '[';
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (i > 0) {
                out += ',';
            }
            if (encoded.items[i].isNull()) {
                encoded.items[i] = encodeValue(list.at(i));
            }
            out += encoded.items[i];
        }
        out += ']';
    }
    out += '}';
    return out;
}

bool LocalStore::flush() {
    if (m_writeBlocked) {
        error("Store", m_name, "is not written, to keep its unreadable file.");
        return false;
    }
    return writeFile(encodeDocument());
}

void LocalStore::keepBackup() const {
    const QString path = filePath();
    const QString backup = backupPath();
#ifdef Q_OS_UNIX
    // A second link to the current generation, renamed over the old backup: no bytes are copied,
    // and there is never a moment without a backup.
    const QByteArray pathName = QFile::encodeName(path);
    const QByteArray backupName = QFile::encodeName(backup);
    const QByteArray stagingName = QFile::encodeName(backup + QStringLiteral(".new"));
    ::unlink(stagingName.constData());
    if (::link(pathName.constData(), stagingName.constData()) == 0) {
        if (::rename(stagingName.constData(), backupName.constData()) != 0) {
            warn("Could not replace the backup", backup);
            ::unlink(stagingName.constData());
        }
        return;
    }
    if (errno == ENOENT) {
        return; // no current generation: the backup stays as it is
    }
#endif
    QFile current(path);
    if (!current.exists()) {
        return;
    }
    if (!current.open(QIODevice::ReadOnly)) {
        warn("Could not read", path, "to back it up:", current.errorString());
        return;
    }
    QSaveFile copy(backup);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(current.readAll()) < 0 || !copy.commit()) {
        warn("Could not write the backup", backup, ":", copy.errorString());
    }
}

bool LocalStore::writeFile(const QByteArray& bytes) {
    const QString path = filePath();
    keepBackup();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error("Could not open", path, "for writing:", file.errorString());
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        error("Could not write", path, ":", file.errorString());
        file.cancelWriting();
        return false;
    }
#ifdef Q_OS_UNIX
    // The bytes are on disk before the rename makes them the store.
    if (::fsync(file.handle()) != 0) {
        warn("Could not sync", path);
    }
#endif
    if (!file.commit()) {
        error("Could not replace", path, ":", file.errorString());
        return false;
    }
    syncDirectory(m_directory);
    m_sizeInBytes = bytes.size();
    return true;
}

} // namespace tessaru
