/*
 * Computes how well a character is remembered and when to ask it again, and moves that state to
 * and from a JSON record. A state starts in taught; afterAnswer then returns a new one and leaves
 * the old untouched, with the due moment taken from the new stability. The formulas divide by
 * stability, so a wrong answer cannot take it below STABILITY_MIN and readFrom raises unusable
 * values to that floor.
 */
#include "model/MemoryState.h"

#include "model/RecordFields.h"

#include <algorithm>
#include <cmath>

namespace tessaru {

double MemoryState::recall(double elapsedDays, double stabilityDays) {
    return 1.0 / (1.0 + std::max(0.0, elapsedDays) / (9.0 * stabilityDays));
}

double MemoryState::intervalDays(double stabilityDays) {
    return 9.0 * stabilityDays * (1.0 / TARGET_RETENTION - 1.0);
}

MemoryState MemoryState::taught(double nowMs) {
    MemoryState state;
    state.lastAnswered = nowMs;
    state.stability = STABILITY_TAUGHT;
    state.due = nowMs + intervalDays(state.stability) * MS_PER_DAY;
    return state;
}

double MemoryState::elapsedDays(double nowMs) const {
    return std::max(0.0, (nowMs - lastAnswered) / MS_PER_DAY);
}

double MemoryState::overdueRatio(double nowMs) const {
    return (nowMs - due) / MS_PER_DAY / stability;
}

MemoryState MemoryState::afterAnswer(bool isRight, double nowMs) const {
    MemoryState next = *this;
    const double t = elapsedDays(nowMs);
    if (isRight) {
        // The divisor is 0.1, so a right answer exactly at t = S has a boost of 1 and triples the
        // stability. At t = 2 S recall is 9/11, the boost about 1.82 and the growth about 4.6;
        // GROWTH_CAP applies from about t = 7.4 S.
        const double boost = (1.0 - recall(t, stability)) / (1.0 - recall(1.0, 1.0));
        next.stability = std::min(STABILITY_MAX, stability * std::min(GROWTH_CAP, 1.0 + GROWTH * boost));
        // The gap runs from the previous answer, right or wrong.
        next.learned = learned || t >= LEARNED_GAP_DAYS;
    } else {
        // Two minutes would fall to 0.6, so the floor makes it one minute.
        next.stability = std::max(STABILITY_MIN, LAPSE * stability);
    }
    next.lastAnswered = nowMs;
    next.due = nowMs + intervalDays(next.stability) * MS_PER_DAY;
    return next;
}

void MemoryState::writeInto(QJsonObject& record) const {
    record.insert(KEY_LAST_ANSWERED, static_cast<qint64>(RecordFields::wholeMs(lastAnswered)));
    record.insert(KEY_STABILITY, RecordFields::finiteOrZero(stability));
    record.insert(KEY_DUE, static_cast<qint64>(RecordFields::wholeMs(due)));
    record.insert(KEY_LEARNED, learned);
}

std::optional<MemoryState> MemoryState::readFrom(const QJsonObject& record) {
    const QJsonValue stability = record.value(KEY_STABILITY);
    // The learned key is not required: without it the state reads as not learned.
    if (!stability.isDouble() || !record.value(KEY_LAST_ANSWERED).isDouble() || !record.value(KEY_DUE).isDouble()) {
        return std::nullopt;
    }
    MemoryState state;
    state.lastAnswered = RecordFields::wholeMs(RecordFields::readTime(record, KEY_LAST_ANSWERED));
    state.due = RecordFields::wholeMs(RecordFields::readTime(record, KEY_DUE));
    // A stability that is not a positive finite number (hand-edited, or from a faulty writer) would
    // make every formula divide by zero; it restarts at the smallest one.
    const double days = stability.toDouble();
    state.stability = std::isfinite(days) && days >= STABILITY_MIN ? std::min(days, STABILITY_MAX) : STABILITY_MIN;
    state.learned = RecordFields::readBool(record, KEY_LEARNED, false);
    return state;
}

} // namespace tessaru
