/*
 * Sends each message to stderr, to a bounded history and to the registered listeners, all held in
 * one process-wide state. `mutex` guards the data and is held briefly; `dispatch` is held across
 * the listener calls. Where both are needed `dispatch` comes first, and `mutex` is released before
 * a listener runs, so that a listener may itself log, add or remove listeners without deadlock.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <utility>

namespace velmora {
namespace {

struct LogState {
    std::mutex mutex;
    // Held while listeners are called, so one runs at a time and a removed listener is never
    // running once RemoveLogListener returns. Recursive, so a listener may log or unsubscribe.
    std::recursive_mutex dispatch;
    std::map<int, LogListener> listeners;
    struct Kept {
        std::string text;
        LogType type;
    };
    std::deque<Kept> history;
    int nextId = 1;
    bool toStderr = true;
};

// Built on first use, so static initialisers elsewhere can log already.
LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogType type) {
    switch (type) {
        case LogType::Warning:
            return "warning: ";
        case LogType::Error:
            return "error: ";
        case LogType::Log:
            break;
    }
    return "";
}

bool IsListening(LogState& state, int id) {
    std::lock_guard lock(state.mutex);
    return state.listeners.contains(id);
}

void Emit(std::string_view text, LogType type) {
    LogState& state = State();
    std::string message(text);
    std::lock_guard dispatching(state.dispatch);
    std::map<int, LogListener> listeners;
    {
        std::lock_guard lock(state.mutex);
        if (state.toStderr) {
            std::fprintf(stderr, "%s%s\n", Prefix(type), message.c_str());
        }
        // Message 201 pushes out the first.
        if (state.history.size() == kLogHistory) {
            state.history.pop_front();
        }
        state.history.push_back({message, type});
        // A copy, because a listener may change the map during the loop; one added meanwhile
        // starts with the next message.
        listeners = state.listeners;
    }
    for (auto& [id, listener] : listeners) {
        // An earlier listener of this message may have removed a later one.
        if (IsListening(state, id)) {
            listener(message, std::string(), type);
        }
    }
}

}  // namespace

void Log(std::string_view text) {
    Emit(text, LogType::Log);
}
void LogWarning(std::string_view text) {
    Emit(text, LogType::Warning);
}
void LogError(std::string_view text) {
    Emit(text, LogType::Error);
}

int AddLogListener(LogListener listener) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    int id = state.nextId++;
    state.listeners.emplace(id, std::move(listener));
    return id;
}

int AddLogListenerWithHistory(LogListener listener) {
    LogState& state = State();
    // No message is logged between the history and the first new one.
    std::lock_guard dispatching(state.dispatch);
    std::deque<LogState::Kept> history;
    {
        std::lock_guard lock(state.mutex);
        // Copied, since a listener that logs during the replay appends to the stored history.
        history = state.history;
    }
    for (const LogState::Kept& kept : history) {
        listener(kept.text, std::string(), kept.type);
    }
    return AddLogListener(std::move(listener));
}

void RemoveLogListener(int id) {
    LogState& state = State();
    // Waits until a message being delivered on another thread is done.
    std::lock_guard dispatching(state.dispatch);
    std::lock_guard lock(state.mutex);
    state.listeners.erase(id);
}

bool SetLogToStderr(bool enabled) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    return std::exchange(state.toStderr, enabled);
}

// The listener is in place before stderr goes quiet, so no message falls between the two. The
// stream is held by reference and must outlive this object.
LogToStream::LogToStream(std::ostream& stream)
    : listener_(AddLogListener([&stream](const std::string& text, const std::string&, LogType) {
          stream << text << '\n';
      })),
      stderrBefore_(SetLogToStderr(false)) {}

// Nested instances must end in reverse order, as each restores the setting it found.
LogToStream::~LogToStream() {
    RemoveLogListener(listener_);
    SetLogToStderr(stderrBefore_);
}

}  // namespace velmora
