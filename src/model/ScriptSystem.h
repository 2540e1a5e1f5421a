#pragma once

#include <QString>
#include <QStringList>

namespace tessaru {

// A romanization system of the script file ("hepburn", "nihon-shiki", ...).
struct ScriptSystem {
    QString id;
    QString name;
    bool isDefault{false};
    // Earlier ids of the same system; only the profile upgrade matches them.
    QStringList oldIds;
};

} // namespace tessaru
