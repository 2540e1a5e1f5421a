#pragma once

#include "AnalyticsClient.h"
#include "AnalyticsKeys.h"

#include <QString>

#include <memory>

namespace tessaru {

// Every usage report of the program goes through here. Screen views become progression events (the
// previous screen "complete", the new one "start"); everything else becomes a design event whose id is
// "category:action[:label]". When verbose, every report is logged at debug level; when simulated, or
// until the client has started, reports are only logged. Keys are handed to the client and never logged.
class AnalyticsUtils {
public:
    AnalyticsUtils() = delete;

    // Configures the client for both systems with the same build version, then starts it; the wrapper
    // is initialised only when the client accepts. A failure to start is caught and leaves it uninitialised.
    static void init(const QString& version, const QString& iosKey, const QString& iosSecret, const QString& androidKey,
                     const QString& androidSecret);
    static void init(const QString& version, const AnalyticsKeys& keys);

    static void trackScreenView(const QString& screen);
    // A null or empty label leaves the id at "category:action"; -1 stands for no value.
    static void trackEvent(const QString& category, const QString& action, const QString& label = {},
                           double value = -1);

    [[nodiscard]] static bool verbose();
    static void setVerbose(bool on);
    [[nodiscard]] static bool simulated();
    static void setSimulated(bool on);
    [[nodiscard]] static bool isInitialized();
    // The last screen reported; null before the first.
    [[nodiscard]] static QString lastScreen();

    // Replaces the client (the default is a FileAnalyticsClient on its default folder, made when first
    // needed). The wrapper is uninitialised again and forgets the last screen until init() runs.
    static void setClient(std::unique_ptr<AnalyticsClient> client);

    // Back to the state at start with the default client. For tests.
    static void reset();
};

} // namespace tessaru
