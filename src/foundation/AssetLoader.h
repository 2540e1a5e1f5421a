#pragma once

#include "EventDispatcher.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

class QFile;
class QObject;

namespace tessaru {

// Reads one file in chunks from later turns of the Qt event loop (never inside load()) and sends
// LoaderEvent::OPEN, PROGRESS after every chunk, then COMPLETE, or IO_ERROR when the file cannot be
// opened, read or used. Needs a running QCoreApplication event loop. A relative URL is resolved
// against baseDirectory(); a "?query" is ignored for files; "file:" URLs and ":/" resources work,
// other schemes fail. Listeners may close, reload or destroy the loader.
class AssetLoader : public EventDispatcher {
public:
    static constexpr qint64 CHUNK_SIZE{qint64{256} * 1024};
    // The largest file a loader takes unless it says otherwise; larger ones fail unread.
    static constexpr qint64 DEFAULT_MAX_BYTES{qint64{64} * 1024 * 1024};

    ~AssetLoader() override;

    // Starts (or restarts) loading; a load in progress is abandoned without a report.
    void load(const QString& url);
    // Abandons a load in progress without a report and drops any content.
    void close();

    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool isLoaded() const { return m_loaded; }
    // 0 before a load starts; the file's size once it is open.
    [[nodiscard]] qint64 bytesLoaded() const { return m_bytesLoaded; }
    [[nodiscard]] qint64 bytesTotal() const { return m_bytesTotal; }
    [[nodiscard]] const QString& url() const { return m_url; }
    // Why the last load failed.
    [[nodiscard]] const QString& errorText() const { return m_error; }
    // Whether the last load failed on the file itself (larger than maxBytes(), or refused by the
    // loader) rather than on reaching it.
    [[nodiscard]] bool failedOnContent() const { return m_failedOnContent; }
    // Files larger than this fail as soon as that is known, without being read further.
    [[nodiscard]] virtual qint64 maxBytes() const { return DEFAULT_MAX_BYTES; }
    // The loader's kind as log lines name it ("TextLoader", "ImageLoader").
    [[nodiscard]] virtual QString kindName() const = 0;

    // The folder that relative URLs are read from ("" is the working directory).
    static void setBaseDirectory(const QString& directory);
    [[nodiscard]] static QString baseDirectory();
    // The file a URL names, or "" for a URL that is not a local file.
    [[nodiscard]] static QString localPath(const QString& url);

protected:
    AssetLoader();
    // Takes the whole file once it is read; returns false, with a reason, when it cannot be used.
    virtual bool takeContent(const QByteArray& bytes, QString& error) = 0;
    virtual void clearContent() = 0;

private:
    void post(void (AssetLoader::*step)());
    void openStep();
    void readStep();
    void fail(const QString& reason, bool onContent = false);
    [[nodiscard]] bool tooLarge(qint64 bytes);

    std::unique_ptr<QObject> m_context; // receives the posted steps; destroying it cancels them
    std::unique_ptr<QFile> m_file;
    std::shared_ptr<bool> m_alive;
    QByteArray m_buffer;
    QString m_url;
    QString m_error;
    qint64 m_bytesLoaded{0};
    qint64 m_bytesTotal{0};
    uint64_t m_generation{0};
    bool m_loading{false};
    bool m_loaded{false};
    bool m_failedOnContent{false};
};

} // namespace tessaru
