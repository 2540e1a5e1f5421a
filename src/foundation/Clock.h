#pragma once

#include <cstdint>

namespace tessaru {

// The program's two clocks: milliseconds since start and wall-clock milliseconds since 1970.
// Everything that measures time reads these. Tests and the headless host switch them to manual
// time and move them with advance(); both clocks then move together.
class Clock {
public:
    Clock() = delete;

    [[nodiscard]] static int64_t msSinceStart();
    [[nodiscard]] static double wallMs();

    // Manual time starts at the given readings and changes only through advance() and setWallMs().
    static void useManual(int64_t startMs = 0, double wallMs = 1.7e12);
    static void useReal();
    [[nodiscard]] static bool isManual();
    static void advance(int64_t ms);
    static void setWallMs(double wallMs);
};

} // namespace tessaru
