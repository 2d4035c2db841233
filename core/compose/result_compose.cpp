/*
 * Builds the Result text from the Expression and Text boxes. The expression is matched against a
 * joined text. Every span, partial match, furthest point and look-alike place is then mapped back
 * to positions in the text before the join. Each group is formatted on its own line, and the
 * character range of each line is recorded. composePrepared is the core; the other compose
 * functions prepare the expression or join the text around it, and composeJoined and
 * composeOutcome also write the report line.
 */
#include "compose/result_compose.h"

#include <string>

#include "compose/match_steps.h"
#include "compose/report_line.h"
#include "text/code_page_rules.h"

namespace tarnwick {

// Example: group 0 "abc" has a heading "group[0] [" of 10 characters, and 10 + 3 + 1 for "]" gives
// the line {0,14]. The next line starts at 16, past CR LF.
NarrowText formatGroups(const GroupList& groups, std::vector<GroupSpan>* lines, std::span<const std::size_t> characters) {
    NarrowText out;
    std::size_t lineStart = 0;  // in characters of `out`
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const std::size_t lineBytes = out.size();
        out.append("group[").append(std::to_string(i)).append("] [");
        const std::size_t headingBytes = out.size() - lineBytes;  // ASCII: one character a byte
        out.append(groups[i]).append("]");
        if (lines) {
            // A known count saves counting; otherwise the line's bytes are counted as code page
            // 932 characters.
            const std::size_t length = i < characters.size()
                                           ? headingBytes + characters[i] + 1
                                           : codepage::characterCount932(out.data() + lineBytes, out.size() - lineBytes);
            lines->push_back({lineStart, lineStart + length});
            // The 2 skips the CR LF, which each line excludes from its span.
            lineStart += length + 2;
        }
        out.append("\r\n");
    }
    return out;
}

std::optional<ComposedResult> composePrepared(const PreparedExpression& expression,
                                             std::shared_ptr<const JoinedText> joined, NoMatchHint hint,
                                             const std::atomic<bool>* cancel, PartText partText,
                                             const MatchFlags& flags) {
    // An empty expression over an empty text gives no value, so the Result keeps what it shows.
    if (expression.empty() && joined->wasEmpty) return std::nullopt;
    ComposedResult result;
    result.outcome = matchStep(expression, *joined, hint, cancel, partText, flags);
    // Each group's characters, before its span counts the removed breaks in:
    // each wide character of a text from code page 932 converts back to one.
    std::vector<std::size_t> characters;
    // Counts are taken from spans still in joined characters, before mapping widens them by the
    // removed breaks. A group that did not take part counts 0.
    for (const auto& span : result.outcome.spans) characters.push_back(span ? span->end - span->start : 0);
    // Positions as the user counts them: the removed line breaks back in.
    for (auto& span : result.outcome.spans) {
        if (span) span = spanBeforeJoin(*joined, *span);
    }
    // The partial match is mapped like the groups; the furthest point and the hints follow in
    // placeBeforeJoin.
    if (result.outcome.partial) result.outcome.partial->span = spanBeforeJoin(*joined, result.outcome.partial->span);
    placeBeforeJoin(*joined, result.outcome);
    // Passing the counts spares formatGroups from recounting each group's text.
    result.text = formatGroups(result.outcome.groups, &result.lines, characters);
    // The joined text is moved last, since it is still read through `*joined` above.
    result.joined = std::move(joined);
    return result;
}

std::optional<ComposedResult> composeJoined(const NarrowText& expression, std::shared_ptr<const JoinedText> joined,
                                           NoMatchHint hint, const std::atomic<bool>* cancel) {
    auto composed = composePrepared(*PreparedExpression::prepare(expression, cancel), std::move(joined), hint, cancel,
                                    PartText::whole);
    if (composed) writeReportLine(composed->outcome);
    return composed;
}

void placeBeforeJoin(const JoinedText& joined, MatchOutcome& outcome) {
    // An empty span at a removed break lies after it, where the character at `at` stands.
    const auto before = [&](std::size_t at) { return spanBeforeJoin(joined, GroupSpan{at, at}).start; };
    // Each place is one position, mapped as an empty span so that it lands after any removed break
    // before it.
    if (outcome.furthest) outcome.furthest->at = before(outcome.furthest->at);
    for (LookAlikeHint& hint : outcome.hints) hint.at = before(hint.at);
    for (std::size_t& place : outcome.lookAlikePlaces) place = before(place);
}

void composeFurthest(MatchOutcome& outcome, const PreparedExpression& expression, const JoinedText& joined,
                     const std::atomic<bool>* cancel, const MatchFlags& flags) {
    // furthestStep leaves places in joined characters; they are mapped once, afterwards.
    furthestStep(outcome, expression, joined, cancel, flags);
    placeBeforeJoin(joined, outcome);
}

void composeFurthest(MatchOutcome& outcome, const NarrowText& expression, const JoinedText& joined,
                     const std::atomic<bool>* cancel) {
    composeFurthest(outcome, *PreparedExpression::prepare(expression, cancel), joined, cancel);
}

std::optional<PartialMatch> composeHint(const PreparedExpression& expression, const JoinedText& joined,
                                        const std::atomic<bool>* cancel, PartText partText, const MatchFlags& flags) {
    auto partial = partStep(expression, joined, cancel, partText, nullptr, flags);
    // Only the span is mapped; the part's text is left as found.
    if (partial) partial->span = spanBeforeJoin(joined, partial->span);
    return partial;
}

std::optional<PartialMatch> composeHint(const NarrowText& expression, const JoinedText& joined,
                                        const std::atomic<bool>* cancel) {
    return composeHint(*PreparedExpression::prepare(expression, cancel), joined, cancel, PartText::whole);
}

std::optional<ComposedResult> composeOutcome(const NarrowText& expression, const NarrowText& text, NoMatchHint hint) {
    // Goes through composeJoined, so this path writes the report line.
    return composeJoined(expression, std::make_shared<const JoinedText>(joinLineBreaks(text)), hint);
}

std::optional<NarrowText> composeOnce(const NarrowText& expression, const NarrowText& text) {
    // Calls composePrepared directly, so nothing is written. It also uses the default
    // PartText::shown.
    auto composed = composePrepared(*PreparedExpression::prepare(expression),
                                    std::make_shared<const JoinedText>(joinLineBreaks(text)), NoMatchHint::none);
    if (!composed) return std::nullopt;
    return std::move(composed->text);
}

std::optional<NarrowText> composeResult(NarrowText expression, NarrowText text) {
    // Unlike composeOnce, this goes through composeOutcome and so writes the report line.
    auto composed = composeOutcome(expression, text, NoMatchHint::none);
    if (!composed) return std::nullopt;
    return std::move(composed->text);
}

}  // namespace tarnwick
