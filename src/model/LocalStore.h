#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <functional>

namespace tessaru {

// A named persistent key/value store: one JSON document, <data directory>/<name>.json, held in
// memory and written through by flush(). Each write replaces the file atomically (QSaveFile, then a
// sync of the folder) and keeps the previous generation as <name>.json.bak. A file that cannot be
// read or parsed, or that the validator refuses, is moved aside as <name>.json.corrupt-<time> and
// never overwritten; the store then loads the .bak if it is good, else starts empty, and remembers
// that saved data could not be read.
class LocalStore {
public:
    // Tells whether a parsed document is acceptable as this store's content.
    using Validator = std::function<bool(const QJsonObject&)>;

    explicit LocalStore(QString name, Validator validator = {});

    // The folder of stores opened from now on: setDataDirectory(), else $TESSARU_DATA_DIR, else the platform's
    // application-data folder.
    static void setDataDirectory(const QString& directory);
    [[nodiscard]] static QString dataDirectory();

    [[nodiscard]] bool contains(const QString& key) const { return m_data.contains(key); }
    [[nodiscard]] QJsonValue value(const QString& key) const { return m_data.value(key); }
    [[nodiscard]] const QJsonObject& data() const { return m_data; }
    void setValue(const QString& key, const QJsonValue& value);

    // Changes to one element of an array value; the other elements keep their encoded form, so a
    // flush re-encodes only what changed.
    void appendToList(const QString& key, const QJsonValue& item);
    void replaceInList(const QString& key, qsizetype index, const QJsonValue& item);
    void removeFromList(const QString& key, qsizetype index);

    // Writes the whole document through to disk; false (and logged) when it could not be written.
    bool flush();

    // Bytes of the document as last read or written.
    [[nodiscard]] qint64 sizeInBytes() const { return m_sizeInBytes; }
    // True when a stored generation existed but could not be read, so saved data may be missing.
    [[nodiscard]] bool hadUnreadableData() const { return m_hadUnreadableData; }
    // True when the store was loaded from its previous generation (.bak) because the file was
    // missing or unreadable; false when it started empty or read its file.
    [[nodiscard]] bool restoredPreviousGeneration() const { return m_restoredPreviousGeneration; }
    [[nodiscard]] QString filePath() const;
    [[nodiscard]] QString backupPath() const;

private:
    // The encoded form of one top-level value: whole, or per element for arrays (a null entry is
    // encoded at the next flush).
    struct Encoded {
        bool isList{false};
        QByteArray whole;
        QList<QByteArray> items;
    };

    void load();
    [[nodiscard]] bool readDocument(const QString& path, QJsonObject& result);
    [[nodiscard]] bool moveAside(const QString& path);
    [[nodiscard]] Encoded& listEncoding(const QString& key);
    [[nodiscard]] QByteArray encodeDocument();
    void keepBackup() const;
    bool writeFile(const QByteArray& bytes);

    QString m_name;
    QString m_directory;
    Validator m_validator;
    QJsonObject m_data;
    QHash<QString, Encoded> m_encoded;
    qint64 m_sizeInBytes{0};
    bool m_hadUnreadableData{false};
    bool m_restoredPreviousGeneration{false};
    // Set when a bad file could not be moved aside: writing would overwrite it.
    bool m_writeBlocked{false};
};

} // namespace tessaru
