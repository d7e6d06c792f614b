#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace velmora {

// A listener's place in a notification: the listener is removed when the handle goes away, so
// a subscriber that dies first is never told again. A handle may outlive its notification.
class Subscription {
  public:
    Subscription() = default;
    explicit Subscription(std::function<void()> unsubscribe)
        : unsubscribe_(std::move(unsubscribe)) {}
    ~Subscription() { Reset(); }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept : unsubscribe_(std::move(other.unsubscribe_)) {
        other.unsubscribe_ = nullptr;
    }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            unsubscribe_ = std::move(other.unsubscribe_);
            other.unsubscribe_ = nullptr;
        }
        return *this;
    }

    // Removes the listener now; the handle is then empty.
    void Reset() {
        if (unsubscribe_) {
            auto unsubscribe = std::move(unsubscribe_);
            unsubscribe_ = nullptr;
            unsubscribe();
        }
    }
    explicit operator bool() const { return static_cast<bool>(unsubscribe_); }

  private:
    std::function<void()> unsubscribe_;
};

// A notification with any number of subscribers, told in the order they subscribed.
template <class... Args>
class Event {
  public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    // The listeners belong to this notification; a copy starts without any.
    Event(const Event&) : Event() {}
    Event& operator=(const Event&) { return *this; }

    int Add(Listener listener) {
        listeners_->entries.emplace_back(listeners_->nextId, std::move(listener));
        return listeners_->nextId++;
    }
    void Remove(int id) { listeners_->Remove(id); }
    // The listener stays until the returned handle goes away.
    [[nodiscard]] Subscription Subscribe(Listener listener) {
        const int id = Add(std::move(listener));
        return Subscription([weak = std::weak_ptr<Listeners>(listeners_), id] {
            if (auto listeners = weak.lock()) {
                listeners->Remove(id);
            }
        });
    }
    void Clear() { listeners_->entries.clear(); }
    bool empty() const { return listeners_->entries.empty(); }
    std::size_t size() const { return listeners_->entries.size(); }

    // A listener may subscribe or unsubscribe others while being told; the list told is the one
    // from before the call.
    void Invoke(Args... args) const {
        if (listeners_->entries.empty()) {
            return;
        }
        auto snapshot = listeners_->entries;
        for (const auto& entry : snapshot) {
            if (entry.second) {
                entry.second(args...);
            }
        }
    }

  private:
    struct Listeners {
        std::vector<std::pair<int, Listener>> entries;
        int nextId = 1;
        void Remove(int id) {
            std::erase_if(entries, [id](const auto& entry) { return entry.first == id; });
        }
    };
    std::shared_ptr<Listeners> listeners_ = std::make_shared<Listeners>();
};

}  // namespace velmora
