#pragma once

#include <QString>

namespace tessaru {

// An alphabet of the script file ("katakana", "hiragana").
struct ScriptAlphabet {
    QString id;
    QString name;
    bool isDefault{false};
};

} // namespace tessaru
