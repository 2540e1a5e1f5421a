/*
 * Checks the logging console from a log call to the finished line, and the parser that turns
 * function names into package, class and function. The logging functions work out who called them,
 * so the small structs below serve as callers whose names then appear in the expected lines.
 * Console and Clock keep state for the whole process; the ConsoleTest fixture therefore resets
 * them around each of its tests and collects the trace output in lines. Time moves by
 * Clock::advance and frames by FrameTicker::tick, which makes durations and frame numbers exact.
 */
#include "foundation/Console.h"

#include "foundation/AppUtils.h"
#include "foundation/Clock.h"
#include "foundation/DebugUtils.h"
#include "foundation/FrameTicker.h"

#include <gtest/gtest.h>

#include <ostream>

#include <vector>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace tessaru {

// Outside the anonymous namespace: the stack can name only exported functions.
namespace consoletest {
void traceFromHere() {
    Console::logStackTrace();
}
} // namespace consoletest

namespace {

// Callers with known names. Anonymous namespaces do not show in a caller's name.
struct Main {
    // The arguments are joined with a space, giving "Screen DPI is 326".
    Main() { info("Screen DPI is", 326); }
};

// One method for each shape of function name the caller lookup has to read: static, const,
// template, operator and a lambda inside a method.
struct GameState {
    static void saveCurrentProfileData() { log("saved"); }
    void member() const { warn("member"); }
    template <class T> void templated(T) { error("templated"); }
    void operator()() { debug("call"); }
    void lambda() {
        auto inner = [] { log("from lambda"); };
        inner();
    }
};

// logOff acts on the class it is called from, so the call has to sit inside Quiet; from a test
// body it would switch off something else.
struct Quiet {
    Quiet() { logOff(); }
    void say() { log("quiet"); }
};

struct Loud {
    void say() { log("loud"); }
};

// A value that counts how often it is turned into text.
struct Counted {
    // The count lives outside the value, so operator<< can raise it through a const reference and
    // copies of the value share it.
    int* formatted;
};
QDebug operator<<(QDebug out, const Counted& value) {
    ++*value.formatted;
    return out << "counted";
}

void freeFunction() {
    log("free");
}

struct Grouping {
    void run() {
        Console::group("outer");
        log("a");
        Console::group("inner");
        log("b");
        Console::groupEnd();
        Console::groupEnd();
        // No group is open any more at this third call; it must write nothing and leave the indent
        // of the next line at zero.
        Console::groupEnd();
        log("c");
    }
};

struct Timing {
    // The first timeEnd uses up the "load" timer, so the second finds none and writes nothing,
    // just like the name that was never started. Without a label, timeEnd prints the timer's name.
    void run() {
        Console::time("load");
        Clock::advance(250);
        Console::timeEnd("load", "Loading");
        Console::timeEnd("load");
        Console::timeEnd("never");
        Console::time("parse");
        Clock::advance(12);
        Console::timeEnd("parse");
    }
};

// Counts calls instead of keeping an open flag, so that a panel opened twice shows up as 2.
struct FakeScreen : ConsoleScreenSink {
    void openPanel() override { ++opened; }
    void closePanel() override { ++closed; }
    void appendLine(const QString& line) override { lines.push_back(line); }
    int opened{0};
    int closed{0};
    std::vector<QString> lines;
};

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::useManual();
        Console::reset();
        // The sink captures the fixture, so it must not stay installed after the test; TearDown
        // takes it out.
        Console::setTraceSink([this](const QString& line) { lines.push_back(line); });
    }
    // Both sinks go before the fixture does, because the console would otherwise keep a pointer to
    // dead objects. Replacing a screen sink while the panel is shown calls the old one, so a test
    // has to hide the panel before its local FakeScreen goes out of scope.
    void TearDown() override {
        Console::setScreenSink(nullptr);
        Console::setTraceSink({});
        Console::reset();
        Clock::useReal();
    }
    std::vector<QString> lines;
};

TEST(ConsoleFrameNumber, FiveDigitsZeroPaddedOrTheLastFive) {
    // The number is the frame modulo 100000. The lowest int32_t is read as unsigned 2147483648,
    // one after 2147483647, so the digits go from 83647 to 83648 instead of showing a sign.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "00000"},
        {7, "00007"},
        {99999, "99999"},
        {100000, "00000"},
        {123456, "23456"},
        {2147483647, "83647"},
        // After the 32-bit counter wraps the numbering runs on.
        {-2147483647 - 1, "83648"},
    };
    for (const auto& [frame, text] : cases) {
        EXPECT_EQ(Console::formatFrameNumber(frame), QString::fromLatin1(text)) << frame;
    }
}

TEST_F(ConsoleTest, LineCarriesPrefixFrameCallerAndText) {
    for (int i = 0; i < 7; ++i) {
        FrameTicker::tick();
    }
    Main main;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "[i] [00007] Main.Main() :: Screen DPI is 326");
}

TEST_F(ConsoleTest, PlaceholdersInTheTextAreWrittenUnchanged) {
    // The message must be put in without being searched again; replacing placeholders one after
    // another over the whole line would expand these too.
    log("[[class]] [[output]] [[current-frame]] [[function]]");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].endsWith(":: [[class]] [[output]] [[current-frame]] [[function]]")) << lines[0].toStdString();
}

TEST_F(ConsoleTest, CallerNaming) {
    GameState state;
    GameState::saveCurrentProfileData();
    state.member();
    state.templated(1.5);
    state();
    state.lambda();
    freeFunction();
    // Return types, parameters and template arguments are dropped and a static method is marked
    // with (s). A lambda loses the method around it and counts as global, and a free function's
    // name fills the class position as well.
    const std::vector<QString> expected = {
        "--- [00000] GameState.(s)saveCurrentProfileData() :: saved",
        "/!\\ [00000] GameState.member() :: member",
        "(X) [00000] GameState.templated() :: templated",
        "[D] [00000] GameState.operator()() :: call",
        "--- [00000] (Global).<anonymous>() :: from lambda",
        "--- [00000] freeFunction.freeFunction() :: free",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(ConsoleTest, FullFormatShowsThePackage) {
    // Both accessors return references, so these assignments change the console's settings until
    // the fixture resets them. The empty prefix also takes its following space away, and the empty
    // package leaves just the dot before GameState.
    Console::echoFormat() = Console::ECHO_FORMAT_FULL.toString();
    Console::prefixLog() = QString();
    GameState::saveCurrentProfileData();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "[00000] .GameState.(s)saveCurrentProfileData() :: saved");
}

TEST_F(ConsoleTest, LogOffSilencesOnlyTheCallingClass) {
    Quiet quiet;
    quiet.say();
    Loud loud;
    loud.say();
    // The first line is written by logOff itself, before the silence begins.
    const std::vector<QString> expected = {
        "[i] [00000] Quiet.Quiet() :: Log is now set to OFF",
        "--- [00000] Loud.say() :: loud",
    };
    EXPECT_EQ(lines, expected);
    // States are keyed by package, "::" and class, so an empty package leaves a leading "::". Loud
    // was never switched and reads as on.
    EXPECT_EQ(Console::logState("::Quiet"), "off");
    EXPECT_EQ(Console::logState("::Loud"), "on");
}

TEST_F(ConsoleTest, GroupsIndentTheirLinesAndAnExtraGroupEndWritesNothing) {
    Grouping().run();
    // Each open group adds two spaces after the prefix. The opening line is written before the
    // indent grows and the closing line after it shrinks, so the two stand in the same column.
    const std::vector<QString> expected = {
        "--- [00000] Grouping.run() :: outer \\\\\\ -------",
        "---   [00000] Grouping.run() :: a",
        "---   [00000] Grouping.run() :: inner \\\\\\ -------",
        "---     [00000] Grouping.run() :: b",
        "---   [00000] Grouping.run() :: inner //// -------",
        "--- [00000] Grouping.run() :: outer //// -------",
        "--- [00000] Grouping.run() :: c",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(Console::openGroupCount(), 0);
}

TEST_F(ConsoleTest, TimeEndWritesTheElapsedTimeOnceAndNothingForUnknownNames) {
    Timing().run();
    const std::vector<QString> expected = {
        "--- [00000] Timing.run() :: Loading: 250ms",
        "--- [00000] Timing.run() :: parse: 12ms",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(ConsoleTest, Outputs) {
    FakeScreen screen;
    Console::setScreenSink(&screen);
    EXPECT_EQ(screen.opened, 0); // useScreen is off at first

    Console::setUseTrace(false);
    Console::setUseScreen(true);
    log("on screen");
    EXPECT_TRUE(lines.empty());
    ASSERT_EQ(screen.lines.size(), 1u);
    EXPECT_TRUE(screen.lines[0].endsWith(":: on screen"));
    // Switching on what is already on must not open the panel again.
    Console::setUseScreen(true);
    EXPECT_EQ(screen.opened, 1);

    // Replacing the sink while the panel is shown moves the panel.
    FakeScreen other;
    Console::setScreenSink(&other);
    EXPECT_EQ(screen.closed, 1);
    EXPECT_EQ(other.opened, 1);
    Console::setUseScreen(false);
    EXPECT_EQ(other.closed, 1);

    // With no script host every line also says so on the trace output, even with tracing off.
    Console::setUseJS(true);
    // Tracing and the screen are both off here, so the one collected line comes from the fallback
    // for a missing script host.
    log("to host");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].startsWith("Could not call the host console"));
    Console::setUseJS(false);

    // A sink that logs does not recurse.
    Console::setUseTrace(true);
    // The log call made while a line is being delivered is dropped. lines therefore grows by one,
    // from the fallback line to two, instead of looping forever.
    Console::setTraceSink([this](const QString& line) {
        lines.push_back(line);
        log("from the sink");
    });
    log("once");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[1].endsWith(":: once"));
}

TEST_F(ConsoleTest, WithEveryOutputOffNoValueIsFormatted) {
    int formatted = 0;
    log(Counted{&formatted}, Counted{&formatted});
    EXPECT_EQ(formatted, 2);
    EXPECT_TRUE(Console::writes());

    // With no output left, the arguments must not even be streamed, which keeps disabled logging
    // cheap; the stack trace is skipped as well.
    Console::setUseTrace(false);
    formatted = 0;
    log(Counted{&formatted}, Counted{&formatted});
    Console::logStackTrace();
    EXPECT_EQ(formatted, 0);
    EXPECT_FALSE(Console::hasOutput());
    EXPECT_FALSE(Console::writes());

    // A class switched off while every output is off stays off.
    Quiet quiet;
    Console::setUseTrace(true);
    quiet.say();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].endsWith(":: counted counted")) << lines[0].toStdString();
    EXPECT_EQ(Console::logState("::Quiet"), "off");
}

TEST_F(ConsoleTest, StackTraceStartsAtTheCaller) {
    consoletest::traceFromHere();
    ASSERT_GE(lines.size(), 3u);
    // The heading uses the short format, which leaves the package out; consoletest appears only in
    // the frame line below it.
    EXPECT_EQ(lines[0], "--- [00000] traceFromHere.traceFromHere() :: STACK TRACE :");
    // Frames are named only where the build exports its symbols (a debug build); elsewhere they read "?".
    const QString frame =
        AppUtils::isDebugBuild() ? "consoletest ###### traceFromHere ###### traceFromHere" : "? ###### ? ###### ?";
    EXPECT_EQ(lines[1], "--- [00000] traceFromHere.traceFromHere() ::    --> " + frame);
}

TEST(DebugUtils, FrameFromFunctionName) {
    struct Case {
        const char* name;
        StackFrame frame;
    };
    // The last part is the function, the one before it the class, and what remains after tessaru
    // is dropped is the package: Foo::Inner::f gives Foo, Inner, f. Where the qualifier is no
    // class, as in detail::helper, the function name doubles as the class. Demangled symbols carry
    // no "static", so tm loses its (s) there. The < of operator< must not be taken for a template
    // bracket.
    const Case cases[] = {
        // GCC's pretty form, as std::source_location gives it.
        {"void tessaru::GameField::startRound()", {"", "GameField", "startRound"}},
        {"static void tessaru::GameState::saveCurrentProfileData()", {"", "GameState", "(s)saveCurrentProfileData"}},
        {"tessaru::Main::Main()", {"", "Main", "Main"}},
        {"tessaru::Main::~Main()", {"", "Main", "~Main"}},
        {"virtual bool tessaru::Page::onBack() const", {"", "Page", "onBack"}},
        {"tessaru::Tpl<T>::Tpl() [with T = int]", {"", "Tpl", "Tpl"}},
        {"static std::vector<U> tessaru::Foo::tm(U) [with U = double]", {"", "Foo", "(s)tm"}},
        {"bool tessaru::Foo::operator<(const tessaru::Foo&) const", {"", "Foo", "operator<"}},
        {"tessaru::Foo& tessaru::Foo::operator=(const tessaru::Foo&)", {"", "Foo", "operator="}},
        {"void tessaru::Foo::Inner::f()", {"Foo", "Inner", "f"}},
        {"void tessaru::detail::helper(int)", {"detail", "helper", "helper"}},
        {"void tessaru::{anonymous}::helper()", {"", "helper", "helper"}},
        {"tessaru::Foo::Foo()::<lambda()>", {"", "(Global)", "<anonymous>"}},
        {"int main()", {"", "main", "main"}},
        // Demangled symbols, as the stack gives them.
        {"tessaru::Foo::bar(int)", {"", "Foo", "bar"}},
        {"std::vector<double, std::allocator<double> > tessaru::Foo::tm<double>(double)", {"", "Foo", "tm"}},
        {"tessaru::Foo::tm<double>(double)::{lambda()#1}::operator()() const", {"", "(Global)", "<anonymous>"}},
        {"tessaru::(anonymous namespace)::helper()", {"", "helper", "helper"}},
        {"QCoreApplication::exec()", {"", "QCoreApplication", "exec"}},
        {"main", {"", "main", "main"}},
        {"", {"?", "?", "?"}},
        {"()", {"?", "?", "?"}},
    };
    for (const auto& c : cases) {
        const StackFrame frame = DebugUtils::frameFromFunctionName(c.name);
        EXPECT_EQ(frame.package, c.frame.package) << c.name;
        EXPECT_EQ(frame.className, c.frame.className) << c.name;
        EXPECT_EQ(frame.function, c.frame.function) << c.name;
    }
}

} // namespace
} // namespace tessaru
