#pragma once
// A wide text laid out as the engine runs it: textStart before its first
// character and textEnd after its last, in one buffer, so that no run of the
// engine copies the text to put them there. The engine reads the character
// before a position only where one is available; with textStart there, ^,
// \b and \B in a look-ahead at the text's start see the text's start.
// textEnd is what a search's try after an empty match may read past the
// end (CheckedPattern::nonEmptyCanonical).

#include <cstddef>
#include <string_view>

#include "text/text_types.h"

namespace tarnwick {

// No text converted from code page 932 holds either: an invalid byte
// becomes U+FFFD, and U+FFFE and U+FFFF are no characters of the code page.
// The engine's line rules read textStart as a line break, none reads it as
// a word character.
inline constexpr wchar_t textStart = L'\uFFFE';
inline constexpr wchar_t textEnd = L'\uFFFF';

// What a run's match flags say stands before the text, where they say more
// than textStart: no line break (match_not_bol, match_prev_avail), a word
// character (match_not_bow before a word character: no word starts there).
// Noncharacters, never in a converted text; the engine's rules read them so.
inline constexpr wchar_t beforeNoLine = L'\uFDD0';       // no line break, no word character
inline constexpr wchar_t beforeWordAtLine = L'\uFDD1';   // a line break that is a word character
inline constexpr wchar_t beforeWord = L'\uFDD2';         // a word character, no line break

class EngineText {
public:
    EngineText() : laid_{textStart, textEnd} {}
    // `before` in place of textStart: what a run's flags say stands before the text.
    explicit EngineText(std::wstring_view text, wchar_t before = textStart);
    // `buffer` holds textStart, then the text (cut here at its first zero
    // character, as a conversion cuts it); textEnd is put after it.
    static EngineText adopt(WideText&& buffer);

    const wchar_t* data() const { return laid_.data() + 1; }
    std::size_t size() const { return laid_.size() - 2; }
    bool empty() const { return size() == 0; }
    std::wstring_view view() const { return {data(), size()}; }
    wchar_t operator[](std::size_t at) const { return data()[at]; }
    bool operator==(const EngineText& other) const { return laid_ == other.laid_; }

private:
    WideText laid_;
};

}  // namespace tarnwick
