#include "Console.h"

#include <cstdio>

namespace tessaru {

void Console::echo(const QString& text, LogLevel level, const std::source_location& where) {
#ifdef TESSARU_DEBUG_BUILD
    static const char* const prefixes[] = {"--- ", "[i] ", "[D] ", "/!\\ ", "(X) "};
    std::fprintf(stderr, "%s%s :: %s\n", prefixes[static_cast<int>(level)], where.function_name(),
                 text.toUtf8().constData());
#else
    (void)text;
    (void)level;
    (void)where;
#endif
}

void Console::logOff(const std::source_location& where) { (void)where; }

} // namespace tessaru
