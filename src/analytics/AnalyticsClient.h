#pragma once

#include <QString>

namespace tessaru {

enum class AnalyticsSystem { IOS, Android };

// The status of a progression event, with the service's numbers.
enum class ProgressionStatus { Start = 1, Complete = 2 };

// The analytics service's client as the program uses it. Every call is synchronous and its effect is
// never checked after start().
class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;

    // The configuration for one system; given for both systems before start().
    virtual void configure(AnalyticsSystem system, const QString& buildVersion, const QString& gameKey,
                           const QString& secretKey) = 0;
    // True when the client accepted its configuration, false when it declines (for instance on a system
    // it does not support). May throw std::exception when starting fails.
    virtual bool start() = 0;
    virtual void progressionEvent(ProgressionStatus status, const QString& name) = 0;
    virtual void designEvent(const QString& eventId, double value) = 0;
};

} // namespace tessaru
