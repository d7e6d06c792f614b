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
        listeners_->entries.emplace_back(listeners_->nextId,
                                         std::make_shared<const Listener>(std::move(listener)));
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
    // from before the call. The copy shares the listeners, and its storage is kept for the next
    // call (a call from inside a listener makes its own), so that telling allocates nothing.
    void Invoke(Args... args) const {
        if (listeners_->entries.empty()) {
            return;
        }
        if (invoking_) {
            auto snapshot = listeners_->entries;
            Tell(snapshot, args...);
            return;
        }
        invoking_ = true;
        snapshot_ = listeners_->entries;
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
    struct Listeners {
        Entries entries;
        int nextId = 1;
        void Remove(int id) {
            std::erase_if(entries, [id](const auto& entry) { return entry.first == id; });
        }
    };
    static void Tell(const Entries& entries, Args... args) {
        for (const auto& entry : entries) {
            if (*entry.second) {
                (*entry.second)(args...);
            }
        }
    }

    std::shared_ptr<Listeners> listeners_ = std::make_shared<Listeners>();
    mutable Entries snapshot_;
    mutable bool invoking_ = false;
};

}  // namespace velmora
