#pragma once

#include <cstring>
#include <vector>

namespace velmora::testing {

// The bytes of a value, to compare two values bit for bit.
template <class T>
std::vector<unsigned char> BytesOf(const T& value) {
    std::vector<unsigned char> bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}

}  // namespace velmora::testing
