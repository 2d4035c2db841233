/*
 * Expands one match's replacement format into `out`. With `sed` set, appendSed reads `&` and
 * `\digit`; otherwise the loop below reads `$` sequences. Both draw text from `input` through
 * appendGroup, which appends nothing for a group index past the end of `groups` or for a group
 * that took no part.
 */
#include "match/replace_format.h"

namespace tarnwick {
namespace {

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

void appendSpan(WideText& out, std::wstring_view input, std::size_t start, std::size_t end) {
    out.append(input.substr(start, end - start));
}

void appendGroup(WideText& out, std::wstring_view input, const std::vector<std::optional<GroupSpan>>& groups,
                 std::size_t group) {
    if (group < groups.size() && groups[group]) appendSpan(out, input, groups[group]->start, groups[group]->end);
}

void appendSed(WideText& out, const WideText& format, std::wstring_view input,
               const std::vector<std::optional<GroupSpan>>& groups) {
    // A trailing `\` is copied as it is, because the second test sees `i + 1 == format.size()`.
    // Otherwise `++i` consumes the backslash, so "\2x" gives group 2 and then "x", and "\q" gives
    // "q".
    for (std::size_t i = 0; i < format.size(); ++i) {
        const wchar_t c = format[i];
        if (c == L'&') {
            appendGroup(out, input, groups, 0);
        } else if (c != L'\\' || i + 1 == format.size()) {
            out += c;
        } else if (isDigit(format[++i])) {
            appendGroup(out, input, groups, static_cast<std::size_t>(format[i] - L'0'));
        } else {
            out += format[i];
        }
    }
}

}  // namespace

void appendFormatted(WideText& out, const WideText& format, std::wstring_view input,
                     const std::vector<std::optional<GroupSpan>>& groups, std::size_t prefixStart, bool sed) {
    if (sed) {
        appendSed(out, format, input, groups);
        return;
    }
    // Group 0 is dereferenced without a check, so every caller must pass the whole match first and
    // present.
    const GroupSpan match = *groups.front();
    for (std::size_t i = 0; i < format.size(); ++i) {
        const wchar_t c = format[i];
        // A `$` in the last position has nothing after it and is copied as a plain character.
        if (c != L'$' || i + 1 == format.size()) {
            out += c;
            continue;
        }
        const wchar_t next = format[i + 1];
        if (next == L'$') {
            out += L'$';
        } else if (next == L'&') {
            appendSpan(out, input, match.start, match.end);
        } else if (next == L'`') {
            // "$`" runs from `prefixStart`, not from 0, so it covers only the text since the
            // previous match ended.
            appendSpan(out, input, prefixStart, match.start);
        } else if (next == L'\'') {
            appendSpan(out, input, match.end, input.size());
        } else if (isDigit(next)) {
            std::size_t group = static_cast<std::size_t>(next - L'0');
            // Two digits are read whenever a second one follows, whatever the group count. "$12"
            // with three groups asks for group 12 and appends nothing; it never falls back to
            // group 1 followed by "2".
            if (i + 2 < format.size() && isDigit(format[i + 2])) {
                group = group * 10 + static_cast<std::size_t>(format[i + 2] - L'0');
                ++i;
            }
            appendGroup(out, input, groups, group);
        } else {
            out += L'$';  // and the character after it comes as it is
            continue;
        }
        // Skips the character after `$` that was just consumed.
        ++i;
    }
}

}  // namespace tarnwick
