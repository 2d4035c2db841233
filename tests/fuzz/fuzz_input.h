#pragma once
// What every fuzz target shares: a property that fails aborts (libFuzzer
// keeps the input), standard output silenced, and an input cut into parts.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace tarnwick::fuzz {

inline void require(bool holds) {
    if (!holds) std::abort();
}

// The report lines and the cipher's newlines would flood the fuzzer's output.
inline void quietStandardOutput() {
    static const bool quiet = [] {
        std::cout.setstate(std::ios::badbit);
        return true;
    }();
    (void)quiet;
}

// The input cut at its first `count` - 1 bytes 0xFF (a missing part is empty,
// the last takes the rest); each part ends at its first zero byte, as a box's
// text and the conversion end there.
inline std::vector<std::string> inputParts(const std::uint8_t* data, std::size_t size, std::size_t count) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts(count);
    std::size_t from = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t to = i + 1 == count ? std::string::npos : bytes.find('\xFF', from);
        const std::string piece = bytes.substr(from, to == std::string::npos ? std::string::npos : to - from);
        parts[i] = piece.substr(0, piece.find('\0'));
        if (to == std::string::npos) break;
        from = to + 1;
    }
    return parts;
}

}  // namespace tarnwick::fuzz
