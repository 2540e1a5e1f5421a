#pragma once

#include <QString>

#include <string_view>
#include <vector>

namespace tessaru {

// One call-stack frame as the logs name it. A member function has its class and its name ("(s)" in front
// of a static one), a constructor's function is the class name, a free function's class is its own name
// and an anonymous function (lambda) is "(Global)" with package "". The package is the namespace below
// tessaru ("" for most code). An unreadable frame is "?", "?", "?".
struct StackFrame {
    QString package;
    QString className;
    QString function;

    [[nodiscard]] static StackFrame unknown() {
        return {QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?")};
    }
    // "{package}::{class}": the key of the per-class log switches.
    [[nodiscard]] QString classKey() const { return package + QStringLiteral("::") + className; }
    bool operator==(const StackFrame&) const = default;
};

// Debugging aids: reading the call stack.
class DebugUtils {
public:
    DebugUtils() = delete;

    // The calling thread's stack; frame 0 is the function that called this. Symbols come from the dynamic
    // symbol table, so only exported functions are readable (Debug builds link with -rdynamic); other frames,
    // and every frame on a platform without stack walking, are "?". The static marker is unknown here.
    [[nodiscard]] static std::vector<StackFrame> getCurrentCallStack();

    // The frame of a function name in GCC's pretty form (std::source_location::function_name(), which
    // marks static members with "static") or in demangled symbol form. A class is told from a namespace
    // by its capital first letter, as our naming rules have it. Unparsable names give "?" frames.
    [[nodiscard]] static StackFrame frameFromFunctionName(std::string_view name);
};

} // namespace tessaru
