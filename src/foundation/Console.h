#pragma once

#include "ConsoleScreenSink.h"

#include <QDebug>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <source_location>
#include <type_traits>

namespace tessaru {

enum class LogLevel { Log, Info, Debug, Warning, Error };

// Turns one logged value into text.
template <class T> QString toLogString(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    } else if constexpr (std::is_arithmetic_v<T>) {
        return QString::number(value);
    } else if constexpr (std::is_convertible_v<T, QString>) {
        return QString(value);
    } else if constexpr (std::is_enum_v<T>) {
        return QString::number(static_cast<long long>(value));
    } else {
        QString text;
        QDebug(&text).noquote().nospace() << value;
        return text;
    }
}

// The static logging facility behind the global functions below. A line is
// "{prefix}{group indentation}[{frame}] {class}.{function}() :: {text}"; the caller comes from the call
// site. Release builds write no line because stage 1 switches the outputs off; with every output off a
// line costs no formatting. Single (user-interface) thread.
class Console {
public:
    Console() = delete;

    using LineSink = std::function<void(const QString& line)>;

    static constexpr QStringView PARAM_CURRENT_FRAME{u"[[current-frame]]"};
    static constexpr QStringView PARAM_PACKAGE_NAME{u"[[package]]"};
    static constexpr QStringView PARAM_CLASS_NAME{u"[[class]]"};
    static constexpr QStringView PARAM_FUNCTION_NAME{u"[[function]]"};
    static constexpr QStringView PARAM_OUTPUT{u"[[output]]"};
    static constexpr QStringView PARAM_CURRENT_FRAME_FORMAT{u"00000"};
    static constexpr QStringView PARAM_TIME_NAME{u"[[time-name]]"};
    static constexpr QStringView PARAM_TIME_VALUE{u"[[time-value]]"};
    static constexpr QStringView PARAM_GROUP_NAME{u"[[group]]"};
    static constexpr QStringView LOG_STATE_ON{u"on"};
    static constexpr QStringView LOG_STATE_OFF{u"off"};
    static constexpr QStringView ECHO_FORMAT_FULL{
        u"[[[current-frame]]] [[package]].[[class]].[[function]]() :: [[output]]"};
    static constexpr QStringView ECHO_FORMAT_SHORT{u"[[[current-frame]]] [[class]].[[function]]() :: [[output]]"};
    static constexpr QStringView TIME_FORMAT{u"[[time-name]]: [[time-value]]ms"};
    static constexpr QStringView GROUP_START_FORMAT{u"[[group]] \\\\\\ -------"};
    static constexpr QStringView GROUP_END_FORMAT{u"[[group]] //// -------"};

    // The changeable texts; assign through the reference (Console::prefixInfo() = "..."). Defaults as above.
    static QString& prefixDebug();
    static QString& prefixInfo();
    static QString& prefixWarning();
    static QString& prefixError();
    static QString& prefixLog();
    static QString& groupPrefix();
    static QString& echoFormat();
    static QString& timeFormat();
    static QString& groupStartFormat();
    static QString& groupEndFormat();

    // Outputs: the debug-trace output (standard error unless a trace sink is set; on at first), the
    // on-screen panel (off) and the hosting script console (off; there is no script host, so every line
    // then also writes a line to the trace output saying the host console could not be called).
    [[nodiscard]] static bool useTrace();
    static void setUseTrace(bool on);
    [[nodiscard]] static bool useScreen();
    static void setUseScreen(bool on);
    [[nodiscard]] static bool useJS();
    static void setUseJS(bool on);
    // Whether any output is on; when none is, echo returns before formatting.
    [[nodiscard]] static bool hasOutput();
    // Whether a line logged at `where` would be written: an output is on and the caller's class is not
    // switched off. For a caller that would otherwise build a costly text for nothing.
    [[nodiscard]] static bool writes(const std::source_location& where = std::source_location::current());

    // Writes one line at the level for the caller at `where` (unless its class is switched off).
    static void echo(const QString& text, LogLevel level, const std::source_location& where);
    // Logs "Log is now set to OFF" for the calling class, then switches its lines off for the rest of the run.
    static void logOff(const std::source_location& where);
    // "on" or "off" for a class key "{package}::{class}".
    [[nodiscard]] static QString logState(const QString& classKey);

    // Remembers the millisecond clock under `name`.
    static void time(const QString& name);
    // Logs the milliseconds since time(name) under `message` (or `name`) and forgets `name`; nothing if unknown.
    static void timeEnd(const QString& name, const QString& message = {},
                        std::source_location where = std::source_location::current());
    // Logs the start line of a group, then indents every further line by groupPrefix until groupEnd().
    static void group(const QString& name = {}, std::source_location where = std::source_location::current());
    // Closes the innermost group and logs its end line; nothing when no group is open.
    static void groupEnd(std::source_location where = std::source_location::current());
    [[nodiscard]] static int openGroupCount();
    // Logs "STACK TRACE :" and one "   --> " line per frame of the caller's stack.
    static void logStackTrace(std::source_location where = std::source_location::current());

    // The frame counter: grows by one on every FrameTicker tick from the facility's first use.
    [[nodiscard]] static int32_t currentFrame();
    // The frame number as lines show it: five digits, zero-padded, the last five when longer.
    [[nodiscard]] static QString formatFrameNumber(int32_t frame);

    // Where trace lines go; an empty sink restores standard error. Tests capture lines here.
    static void setTraceSink(LineSink sink);
    // The on-screen panel (not owned; the display layer clears it before the sink dies). Opened at once
    // when useScreen is already on.
    static void setScreenSink(ConsoleScreenSink* sink);
    [[nodiscard]] static ConsoleScreenSink* screenSink();

    // Back to the state at start: switches, timers, groups, frame counter, texts and outputs; the
    // sinks stay. For tests.
    static void reset();
};

// The first value of a log call; it captures the call site, which names the caller's class and function.
// With every output off nothing is written, so the value is not turned into text.
struct LogText {
    template <class T>
    LogText(const T& value, std::source_location where = std::source_location::current()) : where(where) {
        if (Console::hasOutput())
            text = toLogString(value);
    }
    QString text;
    std::source_location where;
};

namespace detail {
template <class... Rest> QString joinLogValues(const LogText& first, const Rest&... rest) {
    if (!Console::hasOutput())
        return {};
    QString line = first.text;
    ((line += QLatin1Char(' '), line += toLogString(rest)), ...);
    return line;
}
} // namespace detail

// The global log functions: each joins its values with one blank and logs them for the caller.
template <class... Rest> void log(const LogText& first, const Rest&... rest) {
    Console::echo(detail::joinLogValues(first, rest...), LogLevel::Log, first.where);
}
template <class... Rest> void info(const LogText& first, const Rest&... rest) {
    Console::echo(detail::joinLogValues(first, rest...), LogLevel::Info, first.where);
}
template <class... Rest> void debug(const LogText& first, const Rest&... rest) {
    Console::echo(detail::joinLogValues(first, rest...), LogLevel::Debug, first.where);
}
template <class... Rest> void warn(const LogText& first, const Rest&... rest) {
    Console::echo(detail::joinLogValues(first, rest...), LogLevel::Warning, first.where);
}
template <class... Rest> void error(const LogText& first, const Rest&... rest) {
    Console::echo(detail::joinLogValues(first, rest...), LogLevel::Error, first.where);
}
inline void logOff(std::source_location where = std::source_location::current()) {
    Console::logOff(where);
}

} // namespace tessaru
