#include "platform/core/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace velmora {
namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, LogListener> listeners;
    int nextId = 1;
    bool toStderr = true;
};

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

void Emit(std::string_view text, LogType type) {
    LogState& state = State();
    std::string message(text);
    std::map<int, LogListener> listeners;
    {
        std::lock_guard lock(state.mutex);
        if (state.toStderr) {
            std::fprintf(stderr, "%s%s\n", Prefix(type), message.c_str());
        }
        listeners = state.listeners;
    }
    // Called outside the lock so that a listener may log or unsubscribe without deadlocking.
    for (auto& [id, listener] : listeners) {
        listener(message, std::string(), type);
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

void RemoveLogListener(int id) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.listeners.erase(id);
}

void SetLogToStderr(bool enabled) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.toStderr = enabled;
}

LogToStream::LogToStream(std::ostream& stream)
    : listener_(AddLogListener([&stream](const std::string& text, const std::string&, LogType) {
          stream << text << '\n';
      })) {
    SetLogToStderr(false);
}

LogToStream::~LogToStream() {
    RemoveLogListener(listener_);
    SetLogToStderr(true);
}

}  // namespace velmora
