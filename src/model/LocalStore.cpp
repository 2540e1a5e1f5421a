#include "model/LocalStore.h"

#include "foundation/Clock.h"
#include "foundation/Console.h"
#include "foundation/FrameTicker.h"
#include "model/JsonSpans.h"
#include "model/StoreWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace tessaru {

namespace {

QString& directoryOverride() {
    static QString directory;
    return directory;
}

QByteArray encodeValue(const QJsonValue& value) {
    if (value.isObject()) {
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    }
    if (value.isArray()) {
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    }
    // A scalar is encoded as the single element of an array, without the brackets.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

// Every store open in this process (one thread), so that opening a file waits for the writes
// that another store of the same file has pending.
std::vector<LocalStore*>& openStores() {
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
    openStores().push_back(this);
    m_writer = std::make_unique<StoreWriter>(m_directory, path);
    FrameTicker::add(
        this, [this] { takeWriteOutcomes(); },
        [this] { return hasPendingWrites() ? FrameTicker::NOW : FrameTicker::NEVER; });
    load();
}

LocalStore::~LocalStore() {
    FrameTicker::remove(this);
    auto& stores = openStores();
    stores.erase(std::remove(stores.begin(), stores.end(), this), stores.end());
    m_writer.reset();
}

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

void LocalStore::load() {
    if (!QDir().mkpath(m_directory)) {
        error("Could not create the store folder", m_directory);
    }
    removeStaleTemporaries();
    const QString path = filePath();
    const bool hasFile = QFileInfo::exists(path);
    if (hasFile) {
        if (readDocument(path, m_data)) {
            return;
        }
        m_hadUnreadableData = true;
        if (!moveAside(path)) {
            // Writing now would replace the only copy of that data.
            m_writeBlocked = true;
            error("Store", m_name, "will not be written: its unreadable file could not be moved aside.");
        }
    }

    const QString backup = backupPath();
    if (QFileInfo::exists(backup)) {
        if (readDocument(backup, m_data)) {
            m_restoredPreviousGeneration = true;
            if (!hasFile) {
                m_hadUnreadableData = true;
                warn("Store file", path, "is missing; using its previous generation.");
            }
            info("Store", m_name, "loaded its previous generation from", backup);
            if (!m_writeBlocked) {
                writeInBackground();
            }
            return;
        }
        m_hadUnreadableData = true;
        if (!moveAside(backup)) {
            m_writeBlocked = true;
            error("Store", m_name, "will not be written: its unreadable backup could not be moved aside.");
        }
    }
    m_data = QJsonObject();
    m_sizeInBytes = 0;
}

bool LocalStore::readDocument(const QString& path, QJsonObject& result) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error("Could not open store file", path, ":", file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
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
    m_sizeInBytes = bytes.size();
    keepEncodings(bytes);
    return true;
}

void LocalStore::keepEncodings(const QByteArray& bytes) {
    m_encoded.clear();
    const QHash<QString, JsonSpans::Value> spans = JsonSpans::split(bytes);
    for (auto it = m_data.constBegin(); it != m_data.constEnd(); ++it) {
        const auto found = spans.constFind(it.key());
        if (found == spans.constEnd() || found->isList != it.value().isArray()) {
            continue;
        }
        if (found->isList && found->items.size() != it.value().toArray().size()) {
            continue;
        }
        Encoded encoded{found->isList, {}, {}};
        if (found->isList) {
            encoded.items.reserve(found->items.size());
            for (const QByteArray& item : found->items) {
                encoded.items.append(std::make_shared<const StorePart>(item));
            }
        } else {
            encoded.whole = std::make_shared<const StorePart>(found->whole);
        }
        m_encoded.emplace(it.key(), std::move(encoded));
    }
}

void LocalStore::removeStaleTemporaries() const {
    // QSaveFile's temporaries: the file's name, a dot and six letters or digits.
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(m_name + QStringLiteral(".json.")) + QStringLiteral("[A-Za-z0-9]{6}")));
    const QDir folder(m_directory);
    const QStringList candidates =
        folder.entryList({m_name + QStringLiteral(".json.??????")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& candidate : candidates) {
        if (!pattern.match(candidate).hasMatch()) {
            continue;
        }
        if (QFile::remove(folder.filePath(candidate))) {
            warn("Removed the temporary file of an interrupted save:", folder.filePath(candidate));
        } else {
            warn("Could not remove the temporary file of an interrupted save:", folder.filePath(candidate));
        }
    }
}

bool LocalStore::moveAside(const QString& path) {
    const double wall = Clock::wallMs();
    const qint64 ms = std::isfinite(wall) && std::fabs(wall) < 8.64e15 ? static_cast<qint64>(wall) : 0;
    const QString stamp = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    const QString base = path + QStringLiteral(".corrupt-") + stamp;
    QString target = base;
    for (int n = 2; QFileInfo::exists(target) && n <= 1000; ++n) {
        target = base + QLatin1Char('-') + QString::number(n);
    }
    if (QFileInfo::exists(target) || !QFile::rename(path, target)) {
        error("Could not move the unreadable store file", path, "aside.");
        return false;
    }
    error("Moved the unreadable store file", path, "aside as", target);
    return true;
}

void LocalStore::setValue(const QString& key, const QJsonValue& value) {
    m_data.insert(key, value);
    m_encoded.remove(key);
}

LocalStore::Encoded& LocalStore::listEncoding(const QString& key) {
    Encoded& encoded = m_encoded[key];
    const qsizetype size = m_data.value(key).toArray().size();
    if (!encoded.isList || encoded.items.size() != size) {
        encoded = Encoded{true, {}, QList<StorePartPtr>(size)};
    }
    return encoded;
}

void LocalStore::appendToList(const QString& key, const QJsonValue& item, Encoder encoder) {
    Encoded& encoded = listEncoding(key);
    // Taken out and put back so that the array is changed in place, not copied.
    QJsonArray list = m_data.take(key).toArray();
    list.append(item);
    m_data.insert(key, list);
    encoded.items.append(encoder ? std::make_shared<const StorePart>(std::move(encoder)) : nullptr);
}

void LocalStore::replaceInList(const QString& key, qsizetype index, const QJsonValue& item, Encoder encoder) {
    Encoded& encoded = listEncoding(key);
    if (index < 0 || index >= encoded.items.size()) {
        error("No element", index, "in the list", key);
        return;
    }
    QJsonArray list = m_data.take(key).toArray();
    list.replace(index, item);
    m_data.insert(key, list);
    encoded.items[index] = encoder ? std::make_shared<const StorePart>(std::move(encoder)) : nullptr;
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
    encoded.items.removeAt(index);
}

std::vector<StorePartPtr> LocalStore::encodeDocument() {
    // The document in parts: the kept encodings are shared with the writer, not copied.
    std::vector<StorePartPtr> parts;
    parts.reserve(2 * static_cast<size_t>(m_data.size()) + 64);
    QByteArray glue("{");
    const auto append = [&](const StorePartPtr& encoded) {
        parts.push_back(std::make_shared<const StorePart>(std::move(glue)));
        parts.push_back(encoded);
        glue = QByteArray();
    };
    for (auto it = m_data.constBegin(); it != m_data.constEnd(); ++it) {
        if (it != m_data.constBegin()) {
            glue += ',';
        }
        glue += encodeValue(QJsonValue(it.key()));
        glue += ':';
        const QJsonValue value = it.value();
        if (!value.isArray()) {
            Encoded& encoded = m_encoded[it.key()];
            if (encoded.isList || !encoded.whole) {
                encoded = Encoded{false, std::make_shared<const StorePart>(encodeValue(value)), {}};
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
            if (!encoded.items[i]) {
                encoded.items[i] = std::make_shared<const StorePart>(encodeValue(list.at(i)));
            }
            append(encoded.items[i]);
        }
        glue += ']';
    }
    glue += '}';
    parts.push_back(std::make_shared<const StorePart>(std::move(glue)));
    return parts;
}

uint64_t LocalStore::requestWrite() {
    m_requested = m_writeBlocked ? m_writer->refuse(QStringLiteral("it is not written, to keep its unreadable file"))
                                 : m_writer->submit(encodeDocument());
    return m_requested;
}

void LocalStore::writeInBackground() {
    (void)requestWrite();
}

bool LocalStore::flush() {
    const uint64_t generation = requestWrite();
    m_writer->waitForPendingWrites();
    takeWriteOutcomes();
    return m_lastWritten >= generation;
}

void LocalStore::waitForPendingWrites() {
    m_writer->waitForPendingWrites();
    takeWriteOutcomes();
    if (m_failing && !m_writeBlocked) {
        info("Trying again to write store", m_name);
        (void)flush();
    }
}

void LocalStore::takeWriteOutcomes() {
    bool failedNow = false;
    uint64_t settled = 0;
    for (StoreWriter::Outcome& outcome : m_writer->takeOutcomes()) {
        for (const QString& warning : outcome.warnings) {
            warn(warning);
        }
        if (outcome.written) {
            m_sizeInBytes = outcome.bytes;
            m_lastWritten = std::max(m_lastWritten, outcome.generation);
            m_failing = false;
        } else {
            error("Store", m_name, "was not saved:", outcome.error);
            failedNow = failedNow || !m_failing;
            m_failing = true;
        }
        m_acknowledged = std::max(m_acknowledged, outcome.generation);
        settled = outcome.generation;
    }
    if (settled == 0) {
        return;
    }
    // Callbacks and the handler may change the store again; they run once the outcomes are in.
    std::vector<PendingCallback> due;
    const auto firstLater =
        std::stable_partition(m_callbacks.begin(), m_callbacks.end(),
                              [&](const PendingCallback& c) { return c.generation <= m_acknowledged; });
    std::move(m_callbacks.begin(), firstLater, std::back_inserter(due));
    m_callbacks.erase(m_callbacks.begin(), firstLater);
    if (failedNow && m_failureHandler) {
        const std::function<void()> handler = m_failureHandler;
        handler();
    }
    for (PendingCallback& pending : due) {
        pending.callback(m_lastWritten >= pending.generation);
    }
}

void LocalStore::whenWritten(WrittenCallback callback) {
    if (!hasPendingWrites()) {
        callback(!m_failing);
        return;
    }
    m_callbacks.push_back({m_requested, std::move(callback)});
}

} // namespace tessaru
