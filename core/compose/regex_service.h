#pragma once
// The regular-expression service on code page 932 text, each call on its
// own: the expression prepared, the text converted and the steps run for
// this call alone. The windows and the tools keep prepared state instead
// (match_steps.h); these serve the Result's own contract (regexGroups,
// regexReplace) and callers that ask one question.

#include <atomic>
#include <optional>
#include <string>

#include "compose/match_outcome.h"
#include "compose/outcome_sentences.h"
#include "text/text_join.h"
#include "text/text_types.h"

namespace tarnwick {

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
