#pragma once
// Search and replace on code page 932 text, beside the whole-text match:
// every match of the expression in the joined Text as a program's
// std::regex_iterator loop finds them, and the text with them replaced as
// std::regex_replace makes it. Spans count characters of the text before the
// join, as the whole-text Result's do.

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "compose/match_outcome.h"
#include "compose/outcome_sentences.h"
#include "prepared/prepared_expression.h"
#include "text/text_join.h"
#include "text/text_types.h"

namespace tarnwick {

// Beyond this many matches only the count goes on.
inline constexpr std::size_t listedMatchesLimit = 10'000;

struct ListedMatch {
    GroupList groups;                              // group 0 first; "" where a group took no part
    std::vector<std::optional<GroupSpan>> spans;  // no value where a group took no part
};

struct SearchOutcome {
    // Status (matched: at least one match), error, position, reason and cost; no groups.
    MatchOutcome summary;
    std::size_t count = 0;             // every match to the end of the text, or to the stop
    std::vector<ListedMatch> matches;  // the first `listed` of them
    std::size_t captureGroups = 0;
};

// Every match of `expression` in the joined text. An invalid expression or
// a stopped search writes the report line as matchGroups does; when `cancel`
// is set meanwhile, throws MatchCancelled.
SearchOutcome searchJoined(const NarrowText& expression, const JoinedText& joined,
                           const std::atomic<bool>* cancel = nullptr, std::size_t listed = listedMatchesLimit);
// The same for a prepared expression, with nothing written; `flags` the
// program's match flags, each search made with them; under nosubs (the
// prepared expression's) each match gives group 0 alone.
SearchOutcome searchPrepared(const PreparedExpression& expression, const JoinedText& joined,
                             const std::atomic<bool>* cancel = nullptr, std::size_t listed = listedMatchesLimit,
                             const MatchFlags& flags = {});

enum class ReplaceScope { every, firstOnly };

struct ReplaceOutcome {
    MatchOutcome summary;  // as SearchOutcome's
    std::size_t count = 0;  // the replacements made
    NarrowText text;        // the joined text with them made
};

// The joined text with every match (or the first) replaced by `format`
// (replace_format.h); otherwise as searchJoined.
ReplaceOutcome replaceJoined(const NarrowText& expression, const NarrowText& format, const JoinedText& joined,
                             ReplaceScope scope = ReplaceScope::every, const std::atomic<bool>* cancel = nullptr);
// The same with the program's format flags (format_first_only as ReplaceScope
// says) and match flags.
ReplaceOutcome replacePrepared(const PreparedExpression& expression, const NarrowText& format,
                               const JoinedText& joined, ReplaceScope scope = ReplaceScope::every,
                               const std::atomic<bool>* cancel = nullptr, const FormatFlags& formatFlags = {},
                               const MatchFlags& flags = {});

// The Result of a search: for each listed match a line "match[n] …" with
// where it stands, then its "group[i] [text]" lines; with `lines`, each group
// line's place in characters of the Result (CR LF excluded), match by match.
NarrowText formatMatches(const SearchOutcome& outcome, std::vector<std::vector<GroupSpan>>* lines = nullptr);

// The status line: "37 matches · 2 capture groups · 1.2 ms", "first 10,000 of
// 52,311 matches · …"; an invalid or stopped search as explainWithCost says it.
// `options` (" · icase · lines kept"), where given, follows the sentence, before the time.
std::string explainSearch(const SearchOutcome& outcome, const std::string& options = {});
// "12 replacements · 1.0 ms", "No match: nothing replaced · …".
std::string explainReplace(const ReplaceOutcome& outcome, const std::string& options = {});

}  // namespace tarnwick
