/*
 * Writes store documents to one file on a thread of its own, so that submitting one does not wait
 * for the disk. A caller hands over parts with submit or records a failure with refuse; both take
 * the next generation number, and run writes the newest waiting document and files an outcome
 * under its number. takeOutcomes collects the results, and waitForPendingWrites blocks until
 * nothing waits or is being written. m_mutex guards this shared state, while g_fileWrites lets one
 * writer in the process at a time touch the files.
 */
#include "model/StoreWriter.h"

#include <QFile>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tessaru {

namespace {

// Two stores of one file in a process (a second manager opened to read it back) take turns.
std::mutex g_fileWrites;
std::atomic<int64_t> g_lastFileWriteNs{0};

QString ownCopy(const QString& text) {
    return QString(text.constData(), text.size());
}

// Makes the folder's entries (the renamed file) durable as well as the file's bytes.
void syncDirectory(const QString& directory, QStringList& warnings) {
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        warnings.append(QStringLiteral("Could not open the store folder %1 to sync it.").arg(directory));
        return;
    }
    if (::fsync(fd) != 0) {
        warnings.append(QStringLiteral("Could not sync the store folder %1.").arg(directory));
    }
    ::close(fd);
#else
    (void)directory;
    (void)warnings;
#endif
}

} // namespace

StoreWriter::StoreWriter(const QString& directory, const QString& filePath)
    : m_directory(ownCopy(directory)), m_filePath(ownCopy(filePath)) {
    // Started in the body, once all members that run() uses exist.
    m_thread = std::thread([this] { run(); });
}

StoreWriter::~StoreWriter() {
    {
        const std::lock_guard lock(m_mutex);
        // A waiting document is still written: run() returns only when nothing is pending, and
        // join() waits for that.
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

uint64_t StoreWriter::submit(std::vector<StorePartPtr> parts) {
    uint64_t generation = 0;
    {
        const std::lock_guard lock(m_mutex);
        generation = ++m_lastGeneration;
        // Replaces a document whose write has not begun. If 5 still waits when 6 arrives, only 6
        // is written and 5 gets no outcome of its own.
        m_pending = std::move(parts);
        m_pendingGeneration = generation;
    }
    m_wake.notify_one();
    return generation;
}

uint64_t StoreWriter::refuse(const QString& reason) {
    const std::lock_guard lock(m_mutex);
    const uint64_t generation = ++m_lastGeneration;
    // A newer document supersedes a waiting one, and this one is not written.
    m_pending.clear();
    m_pendingGeneration = 0;
    // A write already under way goes on, so with 3 being written, the outcome of refusal 4 can be
    // listed before that of 3.
    m_outcomes.push_back(Outcome{generation, false, 0, {}, ownCopy(reason)});
    return generation;
}

void StoreWriter::waitForPendingWrites() {
    std::unique_lock lock(m_mutex);
    // Both tests are needed, as run() resets m_pendingGeneration before it starts to write.
    m_settled.wait(lock, [this] { return m_pendingGeneration == 0 && !m_writing; });
}

std::vector<StoreWriter::Outcome> StoreWriter::takeOutcomes() {
    const std::lock_guard lock(m_mutex);
    std::vector<Outcome> taken;
    taken.swap(m_outcomes);
    return taken;
}

uint64_t StoreWriter::lastGeneration() const {
    const std::lock_guard lock(m_mutex);
    return m_lastGeneration;
}

void StoreWriter::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || m_pendingGeneration != 0; });
        if (m_pendingGeneration == 0) {
            return; // stopping, with nothing left to write
        }
        const std::vector<StorePartPtr> parts = std::move(m_pending);
        m_pending.clear();
        const uint64_t generation = m_pendingGeneration;
        // Cleared and marked as writing under one lock, so a waiter never sees an idle writer in
        // between.
        m_pendingGeneration = 0;
        m_writing = true;
        lock.unlock();

        Outcome outcome;
        {
            const std::lock_guard fileLock(g_fileWrites);
            outcome = write(parts);
        }
        outcome.generation = generation;

        lock.lock();
        m_writing = false;
        // Recorded before the lock is released, so whoever wakes in waitForPendingWrites finds the
        // outcome.
        m_outcomes.push_back(std::move(outcome));
        m_settled.notify_all();
    }
}

StoreWriter::Outcome StoreWriter::write(const std::vector<StorePartPtr>& parts) const {
    // Joining the parts encodes the one that changed.
    qsizetype size = 0;
    // bytes() keeps its result, so the second loop does not encode again.
    for (const StorePartPtr& part : parts) {
        size += part->bytes().size();
    }
    QByteArray bytes;
    bytes.reserve(size);
    for (const StorePartPtr& part : parts) {
        bytes += part->bytes();
    }
    const auto started = std::chrono::steady_clock::now();
    Outcome outcome = writeFile(bytes);
    g_lastFileWriteNs.store(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - started).count(),
        std::memory_order_relaxed);
    return outcome;
}

int64_t StoreWriter::lastFileWriteNs() {
    return g_lastFileWriteNs.load(std::memory_order_relaxed);
}

StoreWriter::Outcome StoreWriter::writeFile(const QByteArray& bytes) const {
    Outcome outcome;
    // Must come before commit(), after which the path names the new content. A failed backup only
    // adds a warning.
    keepBackup(outcome.warnings);
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        outcome.error = QStringLiteral("Could not open %1 for writing: %2").arg(m_filePath, file.errorString());
        return outcome;
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        outcome.error = QStringLiteral("Could not write %1: %2").arg(m_filePath, file.errorString());
        file.cancelWriting();
        return outcome;
    }
    // commit() syncs the bytes to disk (fdatasync) before the rename makes them the store.
    if (!file.commit()) {
        outcome.error = QStringLiteral("Could not replace %1: %2").arg(m_filePath, file.errorString());
        return outcome;
    }
    // The new file is in place by now, so a failed folder sync is a warning and the write still
    // counts.
    syncDirectory(m_directory, outcome.warnings);
    outcome.written = true;
    outcome.bytes = bytes.size();
    return outcome;
}

void StoreWriter::keepBackup(QStringList& warnings) const {
    const QString backup = m_filePath + QStringLiteral(".bak");
#ifdef Q_OS_UNIX
    // A second link to the current generation, renamed over the old backup: no bytes are copied,
    // and there is never a moment without a backup.
    const QByteArray pathName = QFile::encodeName(m_filePath);
    const QByteArray backupName = QFile::encodeName(backup);
    // A leftover under this name would make link() fail. One stays behind when the backup already
    // is the current file, as after a failed write, since rename() between two links to one file
    // does nothing.
    const QByteArray stagingName = QFile::encodeName(backup + QStringLiteral(".new"));
    ::unlink(stagingName.constData());
    // Works because QSaveFile puts a new file in place instead of overwriting the old one: the
    // link goes on holding the earlier content.
    if (::link(pathName.constData(), stagingName.constData()) == 0) {
        if (::rename(stagingName.constData(), backupName.constData()) != 0) {
            warnings.append(QStringLiteral("Could not replace the backup %1.").arg(backup));
            ::unlink(stagingName.constData());
        }
        return;
    }
    if (errno == ENOENT) {
        return; // no current generation: the backup stays as it is
    }
#endif
    // Copies the bytes where no link could be made, for instance on a file system without hard
    // links.
    QFile current(m_filePath);
    if (!current.exists()) {
        return;
    }
    if (!current.open(QIODevice::ReadOnly)) {
        warnings.append(QStringLiteral("Could not read %1 to back it up: %2").arg(m_filePath, current.errorString()));
        return;
    }
    QSaveFile copy(backup);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(current.readAll()) < 0 || !copy.commit()) {
        warnings.append(QStringLiteral("Could not write the backup %1: %2").arg(backup, copy.errorString()));
    }
}

} // namespace tessaru
