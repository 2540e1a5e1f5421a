#include "Random.h"

#include <chrono>
#include <random>

namespace tessaru {

namespace {
std::mt19937_64& generator() {
    static std::mt19937_64 engine{static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
    return engine;
}
} // namespace

void Random::seed(uint64_t value) {
    generator().seed(value);
}

double Random::next() {
    // 53 random bits give every double in [0, 1) on an even grid.
    return static_cast<double>(generator()() >> 11) * 0x1.0p-53;
}

} // namespace tessaru
