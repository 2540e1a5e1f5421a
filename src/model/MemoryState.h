#pragma once

#include <QJsonObject>
#include <QLatin1StringView>

#include <optional>

namespace tessaru {

// How long the learner is expected to remember one character, and when it should be asked again:
// an expanding-interval model on the power forgetting curve of the free spaced-repetition
// schedulers, with a fixed difficulty. Times are wall-clock milliseconds since 1970; the stability S
// and the elapsed time t are in days.
//
//   recall         R(t, S) = 1 / (1 + t / (9 S))          so R(S, S) = 0.9
//   interval       I(S)    = 9 S (1 / TARGET_RETENTION - 1)      (= S at 0.9)
//   teaching       S = STABILITY_TAUGHT
//   right answer   b = (1 - R(t, S)) / (1 - 0.9)          1 when asked on time, ~0 within minutes
//                  S' = S * min(GROWTH_CAP, 1 + GROWTH * b)
//                  learned' = learned or t >= LEARNED_GAP_DAYS
//   wrong answer   S' = max(STABILITY_MIN, LAPSE * S)     (learned stays: it was recalled once)
//   S' never exceeds STABILITY_MAX
//   after each     last = now,  due = now + I(S')
//
// A moment ahead of the last answer (a clock set back) counts as t = 0.
struct MemoryState {
    static constexpr double MS_PER_DAY{86400000.0};
    static constexpr double TARGET_RETENTION{0.9};
    static constexpr double STABILITY_TAUGHT{2.0 / 1440}; // two minutes
    static constexpr double STABILITY_MIN{1.0 / 1440};    // one minute
    static constexpr double STABILITY_MAX{36500};         // a century: keeps every moment exact in JSON
    static constexpr double GROWTH{2.0};
    static constexpr double GROWTH_CAP{10.0};
    static constexpr double LAPSE{0.3};
    static constexpr double LEARNED_GAP_DAYS{1.0};

    // Keys added to a character's stored record.
    static constexpr QLatin1StringView KEY_LAST_ANSWERED{"lastAnswered"};
    static constexpr QLatin1StringView KEY_STABILITY{"stability"};
    static constexpr QLatin1StringView KEY_DUE{"due"};
    static constexpr QLatin1StringView KEY_LEARNED{"learned"};

    double lastAnswered{0}; // ms
    double stability{STABILITY_TAUGHT};
    double due{0}; // ms
    // Recalled right after a gap of at least a day, at some time.
    bool learned{false};

    [[nodiscard]] static double recall(double elapsedDays, double stabilityDays);
    [[nodiscard]] static double intervalDays(double stabilityDays);

    // The state of a character shown for the first time (or first met with a history but no state).
    [[nodiscard]] static MemoryState taught(double nowMs);
    [[nodiscard]] MemoryState afterAnswer(bool isRight, double nowMs) const;

    // Days since the last answer, never negative.
    [[nodiscard]] double elapsedDays(double nowMs) const;
    [[nodiscard]] double recallAt(double nowMs) const { return recall(elapsedDays(nowMs), stability); }
    [[nodiscard]] bool isDue(double nowMs) const { return due <= nowMs; }
    // How far past its due moment the character is, in units of its stability (negative before).
    [[nodiscard]] double overdueRatio(double nowMs) const;

    // Adds the four keys to a record; reads them back only when all three numbers are there and usable.
    void writeInto(QJsonObject& record) const;
    [[nodiscard]] static std::optional<MemoryState> readFrom(const QJsonObject& record);

    friend bool operator==(const MemoryState&, const MemoryState&) = default;
};

} // namespace tessaru
