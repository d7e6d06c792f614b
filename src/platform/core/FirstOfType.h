#pragma once

#include <memory>
#include <vector>

namespace velmora {

// The first of a list of owned objects that is a T, or null.
template <class T, class Base>
T* FirstOfType(const std::vector<std::unique_ptr<Base>>& owned) {
    for (const auto& item : owned) {
        if (auto* typed = dynamic_cast<T*>(item.get())) {
            return typed;
        }
    }
    return nullptr;
}

}  // namespace velmora
