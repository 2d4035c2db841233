#pragma once
// The regular-expression service on code page 932 text: the check, match and
// replace stages behind the two operations the rest of the program uses.

#include "nomatch/furthest_point.h"
#include "nomatch/kana_ranges.h"
#include "nomatch/look_alikes.h"
#include "pattern/pattern_error.h"
#include "text/text_join.h"
#include "text/text_types.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick {

enum class MatchStatus {
    matched,  // the pattern matches the whole input; groups holds every group
    noMatch,  // a valid pattern that does not match the whole input
    invalid,  // the pattern is not valid; error says why
    stopped,  // the match exceeded its work or stack limit; error says which
};

// A part of the input that the pattern matches, where it does not match the whole.
struct PartialMatch {
    NarrowText text;
    GroupSpan span;
};

// What a match cost: the meter's steps (comparisons and copies of positions) and the
// time from the check to the last group's conversion.
struct MatchCost {
    std::uint64_t steps = 0;
    double milliseconds = 0;
};

struct MatchOutcome {
    MatchStatus status = MatchStatus::noMatch;
    PatternError error = PatternError::collate;  // meaningful for invalid and stopped only
    GroupList groups;
    // For a match: where each group matched, in characters of the input
    // (composeOutcome gives them in characters of the text before the join);
    // no value where it took no part.
    std::vector<std::optional<GroupSpan>> spans;
    // For no match: the first non-empty part of the input the pattern matches,
    // when a search finds one; its span counted as the spans are.
    std::optional<PartialMatch> partial;
    // For no match, where the hint was asked: where every attempt of the
    // expression failed (`at` counted as the spans are), what it could read
    // there, and the look-alikes of what it found that it would have read.
    std::optional<FurthestPoint> furthest;
    std::vector<LookAlikeHint> hints;
    // Where no look-alike explains it: the expression's kana ranges that
    // leave kana out (`at` and `end` in characters of the expression).
    std::vector<KanaRangeHint> kanaRanges;
    WideText expression;  // the expression, where kanaRanges quote it
    // For an invalid pattern: the character of the pattern (counted from 0)
    // where it fails, and what it tried where the grammar lacks it.
    std::size_t errorPosition = RegexError::noPosition;
    std::string reason;
    MatchCost cost;  // matched, noMatch and stopped
};

// An outcome that failed with `e`: invalid, or stopped where `matching` (the
// pattern was valid) and the error is a limit's; its report line is written.
void failOutcome(MatchOutcome& outcome, const RegexError& e, bool matching);

// Why the outcome is what it is, in one line of UTF-8: "Match: 2 capture groups",
// "Invalid expression (5) at character 11: unmatched parenthesis", ...
// Characters are counted from 1 there.
std::string explainOutcome(const MatchOutcome& outcome);

// The same with what the match cost: "Match: 2 capture groups · 0.4 ms · 1,234 steps",
// "Stopped at the work limit (11) after 16,777,216 steps, 148 ms".
std::string explainWithCost(const MatchOutcome& outcome);

// A part of the text as a status line shows it, in UTF-8: its line breaks and
// tabs as a user writes them in an expression, a long part cut ("…"). Cut
// before it is converted: a part may be the whole long text.
std::string shownPart(const NarrowText& part);

// Whether a match that fails is followed by the search for a part that matches
// (`partial`): one more run of the engine, for callers that show it.
enum class NoMatchHint { search, none };

// Matches `pattern` against the whole of `input`. An invalid pattern or a
// stopped match writes its report line ("<code>:regular expression error")
// to standard output and yields no groups. When `cancel` is set meanwhile,
// throws MatchCancelled (guarded_match.h) and writes nothing.
MatchOutcome matchGroups(NarrowText pattern, NarrowText input, NoMatchHint hint = NoMatchHint::search,
                         const std::atomic<bool>* cancel = nullptr);
// The same for a joined text, converted as it was joined.
MatchOutcome matchGroups(const NarrowText& pattern, const JoinedText& joined, NoMatchHint hint = NoMatchHint::search,
                         const std::atomic<bool>* cancel = nullptr);

// The no-match hint as a step of its own, for a caller that shows the Result
// first: the first non-empty part of `input` that `pattern` matches, within
// the hint's work limit. Nothing for an invalid pattern, and no report line.
// Throws MatchCancelled like matchGroups.
std::optional<PartialMatch> searchPart(const NarrowText& pattern, const NarrowText& input,
                                       const std::atomic<bool>* cancel = nullptr);

// Why a whole-text match failed: where every attempt of `pattern` on
// `input` failed, what it expected there and the look-alikes; none for an
// invalid pattern, a text it matches, or a pattern the automaton does not
// follow exactly (look-aheads, back references). Bounded by the work limit of
// a match of `input`; throws MatchCancelled like matchGroups.
void findFurthestPoint(MatchOutcome& outcome, const NarrowText& pattern, const NarrowText& input,
                       const std::atomic<bool>* cancel = nullptr);

// The groups of matchGroups alone (no hint is searched for): empty when there is no match for any reason.
GroupList regexGroups(NarrowText pattern, NarrowText input);

// `input` with every match of `pattern`, searched left to right, replaced by
// `replacement` (ECMAScript format syntax). Throws RegexError for a bad pattern.
NarrowText regexReplace(NarrowText pattern, NarrowText replacement, NarrowText input);

}  // namespace tarnwick
