#pragma once
// The steps of one evaluation on a prepared expression and a prepared text
// (the join's): the whole-text match, the part that matches, the furthest
// point. Each reads the same prepared state and neither parses nor converts
// the text again; spans count characters of the joined text. None writes
// anything: the report line is the caller's (report_line.h).

#include <atomic>

#include "compose/match_outcome.h"
#include "prepared/prepared_expression.h"
#include "text/text_join.h"

namespace tarnwick {

// An outcome that failed with `e`: invalid, or stopped where `matching` (the
// pattern was valid) and the error is a limit's.
void failOutcome(MatchOutcome& outcome, const RegexError& e, bool matching);

// The expression against the whole text; with NoMatchHint::search, where it
// does not match, the part that does (partStep) in the same outcome. Throws
// MatchCancelled when `cancel` is set meanwhile. `flags`: the program's match
// flags; under nosubs (the prepared expression's) only group 0 is given.
MatchOutcome matchStep(const PreparedExpression& expression, const JoinedText& text, NoMatchHint hint,
                       const std::atomic<bool>* cancel = nullptr, PartText partText = PartText::shown,
                       const MatchFlags& flags = {});

// The first non-empty part of the text the expression matches, as a search
// finds it, within the hint's work limit; nothing for an invalid expression.
// Where the search would take more than a short text's match, a pattern the
// furthest point's automaton follows exactly says where the part starts,
// and the engine is asked there alone. Gives the steps it took.
std::optional<PartialMatch> partStep(const PreparedExpression& expression, const JoinedText& text,
                                     const std::atomic<bool>* cancel = nullptr, PartText partText = PartText::shown,
                                     std::uint64_t* steps = nullptr, const MatchFlags& flags = {});

// Why a whole-text match failed: where every attempt failed, what it
// expected there, the look-alikes and the kana ranges (outcome's furthest,
// hints, kanaRanges, expression); none for an invalid expression or one the
// automaton does not follow exactly. Bounded by the work limit of a match of
// the text.
void furthestStep(MatchOutcome& outcome, const PreparedExpression& expression, const JoinedText& text,
                  const std::atomic<bool>* cancel = nullptr, const MatchFlags& flags = {});

// The part's text as `partText` asks, from characters [start, end) of `wide`.
NarrowText partTextOf(std::wstring_view wide, GroupSpan span, PartText partText);

}  // namespace tarnwick
