/*
 * Cuts the text of a JSON object into the raw bytes of its top-level values without building a
 * document. split walks the text once with a Cursor that only moves forward; splitList takes over
 * for a top-level array, while deeper nesting is stepped over as one piece. Each successful skip
 * leaves the cursor just past what it accepted, so a value's bytes are the range between the
 * positions before and after the call. A failed step makes split drop everything gathered so far
 * and return an empty hash.
 */
#include "model/JsonSpans.h"

#include <QSet>

namespace tessaru {

namespace {

// Holds bare pointers into the text, so the byte array it is built from must outlive it unchanged.
class Cursor {
public:
    explicit Cursor(const QByteArray& text) : m_at(text.constData()), m_end(text.constData() + text.size()) {}

    [[nodiscard]] const char* at() const { return m_at; }
    [[nodiscard]] bool atEnd() const { return m_at >= m_end; }
    [[nodiscard]] char peek() const { return atEnd() ? '\0' : *m_at; }

    void skipSpace() {
        while (!atEnd() && (*m_at == ' ' || *m_at == '\t' || *m_at == '\n' || *m_at == '\r')) {
            ++m_at;
        }
    }
    bool take(char expected) {
        skipSpace();
        if (peek() != expected) {
            return false;
        }
        ++m_at;
        return true;
    }
    bool skipString() {
        if (peek() != '"') {
            return false;
        }
        for (++m_at; m_at < m_end; ++m_at) {
            // The character after a backslash is stepped over unseen, so an escaped quote does not
            // end the string.
            if (*m_at == '\\') {
                ++m_at;
            } else if (*m_at == '"') {
                ++m_at;
                return true;
            }
        }
        return false;
    }
    // One value of any depth, counted rather than recursed.
    bool skipValue() {
        skipSpace();
        const char first = peek();
        if (first == '"') {
            return skipString();
        }
        if (first != '{' && first != '[') {
            const char* start = m_at;
            while (!atEnd() && !isDelimiter(*m_at)) {
                ++m_at;
            }
            // An empty run means there is no value here, as after the comma in [1,].
            return m_at != start;
        }
        // For {"a":[1]} the depth goes 1, 2, 1, 0 and the scan stops after the last brace. Strings
        // are skipped whole, so a bracket inside one is not counted. Opening and closing kinds are
        // not compared; that relies on the text having parsed already.
        qsizetype depth = 0;
        while (!atEnd()) {
            const char c = *m_at;
            if (c == '"') {
                if (!skipString()) {
                    return false;
                }
                continue;
            }
            ++m_at;
            if (c == '{' || c == '[') {
                ++depth;
            } else if ((c == '}' || c == ']') && --depth == 0) {
                return true;
            }
        }
        return false;
    }

private:
    static bool isDelimiter(char c) {
        return c == ',' || c == '}' || c == ']' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
    }

    const char* m_at;
    const char* m_end;
};

QByteArray bytesBetween(const char* start, const char* end) {
    return QByteArray(start, end - start);
}

// The elements of the array that starts at the cursor.
bool splitList(Cursor& cursor, QList<QByteArray>& items) {
    if (!cursor.take('[')) {
        return false;
    }
    if (cursor.take(']')) {
        return true;
    }
    do {
        cursor.skipSpace();
        const char* start = cursor.at();
        if (!cursor.skipValue()) {
            return false;
        }
        items.append(bytesBetween(start, cursor.at()));
    } while (cursor.take(','));
    return cursor.take(']');
}

} // namespace

QHash<QString, JsonSpans::Value> JsonSpans::split(const QByteArray& text) {
    QHash<QString, Value> values;
    QSet<QString> unusable;
    Cursor cursor(text);
    if (!cursor.take('{')) {
        return {};
    }
    if (cursor.take('}')) {
        return values;
    }
    do {
        cursor.skipSpace();
        const char* keyStart = cursor.at() + 1;
        if (!cursor.skipString()) {
            return {};
        }
        const QByteArray rawKey = bytesBetween(keyStart, cursor.at() - 1);
        if (!cursor.take(':')) {
            return {};
        }
        cursor.skipSpace();
        Value value;
        if (cursor.peek() == '[') {
            value.isList = true;
            if (!splitList(cursor, value.items)) {
                return {};
            }
        } else {
            const char* start = cursor.at();
            if (!cursor.skipValue()) {
                return {};
            }
            value.whole = bytesBetween(start, cursor.at());
        }
        // Tested only after the value has been scanned, since continue in a do-while goes on to
        // the take(',') test and the cursor must already stand behind the value.
        if (rawKey.contains('\\')) {
            continue;
        }
        const QString key = QString::fromUtf8(rawKey);
        // The second set remembers dropped keys: with {"a":1,"a":2,"a":3} the second "a" removes
        // the first, and the third is still refused.
        if (values.contains(key) || unusable.contains(key)) {
            values.remove(key);
            unusable.insert(key);
            continue;
        }
        values.emplace(key, std::move(value));
    } while (cursor.take(','));
    if (!cursor.take('}')) {
        return {};
    }
    return values;
}

} // namespace tessaru
