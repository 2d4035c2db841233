#pragma once
// What one step of an evaluation found, in the types every later step and
// every edge (the windows, the tools) read: spans over the text, the groups'
// texts where the Result lists them, and what the match cost.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "nomatch/furthest_point.h"
#include "nomatch/kana_ranges.h"
#include "nomatch/look_alikes.h"
#include "pattern/pattern_error.h"
#include "text/text_types.h"

namespace tarnwick {

enum class MatchStatus {
    matched,  // the pattern matches the whole input; groups holds every group
    noMatch,  // a valid pattern that does not match the whole input
    invalid,  // the pattern is not valid; error says why
    stopped,  // the match exceeded its work or stack limit; error says which
};

// A part of the input that the pattern matches, where it does not match the whole.
struct PartialMatch {
    // Its text: whole where a caller asked for it whole (PartText), else as
    // much as a sentence shows of it (shownPart).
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
    // Every character of the text of the first hint's kind, its place among them (at most a thousand).
    std::vector<std::size_t> lookAlikePlaces;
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

// Whether a match that fails is followed by the search for a part that matches
// (`partial`): one more run of the engine, for callers that show it.
enum class NoMatchHint { search, none };

// How much of the part's text a step converts: as much as a sentence shows
// (the windows), or all of it (a caller that writes it out).
enum class PartText { shown, whole };

}  // namespace tarnwick
