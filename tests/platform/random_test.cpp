#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>

#include "platform/core/Random.h"

namespace velmora {
namespace {

// Random writes its draws out so that every build deals the same boards; on the desktop they must
// stay the draws of the standard library's distributions, or every seed would replay differently
// from before. (This machine's library is libstdc++, the one the desktop build uses.)
TEST(Random, RangeDrawsWhatTheDesktopLibraryDraws) {
    const std::pair<int, int> ranges[] = {{0, 2},      {0, 7},       {-5, 5},
                                          {1, 51},     {0, 1000},    {3, 4},
                                          {-1000, 77}, {0, 1 << 30}, {INT32_MIN, INT32_MAX},
                                          {0, 3}};
    for (auto [low, high] : ranges) {
        SCOPED_TRACE(testing::Message() << "[" << low << ", " << high << ")");
        Random ours(1234);
        std::mt19937 engine(1234);
        std::uniform_int_distribution<int> standard(low, high - 1);
        for (int i = 0; i < 5000; ++i) {
            ASSERT_EQ(ours.Range(low, high), standard(engine)) << "draw " << i;
        }
    }
}

TEST(Random, Value01DrawsWhatTheDesktopLibraryDraws) {
    Random ours(99);
    std::mt19937 engine(99);
    std::uniform_real_distribution<float> standard(0.0f, 1.0f);
    for (int i = 0; i < 20000; ++i) {
        float value = ours.Value01();
        ASSERT_EQ(value, standard(engine)) << "draw " << i;
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
    }
}

TEST(Random, AnEmptyRangeGivesItsLowerEndWithoutDrawing) {
    Random a(5);
    Random b(5);
    EXPECT_EQ(a.Range(4, 4), 4);
    EXPECT_EQ(a.Range(9, 2), 9);
    EXPECT_EQ(a.Range(0, 100), b.Range(0, 100));
}

}  // namespace
}  // namespace velmora
