#pragma once

#include <QString>

#include <initializer_list>
#include <utility>

namespace tessaru {

// Fills the "[[…]]" placeholders of interface texts. Every occurrence of each given placeholder is
// replaced in one pass over the text: a value put in is never searched for placeholders, so user
// text such as a name that reads "[[method]]" shows as typed. Placeholders without a value stay.
class Placeholders {
public:
    Placeholders() = delete;

    using Value = std::pair<QString, QString>;

    // `values` pairs a whole placeholder ("[[name]]") with its text; the first pair wins when two
    // placeholders start at one place.
    [[nodiscard]] static QString fill(const QString& text, std::initializer_list<Value> values);
};

} // namespace tessaru
