#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace velmora {

// A notification with any number of subscribers, told in the order they subscribed.
template <class... Args>
class Event {
  public:
    using Listener = std::function<void(Args...)>;

    int Add(Listener listener) {
        listeners_.emplace_back(nextId_, std::make_shared<const Listener>(std::move(listener)));
        return nextId_++;
    }
    void Remove(int id) {
        std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
    }
    void Clear() { listeners_.clear(); }
    bool empty() const { return listeners_.empty(); }
    std::size_t size() const { return listeners_.size(); }

    // A listener may subscribe or unsubscribe others while being told; the list told is the one
    // from before the call. The copy shares the listeners, and its storage is kept for the next
    // call (a call from inside a listener makes its own), so that telling allocates nothing.
    void Invoke(Args... args) const {
        if (invoking_) {
            auto snapshot = listeners_;
            Tell(snapshot, args...);
            return;
        }
        invoking_ = true;
        snapshot_ = listeners_;
        struct Done {
            const Event& event;
            ~Done() {
                event.snapshot_.clear();
                event.invoking_ = false;
            }
        } done{*this};
        Tell(snapshot_, args...);
    }

  private:
    using Entries = std::vector<std::pair<int, std::shared_ptr<const Listener>>>;
    static void Tell(const Entries& entries, Args... args) {
        for (const auto& entry : entries) {
            if (*entry.second) {
                (*entry.second)(args...);
            }
        }
    }

    Entries listeners_;
    mutable Entries snapshot_;
    mutable bool invoking_ = false;
    int nextId_ = 1;
};

}  // namespace velmora
