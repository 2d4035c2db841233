#pragma once
// The ECMAScript format of std::regex_replace, as libstdc++ and libc++ read
// it: $& the match, $` what stands before it (since the previous match), $'
// what follows it, $$ a dollar sign, $n and $nn (two digits where two stand)
// group n, empty where the group took no part or does not exist ($0 is the
// match); any other $ and every other character as it is.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "text/text_types.h"

namespace tarnwick {

// Appends to `out` the format with one match's groups (spans in characters
// of `input`, group 0 first); `prefixStart` is where the previous match
// ended (0 for the first). With `sed`, the format as format_sed reads it, as
// libstdc++ and libc++ do: & the match, \0 to \9 a group, \ and any other
// character that character, a \ at the end itself.
void appendFormatted(WideText& out, const WideText& format, std::wstring_view input,
                     const std::vector<std::optional<GroupSpan>>& groups, std::size_t prefixStart, bool sed = false);

}  // namespace tarnwick
