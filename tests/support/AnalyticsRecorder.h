#pragma once

#include "analytics/AnalyticsClient.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tessaru::testing_support {

// A design event as the analytics client received it.
struct DesignEvent {
    QString id;
    double value;
};

// What reached the analytics client. The client belongs to AnalyticsUtils once set, so the test
// keeps the record and reads it after any number of clients.
struct AnalyticsRecord {
    bool started{false};
    // Every call in order, as text: "configure ios 2.4.0 key secret", "start Main", "complete Main",
    // "design c:a:l 3".
    std::vector<QString> calls;
    // The screens: the names of progression starts.
    QStringList screens;
    std::vector<DesignEvent> events;
};

// An analytics client that records every call. Its start accepts, declines or throws.
class AnalyticsRecorder final : public AnalyticsClient {
public:
    enum class Start { Accept, Decline, Throw };

    explicit AnalyticsRecorder(std::shared_ptr<AnalyticsRecord> record, Start start = Start::Accept,
                               QString failure = QStringLiteral("start failed"))
        : m_record(std::move(record)), m_start(start), m_failure(std::move(failure)) {}

    void configure(AnalyticsSystem system, const QString& version, const QString& key, const QString& secret) override {
        m_record->calls.push_back(QStringLiteral("configure %1 %2 %3 %4")
                                      .arg(system == AnalyticsSystem::IOS ? "ios" : "android", version, key, secret));
    }
    bool start() override {
        if (m_start == Start::Throw)
            throw std::runtime_error(m_failure.toStdString());
        m_record->started = m_start == Start::Accept;
        return m_record->started;
    }
    void progressionEvent(ProgressionStatus status, const QString& name) override {
        const bool starts = status == ProgressionStatus::Start;
        m_record->calls.push_back((starts ? QStringLiteral("start ") : QStringLiteral("complete ")) + name);
        if (starts)
            m_record->screens << name;
    }
    void designEvent(const QString& id, double value) override {
        m_record->calls.push_back(QStringLiteral("design %1 %2").arg(id).arg(value));
        m_record->events.push_back({id, value});
    }

private:
    std::shared_ptr<AnalyticsRecord> m_record;
    Start m_start;
    QString m_failure;
};

} // namespace tessaru::testing_support
