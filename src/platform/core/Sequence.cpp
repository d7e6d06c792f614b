#include "platform/core/Sequence.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Running.h"

namespace velmora {
namespace {

Scheduler* g_current = nullptr;
// What is running right now: depth of nested resumes and the root sequence they belong to.
thread_local int t_depth = 0;
thread_local std::uint64_t t_root = 0;
std::uint64_t g_nextRoot = 1;

}  // namespace

void Sequence::FinalAwaiter::await_suspend(Handle finished) noexcept {
    // The parent may free this frame as soon as it resumes, so nothing here may touch it after.
    std::coroutine_handle<> parent = finished.promise().continuation;
    // A chain stopped while the child ran ends with the child: its parent waits, unresumed, for
    // its buried frame to be freed.
    if (parent && !(g_current && g_current->IsStopped(t_root))) {
        parent.resume();
    }
}

void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& error) {
        LogError(std::string("sequence stopped by an error: ") + error.what());
    } catch (...) {
        LogError("sequence stopped by an unknown error");
    }
}

Sequence::Sequence(Sequence&& other) noexcept : handle_(other.handle_) {
    other.handle_ = {};
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) {
        handle_.destroy();
    }
}

void Sequence::Begin(std::uint64_t rootId) {
    // Nothing of this object is touched once the coroutine runs: its steps may move it.
    if (handle_ && !handle_.done()) {
        Scheduler::ResumeAs(rootId, handle_);
    }
}

bool Sequence::await_suspend(std::coroutine_handle<> parent) {
    // Resuming the child here (rather than by symmetric transfer) keeps long chains of children
    // that end at once from growing the stack in unoptimised and sanitizer builds.
    handle_.resume();
    if (handle_.done()) {
        // A child that stopped its own chain hands nothing back: the parent stays suspended.
        return g_current && g_current->IsStopped(t_root);
    }
    handle_.promise().continuation = parent;
    return true;
}

Scheduler::Scheduler(const Clock& clock) : clock_(clock) {
    g_current = this;
}

Scheduler::~Scheduler() {
    graveyard_.clear();
    if (g_current == this) {
        g_current = nullptr;
    }
}

Scheduler& Scheduler::Current() {
    return RunningOrThrow(g_current, "no scheduler: sequences need a running engine");
}

Scheduler* Scheduler::TryCurrent() {
    return g_current;
}

std::uint64_t Scheduler::Register(Kind kind, double seconds, std::function<bool()> until,
                                  std::coroutine_handle<> handle) {
    // A stopped chain that goes on to wait never wakes; its frame is freed at the end of the frame.
    if (IsStopped(t_root)) {
        return 0;
    }
    double base = kind == Kind::RealSeconds ? clock_.unscaledTime() : clock_.time();
    std::uint64_t id = nextId_++;
    entries_.push_back({id, Entry{kind, base + seconds, std::move(until), frame_, t_root, handle}});
    return id;
}

std::vector<Scheduler::Waiting>::iterator Scheduler::FindEntry(std::uint64_t id) {
    auto found = std::lower_bound(
        entries_.begin(), entries_.end(), id,
        [](const Waiting& waiting, std::uint64_t key) { return waiting.id < key; });
    return found != entries_.end() && found->id == id ? found : entries_.end();
}

void Scheduler::Unregister(std::uint64_t id) {
    if (auto found = FindEntry(id); found != entries_.end()) {
        entries_.erase(found);
    }
}

void Scheduler::CancelRoot(std::uint64_t rootId) {
    std::erase_if(entries_, [rootId](const Waiting& item) { return item.entry.rootId == rootId; });
    if (!IsStopped(rootId)) {
        stoppedRoots_.push_back(rootId);
    }
}

bool Scheduler::IsDue(const Entry& entry) const {
    if (entry.frame >= frame_) {
        return false;
    }
    switch (entry.kind) {
        case Kind::NextFrame:
            return true;
        case Kind::GameSeconds:
            return Clock::Reached(clock_.time(), entry.wakeTime);
        case Kind::RealSeconds:
            return clock_.Reached(entry.wakeTime);
        case Kind::Until:
            return !entry.until || entry.until();
        case Kind::EndOfFrame:
            return false;
    }
    return false;
}

void Scheduler::ResumeDue() {
    // By id: what a resumed sequence registers or stops moves the list under our feet.
    for (std::uint64_t id : due_) {
        auto found = FindEntry(id);
        if (found == entries_.end()) {
            continue;
        }
        Entry entry = std::move(found->entry);
        entries_.erase(found);
        ResumeAs(entry.rootId, entry.handle);
    }
    due_.clear();
}

void Scheduler::RunFrameWaits() {
    due_.clear();
    for (const Waiting& waiting : entries_) {
        if (IsDue(waiting.entry)) {
            due_.push_back(waiting.id);
        }
    }
    ResumeDue();
}

void Scheduler::RunEndOfFrameWaits() {
    due_.clear();
    for (const Waiting& waiting : entries_) {
        if (waiting.entry.kind == Kind::EndOfFrame && waiting.entry.frame <= frame_) {
            due_.push_back(waiting.id);
        }
    }
    ResumeDue();
}

void Scheduler::Bury(Sequence sequence) {
    graveyard_.push_back(std::move(sequence));
}

void Scheduler::FlushGraveyard() {
    std::vector<Sequence> dead;
    dead.swap(graveyard_);
    dead.clear();
    stoppedRoots_.clear();
}

bool Scheduler::InsideSequence() {
    return t_depth > 0;
}

std::uint64_t Scheduler::NewRootId() {
    return g_nextRoot++;
}

void Scheduler::ResumeAs(std::uint64_t rootId, std::coroutine_handle<> handle) {
    std::uint64_t outerRoot = t_root;
    t_root = rootId;
    ++t_depth;
    handle.resume();
    --t_depth;
    t_root = outerRoot;
}

WaitAwaiter::~WaitAwaiter() {
    if (id != 0 && g_current) {
        g_current->Unregister(id);
    }
}

void WaitAwaiter::await_suspend(std::coroutine_handle<> handle) {
    id = Scheduler::Current().Register(kind, seconds, until, handle);
}

WaitAwaiter NextFrame() {
    return {Scheduler::Kind::NextFrame, 0};
}
WaitAwaiter EndOfFrame() {
    return {Scheduler::Kind::EndOfFrame, 0};
}
WaitAwaiter Seconds(double seconds) {
    return {Scheduler::Kind::GameSeconds, seconds};
}
WaitAwaiter RealSeconds(double seconds) {
    return {Scheduler::Kind::RealSeconds, seconds};
}
WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {Scheduler::Kind::Until, 0, std::move(condition)};
}

}  // namespace velmora
