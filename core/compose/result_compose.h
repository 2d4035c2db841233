#pragma once
// Stage "compose": from the Expression and Text boxes to the Result text.

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "compose/match_outcome.h"
#include "compose/regex_service.h"
#include "prepared/prepared_expression.h"
#include "text/text_join.h"
#include "text/text_types.h"

namespace tarnwick {

struct ComposedResult {
    NarrowText text;       // the Result: one "group[i] [text]\r\n" line per group
    std::vector<GroupSpan> lines;  // each group's line, in characters of `text`, its CR LF excluded
    MatchOutcome outcome;  // why the Result is what it is; spans in characters of the text before the join
    std::shared_ptr<const JoinedText> joined;  // what was matched
};

// No value when both inputs are empty (the Result keeps what it shows).
// An invalid expression or a stopped match writes its report line (report_line.h).
std::optional<ComposedResult> composeOutcome(const NarrowText& expression, const NarrowText& text,
                                            NoMatchHint hint = NoMatchHint::search);

// The same for a text already joined (joinLineBreaks, joinUserLines), which a caller may keep
// while only the expression changes. When `cancel` is set meanwhile, throws MatchCancelled.
std::optional<ComposedResult> composeJoined(const NarrowText& expression, std::shared_ptr<const JoinedText> joined,
                                           NoMatchHint hint = NoMatchHint::search,
                                           const std::atomic<bool>* cancel = nullptr);

// The same for an expression prepared already, with nothing written: the
// windows and the tools write the report line where they show the outcome.
// `partText`: how much of a part's text it converts (match_outcome.h).
std::optional<ComposedResult> composePrepared(const PreparedExpression& expression,
                                             std::shared_ptr<const JoinedText> joined,
                                             NoMatchHint hint = NoMatchHint::search,
                                             const std::atomic<bool>* cancel = nullptr,
                                             PartText partText = PartText::shown, const MatchFlags& flags = {});

// The no-match hint for a Result composed with NoMatchHint::none, as a step of
// its own; its span in characters of the text before the join.
std::optional<PartialMatch> composeHint(const PreparedExpression& expression, const JoinedText& joined,
                                        const std::atomic<bool>* cancel = nullptr,
                                        PartText partText = PartText::shown, const MatchFlags& flags = {});
std::optional<PartialMatch> composeHint(const NarrowText& expression, const JoinedText& joined,
                                        const std::atomic<bool>* cancel = nullptr);

// The furthest point for a Result composed with NoMatchHint::none
// (furthestStep), its places in characters of the text before the join.
void composeFurthest(MatchOutcome& outcome, const PreparedExpression& expression, const JoinedText& joined,
                     const std::atomic<bool>* cancel = nullptr, const MatchFlags& flags = {});
void composeFurthest(MatchOutcome& outcome, const NarrowText& expression, const JoinedText& joined,
                     const std::atomic<bool>* cancel = nullptr);

// The furthest point's and hints' places, found in the joined text, in characters of the text before it.
void placeBeforeJoin(const JoinedText& joined, MatchOutcome& outcome);

// The Result text as one change of a box makes it: the expression prepared
// and the text joined for this call, no hint, nothing written.
std::optional<NarrowText> composeOnce(const NarrowText& expression, const NarrowText& text);

// The Result text alone (no hint is searched for).
std::optional<NarrowText> composeResult(NarrowText expression, NarrowText text);

// One "group[i] [text]\r\n" line per group, whole group texts of any length;
// with `lines`, each line's place in characters of the text, CR LF excluded.
// `characters`, where a caller knows them, holds how many characters each
// group's text has, which spares counting them.
NarrowText formatGroups(const GroupList& groups, std::vector<GroupSpan>* lines = nullptr,
                        std::span<const std::size_t> characters = {});

}  // namespace tarnwick
