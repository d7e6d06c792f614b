#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "platform/core/Event.h"

namespace velmora {

class BoardEvents;
class GameManager;
struct BoardEvent;

// The play trace of a run (--trace FILE): one JSON object per line for every deal, count,
// touch, match, hint, stuck board and clear, so that a player's report can be replayed. It
// follows the boards and stages it is given for as long as it is open. Each line goes to the
// file in one write, so a crash loses at most the line it was in.
class PlayTrace {
    // Only Open can name this, so every trace stands for a file that Open has checked.
    struct OpenedFile {
        int descriptor;
    };

  public:
    // Opens path for appending. Null, with the reason in error, when path is not a regular file
    // that can be written.
    static std::unique_ptr<PlayTrace> Open(const std::string& path, std::string& error);

    explicit PlayTrace(OpenedFile file);
    ~PlayTrace();
    PlayTrace(const PlayTrace&) = delete;
    PlayTrace& operator=(const PlayTrace&) = delete;

    // Appends one line; a newline is added. After a failed write (a full disk) the trace ends
    // there, with one error in the log: what was written of that line is cut off again, so the
    // file holds whole lines only, and no later line is written.
    void WriteLine(std::string_view line);
    // A line for every event the board tells from now on.
    void Follow(BoardEvents& board);
    // A line for every clear of a stage: world, stage and the time it took (0, 0 for a daily
    // board).
    void FollowClears(Event<std::int32_t, std::int32_t, float>& clears);
    // Both of the above for the stage controller's board and clears.
    void FollowStage(GameManager& stage);
    void Write(const BoardEvent& event);
    void WriteClear(std::int32_t world, std::int32_t stage, float time);
    // A write failed: the trace misses the end of the run.
    bool failed() const { return failed_; }

  private:
    void EndAfterFailure(const char* reason);

    int file_;
    // Where the last whole line ends.
    off_t wholeLinesEnd_ = 0;
    bool failed_ = false;
    std::vector<Subscription> subscriptions_;
};

}  // namespace velmora
