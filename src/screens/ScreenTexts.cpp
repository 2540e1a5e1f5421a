/*
 * Reads interface texts from the string list and fills their placeholders by copying the template
 * into a new string from left to right.
 */
#include "screens/ScreenTexts.h"

#include "foundation/StringList.h"

namespace tessaru {

QString ScreenTexts::get(const QString& key) {
    return StringList::getList().getString(key);
}

QString ScreenTexts::fill(const QString& text, const Values& values) {
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        bool replaced = false;
        // The first pair that matches wins, so of two placeholders where one begins with the
        // other, the longer must come first. An empty placeholder would match everywhere without
        // moving i on, hence the test.
        for (const auto& [placeholder, value] : values) {
            if (!placeholder.isEmpty() && QStringView(text).sliced(i).startsWith(placeholder)) {
                result += value;
                i += placeholder.size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            result += text[i++];
    }
    return result;
}

} // namespace tessaru
