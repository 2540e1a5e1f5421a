#pragma once

#include <QDebug>
#include <QString>
#include <QStringList>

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

// The first value of a log call; it captures the call site, which names the caller's class and function.
struct LogText {
    template <class T>
    LogText(const T& value, std::source_location where = std::source_location::current())
        : text(toLogString(value)), where(where) {}
    QString text;
    std::source_location where;
};

// The static logging facility behind the global functions below.
class Console {
public:
    Console() = delete;
    // Writes one line at the level for the caller at `where` (unless its class is switched off).
    static void echo(const QString& text, LogLevel level, const std::source_location& where);
    // Switches the calling class's lines off for the rest of the run.
    static void logOff(const std::source_location& where);
};

namespace detail {
template <class... Rest> QString joinLogValues(const LogText& first, const Rest&... rest) {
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
inline void logOff(std::source_location where = std::source_location::current()) { Console::logOff(where); }

} // namespace tessaru
