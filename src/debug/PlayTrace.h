#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "platform/core/Event.h"
#include "platform/core/Input.h"
#include "platform/core/Math.h"

namespace velmora {

class Block;
class Board;
class PairBlock;

// The play trace of a run (--trace FILE): one JSON object per line for every deal, count,
// touch, match, hint, stuck board and clear, so that a player's report can be replayed. It
// follows the board events while it is open. Each line goes to the file in one write, so a crash
// loses at most the line it was in.
class PlayTrace {
    // Only Open can name this, so every trace stands for a file that Open has checked.
    struct OpenedFile {
        int descriptor;
    };

  public:
    // Opens path for appending and makes it the trace of the run. Null, with the reason in error,
    // when path is not a regular file that can be written.
    static std::unique_ptr<PlayTrace> Open(const std::string& path, std::string& error);
    // The trace of the run, or none while nothing is traced.
    static PlayTrace* Current();

    explicit PlayTrace(OpenedFile file);
    ~PlayTrace();
    PlayTrace(const PlayTrace&) = delete;
    PlayTrace& operator=(const PlayTrace&) = delete;

    // Appends one line; a newline is added. After a failed write (a full disk) the trace ends
    // there, with one error in the log: what was written of that line is cut off again, so the
    // file holds whole lines only, and no later line is written.
    void WriteLine(std::string_view line);
    // A write failed: the trace misses the end of the run.
    bool failed() const { return failed_; }

  private:
    void FollowBoardEvents();
    void EndAfterFailure(const char* reason);

    int file_;
    // Where the last whole line ends.
    off_t wholeLinesEnd_ = 0;
    bool failed_ = false;
    std::vector<Subscription> subscriptions_;
};

// Each of these writes one line when a trace is open and does nothing otherwise.
void TraceDeal(const Board& board);
void TracePermute(const Board& board);
void TraceAdjust(const Board& board, int exchanges);
void TraceCount(const Board& board, bool full);
void TraceTouch(Vec3 position, TouchPhase phase, int finger, bool accepted);
// Reads the picture and whether the pair is the board's hint pair before the cells are cleared.
void TraceMatch(const Board& board, const Block* a, const Block* b);
void TraceRefuse(const Block* a, const Block* b);
void TraceHint(const PairBlock& pair, bool forced);
void TraceUndo(const Board& board);
void TraceStuck();
void TraceClear(std::int32_t world, std::int32_t stage, float time);

}  // namespace velmora
