/*
 * Gathers log messages from whichever thread sends them and shows them as one scrolling text. The
 * listener set up in Initialize does no more than append to the mailbox under its mutex;
 * ConsoleUpdate takes the batch out on the main thread and hands the messages one by one to
 * HandleLog, which formats, trims, displays and tints the tab. logString keeps its markup, and the
 * text element gets a copy without it.
 */
#include "console/DebugConsoleLogLayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Node.h"
#include "platform/ui/UI.h"

namespace velmora {
namespace {

const Color kWarningTint{1, 0, 0, 1};
const Color kQuietTint{0.5f, 0.5f, 0.5f, 1};
// How the text wraps, to give the scroll view a content as tall as the text.
constexpr float kCharacterWidth = 0.55f;
constexpr float kLineHeight = 1.25f;

const char* TypeLabel(LogType type) {
    switch (type) {
        case LogType::Error:
            return "<color=red>Error</color>";
        case LogType::Warning:
            return "<color=orange>Warning</color>";
        case LogType::Log:
            break;
    }
    return "-";
}

// The text without its markup tags; the text element draws plain text.
std::string WithoutMarkup(const std::string& text) {
    // Just the bold and colour tags go, also those inside a logged message; other angle brackets,
    // as in "vector<int>", stay.
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string_view rest(text.data() + i, text.size() - i);
        if (rest.starts_with("<b>") || rest.starts_with("</b>") || rest.starts_with("<color=") ||
            rest.starts_with("</color>")) {
            const std::size_t end = text.find('>', i);
            if (end != std::string::npos) {
                // The loop's own step then passes the '>'.
                i = end;
                continue;
            }
        }
        plain += text[i];
    }
    return plain;
}

float WrappedHeight(const std::string& text, float width, float fontSize) {
    // An estimate from byte counts. At width 664 and size 20 a line takes about 60 bytes, so 150
    // bytes wrap to 3 lines and give 75 units. The lower bound of 1 keeps a width of zero from
    // dividing by zero, and an empty line still counts as one.
    const float perLine = std::max(1.0f, width / (fontSize * kCharacterWidth));
    float lines = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        lines += std::max(1.0f, std::ceil(static_cast<float>(end - start) / perLine));
        start = end + 1;
    }
    return lines * fontSize * kLineHeight;
}

}  // namespace

DebugConsoleLogLayer::~DebugConsoleLogLayer() {
    Unsubscribe();
}

void DebugConsoleLogLayer::Initialize(Node* tabNode) {
    tab = tabNode;
    if (Node* log = node()->Find("Scroll/Viewport/log")) {
        content = log->GetComponent<Text>();
    }
    if (Node* scroll = node()->Find("Scroll")) {
        scrollRect = scroll->GetComponent<ScrollRect>();
    }
    if (Node* toggle = node()->Find("buttons/ScrollToBottom")) {
        scrollToBottom = toggle->GetComponent<Toggle>();
    }
    if (scrollToBottom) {
        scrollToBottom->onValueChanged.AddListener([this](bool on) {
            // A hidden layer is left alone here, since OnEnable scrolls it when it opens.
            if (on && node()->activeInHierarchy()) {
                StartSequence(ScrollToBottom());
            }
        });
    }
    Unsubscribe();
    // The listener holds the mailbox and not this layer, so a message still being delivered on
    // another thread as the layer goes away has somewhere valid to land.
    std::shared_ptr<Mailbox> mailbox = mailbox_;
    // The start-up's warnings came before the console: they are in its log too.
    listener_ = AddLogListenerWithHistory(
        [mailbox](const std::string& text, const std::string& stackTrace, LogType type) {
            std::lock_guard lock(mailbox->mutex);
            mailbox->messages.push_back({text, stackTrace, type});
        });
}

void DebugConsoleLogLayer::Unsubscribe() {
    // OnDestroy and the destructor both come here; the zeroed id makes the second call do nothing.
    if (listener_ != 0) {
        RemoveLogListener(listener_);
        listener_ = 0;
    }
}

void DebugConsoleLogLayer::OnDestroy() {
    Unsubscribe();
}

void DebugConsoleLogLayer::OnEnable() {
    if (FollowsNewEntries()) {
        StartSequence(ScrollToBottom());
    }
}

bool DebugConsoleLogLayer::FollowsNewEntries() const {
    return scrollToBottom && scrollToBottom->isOn();
}

void DebugConsoleLogLayer::ConsoleUpdate() {
    std::vector<Message> arrived;
    {
        // Only the swap happens under the lock. If HandleLog itself caused a log message, the
        // listener would lock the same mutex again on this thread.
        std::lock_guard lock(mailbox_->mutex);
        arrived.swap(mailbox_->messages);
    }
    for (const Message& message : arrived) {
        HandleLog(message);
    }
}

std::string DebugConsoleLogLayer::Entry(const std::string& text, const std::string& stackTrace,
                                        LogType type) {
    return std::string("[<b>") + TypeLabel(type) + "</b>] " + text + "\n\n" + stackTrace + "\n";
}

std::string DebugConsoleLogLayer::Unescaped(const std::string& entry) {
    std::string result;
    result.reserve(entry.size());
    for (std::size_t i = 0; i < entry.size(); ++i) {
        const char c = entry[i];
        if (c != '{' && c != '}') {
            result += c;
            continue;
        }
        // "{{x}}" becomes "{x}". In "{{x}} {" the last brace stands alone, so the whole entry
        // comes back with its doubled braces, stack trace included.
        if (i + 1 < entry.size() && entry[i + 1] == c) {
            result += c;
            ++i;
            continue;
        }
        // A message that merely holds a brace is kept whole rather than lost.
        return entry;
    }
    return result;
}

void DebugConsoleLogLayer::HandleLog(const Message& message) {
    logString += Unescaped(Entry(message.text, message.stackTrace, message.type));
    Trim();
    ShowText();
    if (FollowsNewEntries() && node()->activeInHierarchy()) {
        StartSequence(ScrollToBottom());
    }
    // The flag stays set until OnClickClear, so the tint starts once and not again for each
    // further error.
    if (!warning && (message.type == LogType::Warning || message.type == LogType::Error)) {
        warning = true;
        TintTab();
    }
}

void DebugConsoleLogLayer::Trim() {
    if (logString.size() <= StringLength) {
        return;
    }
    // 10,300 bytes lose their first 5,300. Cutting to half the limit puts the next cut some 5,000
    // bytes away instead of at the next message.
    std::size_t cut = logString.size() - KeptLength;
    // Never through the middle of a character.
    while (cut < logString.size() && (static_cast<unsigned char>(logString[cut]) & 0xC0) == 0x80) {
        ++cut;
    }
    logString.erase(0, cut);
}

void DebugConsoleLogLayer::ShowText() {
    if (!content) {
        return;
    }
    content->text = WithoutMarkup(logString);
    if (auto* rect = content->node()->GetComponent<RectTransform>()) {
        const float width = rect->rect().w;
        const float viewHeight =
            scrollRect && scrollRect->viewport ? scrollRect->viewport->rect().h : rect->rect().h;
        // Never shorter than the view, so that a short log still fills it.
        rect->sizeDelta.y =
            std::max(viewHeight, WrappedHeight(content->text, width, content->fontSize));
    }
}

void DebugConsoleLogLayer::TintTab() {
    if (auto* image = tab ? tab->GetComponent<Image>() : nullptr) {
        // DebugConsole fades this same image, and two running tweens would both write its colour.
        engine().tweens().Kill(image);
        DOColor(image, warning ? kWarningTint : kQuietTint, kTintSeconds);
    }
}

void DebugConsoleLogLayer::OnClickClear() {
    logString.clear();
    ShowText();
    // Reset before TintTab, which picks the colour by this flag.
    warning = false;
    TintTab();
}

Sequence DebugConsoleLogLayer::ScrollToBottom() {
    // The wait lets the height just set by ShowText take effect; position 0 is the bottom.
    co_await NextFrame();
    if (scrollRect) {
        scrollRect->SetVerticalNormalizedPosition(0);
    }
}

}  // namespace velmora
