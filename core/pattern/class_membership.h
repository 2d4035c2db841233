#pragma once
// Which characters a node of the pattern's tree reads, as the engine decides
// it: classes Unicode-aware (EngineTraits), \b's word class ASCII.

#include "pattern/pattern_tree.h"

namespace tarnwick::pattern {

// A character class node ([…], \d, \w, \s and their negations) holds `c`;
// under icase, as the engine decides it then: a character or range holds
// `c` where it holds either case of it, [[:lower:]] and [[:upper:]] both cases.
bool classHolds(const Node& node, wchar_t c, bool icase = false);

// '.' holds every character but the line terminators.
inline bool anyHolds(wchar_t c) { return c != L'\n' && c != L'\r' && c != L'\u2028' && c != L'\u2029'; }

// The word class that \b and \B consult: [0-9A-Za-z_].
inline bool isAsciiWord(wchar_t c) {
    return c == L'_' || (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

}  // namespace tarnwick::pattern
