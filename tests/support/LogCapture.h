#pragma once

#include "foundation/Console.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <string>

namespace tessaru::testing_support {

// Captures the lines of the trace output while it lives; standard error has them again after.
class LogCapture {
public:
    LogCapture() {
        Console::setTraceSink([this](const QString& line) { m_lines << line; });
    }
    ~LogCapture() { Console::setTraceSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] const QStringList& lines() const { return m_lines; }
    // The number of lines that hold `text`.
    [[nodiscard]] int count(const QString& text) const {
        return static_cast<int>(
            std::count_if(m_lines.cbegin(), m_lines.cend(), [&](const QString& line) { return line.contains(text); }));
    }
    [[nodiscard]] bool contains(const QString& text) const { return count(text) > 0; }
    // All lines, one a line, for a failure message.
    [[nodiscard]] std::string text() const { return m_lines.join(QLatin1Char('\n')).toStdString(); }
    void clear() { m_lines.clear(); }

private:
    QStringList m_lines;
};

} // namespace tessaru::testing_support
