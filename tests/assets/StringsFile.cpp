/*
 * Loads the strings XML once, flattens its nested groups into slash-joined key paths, and expands
 * the `${path}` references between entries on request. The parsed result is a function-local
 * static, so expansion and the prefix listing share one read-only copy and need no set-up call.
 * Faults are kept as text: a load failure sets one error and leaves the tables empty, while a bad
 * entry adds a line to the problem list and the walk goes on.
 */
#include "StringsFile.h"

#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>

namespace tessaru::stringsfile {

// An empty file gives an empty array and a failed open gives nullopt, so callers can tell the two
// apart.
std::optional<QByteArray> readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

namespace {

const QSet<QString> kEntryKinds{"string",      "number",         "boolean",      "color",
                                "datetime",    "string-array",   "number-array", "boolean-array",
                                "color-array", "datetime-array", "data",         "group"};

// Depth-first walk: "read" inside "methods" inside "language" gets the key
// "language/methods/read". A string or group with a problem is still recorded, so one entry can
// add several lines.
void collect(StringsFile& file, const QDomElement& group, const QString& prefix) {
    // Local to the call, so a name may return in another group but not twice in this one.
    QSet<QString> names;
    for (QDomElement e = group.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString name = e.attribute("name");
        const QString key = prefix.isEmpty() ? name : prefix + "/" + name;
        const QString where = QString("line %1 <%2 name=\"%3\">").arg(e.lineNumber()).arg(e.tagName(), name);
        if (!kEntryKinds.contains(e.tagName()))
            file.problems << where + ": not an entry kind";
        if (name.isEmpty() || name.contains('/'))
            file.problems << where + ": name missing or holds '/'";
        if (names.contains(name))
            file.problems << where + ": second entry of that name in its group";
        if (e.hasAttribute("language"))
            file.problems << where + ": entries of this file carry no language";
        names.insert(name);
        if (e.tagName() == "group") {
            file.groups.insert(key);
            if (prefix.isEmpty())
                file.topGroups << name;
            collect(file, e, key);
        } else if (e.tagName() == "string") {
            file.entries.insert(key, e);
        } else {
            // An unknown tag lands here too and so gets two lines, this one and "not an entry
            // kind".
            file.problems << where + ": the program reads every entry as a string";
        }
    }
}

} // namespace

const StringsFile& strings() {
    static const StringsFile file = [] {
        StringsFile f;
        const auto bytes = readFile(kSourceDir + "/assets/data/strings.xml");
        if (!bytes) {
            f.error = "assets/data/strings.xml cannot be read";
            return f;
        }
        // A plain byte search before parsing, so it also matches inside a comment.
        if (bytes->contains("<!DOCTYPE") || bytes->contains("<!ENTITY")) {
            f.error = "the strings file carries a DTD";
            return f;
        }
        QDomDocument doc;
        QString message;
        int line = 0;
        if (!doc.setContent(*bytes, false, &message, &line)) {
            f.error = QString("not well-formed at line %1: %2").arg(line).arg(message);
            return f;
        }
        f.rootName = doc.documentElement().tagName();
        // The empty prefix keeps the root's name out of the keys and marks its direct groups as
        // top groups.
        collect(f, doc.documentElement(), "");
        return f;
    }();
    return file;
}

// `stack` is passed by value, so it holds just the chain from the first key to this one. An entry
// used twice side by side is therefore no cycle; one that leads back to a key in its own chain is.
QString expand(const QString& key, QStringList& errors, QStringList stack) {
    const StringsFile& file = strings();
    const QString text = file.raw(key);
    stack << key;
    QString out;
    qsizetype pos = 0;
    while (true) {
        const qsizetype open = text.indexOf("${", pos);
        const qsizetype close = open < 0 ? -1 : text.indexOf('}', open + 2);
        if (open < 0 || close < 0 || text.mid(open, close - open).contains('\n')) {
            if (open >= 0)
                errors << key + ": \"${\" without \"}\" on its line";
            out += text.mid(pos);
            return out;
        }
        out += text.mid(pos, open - pos);
        const QString path = text.mid(open + 2, close - open - 2);
        if (!file.hasText(path)) {
            errors << key + ": ${" + path + "} names no text entry";
            out += "null";
        } else if (stack.contains(path)) {
            errors << key + ": ${" + path + "} refers back to itself through " + stack.join(" > ");
            out += "null";
        } else {
            out += expand(path, errors, stack);
        }
        // Scanning resumes in the raw text, past the brace: in "a${b}c" `open` is 1, `close` is 4
        // and `pos` becomes 5. Inserted text is not scanned again.
        pos = close + 1;
    }
}

QString text(const QString& key) {
    QStringList errors;
    return expand(key, errors);
}

QSet<QString> placeholders(const QString& text) {
    static const QRegularExpression re(R"(\[\[([A-Za-z0-9%_-]+)\]\])");
    QSet<QString> found;
    for (auto it = re.globalMatch(text); it.hasNext();)
        found.insert(it.next().captured(1));
    return found;
}

QStringList keysWithPrefix(const QString& prefix) {
    QStringList keys;
    for (auto it = strings().entries.cbegin(); it != strings().entries.cend(); ++it)
        if (it.key().startsWith(prefix))
            keys << it.key();
    // QHash iterates in no fixed order; sorting makes the result repeatable.
    keys.sort();
    return keys;
}

} // namespace tessaru::stringsfile
