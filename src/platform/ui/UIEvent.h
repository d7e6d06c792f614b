#pragma once

#include <utility>

#include "platform/core/Event.h"

namespace velmora {

// The interface's notifications: the engine's Event under the names buttons and toggles use.
template <class... Args>
class UIEvent : public Event<Args...> {
  public:
    void AddListener(typename Event<Args...>::Listener listener) { this->Add(std::move(listener)); }
    void RemoveAllListeners() { this->Clear(); }
};

}  // namespace velmora
