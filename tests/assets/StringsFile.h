#pragma once

// The application's strings file as the tests see it: flattened to key paths, with `${path}`
// references expanded the way the string list does.

#include <QByteArray>
#include <QDomElement>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace tessaru::stringsfile {

inline const QString kSourceDir = QStringLiteral(TESSARU_SOURCE_DIR);

[[nodiscard]] std::optional<QByteArray> readFile(const QString& path);

// Text entries and groups kept apart; `problems` lists entries that break the file's rules.
struct StringsFile {
    QString error;
    QString rootName;
    QStringList topGroups;
    QHash<QString, QDomElement> entries;
    QSet<QString> groups;
    QStringList problems;

    [[nodiscard]] bool hasText(const QString& key) const { return entries.contains(key); }
    [[nodiscard]] QString raw(const QString& key) const { return entries.value(key).text(); }
};

// assets/data/strings.xml, read once; `error` is set when it cannot be read or parsed.
[[nodiscard]] const StringsFile& strings();

// getString's view of an entry: references expanded; dangling paths and cycles give "null" and an
// error line each.
[[nodiscard]] QString expand(const QString& key, QStringList& errors, QStringList stack = {});
[[nodiscard]] QString text(const QString& key);

[[nodiscard]] QSet<QString> placeholders(const QString& text);
[[nodiscard]] QStringList keysWithPrefix(const QString& prefix);

} // namespace tessaru::stringsfile
