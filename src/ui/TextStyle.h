#pragma once

#include <QString>

#include <limits>

namespace tessaru {

// A named character style of rich text: an element of that name shows its text in the node's
// format with these replacements (an empty font name or a NaN keeps the node's value).
struct TextStyle {
    QString name;
    QString fontName;
    double fontSize{std::numeric_limits<double>::quiet_NaN()};
    double color{std::numeric_limits<double>::quiet_NaN()};
    double alpha{std::numeric_limits<double>::quiet_NaN()};
};

} // namespace tessaru
