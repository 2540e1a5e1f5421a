/*
 * Filters, formats and writes log lines, with everything it remembers held in one State object
 * created on first use. A line passes through echo(), which drops it when no output is on or the
 * caller's class is switched off, then builds the text from the templates and hands it to
 * writeLine() for the outputs that are on. Timers and groups log through echo() too, so the same
 * filter covers them, while their bookkeeping goes on even when nothing is written.
 */
#include "Console.h"

#include "Clock.h"
#include "DebugUtils.h"
#include "FrameTicker.h"
#include "StringUtils.h"

#include <QHash>
#include <QSet>

#include <cstdio>
#include <initializer_list>
#include <unordered_map>
#include <utility>

namespace tessaru {

namespace {

// Grouped so that reset() can restore the defaults with one assignment. That assignment is made in
// place, so references handed out by the accessors stay valid and then show the defaults.
struct Texts {
    QString prefixDebug{QStringLiteral("[D] ")};
    QString prefixInfo{QStringLiteral("[i] ")};
    QString prefixWarning{QStringLiteral("/!\\ ")};
    QString prefixError{QStringLiteral("(X) ")};
    QString prefixLog{QStringLiteral("--- ")};
    QString groupPrefix{QStringLiteral("  ")};
    QString echoFormat{Console::ECHO_FORMAT_SHORT.toString()};
    QString timeFormat{Console::TIME_FORMAT.toString()};
    QString groupStartFormat{Console::GROUP_START_FORMAT.toString()};
    QString groupEndFormat{Console::GROUP_END_FORMAT.toString()};
};

struct Caller {
    StackFrame frame;
    QString classKey;
};

struct State {
    Texts texts;
    bool useTrace{true};
    bool useScreen{false};
    bool useJS{false};
    QSet<QString> offKeys;
    QHash<QString, int64_t> timers;
    QStringList groups;
    // Counted unsigned so that the wrap after 2^32 ticks is defined; read as the signed 32-bit counter.
    uint32_t frames{0};
    Console::LineSink traceSink;
    ConsoleScreenSink* screen{nullptr};
    // Keyed by the call site's function-name text, which lives for the whole run.
    std::unordered_map<const char*, Caller> callers;
    // A sink that logs while a line is written would otherwise recurse.
    bool writing{false};

    // The callback captures this, so the object must stay at one address: copying is deleted, and
    // the destructor unregisters the callback.
    State() {
        FrameTicker::add(this, [this] { ++frames; });
    }
    ~State() { FrameTicker::remove(this); }
    State(const State&) = delete;
    State& operator=(const State&) = delete;
};

// Created on the first use of the facility, which is when the frame counter starts.
State& state() {
    static State instance;
    return instance;
}

// Parses a function name once and then finds the result by the pointer, not by the characters. Two
// pointers to equal text would merely give two entries with the same class key. Entries are not
// erased, and unordered_map keeps references valid when it grows, so echo() can hold the result
// while further callers are added.
const Caller& callerOf(State& s, const std::source_location& where) {
    const char* name = where.function_name();
    auto found = s.callers.find(name);
    if (found == s.callers.end()) {
        StackFrame frame =
            (name != nullptr && *name != '\0') ? DebugUtils::frameFromFunctionName(name) : StackFrame::unknown();
        // Computed before the frame is moved into the map, after which its strings can no longer
        // be relied on.
        QString key = frame.classKey();
        found = s.callers.emplace(name, Caller{std::move(frame), std::move(key)}).first;
    }
    return found->second;
}

// Returns a reference, so the fallback for a value outside the enumeration has to be static.
const QString& prefixOf(const Texts& texts, LogLevel level) {
    static const QString none;
    switch (level) {
    case LogLevel::Log:
        return texts.prefixLog;
    case LogLevel::Info:
        return texts.prefixInfo;
    case LogLevel::Debug:
        return texts.prefixDebug;
    case LogLevel::Warning:
        return texts.prefixWarning;
    case LogLevel::Error:
        return texts.prefixError;
    }
    return none;
}

void trace(const State& s, const QString& line) {
    if (s.traceSink) {
        s.traceSink(line);
    } else {
        std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    }
}

// Lines logged by a sink during a write are dropped, not queued. The flag covers all outputs, so a
// panel that logs from appendLine() cannot reach the trace output either.
void writeLine(State& s, const QString& line) {
    if (s.writing) {
        return;
    }
    s.writing = true;
    if (s.useTrace) {
        trace(s, line);
    }
    if (s.useScreen && s.screen != nullptr) {
        s.screen->appendLine(line);
    }
    if (s.useJS) {
        trace(s, QStringLiteral("Could not call the host console: this platform has no script bridge."));
    }
    s.writing = false;
}

} // namespace

QString& Console::prefixDebug() {
    return state().texts.prefixDebug;
}
QString& Console::prefixInfo() {
    return state().texts.prefixInfo;
}
QString& Console::prefixWarning() {
    return state().texts.prefixWarning;
}
QString& Console::prefixError() {
    return state().texts.prefixError;
}
QString& Console::prefixLog() {
    return state().texts.prefixLog;
}
QString& Console::groupPrefix() {
    return state().texts.groupPrefix;
}
QString& Console::echoFormat() {
    return state().texts.echoFormat;
}
QString& Console::timeFormat() {
    return state().texts.timeFormat;
}
QString& Console::groupStartFormat() {
    return state().texts.groupStartFormat;
}
QString& Console::groupEndFormat() {
    return state().texts.groupEndFormat;
}

bool Console::useTrace() {
    return state().useTrace;
}
void Console::setUseTrace(bool on) {
    state().useTrace = on;
}
bool Console::useJS() {
    return state().useJS;
}
void Console::setUseJS(bool on) {
    state().useJS = on;
}
bool Console::useScreen() {
    return state().useScreen;
}

// Without a sink only the wish is stored, and setScreenSink() opens the panel later. An unchanged
// value returns early, so the panel is not opened or closed twice.
void Console::setUseScreen(bool on) {
    State& s = state();
    if (s.useScreen == on) {
        return;
    }
    s.useScreen = on;
    if (s.screen != nullptr) {
        on ? s.screen->openPanel() : s.screen->closePanel();
    }
}

// With the screen on, the old panel is closed before the pointer is replaced, as it cannot be
// reached from here afterwards.
void Console::setScreenSink(ConsoleScreenSink* sink) {
    State& s = state();
    if (s.screen == sink) {
        return;
    }
    if (s.screen != nullptr && s.useScreen) {
        s.screen->closePanel();
    }
    s.screen = sink;
    if (s.screen != nullptr && s.useScreen) {
        s.screen->openPanel();
    }
}

ConsoleScreenSink* Console::screenSink() {
    return state().screen;
}

void Console::setTraceSink(LineSink sink) {
    state().traceSink = std::move(sink);
}

// A screen switched on without a sink does not count, since writeLine() would have nowhere to put
// the line.
bool Console::hasOutput() {
    const State& s = state();
    return s.useTrace || s.useJS || (s.useScreen && s.screen != nullptr);
}

bool Console::writes(const std::source_location& where) {
    State& s = state();
    return hasOutput() && !s.offKeys.contains(callerOf(s, where).classKey);
}

void Console::echo(const QString& text, LogLevel level, const std::source_location& where) {
    if (!hasOutput()) {
        return;
    }
    State& s = state();
    const Caller& caller = callerOf(s, where);
    if (s.offKeys.contains(caller.classKey)) {
        return;
    }
    const QString body =
        StringUtils::fillPlaceholders(s.texts.echoFormat, {{PARAM_CURRENT_FRAME, formatFrameNumber(currentFrame())},
                                                           {PARAM_PACKAGE_NAME, caller.frame.package},
                                                           {PARAM_CLASS_NAME, caller.frame.className},
                                                           {PARAM_FUNCTION_NAME, caller.frame.function},
                                                           {PARAM_OUTPUT, text}});
    // With default texts, an Info line "hi" from Foo.bar() in frame 42 with one group open reads
    // "[i]   [00042] Foo.bar() :: hi": the prefix, one two-blank indent, then the filled format.
    writeLine(s, prefixOf(s.texts, level) + s.texts.groupPrefix.repeated(s.groups.size()) + body);
}

// The notice has to come before the key is inserted, or echo() would suppress it. A second call
// for the same class therefore logs nothing.
void Console::logOff(const std::source_location& where) {
    echo(QStringLiteral("Log is now set to OFF"), LogLevel::Info, where);
    State& s = state();
    s.offKeys.insert(callerOf(s, where).classKey);
}

QString Console::logState(const QString& classKey) {
    return (state().offKeys.contains(classKey) ? LOG_STATE_OFF : LOG_STATE_ON).toString();
}

void Console::time(const QString& name) {
    state().timers.insert(name, Clock::msSinceStart());
}

// time("load") at 1200 ms and timeEnd("load") at 1450 ms log "load: 250ms". The entry is erased
// whether or not the line is written, so a second timeEnd() finds nothing.
void Console::timeEnd(const QString& name, const QString& message, std::source_location where) {
    State& s = state();
    const auto found = s.timers.constFind(name);
    if (found == s.timers.cend()) {
        return;
    }
    const int64_t elapsed = Clock::msSinceStart() - found.value();
    s.timers.erase(found);
    echo(StringUtils::fillPlaceholders(s.texts.timeFormat, {{PARAM_TIME_NAME, message.isEmpty() ? name : message},
                                                            {PARAM_TIME_VALUE, QString::number(elapsed)}}),
         LogLevel::Log, where);
}

// The name is pushed after the start line is logged, so that line keeps the outer indentation and
// only later ones move in.
void Console::group(const QString& name, std::source_location where) {
    State& s = state();
    echo(StringUtils::fillPlaceholders(s.texts.groupStartFormat, {{PARAM_GROUP_NAME, name}}), LogLevel::Log, where);
    s.groups.push_back(name);
}

void Console::groupEnd(std::source_location where) {
    State& s = state();
    if (s.groups.isEmpty()) {
        return;
    }
    // Taken off before logging, so the end line lines up with the start line of its group.
    const QString name = s.groups.takeLast();
    echo(StringUtils::fillPlaceholders(s.texts.groupEndFormat, {{PARAM_GROUP_NAME, name}}), LogLevel::Log, where);
}

int Console::openGroupCount() {
    return static_cast<int>(state().groups.size());
}

// Inlining would remove this function's own frame, and skipping frame 0 would then lose the
// caller.
__attribute__((noinline)) void Console::logStackTrace(std::source_location where) {
    if (!hasOutput()) {
        return;
    }
    // Frame 0 is this function; the trace starts at its caller.
    const std::vector<StackFrame> frames = DebugUtils::getCurrentCallStack();
    echo(QStringLiteral("STACK TRACE :"), LogLevel::Log, where);
    const QString separator = QStringLiteral(" ###### ");
    for (size_t i = 1; i < frames.size(); ++i) {
        const StackFrame& f = frames[i];
        echo(QStringLiteral("   --> ") + f.package + separator + f.className + separator + f.function, LogLevel::Log,
             where);
    }
}

int32_t Console::currentFrame() {
    return static_cast<int32_t>(state().frames);
}

// Frame 42 gives "00042" and 1234567 gives "34567". A counter read as -1 is 4294967295 unsigned
// and gives "67295".
QString Console::formatFrameNumber(int32_t frame) {
    // Read unsigned, the numbering runs on without a sign when the counter wraps.
    const uint32_t digits = static_cast<uint32_t>(frame) % 100000U;
    return QString::number(digits).rightJustified(PARAM_CURRENT_FRAME_FORMAT.size(), QLatin1Char('0'));
}

// The screen goes off through its setter so that an open panel is closed; assigning the flag
// directly would leave it showing. The parsed callers are kept, as they depend only on the call
// sites.
void Console::reset() {
    setUseScreen(false);
    State& s = state();
    s.texts = Texts{};
    s.useTrace = true;
    s.useJS = false;
    s.offKeys.clear();
    s.timers.clear();
    s.groups.clear();
    s.frames = 0;
}

} // namespace tessaru
