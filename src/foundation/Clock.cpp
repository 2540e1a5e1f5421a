/*
 * Serves both clocks from one shared state, whose manual flag chooses between the real sources and
 * two stored readings.
 */
#include "Clock.h"

#include <QDateTime>
#include <QElapsedTimer>

namespace tessaru {

namespace {
struct ClockState {
    QElapsedTimer timer;
    bool manual{false};
    int64_t manualMs{0};
    double manualWallMs{0};
    ClockState() { timer.start(); }
};

// Built on first use, so real time counts from the first call to Clock.
ClockState& state() {
    static ClockState s;
    return s;
}
} // namespace

int64_t Clock::msSinceStart() {
    auto& s = state();
    return s.manual ? s.manualMs : s.timer.elapsed();
}

double Clock::wallMs() {
    auto& s = state();
    return s.manual ? s.manualWallMs : static_cast<double>(QDateTime::currentMSecsSinceEpoch());
}

void Clock::useManual(int64_t startMs, double wallMs) {
    auto& s = state();
    s.manual = true;
    s.manualMs = startMs;
    s.manualWallMs = wallMs;
}

// The timer keeps running during manual time, so real readings resume with that span included.
void Clock::useReal() {
    state().manual = false;
}

bool Clock::isManual() {
    return state().manual;
}

void Clock::advance(int64_t ms) {
    auto& s = state();
    s.manualMs += ms;
    s.manualWallMs += static_cast<double>(ms);
}

void Clock::setWallMs(double wallMs) {
    state().manualWallMs = wallMs;
}

} // namespace tessaru
