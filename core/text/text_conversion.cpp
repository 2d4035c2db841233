/*
 * Converts between code page 932 bytes, wide text and UTF-8 through the codepage functions. The
 * NarrowText and WideText conversions cut the text at its first zero character. The UTF-8 pair
 * instead passes the full size to a wide intermediate. Only toWideString notes a conversion in the
 * work counters.
 */
#include "text/text_conversion.h"

#include <cstring>
#include <cwchar>

#include "text/code_page.h"
#include "text/work_counters.h"

namespace tarnwick {
namespace {

// No trail byte of code page 932 is zero, so a zero byte is always the NUL character.
std::size_t lengthToZero(const std::string& s) { return std::strlen(s.c_str()); }
// wcslen stops at the first zero wide character, so text after it is left out.
std::size_t lengthToZero(const std::wstring& s) { return std::wcslen(s.c_str()); }

}  // namespace

WideText toWideString(const NarrowText& text) {
    const std::size_t length = lengthToZero(text);
    // Counted with the cut length, so a long buffer whose zero comes early counts as a short
    // conversion.
    counters::noteConversion(length);
    return codepage::decode932(text.data(), length);
}

NarrowText toNarrowString(const WideText& text) { return toNarrowString(text.data(), lengthToZero(text)); }

NarrowText toNarrowString(const wchar_t* text, std::size_t length) {
    // wmemchr looks only within `length`, so a part of a wide text needs no terminator after it.
    const wchar_t* zero = std::wmemchr(text, L'\0', length);
    if (zero != nullptr) length = static_cast<std::size_t>(zero - text);
    return codepage::encode932(text, length);
}

// Passes the whole size with no cut at a zero, unlike the conversions above.
NarrowText utf8ToCodePage932(const std::string& utf8) {
    WideText wide = codepage::decodeUtf8(utf8.data(), utf8.size());
    return codepage::encode932(wide.data(), wide.size());
}

std::string codePage932ToUtf8(const NarrowText& text) {
    WideText wide = codepage::decode932(text.data(), text.size());
    return codepage::encodeUtf8(wide.data(), wide.size());
}

}  // namespace tarnwick
