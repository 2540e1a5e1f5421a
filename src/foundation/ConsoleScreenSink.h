#pragma once

#include <QString>

namespace tessaru {

// The on-screen log panel, implemented by the display layer: a word-wrapping text panel on top of the
// whole screen that ignores pointer input. The console opens it while useScreen is on and closes it when
// useScreen goes off or the sink is replaced.
class ConsoleScreenSink {
public:
    virtual ~ConsoleScreenSink() = default;
    virtual void openPanel() = 0;
    virtual void closePanel() = 0;
    // Appends the line and a line break and scrolls to the last line.
    virtual void appendLine(const QString& line) = 0;
};

} // namespace tessaru
