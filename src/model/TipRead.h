#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cstdint>

namespace tessaru {

// How often and when a profile was shown one tip. Times are wall-clock milliseconds reduced modulo
// 2^32 into the signed 32-bit range.
class TipRead {
public:
    static constexpr QLatin1StringView KEY_ID{"id"};
    static constexpr QLatin1StringView KEY_TIMES_READ{"timesRead"};
    static constexpr QLatin1StringView KEY_FIRST_TIME_READ{"firstTimeRead"};
    static constexpr QLatin1StringView KEY_LAST_TIME_READ{"lastTimeRead"};

    QString id;
    int32_t timesRead{0};
    int32_t firstTimeRead{0};
    int32_t lastTimeRead{0};

    TipRead() = default;
    explicit TipRead(QString tipId) : id(std::move(tipId)) {}

    [[nodiscard]] bool isRead() const { return timesRead > 0; }
    // Counts one more reading now; the first reading also sets firstTimeRead.
    void markAsRead();

    [[nodiscard]] QJsonObject toObject() const;
    [[nodiscard]] static TipRead fromObject(const QJsonValue& record);
};

} // namespace tessaru
