#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace tessaru {

// The encoded form of the values of a JSON object text that has already parsed: each top-level
// value whole, and each element of a top-level array on its own. A store keeps what it read this
// way, so that its first write encodes only what changed. The scan never recurses.
class JsonSpans {
public:
    JsonSpans() = delete;

    struct Value {
        bool isList{false};
        QByteArray whole;
        QList<QByteArray> items;
    };

    // The values by key; a key that is escaped or appears twice is left out, and a text that does
    // not scan as an object gives nothing.
    [[nodiscard]] static QHash<QString, Value> split(const QByteArray& text);
};

} // namespace tessaru
