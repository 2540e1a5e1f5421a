#pragma once

#include <QString>

namespace tessaru {

// The events a StringList sends; they carry only their kind.
struct StringListEvent {
    // The current languages have been replaced (setCurrentLanguages).
    static inline const QString CHANGED_LANGUAGE{QStringLiteral("onChangedLanguage")};
};

} // namespace tessaru
