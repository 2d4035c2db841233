// POSIX backend of code_page.h: glibc iconv. No setlocale here: glibc's locale
// alias "japanese" names EUC-JP, not code page 932.

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "text/code_page.h"
#include "text/code_page_rules.h"

namespace tarnwick::codepage {
namespace {

struct IconvCloser {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using Converter = std::unique_ptr<void, IconvCloser>;

Converter openConverter(const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    return Converter(cd);
}

std::size_t invalidSpanUtf8(const char*, std::size_t) { return 1; }

WideText decode(const char* encoding, const char* bytes, std::size_t length,
                std::size_t (*invalidSpan)(const char*, std::size_t)) {
    if (length == 0) return {};
    Converter cd = openConverter("WCHAR_T", encoding);
    WideText out(length, L'\0');  // never more characters than bytes
    char* in = const_cast<char*>(bytes);
    std::size_t inLeft = length;
    char* outPtr = reinterpret_cast<char*>(out.data());
    std::size_t outLeft = out.size() * sizeof(wchar_t);
    auto emitReplacement = [&] {
        *reinterpret_cast<wchar_t*>(outPtr) = replacementCharacter;
        outPtr += sizeof(wchar_t);
        outLeft -= sizeof(wchar_t);
    };
    while (inLeft > 0) {
        if (iconv(static_cast<iconv_t>(cd.get()), &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) break;
        if (errno == EILSEQ) {
            std::size_t span = invalidSpan(in, inLeft);
            emitReplacement();
            in += span;
            inLeft -= span;
        } else if (errno == EINVAL) {  // a character cut off by the end of the input
            emitReplacement();
            break;
        } else {
            throw std::runtime_error("iconv failed while decoding");
        }
    }
    out.resize(static_cast<std::size_t>(reinterpret_cast<wchar_t*>(outPtr) - out.data()));
    return out;
}

std::string encode(const char* encoding, std::size_t maxBytesPerChar, const wchar_t* chars, std::size_t length) {
    if (length == 0) return {};
    Converter cd = openConverter(encoding, "WCHAR_T");
    std::string out(length * maxBytesPerChar, '\0');
    char* in = reinterpret_cast<char*>(const_cast<wchar_t*>(chars));
    std::size_t inLeft = length * sizeof(wchar_t);
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(static_cast<iconv_t>(cd.get()), &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) break;
        if (errno != EILSEQ) throw std::runtime_error("iconv failed while encoding");
        *outPtr++ = defaultCharacter;
        --outLeft;
        in += sizeof(wchar_t);
        inLeft -= sizeof(wchar_t);
    }
    out.resize(static_cast<std::size_t>(outPtr - out.data()));
    return out;
}

// Code page 932 is stateless, and every conversion makes one wide character
// of each character (characterBytes932), so a text converts as its
// characters do one by one. Each thread keeps what iconv gave for each
// character it has met: a text of characters met before converts by lookup,
// without iconv's call per character and its module's indirections.
struct Memo {
    static constexpr wchar_t unknownWide = static_cast<wchar_t>(-1);
    static constexpr std::uint16_t unknownBytes = 0xFFFF;  // no lead byte is 0xFF
    // By the byte, or lead byte * 256 + trail byte.
    std::vector<wchar_t> decoded = std::vector<wchar_t>(0x10000, unknownWide);
    // By the character: its byte, or lead byte * 256 + trail byte.
    std::vector<std::uint16_t> encoded = std::vector<std::uint16_t>(0x10000, unknownBytes);
};

Memo& memo() {
    thread_local Memo kept;
    return kept;
}

}  // namespace

WideText decode932(const char* bytes, std::size_t length) {
    Memo& known = memo();
    WideText out;
    out.reserve(length);
    for (std::size_t at = 0; at < length;) {
        const std::size_t n = characterBytes932(bytes + at, length - at);
        const auto lead = static_cast<unsigned char>(bytes[at]);
        const std::size_t key = n == 1 ? lead : lead * 256u + static_cast<unsigned char>(bytes[at + 1]);
        wchar_t& character = known.decoded[key];
        if (character == Memo::unknownWide) {
            const WideText one = decode("CP932", bytes + at, n, characterBytes932);
            if (one.size() != 1) {
                out += one;
                at += n;
                continue;
            }
            character = one.front();
        }
        out += character;
        at += n;
    }
    return out;
}

NarrowText encode932(const wchar_t* chars, std::size_t length) {
    Memo& known = memo();
    NarrowText out;
    out.reserve(length * 2);
    for (std::size_t i = 0; i < length; ++i) {
        const wchar_t c = chars[i];
        if (c < 0 || c > 0xFFFF) {
            out += encode("CP932", 2, chars + i, 1);
            continue;
        }
        std::uint16_t& bytes = known.encoded[static_cast<std::size_t>(c)];
        if (bytes == Memo::unknownBytes) {
            const NarrowText one = encode("CP932", 2, chars + i, 1);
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

WideText decodeUtf8(const char* bytes, std::size_t length) { return decode("UTF-8", bytes, length, invalidSpanUtf8); }
std::string encodeUtf8(const wchar_t* chars, std::size_t length) { return encode("UTF-8", 4, chars, length); }

}  // namespace tarnwick::codepage
