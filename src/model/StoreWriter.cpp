#include "model/StoreWriter.h"

#include <QDateTime>
#include <QFile>

#include <atomic>
#include <chrono>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#endif
#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

namespace tessaru {

namespace {

// Two stores of one file in a process (a second manager opened to read it back) take turns.
std::mutex g_fileWrites;
std::atomic<int64_t> g_lastFileWriteNs{0};

QString ownCopy(const QString& text) {
    return QString(text.constData(), text.size());
}

// While on, the calling thread does not take the core from the thread running when it wakes
// (Linux SCHED_BATCH: no wake-up preemption), yet gets its fair share: woken by a save, the
// writer encodes without delaying the interface thread on a busy or single core.
void yieldOnWakeUp(bool on) {
#if defined(__linux__)
    const sched_param param{};
    pthread_setschedparam(pthread_self(), on ? SCHED_BATCH : SCHED_OTHER, &param);
#else
    (void)on;
#endif
}

} // namespace

StoreWriter::StoreWriter(const QString& directory, const QString& filePath)
    : m_directory(ownCopy(directory)), m_filePath(ownCopy(filePath)) {
    m_thread = std::thread([this] { run(); });
    // Until the thread has set its scheduling, it could take the core from the first save.
    std::unique_lock lock(m_mutex);
    m_settled.wait(lock, [this] { return m_started; });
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

void StoreWriter::expectFile(const StoreFiles::Identity& identity, const QByteArray& bytes) {
    const std::lock_guard lock(m_mutex);
    m_known = Known{identity, bytes};
}

uint64_t StoreWriter::submit(std::vector<StorePartPtr> parts, std::vector<StorePartPtr> retired) {
    uint64_t generation = 0;
    std::vector<StorePartPtr> superseded;
    {
        const std::lock_guard lock(m_mutex);
        generation = ++m_lastGeneration;
        superseded.swap(m_pending);
        m_pending = std::move(parts);
        m_pendingGeneration = generation;
        m_retired.insert(m_retired.end(), std::make_move_iterator(retired.begin()),
                         std::make_move_iterator(retired.end()));
        // A document not written is let go of there too: its parts may be the last of retired ones.
        m_retired.insert(m_retired.end(), std::make_move_iterator(superseded.begin()),
                         std::make_move_iterator(superseded.end()));
    }
    m_wake.notify_one();
    return generation;
}

uint64_t StoreWriter::refuse(const QString& reason) {
    const std::lock_guard lock(m_mutex);
    const uint64_t generation = ++m_lastGeneration;
    // A newer document supersedes a waiting one, and this one is not written.
    m_retired.insert(m_retired.end(), std::make_move_iterator(m_pending.begin()),
                     std::make_move_iterator(m_pending.end()));
    m_pending.clear();
    m_pendingGeneration = 0;
    m_outcomes.push_back(Outcome{generation, false, 0, {}, ownCopy(reason), {}});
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
    yieldOnWakeUp(true);
    std::unique_lock lock(m_mutex);
    m_started = true;
    m_settled.notify_all();
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || m_pendingGeneration != 0 || !m_retired.empty(); });
        std::vector<StorePartPtr> retired;
        retired.swap(m_retired);
        if (m_pendingGeneration == 0) {
            lock.unlock();
            retired.clear();
            lock.lock();
            if (m_stopping && m_pendingGeneration == 0 && m_retired.empty()) {
                return; // stopping, with nothing left to write
            }
            continue;
        }
        const std::vector<StorePartPtr> parts = std::move(m_pending);
        m_pending.clear();
        const uint64_t generation = m_pendingGeneration;
        m_pendingGeneration = 0;
        m_writing = true;
        Known known = std::move(m_known);
        lock.unlock();

        Outcome outcome;
        {
            const std::lock_guard fileLock(g_fileWrites);
            outcome = write(parts, known);
        }
        outcome.generation = generation;
        retired.clear();

        lock.lock();
        m_known = std::move(known);
        m_writing = false;
        m_outcomes.push_back(std::move(outcome));
        m_settled.notify_all();
    }
}

StoreWriter::Outcome StoreWriter::write(const std::vector<StorePartPtr>& parts, Known& known) const {
    // Joining the parts encodes the ones that changed.
    qsizetype size = 0;
    for (const StorePartPtr& part : parts) {
        size += part->bytes().size();
    }
    QByteArray bytes;
    bytes.reserve(size);
    for (const StorePartPtr& part : parts) {
        bytes += part->bytes();
    }
    // The file's steps each wait for the disk: once one is done, the rest follows at once.
    yieldOnWakeUp(false);
    const auto started = std::chrono::steady_clock::now();
    Outcome outcome = writeFile(bytes, known);
    yieldOnWakeUp(true);
    g_lastFileWriteNs.store(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - started).count(),
        std::memory_order_relaxed);
    return outcome;
}

int64_t StoreWriter::lastFileWriteNs() {
    return g_lastFileWriteNs.load(std::memory_order_relaxed);
}

bool StoreWriter::isKnownFile(const StoreFiles::Identity& found, Known& known) const {
    if (found == known.identity) {
        return true;
    }
    if (!found.sameContentAs(known.identity)) {
        return false;
    }
    // Only the inode changed (a link made to it, its mode): the file is the same when its bytes are.
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly) || file.readAll() != known.bytes) {
        return false;
    }
    known.identity = found;
    return true;
}

StoreWriter::Outcome StoreWriter::writeFile(const QByteArray& bytes, Known& known) const {
    Outcome outcome;
    // A file that is not the one last read or written came from elsewhere (replaced, restored,
    // synced): it is kept, and the store is told so that it can read it. A missing one is recreated.
    const StoreFiles::Identity found = StoreFiles::identify(m_filePath);
    if (found.exists && !isKnownFile(found, known)) {
        outcome.keptAside = StoreFiles::moveAside(m_filePath, QStringLiteral(".changed-"),
                                                  static_cast<double>(QDateTime::currentMSecsSinceEpoch()));
        if (outcome.keptAside.isEmpty()) {
            outcome.error = QStringLiteral("%1 was changed by another program and could not be moved aside; it is left "
                                           "as it is.")
                                .arg(m_filePath);
            return outcome;
        }
        known = Known{};
    }
    // Nothing changes on disk until the new generation is there in full.
    const QString temporary = StoreFiles::writeTemporary(m_filePath, bytes, outcome.error);
    if (temporary.isEmpty()) {
        return outcome;
    }
    keepBackup(known, outcome.warnings);
    if (!StoreFiles::replace(temporary, m_filePath, outcome.error)) {
        StoreFiles::removeEntry(temporary);
        return outcome;
    }
    if (!StoreFiles::syncFolder(m_directory)) {
        outcome.warnings.append(QStringLiteral("Could not sync the store folder %1.").arg(m_directory));
    }
    known = Known{StoreFiles::identify(m_filePath), bytes};
    outcome.written = true;
    outcome.bytes = bytes.size();
    return outcome;
}

void StoreWriter::keepBackup(Known& known, QStringList& warnings) const {
    const QString backup = m_filePath + QStringLiteral(".bak");
    if (!StoreFiles::hasEntry(m_filePath)) {
        return; // no current generation: the backup stays as it is
    }
    const bool link = StoreFiles::isLink(m_filePath);
#ifdef Q_OS_UNIX
    if (!link) {
        // A second link to the current generation, renamed over the old backup: no bytes are
        // copied, and there is never a moment without a backup. When the backup already is that
        // file, the rename does nothing and the staging link stays: it is removed in every case.
        const QString staging = backup + QStringLiteral(".new");
        const QByteArray stagingName = QFile::encodeName(staging);
        StoreFiles::removeEntry(staging);
        if (::link(QFile::encodeName(m_filePath).constData(), stagingName.constData()) == 0) {
            QString error;
            if (!StoreFiles::replace(staging, backup, error)) {
                warnings.append(QStringLiteral("Could not replace the backup %1.").arg(backup));
            }
            StoreFiles::removeEntry(staging);
            // The new link changed the file's inode: the same file, as this writer knows it.
            const StoreFiles::Identity now = StoreFiles::identify(m_filePath);
            if (now.sameContentAs(known.identity)) {
                known.identity = now;
            }
            return;
        }
        if (errno == ENOENT) {
            return;
        }
    }
#endif
    // A link's target is copied (a second link to the link would keep no earlier generation),
    // and so is a file on a file system without hard links.
    QFile current(m_filePath);
    if (!current.open(QIODevice::ReadOnly)) {
        if (!link || current.exists()) {
            warnings.append(
                QStringLiteral("Could not read %1 to back it up: %2").arg(m_filePath, current.errorString()));
        }
        return;
    }
    const QByteArray bytes = current.readAll();
    QString error;
    if (current.error() != QFileDevice::NoError || !StoreFiles::writeWhole(backup, bytes, error)) {
        warnings.append(QStringLiteral("Could not write the backup %1: %2").arg(backup, error));
    }
}

} // namespace tessaru
