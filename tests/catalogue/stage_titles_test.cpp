/*
 * Checks that StageTitles reads world and stage terms from JSON, looks them up by numbers that
 * start at 1, and answers with an empty string where it has none.
 */
#include <gtest/gtest.h>

#include "catalogue/StageTitles.h"

namespace velmora {
namespace {

TEST(StageTitlesTest, TermsByWorldAndStageAndNoneOutsideThem) {
    StageTitles titles;
    ASSERT_TRUE(titles.Read(R"({"worlds": [
        {"title": "world_title_first", "stages": ["title_hello", "title_two"]},
        {"title": "world_title_second", "stages": ["title_three"]}]})"));
    EXPECT_EQ(titles.WorldTerm(1), "world_title_first");
    EXPECT_EQ(titles.WorldTerm(2), "world_title_second");
    EXPECT_EQ(titles.StageTerm(1, 2), "title_two");
    EXPECT_EQ(titles.StageTerm(2, 1), "title_three");
    struct Case {
        int world, stage;
    };
    // The limit is per world: stage 2 exists in world 1, but world 2 has one stage, so 2/2 is
    // empty.
    for (const Case c :
         {Case{0, 1}, Case{3, 1}, Case{1, 0}, Case{1, 3}, Case{2, 2}, Case{-1, -1}}) {
        EXPECT_EQ(titles.StageTerm(c.world, c.stage), "") << c.world << "/" << c.stage;
    }
    EXPECT_EQ(titles.WorldTerm(3), "");
}

TEST(StageTitlesTest, ABrokenFileGivesNoTitles) {
    for (const char* text : {"", "{", "[]", R"({"worlds": 3})"}) {
        StageTitles titles;
        EXPECT_FALSE(titles.Read(text)) << text;
        EXPECT_EQ(titles.StageTerm(1, 1), "") << text;
    }
    // Entries of the wrong type keep their place: the 7 still counts as world 1 and the 1 as stage
    // 1, so title_b is stage 2 of world 2.
    StageTitles odd;
    ASSERT_TRUE(odd.Read(R"({"worlds": [7, {"title": 3, "stages": [1, "title_b"]}]})"));
    EXPECT_EQ(odd.StageTerm(1, 1), "");
    EXPECT_EQ(odd.StageTerm(2, 1), "");
    EXPECT_EQ(odd.StageTerm(2, 2), "title_b");
}

}  // namespace
}  // namespace velmora
