/*
 * Writes each report as one line of JSON at the end of a file in the given folder. configure()
 * stores the versions, and start() creates the folder and writes a first line to find out whether
 * writing works. Both kinds of event go through append(), which adds system, version and time and
 * writes nothing until start() has been called and has its folder.
 */
#include "FileAnalyticsClient.h"

#include "foundation/Clock.h"
#include "foundation/Console.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QSysInfo>

#include <cmath>
#include <utility>

namespace tessaru {

FileAnalyticsClient::FileAnalyticsClient(QString folder) : m_folder(std::move(folder)) {}

QString FileAnalyticsClient::defaultFolder() {
    // An empty variable is treated like an unset one.
    const QString fromEnvironment = qEnvironmentVariable("TESSARU_DATA_DIR");
    return fromEnvironment.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                     : fromEnvironment;
}

QString FileAnalyticsClient::filePath() const {
    return QDir(m_folder).filePath(QString::fromLatin1(FILE_NAME));
}

void FileAnalyticsClient::configure(AnalyticsSystem system, const QString& buildVersion, const QString& gameKey,
                                    const QString& secretKey) {
    // The keys authenticate with a remote service; a local file has no use for them and must not hold them.
    (void)gameKey;
    (void)secretKey;
    (system == AnalyticsSystem::IOS ? m_iosVersion : m_androidVersion) = buildVersion;
}

bool FileAnalyticsClient::start() {
    // mkpath also creates missing parents and succeeds when the folder already exists.
    if (m_folder.isEmpty() || !QDir().mkpath(m_folder)) {
        return false;
    }
    // append() refuses to write while this is false, so it is set before the first line and then
    // replaced by that line's outcome. If the write fails, later events are dropped.
    m_started = true;
    m_started = append({{QStringLiteral("event"), QStringLiteral("start")}});
    return m_started;
}

void FileAnalyticsClient::progressionEvent(ProgressionStatus status, const QString& name) {
    append({{QStringLiteral("event"), QStringLiteral("progression")},
            {QStringLiteral("status"),
             status == ProgressionStatus::Start ? QStringLiteral("start") : QStringLiteral("complete")},
            {QStringLiteral("name"), name}});
}

// NaN and infinity are written as null; the -1 for no value stays a number.
void FileAnalyticsClient::designEvent(const QString& eventId, double value) {
    // JSON has no non-finite numbers.
    append({{QStringLiteral("event"), QStringLiteral("design")},
            {QStringLiteral("id"), eventId},
            {QStringLiteral("value"), std::isfinite(value) ? QJsonValue(value) : QJsonValue()}});
}

bool FileAnalyticsClient::append(QJsonObject line) {
    if (!m_started) {
        return false;
    }
    // Systems other than iOS, desktops included, record the Android version.
    const bool onIOS = QSysInfo::productType() == QLatin1String("ios");
    line.insert(QStringLiteral("system"), QSysInfo::productType());
    line.insert(QStringLiteral("version"), onIOS ? m_iosVersion : m_androidVersion);
    line.insert(QStringLiteral("time"), Clock::wallMs());
    QFile file(filePath());
    // Compact JSON contains no line breaks, so the newline marks the end of a record.
    const QByteArray bytes = QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
    // The write is buffered, so a full disk may show only at flush().
    const bool written =
        file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(bytes) == bytes.size() && file.flush();
    // Warns once per client object; later failures show only in the return value.
    if (!written && !m_reportedWriteFailure) {
        m_reportedWriteFailure = true;
        warn("Cannot write analytics events to", filePath(), ":", file.errorString());
    }
    return written;
}

} // namespace tessaru
