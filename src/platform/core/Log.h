#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace velmora {

enum class LogType { Log, Warning, Error };

// Listeners may be called from any thread that logs, one message at a time; one that touches the
// scene must hand the message over to the main thread itself. Once RemoveLogListener returns, the
// listener is not running and will not be called again, so what it captured may go.
using LogListener =
    std::function<void(const std::string& text, const std::string& stackTrace, LogType type)>;

void Log(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);

int AddLogListener(LogListener listener);
// How many of the latest messages the log keeps for a listener that comes late.
inline constexpr std::size_t kLogHistory = 200;
// A listener that first hears, in order, the latest messages logged before it came (at most
// kLogHistory: the warnings of the start-up, say, for a log view made after them), then every
// new one.
int AddLogListenerWithHistory(LogListener listener);
void RemoveLogListener(int id);
// Tests silence the copy to stderr; listeners still hear everything. Returns the setting before.
bool SetLogToStderr(bool enabled);

// Sends what is logged to a stream instead of stderr while it lives (the command-line tools).
class LogToStream {
  public:
    explicit LogToStream(std::ostream& stream);
    ~LogToStream();
    LogToStream(const LogToStream&) = delete;
    LogToStream& operator=(const LogToStream&) = delete;

  private:
    int listener_;
    bool stderrBefore_;
};

}  // namespace velmora
