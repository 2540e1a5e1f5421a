#pragma once

#include <QString>

namespace tessaru {

// The analytics service's keys: settings of the build (CMake cache variables of the names below), each
// overridden at run time by the environment variable of the same name when that is set. They are handed
// to the analytics client only: never logged, shown or written anywhere.
struct AnalyticsKeys {
    QString iosGameKey;       // TESSARU_ANALYTICS_IOS_GAME_KEY, 32 lower-case hex digits
    QString iosSecretKey;     // TESSARU_ANALYTICS_IOS_SECRET_KEY, 40
    QString androidGameKey;   // TESSARU_ANALYTICS_ANDROID_GAME_KEY, 32
    QString androidSecretKey; // TESSARU_ANALYTICS_ANDROID_SECRET_KEY, 40

    [[nodiscard]] static AnalyticsKeys fromBuild();
};

} // namespace tessaru
