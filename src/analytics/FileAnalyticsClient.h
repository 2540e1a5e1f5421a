#pragma once

#include "AnalyticsClient.h"

#include <QJsonObject>

namespace tessaru {

// The default client: appends the start and every progression and design event as one JSON object per
// line to "analytics.jsonl" in a folder. Keys are not kept or written; a line holds the event, the
// system, the build version and the wall-clock time. Declines to start when the file cannot be written.
class FileAnalyticsClient final : public AnalyticsClient {
public:
    static constexpr const char* FILE_NAME{"analytics.jsonl"};

    explicit FileAnalyticsClient(QString folder = defaultFolder());

    // TESSARU_DATA_DIR when set, else the application-data folder.
    [[nodiscard]] static QString defaultFolder();
    [[nodiscard]] QString filePath() const;

    void configure(AnalyticsSystem system, const QString& buildVersion, const QString& gameKey,
                   const QString& secretKey) override;
    bool start() override;
    void progressionEvent(ProgressionStatus status, const QString& name) override;
    void designEvent(const QString& eventId, double value) override;

private:
    // Adds the system, version and time to the event and writes it as one line.
    bool append(QJsonObject line);

    QString m_folder;
    QString m_iosVersion;
    QString m_androidVersion;
    bool m_started{false};
    bool m_reportedWriteFailure{false};
};

} // namespace tessaru
