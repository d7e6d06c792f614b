#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Input.h"
#include "platform/core/Math.h"

namespace velmora {

class Block;
class Board;
class PairBlock;

// What a listener learns of a board. Events are told a while after they happened (see
// BoardEvents), when the cells they name may have gone, so each one carries what it says about
// the board as it was then instead of pointing into it.
namespace board_event {

// A cell's column and row; none where no cell was named.
using CellAt = std::optional<std::array<std::int32_t, 2>>;
// Row by row from the top, as the grid is drawn; a cell that is not there counts as 0.
using Values = std::vector<std::vector<std::int32_t>>;

// A set-up has dealt the final pictures.
struct Deal {
    std::int32_t world = 0;
    std::int32_t stage = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Top, left, bottom, right.
    std::array<bool, 4> walls{};
    std::int32_t difficulty = 0;
    Values values;
};
// Level control has exchanged the pictures at random, then moved `exchanges` of them.
struct Permute {
    Values values;
};
struct Adjust {
    Values values;
    int exchanges = 0;
};
// A count has rebuilt the removable pairs; `full` for the one that also rebuilt reachability.
struct Count {
    bool full = false;
    std::vector<std::array<CellAt, 2>> pairs;
};
// A touch reached the board; `accepted` is false while the board is busy.
struct Touch {
    Vec3 position;
    TouchPhase phase = TouchPhase::Began;
    int finger = 0;
    bool accepted = false;
};
// Two cells are about to be removed: their picture, the path that joins them and whether they
// were the hint pair.
struct Match {
    CellAt a;
    CellAt b;
    std::int32_t value = 0;
    std::vector<CellAt> wayPoints;
    bool hint = false;
};
// A selected pair was refused for want of a path.
struct Refuse {
    CellAt a;
    CellAt b;
};
// A pair is shown as a hint; `forced` for the stuck board's pair that no path may join.
struct Hint {
    CellAt a;
    CellAt b;
    bool forced = false;
};
// The last match was taken back: the board is as it was before it.
struct Undo {
    Values values;
};
// Cells are left but none can be removed, so the board deals anew.
struct Stuck {};
// The last cell is gone: the stage is won.
struct Cleared {};

}  // namespace board_event

struct BoardEvent {
    using Value = std::variant<board_event::Deal, board_event::Permute, board_event::Adjust,
                               board_event::Count, board_event::Touch, board_event::Match,
                               board_event::Refuse, board_event::Hint, board_event::Undo,
                               board_event::Stuck, board_event::Cleared>;
    // The frame it happened in.
    std::uint64_t frame = 0;
    Value value;
};

// One board's events. The board raises them as it plays; they wait in order until the one who
// runs the board drains them (the stage controller once a frame, a bot or a test when it likes),
// so that what listeners do (a save, a popup, a trace line) happens outside the board's own
// work. A listener stays for as long as it keeps the Subscription that Subscribe gave it. While
// nobody listens, nothing is kept.
class BoardEvents {
  public:
    using Listener = std::function<void(const BoardEvent&)>;

    BoardEvents() = default;
    // The listeners and the waiting events belong to one board.
    BoardEvents(const BoardEvents&) = delete;
    BoardEvents& operator=(const BoardEvents&) = delete;

    [[nodiscard]] Subscription Subscribe(Listener listener) {
        return listeners_.Subscribe(std::move(listener));
    }
    // Tells the listeners every event waiting, oldest first. What they raise meanwhile waits for
    // the next drain.
    void Drain();
    std::size_t waiting() const { return queue_.size(); }

    void Deal(const Board& board);
    void Permute(const Board& board);
    void Adjust(const Board& board, int exchanges);
    void Count(const Board& board, bool full);
    void Touch(const Board& board, Vec3 position, TouchPhase phase, int finger, bool accepted);
    // Reads the picture and whether the pair is the board's hint pair before the cells go.
    void Match(const Board& board, const Block* a, const Block* b);
    void Refuse(const Board& board, const Block* a, const Block* b);
    void Hint(const Board& board, const PairBlock& pair, bool forced);
    void Undo(const Board& board);
    void Stuck(const Board& board);
    void Cleared(const Board& board);

  private:
    bool Followed() const { return !listeners_.empty(); }
    void Raise(const Board& board, BoardEvent::Value value);

    std::vector<BoardEvent> queue_;
    std::vector<BoardEvent> telling_;
    bool draining_ = false;
    Event<const BoardEvent&> listeners_;
};

}  // namespace velmora
