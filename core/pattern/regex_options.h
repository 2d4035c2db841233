#pragma once
// The options a C++ program passes: the syntax options it builds its
// std::wregex with, the match flags of each call, the format flags of a
// replacement, and whether the Text's line breaks reach it. The defaults are
// the window's own: ECMAScript and nothing else, ^ and $ at every line feed,
// the lines joined for a whole-text match and kept for a search.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

// Where ^ and $ match besides the text's ends.
enum class LineRule : std::uint8_t {
    lineFeeds,   // at every line feed: this engine's rule, and the Microsoft library's before its 2025 change
    textEnds,    // nowhere: the standard without multiline (libstdc++, libc++, the Microsoft library since 2025)
    lineBreaks,  // at every line break, CR or LF: the standard's multiline
};

struct SyntaxOptions {
    bool icase = false;
    bool nosubs = false;
    bool collate = false;
    bool optimize = false;
    LineRule lines = LineRule::lineFeeds;
    bool operator==(const SyntaxOptions&) const = default;
};

// std::regex_constants::match_flag_type, one member per flag.
struct MatchFlags {
    bool notBol = false;
    bool notEol = false;
    bool notBow = false;
    bool notEow = false;
    bool any = false;
    bool notNull = false;
    bool continuous = false;
    bool prevAvail = false;
    bool operator==(const MatchFlags&) const = default;
};

// std::regex_replace's format flags; firstOnly is format_first_only.
struct FormatFlags {
    bool sed = false;
    bool noCopy = false;
    bool firstOnly = false;
    bool operator==(const FormatFlags&) const = default;
};

// How the Text's line breaks reach the program.
enum class TextLines : std::uint8_t {
    modeDefault,  // joined for a whole-text match, kept for a search and a replacement
    joined,       // every CR LF removed, as the window has always joined them
    kept,         // as the box holds them, each line break CR LF
};

struct RegexOptions {
    SyntaxOptions syntax;
    MatchFlags match;
    FormatFlags format;
    TextLines lines = TextLines::modeDefault;
    bool operator==(const RegexOptions&) const = default;
};

// Whether the lines are kept, for a whole-text match (`searching` false) or a search.
inline bool keepsLines(TextLines lines, bool searching) {
    return lines == TextLines::kept || (lines == TextLines::modeDefault && searching);
}

// Each match flag's name as the standard spells it without "match_"
// ("not_bol", "prev_avail", ...), in the standard's order.
std::vector<std::string_view> matchFlagNames(const MatchFlags& flags);
// The flags a comma-separated list names; none where a name is unknown (`unknown` says which).
std::optional<MatchFlags> matchFlagsNamed(std::string_view list, std::string& unknown);

// The options that differ from the window's defaults, for a status line and
// the tools: the standard's names ("icase", "multiline", "not_bol",
// "format_sed"...) as they are, the rest in the user's language ("lines
// kept"); `searching` decides the lines' default.
std::vector<std::string> optionWords(const RegexOptions& options, bool searching);

}  // namespace tarnwick
