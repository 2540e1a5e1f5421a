#pragma once

#include <QString>
#include <QStringList>

namespace tessaru {

// A group of characters ("gojuon", "yoon", ...). `systems` is read and kept but restricts nothing.
struct ScriptGroup {
    QString id;
    QString name;
    bool isDefault{false};
    QStringList systems;
};

} // namespace tessaru
