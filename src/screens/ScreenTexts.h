#pragma once

#include <QList>
#include <QString>

#include <utility>

namespace tessaru {

// The screens' interface texts: look-ups in the string list and the filling of "[[…]]"
// placeholders.
class ScreenTexts {
public:
    ScreenTexts() = delete;

    using Values = QList<std::pair<QString, QString>>;

    // The text under the key path ("pages/main/title").
    [[nodiscard]] static QString get(const QString& key);
    // Every occurrence of each placeholder ("[[%1]]") replaced by its value in one pass over the
    // text: a value put in is never searched for a placeholder, so it always shows as given.
    [[nodiscard]] static QString fill(const QString& text, const Values& values);
};

} // namespace tessaru
