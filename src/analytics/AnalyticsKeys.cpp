/*
 * Gathers the four keys from build macros and the environment, with an empty string for a macro
 * the build does not define.
 */
#include "AnalyticsKeys.h"

#include <QtGlobal>

#ifndef TESSARU_ANALYTICS_IOS_GAME_KEY
#define TESSARU_ANALYTICS_IOS_GAME_KEY ""
#endif
#ifndef TESSARU_ANALYTICS_IOS_SECRET_KEY
#define TESSARU_ANALYTICS_IOS_SECRET_KEY ""
#endif
#ifndef TESSARU_ANALYTICS_ANDROID_GAME_KEY
#define TESSARU_ANALYTICS_ANDROID_GAME_KEY ""
#endif
#ifndef TESSARU_ANALYTICS_ANDROID_SECRET_KEY
#define TESSARU_ANALYTICS_ANDROID_SECRET_KEY ""
#endif

namespace tessaru {

namespace {
// A variable that is set but empty still counts as set and replaces the built-in key with an empty
// one.
QString setting(const char* name, const char* built) {
    return qEnvironmentVariableIsSet(name) ? qEnvironmentVariable(name) : QString::fromUtf8(built);
}
} // namespace

AnalyticsKeys AnalyticsKeys::fromBuild() {
    // The order must match the fields of AnalyticsKeys: all are QString, so a swap would still
    // compile.
    return {setting("TESSARU_ANALYTICS_IOS_GAME_KEY", TESSARU_ANALYTICS_IOS_GAME_KEY),
            setting("TESSARU_ANALYTICS_IOS_SECRET_KEY", TESSARU_ANALYTICS_IOS_SECRET_KEY),
            setting("TESSARU_ANALYTICS_ANDROID_GAME_KEY", TESSARU_ANALYTICS_ANDROID_GAME_KEY),
            setting("TESSARU_ANALYTICS_ANDROID_SECRET_KEY", TESSARU_ANALYTICS_ANDROID_SECRET_KEY)};
}

} // namespace tessaru
