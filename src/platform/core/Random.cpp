#include "platform/core/Random.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <mutex>

namespace velmora {
namespace {

struct SeedSource {
    std::mutex mutex;
    std::mt19937_64 sequence{static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count())};
};

SeedSource& Seeds() {
    static SeedSource source;
    return source;
}

std::uint64_t NextSeed() {
    SeedSource& source = Seeds();
    std::lock_guard lock(source.mutex);
    return source.sequence();
}

}  // namespace

Random::Random() : engine_(static_cast<std::mt19937::result_type>(NextSeed())) {}

Random::Random(std::uint64_t seed) : engine_(static_cast<std::mt19937::result_type>(seed)) {}

// The standard's distributions are each library's own, so the same seed would deal other boards
// in the browser build (libc++) than on the desktop (libstdc++). These draws are written out: the
// multiply-and-shift with rejection and the scaling the desktop's library uses on a 32-bit engine,
// so that desktop runs keep their boards and the browser gets the same ones.
int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    const auto range = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) -
                                                  static_cast<std::int64_t>(minInclusive));
    auto draw = [this, range] {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(engine_())) * range;
    };
    std::uint64_t product = draw();
    auto low = static_cast<std::uint32_t>(product);
    if (low < range) {
        const std::uint32_t threshold = (0u - range) % range;
        while (low < threshold) {
            product = draw();
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                            static_cast<std::int64_t>(product >> 32));
}

float Random::Value01() {
    const float value = static_cast<float>(static_cast<std::uint32_t>(engine_())) / 4294967296.0f;
    return value < 1.0f ? value : std::nextafter(1.0f, 0.0f);
}

void Random::SetGlobalSeed(std::optional<std::uint64_t> seed) {
    SeedSource& source = Seeds();
    std::lock_guard lock(source.mutex);
    std::uint64_t value =
        seed ? *seed
             : static_cast<std::uint64_t>(
                   std::chrono::high_resolution_clock::now().time_since_epoch().count());
    source.sequence.seed(value);
}

}  // namespace velmora
