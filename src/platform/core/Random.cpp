#include "platform/core/Random.h"

#include <chrono>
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

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(engine_);
}

float Random::Value01() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(engine_);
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
