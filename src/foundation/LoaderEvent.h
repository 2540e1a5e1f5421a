#pragma once

#include <QString>

namespace tessaru {

// Events of loaders, loading queues and asset libraries. They carry no data: listeners read the
// sender's bytesLoaded() and bytesTotal().
struct LoaderEvent {
    static inline const QString OPEN{QStringLiteral("open")};
    static inline const QString PROGRESS{QStringLiteral("progress")};
    static inline const QString COMPLETE{QStringLiteral("complete")};
    static inline const QString IO_ERROR{QStringLiteral("ioError")};
};

} // namespace tessaru
