#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "board/TouchFixture.h"
#include "debug/TraceFile.h"

namespace velmora::testing {
namespace {

using ::testing::IsEmpty;
using Json = nlohmann::ordered_json;

// A board open at the top: the 1s and the 4s meet over the border row 0, each pair around the
// other's cell between them; the 3 and the 2s of the bottom row are walled in, so once the top
// pairs are gone the board is stuck.
const std::vector<std::vector<int>> kStuckAfterTwoPairs = {
    {1, 4, 1, 4, 3}, {9001, 9001, 9001, 9001, 9001}, {3, 2, 9001, 9001, 2}};
constexpr Walls kOpenTop{false, true, true, true};

Json* First(std::vector<Json>& events, const std::string& name) {
    for (Json& event : events) {
        if (event["event"] == name) {
            return &event;
        }
    }
    return nullptr;
}

class PlayTraceBoardTest : public TouchFixture {
  protected:
    void SetUp() override { SetUpScreen(kDesignScreen); }

    // Plays the board through the touch path with every kind of event on the way: a refused
    // pair, a pair joined over the border, a hint, the stuck board, a touch while it shuffles.
    std::vector<Json> Record() {
        BuildValues(kStuckAfterTwoPairs, kOpenTop, 1);
        TraceFile trace;
        trace.get().Follow(board->events);
        board->events.Deal(*board);
        board->UpdateRemovableBlocks();
        Tap(4, 1);
        Tap(0, 3);
        Tap(0, 1);
        Tap(2, 1);
        board->Hint();
        TapHintPair();
        // The stuck board's deal and shuffle keep touches out.
        Frames(5);
        Tap(4, 1);
        PlayOut();
        board->events.Drain();
        return trace.Close();
    }

    void TapHintPair() {
        const Block* cell = board->hintPairBlock->aBlock ? board->hintPairBlock->aBlock.get()
                                                         : board->hintPairBlock->bBlock.get();
        Tap(cell->indexX, cell->indexY);
    }

    // Removes what is left the way a player would, waiting out each stuck-board shuffle.
    void PlayOut() {
        for (int round = 0; round < 20 && !board->clearPossibleBlocks.empty(); ++round) {
            Seconds(2);
            if (board->hintPairBlock &&
                (board->hintPairBlock->aBlock || board->hintPairBlock->bBlock)) {
                TapHintPair();
            } else if (!board->removablePairBlocks.empty()) {
                const PairBlock pair = board->removablePairBlocks.front();
                Tap(pair.aBlock->indexX, pair.aBlock->indexY);
                Tap(pair.bBlock->indexX, pair.bBlock->indexY);
            }
        }
        ASSERT_THAT(board->clearPossibleBlocks, IsEmpty());
    }
};

TEST_F(PlayTraceBoardTest, ReplayAgreesWithTheBoardAtEveryStep) {
    std::vector<Json> events = Record();

    TraceReplay replay;
    replay.Play(events);

    EXPECT_THAT(replay.problems, IsEmpty());
    EXPECT_EQ(replay.seen["refuse"], 1);
    EXPECT_GE(replay.seen["stuck"], 1);
    EXPECT_GE(replay.seen["permute"], 1);
    EXPECT_GE(replay.seen["adjust"], 1);
    EXPECT_GE(replay.seen["hint"], 1);
    EXPECT_GE(replay.pathMatches, 1);
    const Json* joined = First(events, "match");
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->dump(), "{\"frame\":" + std::to_string((*joined)["frame"].get<int>()) +
                                  ",\"event\":\"match\",\"a\":[0,1],\"b\":[2,1],\"value\":1,"
                                  "\"wayPoints\":[[0,0],[2,0]],\"hint\":false}");
}

TEST_F(PlayTraceBoardTest, TouchesWhileTheBoardShufflesAreTracedAsIgnored) {
    std::vector<Json> events = Record();

    std::vector<bool> accepted;
    for (const Json& event : events) {
        if (event["event"] == "touch") {
            accepted.push_back(event["accepted"].get<bool>());
        }
    }
    // Refusal, pair, hint pair: five accepted presses and four releases. The press on the hint
    // pair leaves the board stuck, which holds it from the new deal on, so that press's release
    // and the press and release during the shuffle are ignored.
    ASSERT_GE(accepted.size(), 12u);
    EXPECT_THAT(std::vector<bool>(accepted.begin(), accepted.begin() + 9), ::testing::Each(true));
    EXPECT_THAT(std::vector<bool>(accepted.begin() + 9, accepted.begin() + 12),
                ::testing::Each(false));
}

// The replay must catch a trace that parts from the board; each of these makes one such trace.
struct Fault {
    std::string name;
    std::function<void(std::vector<Json>&)> apply;
};

class PlayTraceFaultTest : public PlayTraceBoardTest,
                           public ::testing::WithParamInterface<Fault> {};

TEST_P(PlayTraceFaultTest, ReplayFindsIt) {
    std::vector<Json> events = Record();

    GetParam().apply(events);
    TraceReplay replay;
    replay.Play(events);

    EXPECT_THAT(replay.problems, ::testing::Not(IsEmpty()));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PlayTraceFaultTest,
    ::testing::Values(
        Fault{"StraightThroughAPicture",
              [](std::vector<Json>& e) { First(e, "match")->at("wayPoints") = Json::array(); }},
        Fault{"MatchLeftOut",
              [](std::vector<Json>& e) { e.erase(e.begin() + (First(e, "match") - e.data())); }},
        Fault{"PairWithoutPath",
              [](std::vector<Json>& e) {
                  First(e, "count")->at("pairs").push_back(Json::parse("[[4,1],[0,3]]"));
              }},
        Fault{"CountMissingAPair",
              [](std::vector<Json>& e) { First(e, "count")->at("pairs") = Json::array(); }},
        Fault{"DealtValueChanged",
              [](std::vector<Json>& e) { First(e, "deal")->at("values")[1][0] = 4; }},
        Fault{"RefusalOfAJoinedPair",
              [](std::vector<Json>& e) {
                  Json* refuse = First(e, "refuse");
                  refuse->at("a") = Json::parse("[0,1]");
                  refuse->at("b") = Json::parse("[2,1]");
              }},
        Fault{"HintPairOfTwoPictures",
              [](std::vector<Json>& e) {
                  for (Json& event : e) {
                      if (event["event"] == "match" && event["hint"] == true) {
                          event["b"] = Json::parse("[1,3]");
                          return;
                      }
                  }
              }},
        Fault{"PermutationThatLosesAPicture",
              [](std::vector<Json>& e) {
                  Json& values = First(e, "permute")->at("values");
                  for (Json& row : values) {
                      for (Json& value : row) {
                          if (value == 3) {
                              value = 2;
                          }
                      }
                  }
              }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace velmora::testing
