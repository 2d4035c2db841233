/*
 * Entry points that each answer one question on their own. Each call prepares the expression,
 * converts the text, and runs one step from match_steps, so nothing is kept between calls. Both
 * matchGroups overloads, and regexGroups through them, write the report line. searchPart and
 * findFurthestPoint write nothing, and regexReplace throws on a bad pattern instead.
 */
#include "compose/regex_service.h"

#include "compose/match_steps.h"
#include "compose/report_line.h"
#include "match/guarded_match.h"
#include "text/text_conversion.h"

namespace tarnwick {

MatchOutcome matchGroups(NarrowText pattern, NarrowText input, NoMatchHint hint, const std::atomic<bool>* cancel) {
    // keepLines turns the raw text into a JoinedText, so both overloads share one path.
    return matchGroups(pattern, keepLines(input), hint, cancel);
}

MatchOutcome matchGroups(const NarrowText& pattern, const JoinedText& joined, NoMatchHint hint,
                         const std::atomic<bool>* cancel) {
    // PartText::whole makes part texts complete rather than the shortened form that is shown.
    MatchOutcome outcome = matchStep(*PreparedExpression::prepare(pattern, cancel), joined, hint, cancel, PartText::whole);
    writeReportLine(outcome);
    return outcome;
}

std::optional<PartialMatch> searchPart(const NarrowText& pattern, const NarrowText& input,
                                       const std::atomic<bool>* cancel) {
    return partStep(*PreparedExpression::prepare(pattern, cancel), keepLines(input), cancel, PartText::whole);
}

void findFurthestPoint(MatchOutcome& outcome, const NarrowText& pattern, const NarrowText& input,
                       const std::atomic<bool>* cancel) {
    furthestStep(outcome, *PreparedExpression::prepare(pattern, cancel), keepLines(input), cancel);
}

GroupList regexGroups(NarrowText pattern, NarrowText input) {
    // NoMatchHint::none skips the hint search, since only the groups are returned.
    return matchGroups(std::move(pattern), std::move(input), NoMatchHint::none).groups;
}

NarrowText regexReplace(NarrowText pattern, NarrowText replacement, NarrowText input) {
    const auto prepared = PreparedExpression::prepare(pattern);
    // A bad pattern throws before any text is converted.
    if (const RegexError* error = prepared->error()) throw *error;
    const EngineText wideInput(toWideString(input));
    // The work limits are sized from the length of the converted input.
    return toNarrowString(
        replaceMatches(prepared->compiled(), wideInput, toWideString(replacement), limitsFor(wideInput.size())).text);
}

}  // namespace tarnwick
