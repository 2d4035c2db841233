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
    // By the character: its byte, or lead byte * 256 + trail byte.
    std::vector<std::uint16_t> encoded = std::vector<std::uint16_t>(0x10000, unknownBytes);
};

Memo& memo() {
    thread_local Memo kept;
    return kept;
}

bool isSurrogate(long c) { return c >= 0xD800 && c <= 0xDFFF; }

}  // namespace

// The tables' addresses are taken once: mingw-w64 emulates thread-local
// storage, and the compiler would otherwise ask for it at every character.
WideText decode932(const char* bytes, std::size_t length) {
    WideText out;
    out.reserve(length);
    appendDecoded932(out, bytes, length);
    return out;
}

void appendDecoded932(WideText& out, const char* bytes, std::size_t length) {
    wchar_t* const decoded = memo().decoded.data();
    for (std::size_t at = 0; at < length;) {
        const std::size_t n = characterBytes932(bytes + at, length - at);
        const auto lead = static_cast<unsigned char>(bytes[at]);
        const std::size_t key = n == 1 ? lead : lead * 256u + static_cast<unsigned char>(bytes[at + 1]);
        wchar_t& character = decoded[key];
        if (character == Memo::unknownWide) {
            const WideText one = platformDecode932(bytes + at, n);
            if (one.size() != 1 || one.front() == Memo::unknownWide) {
                out += one;
                at += n;
                continue;
            }
            character = one.front();
        }
        out += character;
        at += n;
    }
}

NarrowText encode932(const wchar_t* chars, std::size_t length) {
    std::uint16_t* const encoded = memo().encoded.data();
    NarrowText out;
    out.reserve(length * 2);
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<long>(chars[i]);
        if (c < 0 || c > 0xFFFF || isSurrogate(c)) {
            // A pair of UTF-16 surrogates goes to the converter as the one character it is.
            const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < length && isSurrogate(chars[i + 1]) &&
                              static_cast<long>(chars[i + 1]) >= 0xDC00;
            out += platformEncode932(chars + i, pair ? 2 : 1);
            if (pair) ++i;
            continue;
        }
        std::uint16_t& bytes = encoded[static_cast<std::size_t>(c)];
        if (bytes == Memo::unknownBytes) {
            const NarrowText one = platformEncode932(chars + i, 1);
            if (one.empty() || one.size() > 2) {
                out += one;
                continue;
            }
            bytes = one.size() == 1 ? static_cast<unsigned char>(one[0])
                                    : static_cast<std::uint16_t>(static_cast<unsigned char>(one[0]) * 256u +
                                                                 static_cast<unsigned char>(one[1]));
        }
        if (bytes > 0xFF) out += static_cast<char>(bytes >> 8);
        out += static_cast<char>(bytes & 0xFF);
    }
    return out;
}

}  // namespace tarnwick::codepage
