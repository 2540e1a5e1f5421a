#pragma once

#include "model/StorePart.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QLockFile;

namespace tessaru {

class StoreWriter;

// A named persistent key/value store: one JSON document, <data directory>/<name>.json, held in
// memory and written by a background writer (StoreWriter). Each write replaces the file atomically
// (a synced temporary renamed into place, then a sync of the folder) and keeps the previous
// generation as <name>.json.bak. A file that cannot be read or parsed (a dangling link too), or that
// the validator refuses, is moved aside as <name>.json.corrupt-<time> and never overwritten; the
// store then loads the .bak if it is good, else starts empty, and remembers that saved data could
// not be read. A file that another program put in the store's place while it was open is moved
// aside as <name>.json.changed-<time> by the next write and handed to the changed-outside handler.
// One store at a time writes a file: it holds <name>.json.lock (QLockFile; the lock of a process
// that died is taken over); a store opened while another holds it, in this process or another,
// reads the file and never writes nor tidies anything. Opening a store waits for this process's
// pending writes to the same file, then (holding the lock) removes what interrupted writes left
// (<name>.json.XXXXXX, <name>.json.bak.new). Used on one thread; the outcomes of writes are taken
// (and logged) on the frame tick, in waitForPendingWrites() and in flush().
class LocalStore {
public:
    // Tells whether a parsed document is acceptable as this store's content.
    using Validator = std::function<bool(const QJsonObject&)>;
    // Told whether everything changed before it was asked for is on disk (true) or its write failed.
    using WrittenCallback = std::function<void(bool written)>;

    explicit LocalStore(QString name, Validator validator = {});
    // Waits for the pending writes (without logging: this may run at exit).
    ~LocalStore();
    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;

    // The folder of stores opened from now on: setDataDirectory(), else $TESSARU_DATA_DIR, else the platform's
    // application-data folder.
    static void setDataDirectory(const QString& directory);
    [[nodiscard]] static QString dataDirectory();

    [[nodiscard]] bool contains(const QString& key) const { return m_data.contains(key); }
    [[nodiscard]] QJsonValue value(const QString& key) const { return data().value(key); }
    [[nodiscard]] const QJsonObject& data() const;
    void setValue(const QString& key, const QJsonValue& value);

    // Changes to one element of an array value; the other elements keep their encoded form, so a
    // write re-encodes only what changed.
    void appendToList(const QString& key, const QJsonValue& item);
    void replaceInList(const QString& key, qsizetype index, const QJsonValue& item);
    void removeFromList(const QString& key, qsizetype index);
    // The same with an element that `maker` makes from its own copies, on the writer thread with its
    // encoding; this thread waits for it (or makes it) only when the list is read.
    void appendMade(const QString& key, StorePart::Maker maker);
    void replaceMade(const QString& key, qsizetype index, StorePart::Maker maker);

    // Hands the whole document to the writer and returns at once; whenWritten() tells when it is on disk.
    void writeInBackground();
    // Writes the whole document and waits for it: false (and logged) when it could not be written.
    bool flush();
    // Blocks until every write asked for so far has ended, then takes the outcomes. When the last
    // write failed and nothing newer is pending, it is tried once more first.
    void waitForPendingWrites();
    // Takes the outcomes that arrived: logs problems, updates sizeInBytes(), tells the callbacks.
    void takeWriteOutcomes();
    // `callback` runs on this thread once everything changed so far is on disk or its write failed
    // (at once when nothing is pending).
    void whenWritten(WrittenCallback callback);
    // Called on this thread when a write fails after a success (or the first time), once per run
    // of failed writes.
    void setWriteFailureHandler(std::function<void()> handler) { m_failureHandler = std::move(handler); }
    // Called on this thread after a write found that another program had replaced the file and
    // moved that file aside as `keptAs`; `content` is what it holds when it is a readable store.
    using ChangedOutsideHandler = std::function<void(const QString& keptAs, const QJsonObject& content, bool readable)>;
    void setChangedOutsideHandler(ChangedOutsideHandler handler) { m_changedOutsideHandler = std::move(handler); }
    // True from a failed write until the next one that succeeds.
    [[nodiscard]] bool lastWriteFailed() const { return m_failing; }
    [[nodiscard]] bool hasPendingWrites() const { return m_acknowledged < m_requested; }

    // Bytes of the document as last read or written.
    [[nodiscard]] qint64 sizeInBytes() const { return m_sizeInBytes; }
    // True when a stored generation existed but could not be read, so saved data may be missing.
    [[nodiscard]] bool hadUnreadableData() const { return m_hadUnreadableData; }
    // True when the store was loaded from its previous generation (.bak) because the file was
    // missing or unreadable; false when it started empty or read its file.
    [[nodiscard]] bool restoredPreviousGeneration() const { return m_restoredPreviousGeneration; }
    // True when another store, of this process or another, was writing the file when this one was
    // opened: this one only reads.
    [[nodiscard]] bool isOpenElsewhere() const { return m_openElsewhere; }
    [[nodiscard]] QString filePath() const;
    [[nodiscard]] QString backupPath() const;

private:
    // The encoded form of one top-level value: whole, or per element for arrays (a null entry is
    // encoded at the next write).
    struct Encoded {
        bool isList{false};
        StorePartPtr whole;
        QList<StorePartPtr> items;
        // Per element: made, and not yet in the data.
        QList<bool> unsettled;
    };
    struct PendingCallback {
        uint64_t generation;
        WrittenCallback callback;
    };

    void load();
    void removeStaleTemporaries() const;
    [[nodiscard]] bool readDocument(const QString& path, QJsonObject& result, QByteArray* bytes = nullptr);
    [[nodiscard]] bool parseDocument(const QString& path, QJsonObject& result, QByteArray& bytes) const;
    void keepEncodings(const QByteArray& bytes);
    [[nodiscard]] bool moveAside(const QString& path);
    [[nodiscard]] Encoded& listEncoding(const QString& key);
    void setItem(const QString& key, qsizetype index, StorePartPtr part, bool unsettled);
    void retire(StorePartPtr part);
    // Puts the made elements into the data.
    void settle() const;
    void tellChangedOutside(const QString& keptAs);
    [[nodiscard]] std::vector<StorePartPtr> encodeDocument();
    [[nodiscard]] uint64_t requestWrite();

    QString m_name;
    QString m_directory;
    Validator m_validator;
    // The data, where made elements have their value once settled.
    mutable QJsonObject m_data;
    mutable QHash<QString, Encoded> m_encoded;
    mutable QStringList m_unsettledKeys;
    // Parts replaced since the last write: the writer lets go of them.
    std::vector<StorePartPtr> m_retired;
    std::unique_ptr<QLockFile> m_lock;
    bool m_openElsewhere{false};
    qint64 m_sizeInBytes{0};
    bool m_hadUnreadableData{false};
    bool m_restoredPreviousGeneration{false};
    // Set when a bad file could not be moved aside: writing would overwrite it.
    bool m_writeBlocked{false};

    std::unique_ptr<StoreWriter> m_writer;
    // Generations of the document: the newest asked for, the newest whose outcome was taken, and
    // the newest known to be on disk.
    uint64_t m_requested{0};
    uint64_t m_acknowledged{0};
    uint64_t m_lastWritten{0};
    bool m_failing{false};
    std::function<void()> m_failureHandler;
    ChangedOutsideHandler m_changedOutsideHandler;
    std::vector<PendingCallback> m_callbacks;
};

} // namespace tessaru
