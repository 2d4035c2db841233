/*
 * Search and replace over a whole joined text, for tools that list every match or rewrite the
 * text. searchPrepared and replacePrepared run the engine inside guarded. guarded turns a
 * preparation error or a RegexError from the run into the summary's status, and records steps and
 * time. A search passes each match to a Lister, which counts them all but keeps only the first
 * `listed`. When nothing is found, explainNothingFound adds look-alike or kana-range hints.
 * formatMatches and the explain functions turn the outcomes into Result text and status sentences.
 */
#include "compose/search_service.h"

#include <algorithm>
#include <chrono>

#include "compose/match_steps.h"
#include "compose/report_line.h"
#include "compose/result_compose.h"
#include "language/translation.h"
#include "match/guarded_match.h"
#include "nomatch/look_alikes.h"
#include "text/code_page_rules.h"
#include "text/number_text.h"
#include "text/text_conversion.h"

namespace tarnwick {
namespace {

// Runs `search` on the prepared expression (it gives its steps); an invalid
// expression or a stop becomes the summary's status, as in matchStep.
template <class Search>
void guarded(MatchOutcome& summary, const PreparedExpression& expression, Search&& search) {
    // The clock starts before the error check, so an invalid expression also gets a time.
    const auto started = std::chrono::steady_clock::now();
    if (const RegexError* error = expression.error()) {
        // An error found at preparation and one thrown during the run both go to failOutcome, with
        // the last argument telling them apart.
        failOutcome(summary, *error, false);
    } else {
        try {
            // `search` returns the engine's step count and sets the summary's status itself.
            summary.cost.steps = search(expression.compiled());
        } catch (const RegexError& e) {
            failOutcome(summary, e, true);
        }
    }
    summary.cost.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

MatchLimits limitsWith(const EngineText& input, const std::atomic<bool>* cancel) {
    // The work limits are sized from the input length, with the caller's cancel flag attached.
    MatchLimits limits = limitsFor(input.size());
    limits.cancel = cancel;
    return limits;
}

// Collects listed matches for searchPrepared, writing straight into the SearchOutcome it was
// given.
class Lister final : public SearchVisitor {
public:
    Lister(const EngineText& input, const JoinedText& joined, std::size_t listed, SearchOutcome& out,
           std::size_t groups)
        : input_(input), joined_(joined), listed_(listed), out_(out), groups_(groups) {}
    // On a restart the count and list start over, so matches from an abandoned run are neither
    // counted nor kept.
    void restart() override {
        out_.count = 0;
        out_.matches.clear();
    }
    bool found(const std::vector<std::optional<GroupSpan>>& groups) override {
        // Every match is counted, but only the first `listed_` are stored. With listed = 100 and
        // 250 matches, count is 250 and 100 are kept.
        if (out_.count++ >= listed_) return true;
        ListedMatch& match = out_.matches.emplace_back();
        // groups_ is captureGroups + 1. With nosubs captureGroups is 0, so only group 0 is kept.
        const std::size_t kept = std::min(groups.size(), groups_);  // nosubs: group 0 alone
        match.groups.reserve(kept);
        match.spans.reserve(kept);
        for (std::size_t i = 0; i < kept; ++i) {
            const auto& span = groups[i];
            // Text is cut from the wide engine input. A group that did not take part gets empty
            // text and no span.
            match.groups.push_back(span ? toNarrowString(input_.data() + span->start, span->end - span->start) : "");
            // Spans are mapped to characters before the join, as the Result counts them.
            match.spans.push_back(span ? std::optional(spanBeforeJoin(joined_, *span)) : std::nullopt);
        }
        return true;
    }

private:
    const EngineText& input_;
    const JoinedText& joined_;
    std::size_t listed_;
    SearchOutcome& out_;
    std::size_t groups_;
};

std::string withTime(const std::string& sentence, const MatchOutcome& summary) {
    return trFormat("{1} · {2}", {sentence, milliseconds(summary.cost.milliseconds)});
}

// Why a search or a replacement found nothing, as Match says it: the look-alike the text holds for what the
// expression reads (its place counted before the join, as the Result's), else the kana ranges that leave out
// a character the text holds.
void explainNothingFound(MatchOutcome& summary, const PreparedExpression& expression, const JoinedText& joined,
                         const std::atomic<bool>* cancel, const MatchFlags& flags) {
    // Hints are added only when a valid expression found nothing. Invalid and stopped outcomes
    // keep their own sentence.
    if (summary.status != MatchStatus::noMatch || !expression.valid()) return;
    const std::wstring_view wide = joined.wide.view();
    // The look-alike search gets the step budget of a match over the whole text. When it finds
    // one, the kana ranges are not checked.
    if (auto hint = searchLookAlike(expression.furthestFinder(), wide, limitsFor(wide.size()).steps, cancel, flags)) {
        // The hint is mapped as a one-character span and its start is kept.
        hint->at = spanBeforeJoin(joined, GroupSpan{hint->at, hint->at + 1}).start;
        summary.hints.push_back(*hint);
        return;
    }
    // A kana range is kept only if the text holds one of the characters it leaves out (`left`).
    for (KanaRangeHint& range : expression.kanaRanges(wide)) {
        if (std::any_of(wide.begin(), wide.end(), [&](wchar_t c) { return range.left.find(c) != WideText::npos; })) {
            summary.kanaRanges.push_back(std::move(range));
        }
    }
    // The expression is stored only when a kana message needs to quote it.
    if (!summary.kanaRanges.empty()) summary.expression = expression.wide();
}

// The sentence of a search or replacement that found nothing, with what explainNothingFound found.
std::string nothingFound(const char* english, const MatchOutcome& summary) {
    std::string sentence = tr(english);
    for (const LookAlikeHint& hint : summary.hints) {
        // Each look-alike adds its 1-based place and message after the base sentence.
        sentence = trFormat("{1} — at character {2}, {3}", {sentence, std::to_string(hint.at + 1), hintMessage(hint)});
    }
    for (const KanaRangeHint& range : summary.kanaRanges) sentence += " — " + kanaRangeMessage(range, summary.expression);
    return sentence;
}

}  // namespace

SearchOutcome searchPrepared(const PreparedExpression& expression, const JoinedText& joined,
                             const std::atomic<bool>* cancel, std::size_t listed, const MatchFlags& flags) {
    SearchOutcome outcome;
    guarded(outcome.summary, expression, [&](const CompiledPattern& compiled) {
        const bool nosubs = expression.options().nosubs;
        // nosubs reports no capture groups; otherwise it is the compiled group count minus group
        // 0.
        outcome.captureGroups = nosubs ? 0 : compiled.checked().groups.size() - 1;
        const EngineText& input = joined.wide;
        Lister lister(input, joined, listed, outcome, outcome.captureGroups + 1);
        const std::uint64_t steps = searchEach(compiled, input, limitsWith(input, cancel), lister, flags);
        // The Lister's count, not the list, decides the status, so a listed limit of 0 still
        // reports a match.
        outcome.summary.status = outcome.count > 0 ? MatchStatus::matched : MatchStatus::noMatch;
        return steps;
    });
    // Runs after guarded; it returns at once unless the status is noMatch.
    explainNothingFound(outcome.summary, expression, joined, cancel, flags);
    return outcome;
}

ReplaceOutcome replacePrepared(const PreparedExpression& expression, const NarrowText& format,
                               const JoinedText& joined, ReplaceScope scope, const std::atomic<bool>* cancel,
                               const FormatFlags& formatFlags, const MatchFlags& flags) {
    ReplaceOutcome outcome;
    guarded(outcome.summary, expression, [&](const CompiledPattern& compiled) {
        const EngineText& input = joined.wide;
        FormatFlags asked = formatFlags;
        // The scope is ORed into the caller's flags, so either one asking for the first match only
        // is enough.
        asked.firstOnly = asked.firstOnly || scope == ReplaceScope::firstOnly;
        Replaced replaced = replaceMatches(compiled, input, toWideString(format), limitsWith(input, cancel), asked, flags);
        outcome.count = replaced.count;
        // The replaced wide text is converted back to the narrow text the boxes hold.
        outcome.text = toNarrowString(replaced.text);
        outcome.summary.status = outcome.count > 0 ? MatchStatus::matched : MatchStatus::noMatch;
        return replaced.steps;
    });
    explainNothingFound(outcome.summary, expression, joined, cancel, flags);
    return outcome;
}

SearchOutcome searchJoined(const NarrowText& expression, const JoinedText& joined, const std::atomic<bool>* cancel,
                           std::size_t listed) {
    // Prepares the expression for this call and writes the report line, unlike searchPrepared.
    SearchOutcome outcome = searchPrepared(*PreparedExpression::prepare(expression, cancel), joined, cancel, listed);
    writeReportLine(outcome.summary);
    return outcome;
}

ReplaceOutcome replaceJoined(const NarrowText& expression, const NarrowText& format, const JoinedText& joined,
                             ReplaceScope scope, const std::atomic<bool>* cancel) {
    ReplaceOutcome outcome =
        replacePrepared(*PreparedExpression::prepare(expression, cancel), format, joined, scope, cancel);
    writeReportLine(outcome.summary);
    return outcome;
}

// Each listed match gives a heading line and then its group lines. `lines` receives each group
// line's span in characters of the whole output.
NarrowText formatMatches(const SearchOutcome& outcome, std::vector<std::vector<GroupSpan>>* lines) {
    NarrowText out;
    std::size_t lineStart = 0;  // in characters of `out`
    for (std::size_t n = 0; n < outcome.matches.size(); ++n) {
        const ListedMatch& match = outcome.matches[n];
        // The span of group 0 places the heading.
        const GroupSpan at = *match.spans.front();
        const std::string number = std::to_string(n + 1);
        // Part of the Result's own format, as "group[i]" is: never translated.
        std::string heading = "match[" + number + "] ";
        // Span [4,4) reads "empty, before character 5", [4,5) reads "character 5", and [4,7) reads
        // "characters 5-7".
        if (at.start == at.end) {
            heading += "empty, before character " + std::to_string(at.start + 1);
        } else if (at.end - at.start == 1) {
            heading += "character " + std::to_string(at.start + 1);
        } else {
            heading += "characters " + std::to_string(at.start + 1) + "-" + std::to_string(at.end);
        }
        out += heading;
        out += "\r\n";
        // The heading is counted in characters, plus 2 for CR LF, so the group lines that follow
        // are offset correctly.
        lineStart += codepage::characterCount932(heading) + 2;
        std::vector<GroupSpan> groupLines;
        const NarrowText groups = formatGroups(match.groups, lines ? &groupLines : nullptr);
        if (lines) {
            // formatGroups counts from 0 within its own block; adding lineStart places those lines
            // in the whole output.
            for (GroupSpan& line : groupLines) line = {line.start + lineStart, line.end + lineStart};
            lines->push_back(std::move(groupLines));
        }
        // Advances past the whole group block, CR LF included, to the next heading.
        lineStart += codepage::characterCount932(groups);
        out += groups;
    }
    return out;
}

std::string explainSearch(const SearchOutcome& outcome, const std::string& options) {
    const MatchOutcome& summary = outcome.summary;
    if (summary.status == MatchStatus::invalid || summary.status == MatchStatus::stopped) {
        // Invalid and stopped outcomes use the cost sentence, with steps.
        return explainWithCost(summary, options);
    }
    // Nothing found: the base sentence and its hints, then the options, then the time.
    if (outcome.count == 0) return withTime(nothingFound(catalogued("No match anywhere in the text"), summary) + options, summary);
    std::string matches = trPlural("{1} match", "{1} matches", plural(outcome.count), {withThousands(outcome.count)});
    // When the list was capped, for example 100 listed of 250, this reads "first 100 of 250
    // matches".
    if (outcome.matches.size() < outcome.count) {
        matches = trFormat("first {1} of {2} matches",
                           {withThousands(outcome.matches.size()), withThousands(outcome.count)});
    }
    std::string groups = trPlural("{1} capture group", "{1} capture groups", plural(outcome.captureGroups),
                                  {withThousands(outcome.captureGroups)});
    // Zero capture groups gets its own phrase instead of the plural form.
    if (outcome.captureGroups == 0) groups = tr("no capture groups");
    return withTime(trFormat("{1} · {2}", {matches, groups}) + options, summary);
}

std::string explainReplace(const ReplaceOutcome& outcome, const std::string& options) {
    const MatchOutcome& summary = outcome.summary;
    if (summary.status == MatchStatus::invalid || summary.status == MatchStatus::stopped) {
        return explainWithCost(summary, options);
    }
    // Nothing replaced: the same hint sentence as a search, with its own wording.
    if (outcome.count == 0) return withTime(nothingFound(catalogued("No match: nothing replaced"), summary) + options, summary);
    // One replacement has its own catalogue string; larger counts are shown with thousands
    // separators.
    return withTime((outcome.count == 1 ? std::string(tr("1 replacement"))
                                        : trFormat("{1} replacements", {withThousands(outcome.count)})) +
                        options,
                    summary);
}

}  // namespace tarnwick
