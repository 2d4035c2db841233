// code_page.h's conversions of code page 932, on every platform: the
// platform's converter for each character met for the first time, a table
// after that.
//
// Code page 932 is stateless, and every conversion makes one wide character
// of each character (characterBytes932) and one character of each wide one
// (a UTF-16 surrogate pair is one), so a text converts as its characters do
// one by one. Each thread keeps what its converter gave for each character:
// a text of characters met before converts by lookup, without the
// converter's work per call (iconv's module, Windows' locale and checks).

#include <algorithm>
#include <cstdint>
#include <vector>

#include "text/code_page.h"
#include "text/code_page_backend.h"
#include "text/code_page_rules.h"

namespace tarnwick::codepage {
namespace {

struct Memo {
    static constexpr wchar_t unknownWide = static_cast<wchar_t>(0xFFFF);  // no character of the code page
    static constexpr std::uint16_t unknownBytes = 0xFFFF;                // no lead byte is 0xFF
    // By the byte, or lead byte * 256 + trail byte.
    std::vector<wchar_t> decoded = std::vector<wchar_t>(0x10000, unknownWide);
    // By the same key: whether that character converts back to the same bytes.
    std::vector<std::uint8_t> decodedBack = std::vector<std::uint8_t>(0x10000, 0);
    // By the character: its byte, or lead byte * 256 + trail byte.
    std::vector<std::uint16_t> encoded = std::vector<std::uint16_t>(0x10000, unknownBytes);
};

Memo& memo() {
    thread_local Memo kept;
    return kept;
}

bool isSurrogate(long c) { return c >= 0xD800 && c <= 0xDFFF; }

}  // namespace

WideText decode932(const char* bytes, std::size_t length) {
    WideText out;
    out.reserve(length);
    appendDecoded932(out, bytes, length);
    return out;
}

// The tables' addresses are taken once: mingw-w64 emulates thread-local
// storage, and the compiler would otherwise ask for it at every character.
bool appendDecoded932(WideText& out, const char* bytes, std::size_t length) {
    Memo& tables = memo();
    wchar_t* const decoded = tables.decoded.data();
    const std::uint8_t* const back = tables.decodedBack.data();
    std::uint8_t convertsBack = 1;
    // One wide character a byte at most, but for the converter's own answers.
    std::size_t used = out.size();
    out.resize(used + length);
    wchar_t* next = out.data() + used;
    for (std::size_t at = 0; at < length;) {
        const std::size_t n = characterBytes932(bytes + at, length - at);
        const auto lead = static_cast<unsigned char>(bytes[at]);
        const std::size_t key = n == 1 ? lead : lead * 256u + static_cast<unsigned char>(bytes[at + 1]);
        wchar_t& character = decoded[key];
        if (character == Memo::unknownWide) [[unlikely]] {
            const WideText one = platformDecode932(bytes + at, n);
            if (one.size() != 1 || one.front() == Memo::unknownWide) {
                convertsBack = 0;
                at += n;
                used = static_cast<std::size_t>(next - out.data());
                if (out.size() < used + one.size() + (length - at)) out.resize(used + one.size() + (length - at));
                next = std::copy(one.begin(), one.end(), out.data() + used);
                continue;
            }
            tables.decodedBack[key] = platformEncode932(one.data(), 1) == NarrowText(bytes + at, n);
            character = one.front();
        }
        convertsBack &= back[key];
        *next++ = character;
        at += n;
    }
    out.resize(static_cast<std::size_t>(next - out.data()));
    return convertsBack != 0;
}

namespace {

struct Converted {
    char* next;     // after the bytes written
    bool pair;      // a UTF-16 surrogate pair: one character of two wide ones
};

// The character at chars[i] as the converter gives it, which its table may
// keep, written at `next` with room left for two bytes of each character
// after it. Out of the loop, which stays small enough for its registers.
[[gnu::noinline]] Converted encodeConverted(NarrowText& out, char* next, const wchar_t* chars, std::size_t length,
                                            std::size_t i, std::uint16_t* encoded) {
    const auto c = static_cast<long>(chars[i]);
    bool pair = false;
    NarrowText converted;
    if (c < 0 || c > 0xFFFF || isSurrogate(c)) {
        pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < length && isSurrogate(chars[i + 1]) &&
               static_cast<long>(chars[i + 1]) >= 0xDC00;
        converted = platformEncode932(chars + i, pair ? 2 : 1);
    } else {
        converted = platformEncode932(chars + i, 1);
        if (converted.size() == 1) encoded[c] = static_cast<unsigned char>(converted[0]);
        if (converted.size() == 2) {
            encoded[c] = static_cast<std::uint16_t>(static_cast<unsigned char>(converted[0]) * 256u +
                                                    static_cast<unsigned char>(converted[1]));
        }
    }
    const auto used = static_cast<std::size_t>(next - out.data());
    const std::size_t needed = used + converted.size() + 2 * (length - i - (pair ? 2 : 1));
    if (out.size() < needed) out.resize(needed);
    return {std::copy(converted.begin(), converted.end(), out.data() + used), pair};
}

}  // namespace

// Written through a pointer: a char may alias anything, so appending byte by
// byte made the compiler reload the string's size and buffer at every byte,
// which took half the time of encoding.
NarrowText encode932(const wchar_t* chars, std::size_t length) {
    std::uint16_t* const encoded = memo().encoded.data();
    NarrowText out(length * 2, '\0');  // two bytes a character at most, but for the converter's own answers
    char* next = out.data();
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<long>(chars[i]);
        // A surrogate never has an entry: it converts only with its other half.
        const std::uint16_t bytes = c >= 0 && c <= 0xFFFF ? encoded[static_cast<std::size_t>(c)] : Memo::unknownBytes;
        if (bytes == Memo::unknownBytes) [[unlikely]] {
            const Converted converted = encodeConverted(out, next, chars, length, i, encoded);
            next = converted.next;
            if (converted.pair) ++i;
        } else {
            if (bytes > 0xFF) *next++ = static_cast<char>(bytes >> 8);
            *next++ = static_cast<char>(bytes & 0xFF);
        }
    }
    out.resize(static_cast<std::size_t>(next - out.data()));
    return out;
}

}  // namespace tarnwick::codepage
