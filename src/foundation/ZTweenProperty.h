#pragma once

#include <QString>

namespace tessaru {

// One animated property of a tween: made with its name and end value; the start value and the
// change (end minus start) are filled in when the tween starts.
struct ZTweenProperty {
    ZTweenProperty(QString name, double valueComplete) : name(std::move(name)), valueComplete(valueComplete) {}

    QString name;
    double valueStart{0.0};
    double valueComplete{0.0};
    double valueChange{0.0};
};

} // namespace tessaru
