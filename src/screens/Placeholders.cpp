/*
 * Scans the text once from left to right and copies it piece by piece; `from` is the first
 * character not yet copied.
 */
#include "screens/Placeholders.h"

namespace tessaru {

QString Placeholders::fill(const QString& text, std::initializer_list<Value> values) {
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf(QLatin1String("[["), from);
        if (open < 0)
            break;
        const Value* found = nullptr;
        for (const Value& value : values) {
            // An empty placeholder would match everywhere without moving `from`, and the loop
            // would never end.
            if (!value.first.isEmpty() && QStringView(text).mid(open).startsWith(value.first)) {
                found = &value;
                break;
            }
        }
        if (found) {
            result += QStringView(text).mid(from, open - from);
            result += found->second;
            from = open + found->first.size();
        } else {
            // Only one bracket is passed over, so in "[[[name]]" the placeholder starting at the
            // second bracket is still found.
            result += QStringView(text).mid(from, open + 1 - from);
            from = open + 1;
        }
    }
    result += QStringView(text).mid(from);
    return result;
}

} // namespace tessaru
