#pragma once

#include <QJsonObject>
#include <QJsonValue>

#include <cstdint>

namespace tessaru {

// A profile's play statistics. Counters and durations (milliseconds) are 32-bit and wrap; the two
// moments are wall-clock milliseconds since 1970, 0 until they happen.
class ProfileStatistics {
public:
    static constexpr QLatin1StringView KEY_PICK_RIGHT{"pickRight"};
    static constexpr QLatin1StringView KEY_PICK_WRONG{"pickWrong"};
    static constexpr QLatin1StringView KEY_PLAY_TIME{"playTime"};
    static constexpr QLatin1StringView KEY_FIRST_PLAY_TIME{"firstPlayTime"};
    static constexpr QLatin1StringView KEY_FINISHED_TIME{"finishedTime"};
    static constexpr QLatin1StringView KEY_FINISHED_PLAY_TIME{"finishedPlayTime"};

    int32_t pickRight{0};
    int32_t pickWrong{0};
    int32_t playTime{0};
    double firstPlayTime{0};
    double finishedTime{0};
    int32_t finishedPlayTime{0};

    // Counter steps that wrap explicitly instead of overflowing.
    void addPickRight() { pickRight = add(pickRight, 1); }
    void addPickWrong() { pickWrong = add(pickWrong, 1); }
    void addPlayTime(int64_t ms) { playTime = add(playTime, ms); }

    // Non-finite moments are written as 0.
    [[nodiscard]] QJsonObject toObject() const;
    // Missing or mistyped fields read as 0, as does a missing record.
    [[nodiscard]] static ProfileStatistics fromObject(const QJsonValue& record);

private:
    [[nodiscard]] static int32_t add(int32_t a, int64_t b);
};

} // namespace tessaru
