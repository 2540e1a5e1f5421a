#pragma once

#include "model/StoreFiles.h"
#include "model/StorePart.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace tessaru {

// The background thread that writes one store file. Each submitted document gets a generation
// number; a document submitted while an older one waits replaces it (only the newest is written).
// A write first checks that the file is still the one last read or written (StoreFiles::Identity;
// when only its inode's change time differs, by its bytes): one that another program put there is
// moved aside as <file>.changed-<time>, never overwritten.
// It then writes the bytes to a temporary file and syncs them, keeps the current file as
// <file>.bak (a hard link, or a copy when the file is a symbolic link), renames the temporary
// over the file (a link there is replaced, its target left alone) and syncs the folder. The
// thread never logs and never touches an object of another thread: its outcomes wait in a queue
// for takeOutcomes(). Every other function is called from the thread that owns the writer.
class StoreWriter {
public:
    struct Outcome {
        // Every generation up to this one is settled by this outcome.
        uint64_t generation{0};
        bool written{false};
        qint64 bytes{0};
        // Problems that did not stop the write (backup, folder sync).
        QStringList warnings;
        // Why the write failed; empty when written.
        QString error;
        // Where the file that another program had put in the store's place was moved to.
        QString keptAside;
    };

    StoreWriter(const QString& directory, const QString& filePath);
    // Writes what is pending, then stops the thread.
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // The file as the store read it (or its absence) and its bytes: the next write expects to find it.
    void expectFile(const StoreFiles::Identity& identity, const QByteArray& bytes);
    // Queues the document, given as the parts to join; returns its generation. `retired` are parts
    // the store no longer uses: they are let go of on the writer thread.
    uint64_t submit(std::vector<StorePartPtr> parts, std::vector<StorePartPtr> retired = {});
    // A generation that fails at once with `reason`, without touching the disk.
    uint64_t refuse(const QString& reason);
    // Blocks until every generation submitted so far has its outcome.
    void waitForPendingWrites();
    // The outcomes that arrived since the last call, oldest first.
    [[nodiscard]] std::vector<Outcome> takeOutcomes();
    // The newest generation submitted so far (0 before the first).
    [[nodiscard]] uint64_t lastGeneration() const;
    // Nanoseconds the latest write of any writer spent on the file itself (backup link, writing,
    // syncing, renaming, folder sync), after its bytes were encoded (for benchmarks).
    [[nodiscard]] static int64_t lastFileWriteNs();

private:
    void run();
    // The file last read or written, as the writer thread knows it: its identity and bytes.
    struct Known {
        StoreFiles::Identity identity;
        QByteArray bytes;
    };
    [[nodiscard]] Outcome write(const std::vector<StorePartPtr>& parts, Known& known) const;
    [[nodiscard]] Outcome writeFile(const QByteArray& bytes, Known& known) const;
    [[nodiscard]] bool isKnownFile(const StoreFiles::Identity& found, Known& known) const;
    void keepBackup(Known& known, QStringList& warnings) const;

    // The writer thread's own copies, made before it starts.
    const QString m_directory;
    const QString m_filePath;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_settled;
    std::vector<StorePartPtr> m_pending;
    std::vector<StorePartPtr> m_retired;
    uint64_t m_pendingGeneration{0};
    uint64_t m_lastGeneration{0};
    bool m_started{false};
    bool m_writing{false};
    bool m_stopping{false};
    Known m_known;
    std::vector<Outcome> m_outcomes;
    std::thread m_thread;
};

} // namespace tessaru
