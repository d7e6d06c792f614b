/*
 * Checks which paths a play trace accepts, how it survives a failed write, and the exact text of
 * its lines. The first tests open a PlayTrace in a temporary folder and write to it directly, then
 * read the file back. The later ones raise events on a small board that a TraceFile follows; board
 * events reach the trace when the board is drained, so those tests raise, drain and then compare
 * the text. A stage's clear comes through a separate event and is written without a drain.
 */
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <functional>
#include <string>

#include "board/BoardFixture.h"
#include "debug/TraceFile.h"

namespace velmora::testing {
namespace {

class PlayTraceFileTest : public EngineFixture {
  protected:
    // Carries the current frame number, which a board would otherwise stamp on the event, so the
    // tests can write a line without any board.
    BoardEvent Stuck() const { return {engine->clock().frameCount(), board_event::Stuck{}}; }

    TempFolder folder;
};

struct RefusedPath {
    std::string name;
    // Runs inside the test, because the temporary folder does not exist yet when the parameters
    // are listed. It may also create what the path names, as the FIFO case does.
    std::function<std::string(const TempFolder&)> make;
    std::string reason;
};

class PlayTraceRefusesTest : public PlayTraceFileTest,
                             public ::testing::WithParamInterface<RefusedPath> {};

// Open reports failure through a null result and the error text, so the text has to name both the
// path and the cause, on a single line.
TEST_P(PlayTraceRefusesTest, GivesOneClearReasonAndTracesNothing) {
    const std::string path = GetParam().make(folder);
    std::string error;

    EXPECT_EQ(PlayTrace::Open(path, error), nullptr);

    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PlayTraceRefusesTest,
    ::testing::Values(
        RefusedPath{"MissingFolder",
                    [](const TempFolder& f) { return f.File("no/such/folder/trace.jsonl"); },
                    "No such file or directory"},
        RefusedPath{"Folder", [](const TempFolder& f) { return f.path(); }, "not a regular file"},
        // A FIFO would hold the start until some reader came.
        RefusedPath{"Fifo",
                    [](const TempFolder& f) {
                        // The FIFO must exist before Open is called, or this case would only meet
                        // a missing file and repeat the first one.
                        const std::string fifo = f.File("fifo");
                        ::mkfifo(fifo.c_str(), 0600);
                        return fifo;
                    },
                    "not a regular file"}),
    [](const auto& info) { return info.param.name; });

TEST_F(PlayTraceFileTest, AppendsOneLinePerEventAfterWhatIsThere) {
    const std::string path = folder.File("trace.jsonl");
    // Written before Open, so a trace that truncated the file on opening would lose this line and
    // fail the comparison.
    folder.Write("trace.jsonl", "{\"frame\":1,\"event\":\"stuck\"}\n");
    std::string error;
    auto trace = PlayTrace::Open(path, error);
    ASSERT_NE(trace, nullptr) << error;
    Frames(3);

    trace->Write(Stuck());
    Frames(2);
    // 61.5 has an exact binary form, so the float prints as 61.5 with no stray digits. WriteClear
    // takes no frame and stamps the current one itself.
    trace->WriteClear(2, 15, 61.5f);

    // Each line is on disk at once, before the trace is closed.
    EXPECT_EQ(*Files::ReadText(path),
              "{\"frame\":1,\"event\":\"stuck\"}\n"
              "{\"frame\":3,\"event\":\"stuck\"}\n"
              "{\"frame\":5,\"event\":\"clear\",\"world\":2,\"stage\":15,\"time\":61.5}\n");
}

// Makes writes beyond a file size fail as on a full disk, for as long as it lives.
class FileSizeLimit {
  public:
    // The limit holds for the whole process and for every file it writes, so an instance should
    // enclose nothing but the writes meant to fail.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
        // write fail with an error that the trace can handle.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // Lowers the soft limit alone. With the hard limit untouched, the destructor may raise the
        // soft one again without special rights.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Lifts the limit before the signal handler comes back, so no write can meet the limit with
    // the deadly default action in force.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // A copy would restore the saved limit and handler a second time, perhaps in the middle of
    // another instance's life.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(PlayTraceFileTest, AFailedWriteEndsTheTraceWithOneErrorAndNoBrokenLine) {
    const std::string path = folder.File("trace.jsonl");
    std::string error;
    auto trace = PlayTrace::Open(path, error);
    ASSERT_NE(trace, nullptr) << error;
    trace->Write(Stuck());
    // Measured from the file rather than written out, so the limit below follows the line's real
    // length. At frame 0 the line has 28 bytes with its newline, which makes the limit 28 + 14 =
    // 42.
    const std::string first = *Files::ReadText(path);
    LogCapture log;
    {
        // Room for half a line: the write is cut short, then refused.
        const FileSizeLimit limit(first.size() + first.size() / 2);
        // This write leaves part of a line that has to be cut off again; the next one, still under
        // the limit, must not log a second error.
        trace->Write(Stuck());
        trace->Write(Stuck());
    }
    // There is room again here, so this shows that a failed trace stays ended instead of resuming
    // with a gap in it.
    trace->Write(Stuck());

    EXPECT_EQ(log.Lines(LogType::Error).size(), 1u);
    EXPECT_TRUE(trace->failed());
    EXPECT_EQ(*Files::ReadText(path), first) << "the half line is cut off, and nothing follows";
}

// The cut after a failed write must go back to the end of the last whole line, counted from the
// start of the file. Here that is 18 earlier bytes plus a 28-byte line, so 46; counting only the
// bytes this trace wrote would cut into them.
TEST_F(PlayTraceFileTest, AFailedWriteAfterEarlierContentKeepsItAll) {
    const std::string path = folder.File("trace.jsonl");
    folder.Write("trace.jsonl", "{\"earlier\":\"run\"}\n");
    std::string error;
    auto trace = PlayTrace::Open(path, error);
    ASSERT_NE(trace, nullptr) << error;
    trace->Write(Stuck());
    const std::string before = *Files::ReadText(path);
    {
        // Ten bytes are less than a line, so the write begins and cannot finish.
        const FileSizeLimit limit(before.size() + 10);
        trace->Write(Stuck());
    }

    EXPECT_TRUE(trace->failed());
    EXPECT_EQ(*Files::ReadText(path), before);
}

// Each event's line, byte for byte, on a board of 3 x 2 cells with an open top: the grid has
// an empty border row 0, so a grid written columns first or bottom up shows at once.
Block* Cell(Board& board, int x, int y) {
    // Blocks are stored by column first, while the trace's grids are written by row: Cell(board,
    // 2, 1) appears as values[1][2].
    return board.blocks[x][y].get();
}

struct EventCase {
    std::string name;
    std::function<void(Board&)> write;
    // The text that follows the event key, without the closing brace. The test puts the frame in
    // front and adds the brace and newline.
    std::string line;
};

class PlayTraceBoardFixture : public BoardFixture {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        // Given row by row. The open top puts an empty row above them, so the 1 in the first row
        // here is cell (0, 1) and the 3 in the second is cell (2, 2).
        BuildValues({{1, 2, 1003}, {9001, 2, 3}}, Walls{false, true, true, true}, 4);
        board->stage.WorldNo = 2;
        board->stage.No = 7;
        // Moves the clock off zero, so a line with a frame that was never filled in would not
        // match.
        Frames(4);
    }
};

class PlayTraceEventTest : public PlayTraceBoardFixture,
                           public ::testing::WithParamInterface<EventCase> {};

// The line tells the board as it was when the event was raised, in that frame, however much
// later the board is drained and whatever it became meanwhile.
TEST_P(PlayTraceEventTest, WritesItsKeysInTheirOrder) {
    TraceFile trace;
    trace.get().Follow(board->events);
    // Taken before the event is raised; the two frames stepped later must not show in the line.
    const std::string frame = std::to_string(engine->clock().frameCount());

    GetParam().write(*board);
    EXPECT_EQ(trace.Text(), "") << "nothing before the board is drained";
    Frames(2);
    // From here on the board is changed in whatever a line could read too late: pictures, path,
    // hint and pairs. An event that kept pointers to live cells would write zeros.
    for (const auto& column : board->blocks) {
        for (const Ref<Block>& cell : column) {
            if (cell) {
                cell->shapeNum = 0;
            }
        }
    }
    board->wayPoints.clear();
    // Another hint than any case's: a match line must still say whether its pair was the hint.
    board->SelectHintBlocks(PairBlock(Cell(*board, 0, 1), Cell(*board, 2, 1)));
    board->removablePairBlocks.clear();
    board->events.Drain();

    EXPECT_EQ(trace.Text(), "{\"frame\":" + frame + ",\"event\":" + GetParam().line + "}\n");
}

TEST_F(PlayTraceBoardFixture, WritesTheStagesClearInTheFrameItIsTold) {
    TraceFile trace;
    Event<std::int32_t, std::int32_t, float> clears;
    trace.get().FollowClears(clears);
    const std::string frame = std::to_string(engine->clock().frameCount());

    // No drain follows: the line has to be there as soon as the event is invoked.
    clears.Invoke(3, 15, 42.25f);

    EXPECT_EQ(trace.Text(), "{\"frame\":" + frame +
                                ",\"event\":\"clear\",\"world\":3,\"stage\":15,\"time\":42.25}\n");
}

// The clear line comes from FollowClears, with the world, stage and time. A line for the board's
// own event as well would report one clear twice.
TEST_F(PlayTraceBoardFixture, ABoardsLastCellGoingWritesNoLineOfItsOwn) {
    TraceFile trace;
    trace.get().Follow(board->events);

    board->events.Cleared(*board);
    board->events.Drain();

    EXPECT_EQ(trace.Text(), "");
}

// A closed trace lets go of what it followed, whose events still reach their other listeners.
TEST_F(PlayTraceBoardFixture, WritesNothingOnceClosed) {
    Event<std::int32_t, std::int32_t, float> clears;
    // Listens to the same board as the trace, so the empty file is known to come from closing and
    // not from events that were never delivered.
    BoardEventCount<board_event::Stuck> stuck(*board);
    TraceFile trace;
    trace.get().Follow(board->events);
    trace.get().FollowClears(clears);
    const std::string path = trace.path();
    trace.Close();

    board->events.Stuck(*board);
    board->events.Touch(*board, {1, 2, 0}, TouchPhase::Began, 0, true);
    clears.Invoke(1, 1, 3);

    EXPECT_EQ(stuck.Drained(), 1);
    EXPECT_EQ(*Files::ReadText(path), "");
}

INSTANTIATE_TEST_SUITE_P(
    Events, PlayTraceEventTest,
    ::testing::Values(
        EventCase{"Deal", [](Board& b) { b.events.Deal(b); },
                  "\"deal\",\"world\":2,\"stage\":7,\"grid\":[3,3],"
                  "\"walls\":[false,true,true,true],\"difficulty\":4,"
                  "\"values\":[[0,0,0],[1,2,1003],[9001,2,3]]"},
        EventCase{"Permute",
                  [](Board& b) {
                      // Swaps the 1 and the 3 before raising the event, so the line must show the
                      // new order: 3 now leads row 1 and 1 ends row 2.
                      std::swap(Cell(b, 0, 1)->shapeNum, Cell(b, 2, 2)->shapeNum);
                      b.events.Permute(b);
                  },
                  "\"permute\",\"values\":[[0,0,0],[3,2,1003],[9001,2,1]]"},
        EventCase{"Adjust", [](Board& b) { b.events.Adjust(b, 2); },
                  "\"adjust\",\"values\":[[0,0,0],[1,2,1003],[9001,2,3]],\"exchanges\":2"},
        EventCase{"FullCount",
                  [](Board& b) {
                      // The pairs are to be written in the list's own order, not sorted by cell;
                      // the true passed below becomes the kind "full".
                      b.removablePairBlocks = {PairBlock(Cell(b, 1, 1), Cell(b, 1, 2)),
                                               PairBlock(Cell(b, 0, 1), Cell(b, 2, 1))};
                      b.events.Count(b, true);
                  },
                  "\"count\",\"kind\":\"full\",\"pairs\":[[[1,1],[1,2]],[[0,1],[2,1]]]"},
        EventCase{"QuickCountOfNone",
                  [](Board& b) {
                      b.removablePairBlocks.clear();
                      b.events.Count(b, false);
                  },
                  "\"count\",\"kind\":\"quick\",\"pairs\":[]"},
        EventCase{"IgnoredTouch",
                  [](Board& b) {
                      b.events.Touch(b, {12.5f, 40, 0}, TouchPhase::Canceled, 3, false);
                  },
                  "\"touch\",\"pos\":[12.5,40.0],\"phase\":\"canceled\",\"finger\":3,"
                  "\"accepted\":false"},
        EventCase{"MatchAlongAPath",
                  [](Board& b) {
                      // The path has to be set before the match is raised, since the event takes
                      // the way points from the board.
                      b.wayPoints = {Cell(b, 0, 0), Cell(b, 2, 0)};
                      // The two cells hold 1 and 1003, and the line's value is 1: it is taken from
                      // the first cell, which also works when there is no second.
                      b.events.Match(b, Cell(b, 0, 1), Cell(b, 2, 1));
                  },
                  "\"match\",\"a\":[0,1],\"b\":[2,1],\"value\":1,"
                  "\"wayPoints\":[[0,0],[2,0]],\"hint\":false"},
        // Another pair goes while a hint shows: that is not the hint pair.
        EventCase{"MatchBesideAHint",
                  [](Board& b) {
                      // The test later selects (0, 1) and (2, 1) as the hint, the very pair
                      // matched here. A hint flag worked out at the drain would wrongly be true.
                      b.SelectHintBlocks(PairBlock(Cell(b, 1, 1), Cell(b, 1, 2)));
                      b.events.Match(b, Cell(b, 0, 1), Cell(b, 2, 1));
                  },
                  "\"match\",\"a\":[0,1],\"b\":[2,1],\"value\":1,\"wayPoints\":[],"
                  "\"hint\":false"},
        EventCase{"MatchOfAForcedHintOfOneCell",
                  [](Board& b) {
                      // The reverse of the case above: the hint is this cell when the match is
                      // raised and another pair by the drain, so the flag must be settled at once.
                      b.SelectHintBlocks(PairBlock(Cell(b, 2, 2), nullptr));
                      b.events.Match(b, Cell(b, 2, 2), nullptr);
                  },
                  "\"match\",\"a\":[2,2],\"b\":null,\"value\":3,\"wayPoints\":[],\"hint\":true"},
        EventCase{"Refuse", [](Board& b) { b.events.Refuse(b, Cell(b, 1, 1), Cell(b, 1, 2)); },
                  "\"refuse\",\"a\":[1,1],\"b\":[1,2]"},
        EventCase{"ForcedHintWithoutPartner",
                  [](Board& b) { b.events.Hint(b, PairBlock(Cell(b, 2, 2), nullptr), true); },
                  "\"hint\",\"a\":[2,2],\"b\":null,\"forced\":true"},
        EventCase{"Undo", [](Board& b) { b.events.Undo(b); },
                  "\"undo\",\"values\":[[0,0,0],[1,2,1003],[9001,2,3]]"},
        EventCase{"Stuck", [](Board& b) { b.events.Stuck(b); }, "\"stuck\""}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace velmora::testing
