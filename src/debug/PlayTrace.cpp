#include "debug/PlayTrace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "board/Board.h"
#include "board/BoardEvents.h"
#include "board/PairBlock.h"
#include "cells/Block.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace velmora {

namespace {

// Keys keep the order they are written in, so two runs that play alike give the same bytes.
using Json = nlohmann::ordered_json;

PlayTrace* current = nullptr;

std::uint64_t FrameNow() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->clock().frameCount() : 0;
}

Json Line(const char* event) {
    Json line;
    line["frame"] = FrameNow();
    line["event"] = event;
    return line;
}

void Emit(const Json& line) {
    current->WriteLine(line.dump());
}

Json Cell(const Block* block) {
    return block ? Json::array({block->indexX, block->indexY}) : Json(nullptr);
}

// A line about two cells: a match, a refused pair, a hint.
Json PairLine(const char* event, const Block* a, const Block* b) {
    Json line = Line(event);
    line["a"] = Cell(a);
    line["b"] = Cell(b);
    return line;
}

// Row by row from the top, as the grid is drawn; a cell that is not there counts as empty.
Json Values(const Board& board) {
    Json rows = Json::array();
    for (std::int32_t r = 0; r < board.SIZE_Y; ++r) {
        Json row = Json::array();
        for (std::int32_t c = 0; c < board.SIZE_X; ++c) {
            const Block* cell = board.BlockAt(c, r);
            row.push_back(cell ? cell->shapeNum : 0);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

Json Pairs(const Board& board) {
    Json pairs = Json::array();
    for (const PairBlock& pair : board.removablePairBlocks) {
        pairs.push_back(Json::array({Cell(pair.aBlock.get()), Cell(pair.bBlock.get())}));
    }
    return pairs;
}

Json WayPoints(const Board& board) {
    Json points = Json::array();
    for (const Ref<Block>& cell : board.wayPoints) {
        points.push_back(Cell(cell.get()));
    }
    return points;
}

bool IsHintPair(const Board& board, const Block* a, const Block* b) {
    return board.hintPairBlock && board.hintPairBlock->aBlock.get() == a &&
           board.hintPairBlock->bBlock.get() == b;
}

const char* PhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Stationary:
            return "stationary";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Canceled:
            return "canceled";
    }
    return "unknown";
}

bool IsRegularFile(int file) {
    struct stat status {};
    return ::fstat(file, &status) == 0 && S_ISREG(status.st_mode);
}

bool ExistsAsOtherThanAFile(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

}  // namespace

// Append mode never destroys what is there. Only regular files are taken: a FIFO would hold the
// start until a reader came, a device is no trace. The open is non-blocking and the opened file
// is checked again, in case the path changed in between.
std::unique_ptr<PlayTrace> PlayTrace::Open(const std::string& path, std::string& error) {
    const std::string notAFile = "the trace file " + path + " is not a regular file";
    if (ExistsAsOtherThanAFile(path)) {
        error = notAFile;
        return nullptr;
    }
    const int file = ::open(
        path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (file < 0) {
        error = "cannot write the trace file " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    if (!IsRegularFile(file)) {
        ::close(file);
        error = notAFile;
        return nullptr;
    }
    return std::make_unique<PlayTrace>(OpenedFile{file});
}

PlayTrace* PlayTrace::Current() {
    return current;
}

// A newer trace takes over from the one before, so that no event is written twice.
PlayTrace::PlayTrace(OpenedFile file) : file_(file.descriptor) {
    struct stat info {};
    if (::fstat(file_, &info) == 0) {
        wholeLinesEnd_ = info.st_size;
    }
    if (current) {
        current->subscriptions_.clear();
    }
    current = this;
    FollowBoardEvents();
}

void PlayTrace::FollowBoardEvents() {
    BoardEvents& events = BoardEvents::Shared();
    subscriptions_.push_back(events.deal.Subscribe(TraceDeal));
    subscriptions_.push_back(events.permute.Subscribe(TracePermute));
    subscriptions_.push_back(events.adjust.Subscribe(TraceAdjust));
    subscriptions_.push_back(events.count.Subscribe(TraceCount));
    subscriptions_.push_back(events.touch.Subscribe(
        [](const Board&, Vec3 position, TouchPhase phase, int finger, bool accepted) {
            TraceTouch(position, phase, finger, accepted);
        }));
    subscriptions_.push_back(events.match.Subscribe(TraceMatch));
    subscriptions_.push_back(events.refuse.Subscribe(
        [](const Board&, const Block* a, const Block* b) { TraceRefuse(a, b); }));
    subscriptions_.push_back(events.hint.Subscribe(
        [](const Board&, const PairBlock& pair, bool forced) { TraceHint(pair, forced); }));
    subscriptions_.push_back(events.stuck.Subscribe([](const Board&) { TraceStuck(); }));
    subscriptions_.push_back(events.undo.Subscribe(TraceUndo));
    subscriptions_.push_back(events.clear.Subscribe(TraceClear));
}

PlayTrace::~PlayTrace() {
    if (current == this) {
        current = nullptr;
    }
    ::close(file_);
}

void PlayTrace::WriteLine(std::string_view line) {
    if (failed_) {
        return;
    }
    std::string text(line);
    text += '\n';
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(file_, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A full disk must not stop the game; the trace just ends there.
        if (n <= 0) {
            EndAfterFailure(n < 0 ? std::strerror(errno) : "nothing was written");
            return;
        }
        written += static_cast<std::size_t>(n);
    }
    wholeLinesEnd_ += static_cast<off_t>(text.size());
}

void PlayTrace::EndAfterFailure(const char* reason) {
    failed_ = true;
    // Cutting a file shorter needs no room on the disk.
    const bool cut = ::ftruncate(file_, wholeLinesEnd_) == 0;
    LogError(std::string("the trace ends here, a write failed: ") + reason +
             (cut ? "" : std::string("; its last line may be broken: ") + std::strerror(errno)));
}

void TraceDeal(const Board& board) {
    if (!current) {
        return;
    }
    Json line = Line("deal");
    line["world"] = board.stage.WorldNo;
    line["stage"] = board.stage.No;
    line["grid"] = Json::array({board.SIZE_X, board.SIZE_Y});
    line["walls"] = Json::array(
        {board.stage.WallTop, board.stage.WallLeft, board.stage.WallBottom, board.stage.WallRight});
    line["difficulty"] = board.stage.Difficulty;
    line["values"] = Values(board);
    Emit(line);
}

void TracePermute(const Board& board) {
    if (!current) {
        return;
    }
    Json line = Line("permute");
    line["values"] = Values(board);
    Emit(line);
}

void TraceAdjust(const Board& board, int exchanges) {
    if (!current) {
        return;
    }
    Json line = Line("adjust");
    line["values"] = Values(board);
    line["exchanges"] = exchanges;
    Emit(line);
}

void TraceCount(const Board& board, bool full) {
    if (!current) {
        return;
    }
    Json line = Line("count");
    line["kind"] = full ? "full" : "quick";
    line["pairs"] = Pairs(board);
    Emit(line);
}

void TraceTouch(Vec3 position, TouchPhase phase, int finger, bool accepted) {
    if (!current) {
        return;
    }
    Json line = Line("touch");
    line["pos"] = Json::array({position.x, position.y});
    line["phase"] = PhaseName(phase);
    line["finger"] = finger;
    line["accepted"] = accepted;
    Emit(line);
}

void TraceMatch(const Board& board, const Block* a, const Block* b) {
    if (!current) {
        return;
    }
    const Block* valued = a ? a : b;
    Json line = PairLine("match", a, b);
    line["value"] = valued ? valued->shapeNum : 0;
    line["wayPoints"] = WayPoints(board);
    line["hint"] = IsHintPair(board, a, b);
    Emit(line);
}

void TraceRefuse(const Block* a, const Block* b) {
    if (!current) {
        return;
    }
    Emit(PairLine("refuse", a, b));
}

void TraceHint(const PairBlock& pair, bool forced) {
    if (!current) {
        return;
    }
    Json line = PairLine("hint", pair.aBlock.get(), pair.bBlock.get());
    line["forced"] = forced;
    Emit(line);
}

// The values the board went back to, so that a replay can check them.
void TraceUndo(const Board& board) {
    if (!current) {
        return;
    }
    Json line = Line("undo");
    line["values"] = Values(board);
    Emit(line);
}

void TraceStuck() {
    if (!current) {
        return;
    }
    Emit(Line("stuck"));
}

void TraceClear(std::int32_t world, std::int32_t stage, float time) {
    if (!current) {
        return;
    }
    Json line = Line("clear");
    line["world"] = world;
    line["stage"] = stage;
    line["time"] = time;
    Emit(line);
}

}  // namespace velmora
