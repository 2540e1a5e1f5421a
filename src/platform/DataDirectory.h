#pragma once

#include <QString>

namespace tessaru {

// The folder where progress is kept (--data-dir).
class DataDirectory {
public:
    DataDirectory() = delete;

    // Why progress cannot be saved in `path`, as a sentence for the learner, or empty when it can.
    // A missing folder is created; the check writes and removes a small file, so a folder that is
    // read-only, on a full or read-only disk, or a file in the folder's place all give a reason.
    // An empty path (the system's own folder) is not checked.
    [[nodiscard]] static QString checkWritable(const QString& path);
};

} // namespace tessaru
