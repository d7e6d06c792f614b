#pragma once

#include <cstdint>
#include <optional>
#include <random>

namespace velmora {

// The game asks for "a new generator" in several places; each one is seeded from a process-wide
// seed source, which is the clock normally and a fixed number under --seed or in tests, so that a
// run can be replayed.
class Random {
  public:
    Random();
    explicit Random(std::uint64_t seed);

    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive for an empty range.
    int Range(int minInclusive, int maxExclusive);
    float Value01();

    static void SetGlobalSeed(std::optional<std::uint64_t> seed);

  private:
    std::mt19937 engine_;
};

}  // namespace velmora
