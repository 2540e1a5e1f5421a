#pragma once

#include "AnalyticsClient.h"

namespace tessaru {

// A client that starts and then drops every report: for builds and runs that must not record usage.
class DroppingAnalyticsClient final : public AnalyticsClient {
public:
    void configure(AnalyticsSystem, const QString&, const QString&, const QString&) override {}
    bool start() override { return true; }
    void progressionEvent(ProgressionStatus, const QString&) override {}
    void designEvent(const QString&, double) override {}
};

} // namespace tessaru
