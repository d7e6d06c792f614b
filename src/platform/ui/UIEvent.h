#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace velmora {

// A notification with any number of listeners, called in the order they were added. Listeners
// added or removed while it is raised take effect from the next raise.
template <class... Args>
class UIEvent {
  public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t ListenerCount() const { return listeners_.size(); }
    void Invoke(Args... args) const {
        std::vector<Listener> copy = listeners_;
        for (const Listener& listener : copy) {
            if (listener) {
                listener(args...);
            }
        }
    }

  private:
    std::vector<Listener> listeners_;
};

}  // namespace velmora
