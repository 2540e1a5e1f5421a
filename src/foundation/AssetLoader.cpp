/*
 * Runs a load as a chain of zero-delay timer steps: load() posts openStep(), which posts
 * readStep(), which posts itself until the file ends and takeContent() gets the whole buffer. A
 * step carries the generation it was posted in and close() raises that number, so steps of an
 * abandoned load do nothing. A listener may close, reload or destroy the loader during an event,
 * so the state is settled before each dispatch.
 */
#include "AssetLoader.h"

#include "LoaderEvent.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <QUrl>

namespace tessaru {

namespace {

QString& baseDirectoryValue() {
    static QString directory;
    return directory;
}

} // namespace

AssetLoader::AssetLoader() : m_context(std::make_unique<QObject>()), m_alive(std::make_shared<bool>(true)) {}

AssetLoader::~AssetLoader() {
    *m_alive = false;
}

void AssetLoader::setBaseDirectory(const QString& directory) {
    baseDirectoryValue() = directory;
}

QString AssetLoader::baseDirectory() {
    return baseDirectoryValue();
}

QString AssetLoader::localPath(const QString& url) {
    if (url.startsWith(u":/"))
        return url;
    if (url.startsWith(u"file:", Qt::CaseInsensitive))
        return QUrl(url).toLocalFile();
    QString path = url;
    if (const qsizetype query = path.indexOf(u'?'); query >= 0)
        path.truncate(query);
    // The length test lets a drive letter through: "C:/a.png" parses with the one-letter scheme
    // "c", while "http" has four letters and gives the empty result.
    if (!QDir::isAbsolutePath(path) && QUrl(path).scheme().size() > 1)
        return {}; // http: and the like
    if (path.isEmpty() || QDir::isAbsolutePath(path) || baseDirectory().isEmpty())
        return path;
    return QDir(baseDirectory()).filePath(path);
}

void AssetLoader::load(const QString& url) {
    close();
    m_url = url;
    m_loading = true;
    post(&AssetLoader::openStep);
}

void AssetLoader::close() {
    ++m_generation;
    m_file.reset();
    m_buffer.clear();
    m_error.clear();
    m_failedOnContent = false;
    m_bytesLoaded = 0;
    m_bytesTotal = 0;
    m_loading = false;
    m_loaded = false;
    clearContent();
}

void AssetLoader::post(void (AssetLoader::*step)()) {
    QTimer::singleShot(0, m_context.get(), [this, step, generation = m_generation] {
        if (generation == m_generation)
            (this->*step)();
    });
}

void AssetLoader::openStep() {
    const QString path = localPath(m_url);
    if (path.isEmpty()) {
        fail(QStringLiteral("not a local file: ") + m_url);
        return;
    }
    m_file = std::make_unique<QFile>(path);
    if (!m_file->open(QIODevice::ReadOnly)) {
        fail(m_file->errorString() + QStringLiteral(": ") + path);
        return;
    }
    m_bytesTotal = m_file->size();
    if (tooLarge(m_bytesTotal))
        return;
    // Posted before OPEN goes out, because a listener may destroy the loader; if it closes or
    // reloads instead, the generation check drops this step.
    post(&AssetLoader::readStep);
    dispatchEvent(LoaderEvent::OPEN);
}

void AssetLoader::readStep() {
    const QByteArray chunk = m_file->read(CHUNK_SIZE);
    // An empty read can mean the end or an error, and error() tells them apart. A zero-byte file
    // goes on to takeContent() with no bytes.
    if (chunk.isEmpty() && m_file->error() != QFileDevice::NoError) {
        fail(m_file->errorString() + QStringLiteral(": ") + m_file->fileName());
        return;
    }
    // A file that grows while it is read (or reports no size) is held to the same bound.
    if (tooLarge(m_buffer.size() + chunk.size()))
        return;
    m_buffer += chunk;
    m_bytesLoaded = m_buffer.size();
    m_bytesTotal = std::max(m_bytesTotal, m_bytesLoaded);
    // A 600 KiB file takes reads of 256, 256 and 88 KiB: the first two post another step, the
    // third falls through to the end.
    if (!m_file->atEnd() && !chunk.isEmpty()) {
        post(&AssetLoader::readStep);
        dispatchEvent(LoaderEvent::PROGRESS);
        return;
    }
    m_file.reset();
    m_bytesTotal = m_bytesLoaded;
    QString error;
    const bool usable = takeContent(m_buffer, error);
    m_buffer.clear();
    if (!usable) {
        fail(error, true);
        return;
    }
    m_loading = false;
    m_loaded = true;
    // This copy outlives the loader, so the flag can still be read if a PROGRESS listener
    // destroyed it. The generation test withholds COMPLETE after a close or reload.
    const std::shared_ptr<bool> alive = m_alive;
    const uint64_t generation = m_generation;
    dispatchEvent(LoaderEvent::PROGRESS);
    if (*alive && generation == m_generation)
        dispatchEvent(LoaderEvent::COMPLETE);
}

bool AssetLoader::tooLarge(qint64 bytes) {
    if (bytes <= maxBytes())
        return false;
    fail(QStringLiteral("larger than %1 bytes: %2").arg(maxBytes()).arg(localPath(m_url)), true);
    return true;
}

// The event goes out last, and callers return at once without touching a member, since a listener
// may have destroyed the loader.
void AssetLoader::fail(const QString& reason, bool onContent) {
    m_file.reset();
    m_buffer.clear();
    m_loading = false;
    m_error = reason;
    m_failedOnContent = onContent;
    clearContent();
    dispatchEvent(LoaderEvent::IO_ERROR);
}

} // namespace tessaru
