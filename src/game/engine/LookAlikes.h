#pragma once

#include <QString>
#include <QStringList>

namespace tessaru {

// Kana that learners are known to mix up because they look alike, written here by hand: groups of
// symbols of one alphabet, each symbol a look-alike of every other of its groups.
class LookAlikes {
public:
    LookAlikes() = delete;

    // The look-alikes of a symbol, in the table's order, without the symbol itself; empty when it
    // has none.
    [[nodiscard]] static QStringList of(const QString& symbol);
};

} // namespace tessaru
