#pragma once

#include <stdexcept>

namespace velmora {

// The engine and its schedulers are reached from code far from the frame loop (a tween helper,
// a sequence's awaiter) through the one instance running now. Asking for it when none runs is a
// programming error, which `missing` names.
template <class T>
T& RunningOrThrow(T* running, const char* missing) {
    if (!running) {
        throw std::logic_error(missing);
    }
    return *running;
}

}  // namespace velmora
