#pragma once
// Code page 932's byte classes, which every conversion backend needs to step
// over a byte sequence that does not convert.

#include <cstddef>
#include <string>

namespace tarnwick::codepage {

inline constexpr wchar_t replacementCharacter = 0xFFFD;
inline constexpr char defaultCharacter = '?';

inline bool isLeadByte932(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
inline bool isTrailByte932(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// Single bytes that code page 932's table leaves undefined but Windows'
// converter maps to U+0080, U+F8F0 and U+F8F1-U+F8F3 all the same; they are
// invalid here on every platform, and those characters unrepresentable.
inline bool isUndefinedSingleByte932(unsigned char b) { return b == 0x80 || b == 0xA0 || b >= 0xFD; }
inline bool isWindowsOnlyCharacter932(wchar_t c) { return c == 0x80 || (c >= 0xF8F0 && c <= 0xF8F3); }

// Such a byte: not a lead byte, so it never pairs with the byte after it, and
// it converts to the replacement character, as a lone lead byte does.
inline constexpr char unpairedInvalidByte = '\x80';

// How many bytes the character at `p` takes, valid or not: a lead byte with a
// trail byte after it is one character, anything else one byte. Every
// conversion makes one wide character of each.
inline std::size_t characterBytes932(const char* p, std::size_t left) {
    auto lead = static_cast<unsigned char>(p[0]);
    if (left >= 2 && isLeadByte932(lead) && isTrailByte932(static_cast<unsigned char>(p[1]))) return 2;
    return 1;
}

// How many characters `length` bytes hold, as characterBytes932 steps over
// them, but without a step per character: after a byte that cannot lead a
// pair a character starts, so in each run of lead bytes every other one
// starts a pair, and the run's last, where it is left over, pairs with the
// byte after the run when that is a trail byte. A search's Result counts
// every match's groups with it, as long as a window holds.
inline std::size_t characterCount932(const char* text, std::size_t length) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    std::size_t pairs = 0;
    for (std::size_t at = 0; at < length;) {
        if (!isLeadByte932(bytes[at])) {
            ++at;
            continue;
        }
        std::size_t end = at + 1;
        while (end < length && isLeadByte932(bytes[end])) ++end;
        const std::size_t run = end - at;
        pairs += run / 2;
        if (run % 2 == 1 && end < length && isTrailByte932(bytes[end])) {
            ++pairs;
            ++end;
        }
        at = end;
    }
    return length - pairs;
}

// Whether the last character of `length` bytes is a lead byte without its
// trail byte: the run of lead bytes they end with is one byte longer than its pairs.
inline bool endsInLoneLeadByte932(const char* text, std::size_t length) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    std::size_t run = 0;
    while (run < length && isLeadByte932(bytes[length - 1 - run])) ++run;
    return run % 2 == 1;
}
inline std::size_t characterCount932(const std::string& text) { return characterCount932(text.data(), text.size()); }

}  // namespace tarnwick::codepage
