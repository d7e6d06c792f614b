#pragma once

#include <algorithm>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <vector>

namespace velmora {

class Clock;

// A timed sequence: a coroutine that waits frames, seconds or other sequences. It is lazy: it runs
// when a behaviour starts it or when another sequence awaits it.
class Sequence {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        std::coroutine_handle<> continuation;
        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Sequence() = default;
    Sequence(Sequence&& other) noexcept;
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    bool done() const { return !handle_ || handle_.done(); }
    // Runs the sequence up to its first wait.
    void Begin(std::uint64_t rootId);

    // Awaiting a sequence runs it as a child; the parent goes on when the child ends.
    bool await_ready() const { return done(); }
    bool await_suspend(std::coroutine_handle<> parent);
    void await_resume() const {}

  private:
    explicit Sequence(Handle handle) : handle_(handle) {}
    Handle handle_;
};

struct SequenceHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(SequenceHandle, SequenceHandle) = default;
};

// Resumes waiting sequences at the right moment of the frame. Owned by the engine.
class Scheduler {
  public:
    enum class Kind { NextFrame, EndOfFrame, GameSeconds, RealSeconds, Until };

    explicit Scheduler(const Clock& clock);
    ~Scheduler();

    static Scheduler& Current();
    static Scheduler* TryCurrent();

    // The wait's id, or 0 when the running chain has been stopped: such a wait never wakes.
    std::uint64_t Register(Kind kind, double seconds, std::function<bool()> until,
                           std::coroutine_handle<> handle);
    void Unregister(std::uint64_t id);
    // Drops every wait of a stopped root sequence, so that nothing of it is resumed again.
    void CancelRoot(std::uint64_t rootId);
    // True from the stop of a root until the end of the frame, when its buried frames are freed.
    bool IsStopped(std::uint64_t rootId) const {
        return std::find(stoppedRoots_.begin(), stoppedRoots_.end(), rootId) != stoppedRoots_.end();
    }

    void BeginFrame(std::uint64_t frame) { frame_ = frame; }
    void RunFrameWaits();
    void RunEndOfFrameWaits();
    std::size_t WaitingCount() const { return entries_.size(); }

    // Frames of sequences stopped while some sequence was running cannot be freed at once.
    void Bury(Sequence sequence);
    void FlushGraveyard();
    static bool InsideSequence();
    static std::uint64_t NewRootId();

    // Resumes a handle as part of root `rootId`, keeping track of what is running.
    static void ResumeAs(std::uint64_t rootId, std::coroutine_handle<> handle);

  private:
    struct Entry {
        Kind kind;
        double wakeTime;
        std::function<bool()> until;
        std::uint64_t frame;
        std::uint64_t rootId;
        std::coroutine_handle<> handle;
    };
    struct Waiting {
        std::uint64_t id;
        Entry entry;
    };
    bool IsDue(const Entry& entry) const;
    std::vector<Waiting>::iterator FindEntry(std::uint64_t id);
    // Resumes the waits listed in due_ that are still there.
    void ResumeDue();

    const Clock& clock_;
    // In the order of their ids, which only grow: a new wait goes at the end. A vector and not a
    // map, so that waiting a frame or a second allocates nothing once the list has grown.
    std::vector<Waiting> entries_;
    std::vector<std::uint64_t> due_;
    // Stopped in this frame: a few at most, and a vector keeps its storage between frames.
    std::vector<std::uint64_t> stoppedRoots_;
    std::uint64_t nextId_ = 1;
    std::uint64_t frame_ = 0;
    std::vector<Sequence> graveyard_;
};

struct WaitAwaiter {
    Scheduler::Kind kind;
    double seconds = 0;
    std::function<bool()> until;
    std::uint64_t id = 0;

    WaitAwaiter(Scheduler::Kind k, double s, std::function<bool()> u = {})
        : kind(k), seconds(s), until(std::move(u)) {}
    WaitAwaiter(WaitAwaiter&& other) noexcept
        : kind(other.kind), seconds(other.seconds), until(std::move(other.until)), id(other.id) {
        other.id = 0;
    }
    WaitAwaiter(const WaitAwaiter&) = delete;
    ~WaitAwaiter();

    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume() { id = 0; }
};

// Resumes in the next frame, after the behaviours' updates.
WaitAwaiter NextFrame();
// Resumes at the end of this frame, after drawing.
WaitAwaiter EndOfFrame();
// Game time: follows the clock's time scale (never resumes while it is 0).
WaitAwaiter Seconds(double seconds);
WaitAwaiter RealSeconds(double seconds);
// Checked once per frame.
WaitAwaiter WaitUntil(std::function<bool()> condition);

}  // namespace velmora
