/*
 * Appends a play to a file as one JSON object per line. Board events arrive through a subscription
 * and are turned into lines by LineOf, while stage clears come from an event of their own; both
 * end in WriteLine. Open checks the path and hands the descriptor to the trace, which owns it
 * until its destructor. The first failed write cuts the file back to its last whole line and
 * silences the trace for good.
 */
#include "debug/PlayTrace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

#include "board/Board.h"
#include "board/BoardEvents.h"
#include "cells/Block.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "play/GameManager.h"

namespace velmora {

namespace {

// Keys keep the order they are written in, so two runs that play alike give the same bytes.
using Json = nlohmann::ordered_json;

// Board events bring their own frame; this serves the stage clear, whose event has none. Without a
// running engine the frame is 0.
std::uint64_t FrameNow() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->clock().frameCount() : 0;
}

Json Line(std::uint64_t frame, const char* event) {
    Json line;
    line["frame"] = frame;
    line["event"] = event;
    return line;
}

Json Cell(const board_event::CellAt& cell) {
    // A missing cell is written as null rather than left out, so lines of one kind keep the same
    // keys.
    return cell ? Json::array({(*cell)[0], (*cell)[1]}) : Json(nullptr);
}

// A line about two cells: a match, a refused pair, a hint.
Json PairLine(std::uint64_t frame, const char* event, const board_event::CellAt& a,
              const board_event::CellAt& b) {
    Json line = Line(frame, event);
    line["a"] = Cell(a);
    line["b"] = Cell(b);
    return line;
}

Json Values(const board_event::Values& values) {
    // Starting from an explicit array makes an empty grid come out as [], where a default Json
    // would be null.
    Json rows = Json::array();
    for (const std::vector<std::int32_t>& cells : values) {
        Json row = Json::array();
        for (std::int32_t value : cells) {
            row.push_back(value);
        }
        rows.push_back(std::move(row));
    }
    return rows;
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
    // Reached only by a value outside the enumerators; the switch has no default, so compilers can
    // warn when a phase is added.
    return "unknown";
}

bool IsRegularFile(int file) {
    // Asks about the open descriptor, not the path, so the answer holds for the very file that
    // will be written.
    struct stat status {};
    return ::fstat(file, &status) == 0 && S_ISREG(status.st_mode);
}

bool ExistsAsOtherThanAFile(const std::string& path) {
    struct stat status {};
    // A path that does not exist makes stat fail and gives false, which lets Open create the file.
    // stat follows symbolic links, so a link to a regular file is accepted too.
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
    // O_CLOEXEC keeps the descriptor out of programs the process starts, and O_NOCTTY keeps a
    // terminal from becoming its controlling one. With O_NONBLOCK, a FIFO without a reader fails
    // at once instead of waiting.
    const int file = ::open(
        path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (file < 0) {
        error = "cannot write the trace file " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    // No PlayTrace owns the descriptor yet, so this branch has to close it itself.
    if (!IsRegularFile(file)) {
        ::close(file);
        error = notAFile;
        return nullptr;
    }
    return std::make_unique<PlayTrace>(OpenedFile{file});
}

PlayTrace::PlayTrace(OpenedFile file) : file_(file.descriptor) {
    struct stat info {};
    if (::fstat(file_, &info) == 0) {
        // Starting at the present size protects earlier content: if the file holds 500 bytes and
        // the first line breaks off after 30, the cut goes back to 500.
        wholeLinesEnd_ = info.st_size;
    }
}

PlayTrace::~PlayTrace() {
    // The callbacks hold this and write to file_, so they must end before the descriptor is
    // closed.
    subscriptions_.clear();
    ::close(file_);
}

void PlayTrace::Follow(BoardEvents& board) {
    subscriptions_.push_back(board.Subscribe([this](const BoardEvent& event) { Write(event); }));
}

void PlayTrace::FollowClears(Event<std::int32_t, std::int32_t, float>& clears) {
    subscriptions_.push_back(
        clears.Subscribe([this](std::int32_t world, std::int32_t stage, float time) {
            WriteClear(world, stage, time);
        }));
}

void PlayTrace::FollowStage(GameManager& stage) {
    // The board is looked up once, at this call. Without one, only the clears are followed.
    if (stage.board) {
        Follow(stage.board->events);
    }
    FollowClears(stage.stageCleared);
}

void PlayTrace::WriteLine(std::string_view line) {
    if (failed_) {
        return;
    }
    std::string text(line);
    // The newline joins the text before writing, so the byte count below covers the whole line.
    text += '\n';
    std::size_t written = 0;
    while (written < text.size()) {
        // write may take only part of the text, so the loop goes on from what was written. A
        // signal that interrupts it before any byte went out just means another try.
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
    // Moves on only once the full line is out, so it never points into the middle of one.
    wholeLinesEnd_ += static_cast<off_t>(text.size());
}

void PlayTrace::EndAfterFailure(const char* reason) {
    failed_ = true;
    // Cutting a file shorter needs no room on the disk.
    const bool cut = ::ftruncate(file_, wholeLinesEnd_) == 0;
    LogError(std::string("the trace ends here, a write failed: ") + reason +
             (cut ? "" : std::string("; its last line may be broken: ") + std::strerror(errno)));
}

namespace {

// One line for each kind of event; the board's last cell going is not written: the stage's
// clear that follows says it, with the time.
struct LineOf {
    // The frame in which the event happened, copied into each line this visitor makes.
    std::uint64_t frame;

    // std::visit needs one return type from all the overloads, so even those that always give a
    // line return an optional.
    std::optional<Json> operator()(const board_event::Deal& deal) const {
        Json line = Line(frame, "deal");
        line["world"] = deal.world;
        line["stage"] = deal.stage;
        line["grid"] = Json::array({deal.width, deal.height});
        line["walls"] = Json::array({deal.walls[0], deal.walls[1], deal.walls[2], deal.walls[3]});
        line["difficulty"] = deal.difficulty;
        line["values"] = Values(deal.values);
        return line;
    }
    std::optional<Json> operator()(const board_event::Permute& permute) const {
        Json line = Line(frame, "permute");
        line["values"] = Values(permute.values);
        return line;
    }
    std::optional<Json> operator()(const board_event::Adjust& adjust) const {
        Json line = Line(frame, "adjust");
        line["values"] = Values(adjust.values);
        line["exchanges"] = adjust.exchanges;
        return line;
    }
    std::optional<Json> operator()(const board_event::Count& count) const {
        Json line = Line(frame, "count");
        line["kind"] = count.full ? "full" : "quick";
        Json pairs = Json::array();
        for (const auto& [a, b] : count.pairs) {
            pairs.push_back(Json::array({Cell(a), Cell(b)}));
        }
        line["pairs"] = std::move(pairs);
        return line;
    }
    std::optional<Json> operator()(const board_event::Touch& touch) const {
        Json line = Line(frame, "touch");
        line["pos"] = Json::array({touch.position.x, touch.position.y});
        line["phase"] = PhaseName(touch.phase);
        line["finger"] = touch.finger;
        line["accepted"] = touch.accepted;
        return line;
    }
    std::optional<Json> operator()(const board_event::Match& match) const {
        Json line = PairLine(frame, "match", match.a, match.b);
        line["value"] = match.value;
        Json points = Json::array();
        // The points keep the order in which the match lists them.
        for (const board_event::CellAt& point : match.wayPoints) {
            points.push_back(Cell(point));
        }
        line["wayPoints"] = std::move(points);
        line["hint"] = match.hint;
        return line;
    }
    std::optional<Json> operator()(const board_event::Refuse& refuse) const {
        return PairLine(frame, "refuse", refuse.a, refuse.b);
    }
    std::optional<Json> operator()(const board_event::Hint& hint) const {
        Json line = PairLine(frame, "hint", hint.a, hint.b);
        line["forced"] = hint.forced;
        return line;
    }
    // The values the board went back to, so that a replay can check them.
    std::optional<Json> operator()(const board_event::Undo& undo) const {
        Json line = Line(frame, "undo");
        line["values"] = Values(undo.values);
        return line;
    }
    std::optional<Json> operator()(const board_event::Stuck&) const { return Line(frame, "stuck"); }
    std::optional<Json> operator()(const board_event::Cleared&) const { return std::nullopt; }
};

}  // namespace

void PlayTrace::Write(const BoardEvent& event) {
    // A kind of event without an overload in LineOf does not compile here, so a new kind has to be
    // given a line or an explicit nullopt.
    if (const std::optional<Json> line = std::visit(LineOf{event.frame}, event.value)) {
        WriteLine(line->dump());
    }
}

void PlayTrace::WriteClear(std::int32_t world, std::int32_t stage, float time) {
    Json line = Line(FrameNow(), "clear");
    line["world"] = world;
    line["stage"] = stage;
    // The float is stored as a double, so its rounding shows in the file: 0.1f is written as
    // 0.10000000149011612.
    line["time"] = time;
    WriteLine(line.dump());
}

}  // namespace velmora
