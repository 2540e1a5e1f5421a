/*
 * Keeps a JSON document in memory beside the encoded pieces of its values, so that saving reuses
 * the pieces that did not change. Loading fills both from the file or its backup; the change
 * methods then keep them in step, and a piece set to null is encoded again at the next write. A
 * write request hands the pieces to the background writer under a generation number. The outcomes
 * come back by polling, and the requested, acknowledged and written generations decide which
 * callbacks are due and what they are told.
 */
#include "model/LocalStore.h"

#include "foundation/Clock.h"
#include "foundation/Console.h"
#include "foundation/FrameTicker.h"
#include "model/JsonSpans.h"
#include "model/StoreFiles.h"
#include "model/StoreWriter.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace tessaru {

namespace {

QString& directoryOverride() {
    static QString directory;
    return directory;
}

// Every store open in this process (one thread), so that opening a file waits for the writes
// that another store of the same file has pending.
std::vector<LocalStore*>& openStores() {
    // The vector is allocated once and not deleted, so a store destroyed late, during static
    // destruction, can still take itself out of it.
    static auto* stores = new std::vector<LocalStore*>();
    return *stores;
}

} // namespace

LocalStore::LocalStore(QString name, Validator validator)
    : m_name(std::move(name)), m_directory(dataDirectory()), m_validator(std::move(validator)) {
    const QString path = filePath();
    for (LocalStore* other : openStores()) {
        if (other->filePath() == path) {
            other->m_writer->waitForPendingWrites();
        }
    }
    // Registered only after the loop above: m_writer is still null here, and a store that found
    // itself in the list would call through it.
    openStores().push_back(this);
    if (!QDir().mkpath(m_directory)) {
        error("Could not create the store folder", m_directory);
    }
    // Held for the store's life: never stale by age, only when its process is gone.
    m_lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0);
    // A timeout of 0 makes one attempt and returns at once, so opening a store does not wait for
    // another holder.
    if (!m_lock->tryLock(0)) {
        // A folder where no lock can be made cannot be written either; the writes will say so.
        m_openElsewhere = m_lock->error() == QLockFile::LockFailedError;
        if (m_openElsewhere) {
            error("Store", m_name, "is open for writing elsewhere: it is only read here.");
        }
    }
    m_writer = std::make_unique<StoreWriter>(m_directory, path);
    // The second function keeps the tick coming while a write is pending and lets it rest
    // otherwise. Both capture this, so the destructor has to unregister them.
    FrameTicker::add(
        this, [this] { takeWriteOutcomes(); },
        [this] { return hasPendingWrites() ? FrameTicker::NOW : FrameTicker::NEVER; });
    // Loading comes last because it needs both the lock result, which decides whether it may tidy,
    // and the writer, which it tells what file to expect.
    load();
}

LocalStore::~LocalStore() {
    // Unregistered first, so that no tick can reach a store whose writer is already gone.
    FrameTicker::remove(this);
    auto& stores = openStores();
    stores.erase(std::remove(stores.begin(), stores.end(), this), stores.end());
    m_writer.reset();
    // Released once the last write is on disk.
    m_lock.reset();
}

// Each store copies the folder when it is constructed, so a later call leaves stores that are
// already open where they are. An empty string removes the override.
void LocalStore::setDataDirectory(const QString& directory) {
    directoryOverride() = directory;
}

QString LocalStore::dataDirectory() {
    if (!directoryOverride().isEmpty()) {
        return directoryOverride();
    }
    QString fromEnvironment = qEnvironmentVariable("TESSARU_DATA_DIR");
    if (!fromEnvironment.isEmpty()) {
        return fromEnvironment;
    }
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString LocalStore::filePath() const {
    return QDir(m_directory).filePath(m_name + QStringLiteral(".json"));
}

QString LocalStore::backupPath() const {
    return filePath() + QStringLiteral(".bak");
}

// Tries the file, then the backup, then settles for an empty document. Whatever cannot be read is
// moved aside before anything may be written in its place; if that fails, the store still works in
// memory but its writes are refused.
void LocalStore::load() {
    // Only the store that writes tidies: another one's temporaries may be in use.
    const bool tidies = !m_openElsewhere;
    if (tidies) {
        removeStaleTemporaries();
    }
    const QString path = filePath();
    // Taken before reading: a file replaced meanwhile is one the first write keeps aside.
    const StoreFiles::Identity identity = StoreFiles::identify(path);
    const bool hasFile = StoreFiles::hasEntry(path);
    if (hasFile) {
        QByteArray bytes;
        // On success this has filled m_data, the kept encodings and the size. On failure all three
        // are untouched, so the backup can be tried from a clean start.
        if (readDocument(path, m_data, &bytes)) {
            m_writer->expectFile(identity, bytes);
            return;
        }
        m_hadUnreadableData = true;
        if (tidies && !moveAside(path)) {
            // Writing now would replace the only copy of that data.
            m_writeBlocked = true;
            error("Store", m_name, "will not be written: its unreadable file could not be moved aside.");
        }
    }
    // The file is gone (moved aside), or was not there.
    m_writer->expectFile(StoreFiles::identify(path), {});

    const QString backup = backupPath();
    if (StoreFiles::hasEntry(backup)) {
        if (readDocument(backup, m_data)) {
            m_restoredPreviousGeneration = true;
            if (!hasFile) {
                m_hadUnreadableData = true;
                warn("Store file", path, "is missing; using its previous generation.");
            }
            info("Store", m_name, "loaded its previous generation from", backup);
            // Writes the restored generation back so that the main file exists again. A store that
            // only reads must not do this, nor one whose bad file is still in place.
            if (tidies && !m_writeBlocked) {
                writeInBackground();
            }
            return;
        }
        m_hadUnreadableData = true;
        if (tidies && !moveAside(backup)) {
            m_writeBlocked = true;
            error("Store", m_name, "will not be written: its unreadable backup could not be moved aside.");
        }
    }
    m_data = QJsonObject();
    m_sizeInBytes = 0;
}

// Assigns result only after every check has passed, so a failure leaves the caller's object as it
// was. bytes, in contrast, may already be filled when false is returned. Without a validator, any
// JSON object is accepted.
bool LocalStore::parseDocument(const QString& path, QJsonObject& result, QByteArray& bytes) const {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error("Could not open store file", path, ":", file.errorString());
        return false;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error("Could not read store file", path, ":", file.errorString());
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        error("Store file", path, "is not a JSON object:", parseError.errorString(), "at", parseError.offset);
        return false;
    }
    const QJsonObject content = document.object();
    if (m_validator && !m_validator(content)) {
        error("Store file", path, "does not hold a valid store.");
        return false;
    }
    result = content;
    return true;
}

bool LocalStore::readDocument(const QString& path, QJsonObject& result, QByteArray* read) {
    QByteArray bytes;
    if (!parseDocument(path, result, bytes)) {
        return false;
    }
    m_sizeInBytes = bytes.size();
    // keepEncodings() compares the bytes with m_data, not with result, so result has to be m_data
    // here, as it is in both calls from load().
    keepEncodings(bytes);
    if (read) {
        *read = bytes;
    }
    return true;
}

// Cuts the bytes just read into the encoded form of each value, so that the first write need not
// encode the whole document again. A key that is skipped here simply has no kept form and is
// encoded when next written.
void LocalStore::keepEncodings(const QByteArray& bytes) {
    m_encoded.clear();
    m_unsettledKeys.clear();
    const QHash<QString, JsonSpans::Value> spans = JsonSpans::split(bytes);
    for (auto it = m_data.constBegin(); it != m_data.constEnd(); ++it) {
        const auto found = spans.constFind(it.key());
        if (found == spans.constEnd() || found->isList != it.value().isArray()) {
            continue;
        }
        // Elements are paired with their encodings by index, so a different count would attach
        // bytes to the wrong element.
        if (found->isList && found->items.size() != it.value().toArray().size()) {
            continue;
        }
        Encoded encoded{found->isList, {}, {}, {}};
        if (found->isList) {
            encoded.items.reserve(found->items.size());
            for (const QByteArray& item : found->items) {
                encoded.items.append(std::make_shared<const StorePart>(item));
            }
            encoded.unsettled = QList<bool>(encoded.items.size(), false);
        } else {
            encoded.whole = std::make_shared<const StorePart>(found->whole);
        }
        m_encoded.emplace(it.key(), std::move(encoded));
    }
}

void LocalStore::removeStaleTemporaries() const {
    // The temporaries of a write: the file's name, a dot and six letters or digits; and the
    // staging link of its backup.
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(m_name + QStringLiteral(".json.")) + QStringLiteral("[A-Za-z0-9]{6}")));
    const QString staging = m_name + QStringLiteral(".json.bak.new");
    const QDir folder(m_directory);
    // The wildcard accepts any six characters and the pattern then narrows them. For a store named
    // "save", save.json.a1B2c3 is removed, while save.json.ab-cd1 is listed but left alone.
    const QStringList candidates =
        folder.entryList({m_name + QStringLiteral(".json.??????"), staging}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& candidate : candidates) {
        if (candidate != staging && !pattern.match(candidate).hasMatch()) {
            continue;
        }
        if (StoreFiles::removeEntry(folder.filePath(candidate))) {
            warn("Removed the temporary file of an interrupted save:", folder.filePath(candidate));
        } else {
            warn("Could not remove the temporary file of an interrupted save:", folder.filePath(candidate));
        }
    }
}

bool LocalStore::moveAside(const QString& path) {
    const QString target = StoreFiles::moveAside(path, QStringLiteral(".corrupt-"), Clock::wallMs());
    if (target.isEmpty()) {
        error("Could not move the unreadable store file", path, "aside.");
        return false;
    }
    error("Moved the unreadable store file", path, "aside as", target);
    return true;
}

const QJsonObject& LocalStore::data() const {
    settle();
    return m_data;
}

// Const because reading calls it: it changes only how the data is held, not what the document
// means. Getting the value of a made element may wait for the writer thread or run the maker here,
// so the first read after such a change can be slow.
void LocalStore::settle() const {
    if (m_unsettledKeys.isEmpty()) {
        return;
    }
    for (const QString& key : std::as_const(m_unsettledKeys)) {
        Encoded& encoded = m_encoded[key];
        // Taken out and put back so that the array is changed in place, not copied.
        QJsonArray list = m_data.take(key).toArray();
        for (qsizetype i = 0; i < encoded.items.size() && i < list.size(); ++i) {
            if (encoded.unsettled[i]) {
                list.replace(i, encoded.items[i]->value());
                encoded.unsettled[i] = false;
            }
        }
        m_data.insert(key, list);
    }
    m_unsettledKeys.clear();
}

// Replaced parts are collected here instead of being dropped, and go to the writer with the next
// submitted write.
void LocalStore::retire(StorePartPtr part) {
    if (part) {
        m_retired.push_back(std::move(part));
    }
}

void LocalStore::setValue(const QString& key, const QJsonValue& value) {
    m_data.insert(key, value);
    // Without this, settle() would still treat the key as a list: it would read the new value as
    // an array, and a number would turn into an empty list.
    m_unsettledKeys.removeAll(key);
    const auto found = m_encoded.find(key);
    if (found != m_encoded.end()) {
        retire(std::move(found->whole));
        for (StorePartPtr& item : found->items) {
            retire(std::move(item));
        }
        m_encoded.erase(found);
    }
}

// Returns the per-element encoding of a list, with exactly one entry for each element in m_data.
// If none fits, it starts afresh with null parts: a list of three gets three nulls, a missing key
// gets an empty list. The reference holds only until an entry is added to or removed from
// m_encoded.
LocalStore::Encoded& LocalStore::listEncoding(const QString& key) {
    Encoded& encoded = m_encoded[key];
    const qsizetype size = m_data.value(key).toArray().size();
    if (!encoded.isList || encoded.items.size() != size) {
        retire(std::move(encoded.whole));
        encoded = Encoded{true, {}, QList<StorePartPtr>(size), QList<bool>(size, false)};
    }
    return encoded;
}

// The key must already have a list encoding and the index must be in range; the callers make sure
// of both through listEncoding() and their own checks.
void LocalStore::setItem(const QString& key, qsizetype index, StorePartPtr part, bool unsettled) {
    Encoded& encoded = m_encoded[key];
    retire(std::move(encoded.items[index]));
    encoded.items[index] = std::move(part);
    encoded.unsettled[index] = unsettled;
    if (unsettled && !m_unsettledKeys.contains(key)) {
        m_unsettledKeys.append(key);
    }
}

void LocalStore::appendToList(const QString& key, const QJsonValue& item) {
    // Has to come before the list is taken out of m_data: listEncoding() measures it there, and
    // would find size 0 and discard the kept parts.
    Encoded& encoded = listEncoding(key);
    QJsonArray list = m_data.take(key).toArray();
    list.append(item);
    m_data.insert(key, list);
    // The array, items and unsettled grow together, since one index is used for all three.
    encoded.items.append(nullptr);
    encoded.unsettled.append(false);
}

void LocalStore::replaceInList(const QString& key, qsizetype index, const QJsonValue& item) {
    Encoded& encoded = listEncoding(key);
    // A missing key counts as an empty list, so any index is refused for it.
    if (index < 0 || index >= encoded.items.size()) {
        error("No element", index, "in the list", key);
        return;
    }
    QJsonArray list = m_data.take(key).toArray();
    list.replace(index, item);
    m_data.insert(key, list);
    // Clearing the unsettled mark matters when the old element was a made one: otherwise settle()
    // would put a value over the item just stored.
    setItem(key, index, nullptr, false);
}

void LocalStore::appendMade(const QString& key, StorePart::Maker maker) {
    Encoded& encoded = listEncoding(key);
    // A place in the data, filled when the list is read.
    QJsonArray list = m_data.take(key).toArray();
    // The null only holds the position, so that sizes and indexes are right before the maker has
    // run.
    list.append(QJsonValue());
    m_data.insert(key, list);
    encoded.items.append(nullptr);
    encoded.unsettled.append(false);
    setItem(key, encoded.items.size() - 1, std::make_shared<const StorePart>(std::move(maker)), true);
}

void LocalStore::replaceMade(const QString& key, qsizetype index, StorePart::Maker maker) {
    const Encoded& encoded = listEncoding(key);
    if (index < 0 || index >= encoded.items.size()) {
        error("No element", index, "in the list", key);
        return;
    }
    // m_data keeps the old element until settle() replaces it. That stays hidden, because reads go
    // through data() and writes use the new part.
    setItem(key, index, std::make_shared<const StorePart>(std::move(maker)), true);
}

void LocalStore::removeFromList(const QString& key, qsizetype index) {
    Encoded& encoded = listEncoding(key);
    if (index < 0 || index >= encoded.items.size()) {
        error("No element", index, "in the list", key);
        return;
    }
    QJsonArray list = m_data.take(key).toArray();
    list.removeAt(index);
    m_data.insert(key, list);
    // Removed at the same index from all three lists. Removing index 1 from a, b, c moves c to
    // index 1 in the array, its encoding and its mark alike.
    retire(encoded.items.takeAt(index));
    encoded.unsettled.removeAt(index);
}

// Alternates punctuation and values. For {"a":1,"l":[2,3]} the parts are {"a": then 1 then ,"l":[
// then 2 then a comma then 3 then ]} and joined in order they give the document.
std::vector<StorePartPtr> LocalStore::encodeDocument() {
    // The document in parts: the kept encodings are shared with the writer, not copied.
    std::vector<StorePartPtr> parts;
    parts.reserve(2 * static_cast<size_t>(m_data.size()) + 64);
    QByteArray glue("{");
    const auto append = [&](const StorePartPtr& encoded) {
        parts.push_back(std::make_shared<const StorePart>(std::move(glue)));
        parts.push_back(encoded);
        // Assigned anew because the bytes were moved out, and a moved-from value should not be
        // relied on to be empty.
        glue = QByteArray();
    };
    for (auto it = m_data.constBegin(); it != m_data.constEnd(); ++it) {
        if (it != m_data.constBegin()) {
            glue += ',';
        }
        glue += StorePart::encode(QJsonValue(it.key()));
        glue += ':';
        const QJsonValue value = it.value();
        if (!value.isArray()) {
            Encoded& encoded = m_encoded[it.key()];
            // A key that held a list before may still have a list encoding; it is replaced by a
            // whole one.
            if (encoded.isList || !encoded.whole) {
                encoded = Encoded{false, std::make_shared<const StorePart>(StorePart::encode(value)), {}, {}};
            }
            append(encoded.whole);
            continue;
        }
        Encoded& encoded = listEncoding(it.key());
        const QJsonArray list = value.toArray();
        glue += '[';
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (i > 0) {
                glue += ',';
            }
            // A made element already has its part, so its placeholder in m_data is not encoded and
            // the makers need not run on this thread first.
            if (!encoded.items[i]) {
                encoded.items[i] = std::make_shared<const StorePart>(StorePart::encode(list.at(i)));
            }
            append(encoded.items[i]);
        }
        glue += ']';
    }
    glue += '}';
    parts.push_back(std::make_shared<const StorePart>(std::move(glue)));
    return parts;
}

// A refused write gets its generation number from the writer just as a submitted one does, so
// flush() and the callbacks compare numbers the same way in all three cases.
uint64_t LocalStore::requestWrite() {
    if (m_openElsewhere) {
        m_requested = m_writer->refuse(QStringLiteral("another game has its folder open and writes it"));
    } else if (m_writeBlocked) {
        m_requested = m_writer->refuse(QStringLiteral("it is not written, to keep its unreadable file"));
    } else {
        std::vector<StorePartPtr> retired;
        retired.swap(m_retired);
        m_requested = m_writer->submit(encodeDocument(), std::move(retired));
    }
    return m_requested;
}

void LocalStore::writeInBackground() {
    (void)requestWrite();
}

bool LocalStore::flush() {
    // Kept in a local variable because handlers run by takeWriteOutcomes() may ask for newer
    // writes, which raises m_requested.
    const uint64_t generation = requestWrite();
    m_writer->waitForPendingWrites();
    takeWriteOutcomes();
    return m_lastWritten >= generation;
}

void LocalStore::waitForPendingWrites() {
    m_writer->waitForPendingWrites();
    takeWriteOutcomes();
    // The second attempt goes through flush(), not through this method, so there is just one.
    // Stores whose writes are refused are left out, as another try would be refused too.
    if (m_failing && !m_writeBlocked && !m_openElsewhere) {
        info("Trying again to write store", m_name);
        (void)flush();
    }
}

void LocalStore::tellChangedOutside(const QString& keptAs) {
    QJsonObject content;
    QByteArray bytes;
    // Uses parseDocument() and not readDocument(), which would replace this store's size and kept
    // encodings with those of the other program's file.
    const bool readable = parseDocument(keptAs, content, bytes);
    warn("Store file", filePath(), "had been replaced by another program; that file is kept as", keptAs);
    if (m_changedOutsideHandler) {
        // Called through a copy, so a handler that installs another handler does not destroy the
        // function that is running.
        const ChangedOutsideHandler handler = m_changedOutsideHandler;
        handler(keptAs, readable ? content : QJsonObject(), readable);
    }
}

void LocalStore::takeWriteOutcomes() {
    bool failedNow = false;
    uint64_t settled = 0;
    QStringList keptAside;
    for (StoreWriter::Outcome& outcome : m_writer->takeOutcomes()) {
        for (const QString& warning : outcome.warnings) {
            warn(warning);
        }
        if (!outcome.keptAside.isEmpty()) {
            keptAside.append(outcome.keptAside);
        }
        if (outcome.written) {
            m_sizeInBytes = outcome.bytes;
            m_lastWritten = std::max(m_lastWritten, outcome.generation);
            m_failing = false;
        } else {
            error("Store", m_name, "was not saved:", outcome.error);
            // Only a change from working to failing counts: two failures in a row, when the store
            // was not failing before, set this at the first one.
            failedNow = failedNow || !m_failing;
            m_failing = true;
        }
        m_acknowledged = std::max(m_acknowledged, outcome.generation);
        settled = outcome.generation;
    }
    if (settled == 0) {
        return;
    }
    // Callbacks and the handlers may change the store again; they run once the outcomes are in.
    std::vector<PendingCallback> due;
    // Moves the callbacks whose generation has an outcome to the front and keeps the order in
    // which they were registered.
    const auto firstLater =
        std::stable_partition(m_callbacks.begin(), m_callbacks.end(),
                              [&](const PendingCallback& c) { return c.generation <= m_acknowledged; });
    std::move(m_callbacks.begin(), firstLater, std::back_inserter(due));
    // The due callbacks leave m_callbacks before any of them runs, since one may call
    // whenWritten() and add to that vector.
    m_callbacks.erase(m_callbacks.begin(), firstLater);
    for (const QString& keptAs : keptAside) {
        tellChangedOutside(keptAs);
    }
    if (failedNow && m_failureHandler) {
        const std::function<void()> handler = m_failureHandler;
        handler();
    }
    for (PendingCallback& pending : due) {
        // Each write holds the whole document, so a newer one covers the older ones. If generation
        // 4 failed and 5 was written by the time both outcomes are taken, a callback waiting for 4
        // is told true.
        pending.callback(m_lastWritten >= pending.generation);
    }
}

// Starts no write itself: it waits for the newest one requested, so changes have to be handed over
// with writeInBackground() first. With nothing pending, the callback runs before this returns and
// hears how the last write ended.
void LocalStore::whenWritten(WrittenCallback callback) {
    if (!hasPendingWrites()) {
        callback(!m_failing);
        return;
    }
    m_callbacks.push_back({m_requested, std::move(callback)});
}

} // namespace tessaru
