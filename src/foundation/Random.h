#pragma once

#include <cstdint>

namespace tessaru {

// The one random generator behind every random choice of the program (MathUtils::random, GUIDs,
// colours, piece faces, rounds). Seeded from the clock at start; seed() makes a run repeatable.
class Random {
public:
    Random() = delete;

    static void seed(uint64_t value);
    // A uniform number in [0, 1).
    [[nodiscard]] static double next();
};

} // namespace tessaru
