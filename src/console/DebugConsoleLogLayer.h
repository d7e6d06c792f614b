#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "console/DebugConsoleLayer.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace velmora {

class Node;
class ScrollRect;
class Text;
class Toggle;

// The console's log: every logged message with its type and stack trace, newest at the bottom,
// kept to a few thousand characters. Its tab turns red once a warning or an error has arrived.
class DebugConsoleLogLayer : public DebugConsoleLayer {
  public:
    static constexpr std::size_t StringLength = 10000;
    static constexpr std::size_t KeptLength = 5000;
    static constexpr float kTintSeconds = 1.0f;

    Ref<Node> tab;
    std::string logString;
    Ref<Text> content;
    Ref<ScrollRect> scrollRect;
    Ref<Toggle> scrollToBottom;
    bool warning = false;

    ~DebugConsoleLogLayer() override;
    void Initialize(Node* tabNode) override;
    void ConsoleUpdate() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnClickClear();

    // One entry as the log shows it, with its type label in markup.
    static std::string Entry(const std::string& text, const std::string& stackTrace, LogType type);
    // The entry with doubled braces made single; a brace standing alone leaves it as written.
    static std::string Unescaped(const std::string& entry);

  private:
    struct Message {
        std::string text;
        std::string stackTrace;
        LogType type;
    };
    // Filled by the log on whichever thread logs; emptied on the main thread.
    struct Mailbox {
        std::mutex mutex;
        std::vector<Message> messages;
    };

    void HandleLog(const Message& message);
    void Trim();
    void ShowText();
    void TintTab();
    void Unsubscribe();
    Sequence ScrollToBottom();
    bool FollowsNewEntries() const;

    std::shared_ptr<Mailbox> mailbox_ = std::make_shared<Mailbox>();
    int listener_ = 0;
};

}  // namespace velmora
