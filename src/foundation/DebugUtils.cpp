/*
 * Turns function names, and the stack addresses behind them, into the package, class and function
 * that log lines show. frameFromFunctionName() does the parsing: it strips decorations, finds
 * where the qualified name ends and then where it starts, splits it at "::" and decides whether
 * the last scope is a class. getCurrentCallStack() collects addresses, looks up and demangles
 * their symbols, and passes each name through that same parser. Views into the edited name are
 * used throughout, so its text must stay unchanged once scanning begins.
 */
#include "DebugUtils.h"

#include <QStringList>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#if __has_include(<execinfo.h>) && __has_include(<dlfcn.h>) && __has_include(<cxxabi.h>)
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
// Stack walking needs all three headers; without them getCurrentCallStack() gives an empty list.
#define TESSARU_HAS_BACKTRACE 1
#endif

namespace tessaru {

namespace {

constexpr std::string_view kOperator{"operator"};

bool isIdentifierChar(char c) {
    // The cast matters because isalnum() is undefined for negative char values, which UTF-8 bytes
    // can be.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// `what` must not be empty, or the search would match at the same place forever.
void eraseAll(std::string& s, std::string_view what) {
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at)) {
        s.erase(at, what.size());
    }
}

// Where "operator" starts as a whole word at `i`.
bool isOperatorAt(std::string_view s, size_t i) {
    // Both neighbours are checked, so "myoperator" and "operators" do not count.
    return s.substr(i, kOperator.size()) == kOperator && (i == 0 || !isIdentifierChar(s[i - 1])) &&
           (i + kOperator.size() >= s.size() || !isIdentifierChar(s[i + kOperator.size()]));
}

// Just past an operator function's name: "operator()", "operator<<", "operator bool".
size_t operatorNameEnd(std::string_view s, size_t at) {
    // `at` must come from isOperatorAt(). The call operator is handled first because its own "()"
    // would otherwise be read as the start of the parameter list.
    size_t end = at + kOperator.size();
    if (s.substr(end, 2) == "()") {
        return end + 2;
    }
    while (end < s.size() && s[end] != '(') {
        ++end;
    }
    return end;
}

// "Foo<T>" -> "Foo".
QString withoutTemplateArguments(std::string_view component) {
    const size_t angle = component.find('<');
    return QString::fromUtf8(component.substr(0, angle).data(),
                             static_cast<qsizetype>(std::min(angle, component.size())));
}

// Splits "a::b<c::d>::e" at the top-level "::".
std::vector<std::string_view> splitScopes(std::string_view qualified) {
    // The result has at least one part, even for an empty text, so callers may use back(). The
    // parts are views into `qualified` and must not outlive it.
    std::vector<std::string_view> parts;
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < qualified.size(); ++i) {
        const char c = qualified[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>' && depth > 0) {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < qualified.size() && qualified[i + 1] == ':') {
            parts.push_back(qualified.substr(start, i - start));
            start = i + 2;
            ++i;
        }
    }
    parts.push_back(qualified.substr(start));
    return parts;
}

} // namespace

StackFrame DebugUtils::frameFromFunctionName(std::string_view name) {
    std::string text(name);
    // Template bindings ("[with T = int]") and clone suffixes ("[clone .cold]") name nothing we show.
    if (const size_t bracket = text.find(" ["); bracket != std::string::npos) {
        text.erase(bracket);
    }
    // A lambda loses its surroundings altogether, even when it was written inside a class.
    if (text.find("<lambda") != std::string::npos || text.find("{lambda") != std::string::npos) {
        return {QString(), QStringLiteral("(Global)"), QStringLiteral("<anonymous>")};
    }
    // These markers have to go before the scan: the "(" of "(anonymous namespace)" would pass for
    // a parameter list and its blank for the end of a return type.
    eraseAll(text, "{anonymous}::");
    eraseAll(text, "(anonymous namespace)::");
    const std::string_view s(text);

    // The name ends at the parameter list: the first top-level "(" that is not part of an operator's name.
    size_t nameEnd = std::string_view::npos;
    size_t operatorAt = std::string_view::npos;
    int depth = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Tested before the brackets are counted, since the "<" of "operator<" would otherwise
        // open a template level that never closes.
        if (depth == 0 && isOperatorAt(s, i)) {
            operatorAt = i;
            nameEnd = operatorNameEnd(s, i);
            break;
        }
        const char c = s[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>' && depth > 0) {
            --depth;
        } else if (c == '(' && depth == 0) {
            nameEnd = i;
            break;
        }
    }
    if (nameEnd == std::string_view::npos) {
        // A C symbol ("main") carries no parameter list.
        nameEnd = s.size();
    }
    if (nameEnd == 0) {
        return StackFrame::unknown();
    }
    // It starts after the return type and keywords: the last top-level blank before it.
    const size_t scanFrom = operatorAt != std::string_view::npos ? operatorAt : nameEnd;
    // For operators the backward scan begins at the keyword, so the blank in "operator bool" is
    // not taken for the start of the name.
    size_t nameStart = 0;
    depth = 0;
    // Walking backwards, ">" opens a level and "<" closes it. In "void Foo<int, bool>::bar" the
    // blank after the comma is skipped and the one after "void" ends the scan.
    for (size_t i = scanFrom; i-- > 0;) {
        const char c = s[i];
        if (c == '>') {
            ++depth;
        } else if (c == '<' && depth > 0) {
            --depth;
        } else if (c == ' ' && depth == 0) {
            nameStart = i + 1;
            break;
        }
    }
    const bool isStatic = s.substr(0, nameStart).starts_with("static ");

    std::vector<std::string_view> scopes;
    QString function;
    if (operatorAt != std::string_view::npos) {
        // The owner still ends in "::", as in "Foo::" before "operator<"; it is empty for a free
        // operator.
        std::string_view owner = s.substr(nameStart, operatorAt - nameStart);
        if (owner.ends_with("::")) {
            owner.remove_suffix(2);
        }
        if (!owner.empty()) {
            scopes = splitScopes(owner);
        }
        function = QString::fromUtf8(s.substr(operatorAt, nameEnd - operatorAt).data(),
                                     static_cast<qsizetype>(nameEnd - operatorAt));
    } else {
        // The last part is the function and the others are its scopes:
        // "tessaru::net::Foo::bar<int>" leaves tessaru, net and Foo, with function "bar".
        scopes = splitScopes(s.substr(nameStart, nameEnd - nameStart));
        function = withoutTemplateArguments(scopes.back());
        scopes.pop_back();
    }
    if (!scopes.empty() && scopes.front() == "tessaru") {
        scopes.erase(scopes.begin());
    }
    if (function.isEmpty()) {
        return StackFrame::unknown();
    }

    const auto joinScopes = [&](size_t count) {
        QStringList parts;
        for (size_t i = 0; i < count; ++i) {
            parts << withoutTemplateArguments(scopes[i]);
        }
        return parts.join(QStringLiteral("::"));
    };
    // Only the innermost scope decides. For "Outer::Inner::run" the class is "Inner", and "Outer"
    // ends up in the package.
    const bool isMember = !scopes.empty() && !scopes.back().empty() &&
                          std::isupper(static_cast<unsigned char>(scopes.back().front())) != 0;
    if (!isMember) {
        return {joinScopes(scopes.size()), function, function};
    }
    if (isStatic) {
        function.prepend(QStringLiteral("(s)"));
    }
    return {joinScopes(scopes.size() - 1), withoutTemplateArguments(scopes.back()), function};
}

#ifdef TESSARU_HAS_BACKTRACE

// Must keep a stack frame of its own, because the search below looks for this function's address
// and otherwise skips one entry.
__attribute__((noinline)) std::vector<StackFrame> DebugUtils::getCurrentCallStack() {
    // Deeper stacks lose their outermost frames.
    constexpr int kMaxFrames = 64;
    void* addresses[kMaxFrames];
    const int count = backtrace(addresses, kMaxFrames);
    // Entry 0 is this function, unless an interceptor (a sanitizer's) sits above it: start after it.
    const void* self = reinterpret_cast<const void*>(&DebugUtils::getCurrentCallStack);
    int first = 1;
    for (int i = 0; i < count; ++i) {
        Dl_info info{};
        if (dladdr(addresses[i], &info) != 0 && info.dli_saddr == self) {
            first = i + 1;
            break;
        }
    }
    std::vector<StackFrame> frames;
    for (int i = first; i < count; ++i) {
        Dl_info info{};
        // An unreadable address still gets an entry, so positions in the list keep matching the
        // stack.
        if (dladdr(addresses[i], &info) == 0 || info.dli_sname == nullptr) {
            frames.push_back(StackFrame::unknown());
            continue;
        }
        int status = 0;
        // Demangling fails for C names such as "main", which are then used as they are. The
        // returned buffer is ours to free, and the parser has copied the name by then.
        char* demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
        frames.push_back(frameFromFunctionName(status == 0 && demangled ? demangled : info.dli_sname));
        std::free(demangled);
    }
    return frames;
}

#else

std::vector<StackFrame> DebugUtils::getCurrentCallStack() {
    return {};
}

#endif

} // namespace tessaru
