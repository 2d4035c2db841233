/*
 * Turns each standard library's answer into a LibraryVerdict beside the Result, through one of
 * three compare functions, one per mode. Each converts the library's spans into group texts and
 * spans before the join, then lets statusDifference settle validity, throws and stops first. Only
 * where both sides ran does it compare match or not, the first differing group, the counts or the
 * replaced text. A non-empty clause marks the verdict as differing and may get a reason from
 * becauseOf; the full answer text is a headline plus group or match lines. differenceClause and
 * librariesInFull then join the verdicts for the status line and for a full view.
 */
#include "compose/library_comparison.h"

#include <algorithm>

#include "compose/regex_service.h"
#include "language/translation.h"
#include "text/case_fold.h"
#include "text/text_conversion.h"

namespace tarnwick {
namespace {

// Enough matches in a full answer to see where it parts from the Result.
constexpr std::size_t matchesInFull = 100;

std::string number(std::size_t n) { return std::to_string(n); }
// Gives the error's enum value as an integer, so every clause names a library error by number
// rather than by name.
std::string code(PatternError error) { return std::to_string(static_cast<int>(error)); }

// Builds a group's text and span only from a span that is present, ordered and within the
// request's text, so a library span past the text yields an empty text and no span instead of
// reading beyond it. The text is read from the request's characters, while the span is moved by
// spanBeforeJoin into characters of the text before the join.
ListedMatch listed(const GroupSpans& spans, const RequestText& text, const JoinedText& joined) {
    ListedMatch match;
    for (const auto& span : spans) {
        const bool inside = span && span->start <= span->end && span->end <= text.size();
        match.groups.push_back(inside ? toNarrowString(text.data() + span->start, span->end - span->start) : "");
        match.spans.push_back(inside ? std::optional(spanBeforeJoin(joined, *span)) : std::nullopt);
    }
    return match;
}

std::string quoted(const NarrowText& text) { return std::string("«").append(shownPart(text)).append("»"); }

// A group beyond the match's list and one that took no part both read "none", so the two are shown
// alike.
std::string groupShown(const ListedMatch& match, std::size_t i) {
    return i < match.spans.size() && match.spans[i] ? quoted(match.groups[i]) : tr("none");
}

// Where two matches part: the first group that differs, its number; none where they agree.
std::optional<std::size_t> firstDifference(const ListedMatch& theirs, const ListedMatch& ours) {
    // Compares spans only, never texts, up to the longer list; a group one side lacks counts as
    // none. Example: theirs [{0,3},{1,2}], ours [{0,3}, none] gives 1.
    const std::size_t groups = std::max(theirs.spans.size(), ours.spans.size());
    for (std::size_t i = 0; i < groups; ++i) {
        const auto a = i < theirs.spans.size() ? theirs.spans[i] : std::nullopt;
        const auto b = i < ours.spans.size() ? ours.spans[i] : std::nullopt;
        if (a != b) return i;
    }
    return std::nullopt;
}

// A span in the words of the Result's headings: "empty, before character 1", "character 2", "characters 2–4".
std::string placeOf(const GroupSpan& span) {
    // Places count from 1 and spans are half-open, so start gains 1 and end stays: {1,4} gives
    // "characters 2–4", {2,3} "character 3", {2,2} "empty, before character 3".
    if (span.start == span.end) return trFormat("empty, before character {1}", {number(span.start + 1)});
    if (span.end - span.start == 1) return trFormat("character {1}", {number(span.start + 1)});
    return trFormat("characters {1}–{2}", {number(span.start + 1), number(span.end)});
}

// "group 1 = «a» (here none)"; the places where the texts are alike.
std::string groupDifference(const ListedMatch& theirs, const ListedMatch& ours, std::size_t i) {
    const std::string a = groupShown(theirs, i);
    const std::string b = groupShown(ours, i);
    // Equal texts with both spans present can still differ in place (the same "a" at character 2
    // here and 4 there), so the places are shown, since the texts alone would show no difference.
    if (a == b && theirs.spans[i] && ours.spans[i]) {
        return trFormat("group {1} at {2} (here {3})", {number(i), placeOf(*theirs.spans[i]), placeOf(*ours.spans[i])});
    }
    return trFormat("group {1} = {2} (here {3})", {number(i), a, b});
}

// The clause of an answer that is no match's, or the Result's that is none:
// validity and stops first. Empty where both ran and the groups decide.
std::string statusDifference(const std::string& library, const LibraryAnswer& answer, MatchStatus result,
                             PatternError resultError, const std::string& found) {
    // A library that ran answered match or no match; invalid, thrown, stopped and unavailable did
    // not.
    const bool ran = answer.status == LibraryStatus::matched || answer.status == LibraryStatus::noMatch;
    // Where the Result rejects the pattern, agreement needs the library to reject it as well with
    // the same error code; any other answer gives a clause.
    if (result == MatchStatus::invalid) {
        if (answer.status == LibraryStatus::invalid) {
            return answer.error == resultError
                       ? std::string()
                       : trFormat("{1} rejects it too, with error {2} (here {3})",
                                  {library, code(answer.error), code(resultError)});
        }
        if (answer.status == LibraryStatus::thrown) {
            return trFormat("{1} accepts it, then throws error {2} while matching", {library, code(answer.error)});
        }
        if (answer.status == LibraryStatus::stopped) {
            return trFormat("{1} accepts it: stopped ({2})", {library, code(answer.error)});
        }
        // The library ran; `found` is the caller's own word for what it found (match, no match, a
        // count).
        return trFormat("{1} accepts it: {2}", {library, found});
    }
    // From here the Result accepted the pattern, so a library rejection or a throw always differs.
    if (answer.status == LibraryStatus::invalid) return trFormat("{1} rejects it (error {2})", {library, code(answer.error)});
    if (answer.status == LibraryStatus::thrown) {
        return trFormat("{1} throws error {2} while matching", {library, code(answer.error)});
    }
    if (answer.status == LibraryStatus::stopped) {
        // Both stopping counts as agreement; the library's error code is not compared with the
        // Result's here.
        return result == MatchStatus::stopped ? std::string()
                                              : trFormat("{1}: stopped ({2})", {library, code(answer.error)});
    }
    if (result == MatchStatus::stopped && ran) return trFormat("{1}: {2} (here stopped)", {library, found});
    // Empty where both ran, leaving the groups or counts to the caller, and also for an
    // unavailable answer, which the compare functions never pass here.
    return {};
}

// Any status other than matched reads "no match"; callers use it only after failedHeadline has
// covered the statuses that did not run.
std::string matchWord(const LibraryAnswer& answer) {
    return answer.status == LibraryStatus::matched ? tr("match") : tr("no match");
}

// The first line of a full answer: what it is, and whether the Result says the same.
std::string headline(const LibraryVerdict& verdict, const std::string& what) {
    // "— as here" is added only where the verdict does not differ, so the clause must be settled
    // before this is called.
    if (verdict.differs) return trFormat("{1}: {2}", {verdict.library, what});
    return trFormat("{1}: {2} — as here", {verdict.library, what});
}

// The answer's first line where it did not run: rejected, thrown, stopped, not there.
std::optional<std::string> failedHeadline(const LibraryVerdict& verdict) {
    const LibraryAnswer& answer = verdict.answer;
    // Statuses of a library that ran give no value, so callers fall back to headline with what it
    // found; the unavailable line goes without headline and never says "as here".
    switch (answer.status) {
    case LibraryStatus::invalid:
        // The error's description from describe is itself passed through tr, so it shows
        // translated beside the number.
        return headline(verdict, trFormat("rejects it: error {1} ({2})", {code(answer.error), std::string(tr(describe(answer.error).data()))}));
    case LibraryStatus::thrown:
        return headline(verdict, trFormat("throws error {1} ({2}) while matching",
                                          {code(answer.error), std::string(tr(describe(answer.error).data()))}));
    case LibraryStatus::stopped:
        return headline(verdict, trPlural("stopped ({1}) after {2} step", "stopped ({1}) after {2} steps",
                                          plural(answer.steps), {code(answer.error), number(answer.steps)}));
    case LibraryStatus::unavailable:
        return trFormat("{1} not available: {2}", {verdict.library, answer.why});
    default: return std::nullopt;
    }
}

// Each group gets its own indented line starting with a line feed, so the lines append directly
// after a headline; a group with no span shows "none" and no place.
std::string groupLines(const ListedMatch& match) {
    std::string lines;
    for (std::size_t i = 0; i < match.spans.size(); ++i) {
        lines.append("\n  group[").append(number(i)).append("] ").append(groupShown(match, i));
        if (match.spans[i]) {
            lines.append(" ").append(placeOf(*match.spans[i]));
        }
    }
    return lines;
}

// Why a library answers otherwise where the options say it: its classic
// locale folds ASCII only; without multiline its ^ and $ hold at the text's
// ends alone. Empty where neither can be the reason.
std::string becauseOf(const LibraryRequest& request) {
    // Both checks look at the request's text and expression, not the Result, and the case-folding
    // reason is tried first, so at most one reason is given.
    const std::wstring_view text = request.text.view();
    // True for a character above ASCII whose case fold differs from itself.
    const auto foldsBeyondAscii = [](wchar_t c) { return c > 0x7F && foldCase(c) != c; };
    if (request.syntax.icase && (std::any_of(text.begin(), text.end(), foldsBeyondAscii) ||
                                 std::any_of(request.expression.begin(), request.expression.end(), foldsBeyondAscii))) {
        return tr(" (its classic locale may fold ASCII letters only)");
    }
    // Any ^ or $ character in the expression counts, wherever it stands.
    const bool anchors = request.expression.find_first_of(L"^$") != WideText::npos;
    if (anchors && request.syntax.lines == LineRule::lineFeeds && text.find(L'\n') != std::wstring_view::npos) {
        return tr(" (without multiline its ^ and $ hold at the text's ends only)");
    }
    return {};
}

LibraryVerdict verdictOf(std::string library, LibraryAnswer answer) {
    LibraryVerdict verdict;
    verdict.library = std::move(library);
    verdict.answer = std::move(answer);
    return verdict;
}

}  // namespace

// The engine text is wrapped, not copied, together with the program's syntax, match and format
// options.
LibraryRequest libraryRequest(const WideText& expression, const EngineText& text, LibraryTask task,
                              const WideText& format, const RegexOptions& options) {
    return {expression, RequestText(text), task, format, options.syntax, options.match, options.format};
}

LibraryRequest libraryRequest(const NarrowText& expression, const JoinedText& joined, LibraryTask task,
                              const NarrowText& format) {
    // Converts the expression and format to wide text and copies the joined wide text; the
    // request's remaining members take their defaults.
    return {toWideString(expression), RequestText(WideText(joined.wide.view())), task, toWideString(format)};
}

LibraryVerdict compareMatch(std::string library, LibraryAnswer answer, const MatchOutcome& result,
                            const LibraryRequest& request, const JoinedText& joined) {
    LibraryVerdict verdict = verdictOf(std::move(library), std::move(answer));
    const LibraryAnswer& a = verdict.answer;
    // Group lines are listed only for a match; a library's groups are ignored for any other
    // status.
    if (a.status == LibraryStatus::matched) verdict.groups = listed(a.groups, request.text, joined);
    // An unavailable library keeps an empty clause and differs left false.
    if (a.status != LibraryStatus::unavailable) {
        std::string clause = statusDifference(verdict.library, a, result.status, result.error, matchWord(a));
        const bool bothRan = (a.status == LibraryStatus::matched || a.status == LibraryStatus::noMatch) &&
                             (result.status == MatchStatus::matched || result.status == MatchStatus::noMatch);
        if (clause.empty() && bothRan) {
            if ((a.status == LibraryStatus::matched) != (result.status == MatchStatus::matched)) {
                clause = trFormat("{1}: {2}", {verdict.library, matchWord(a)});
            } else if (a.status == LibraryStatus::matched) {
                // The Result's own group texts and spans, so both sides pass through the same
                // firstDifference and groupDifference.
                const ListedMatch ours{result.groups, result.spans};
                if (const auto i = firstDifference(verdict.groups, ours)) {
                    clause = std::string(verdict.library).append(": ").append(groupDifference(verdict.groups, ours, *i));
                }
            }
        }
        verdict.differs = !clause.empty();
        // A reason is appended only to a clause that exists, after the clause's own text.
        if (verdict.differs) clause += becauseOf(request);
        verdict.clause = std::move(clause);
    }
    // value_or builds the plain headline even when failedHeadline has a value, and the differs
    // flag must already be set for "as here" to be right.
    verdict.answerText = failedHeadline(verdict).value_or(headline(verdict, matchWord(a)));
    if (a.status == LibraryStatus::matched) verdict.answerText += groupLines(verdict.groups);
    return verdict;
}

LibraryVerdict compareSearch(std::string library, LibraryAnswer answer, const SearchOutcome& result,
                             const LibraryRequest& request, const JoinedText& joined) {
    LibraryVerdict verdict = verdictOf(std::move(library), std::move(answer));
    const LibraryAnswer& a = verdict.answer;
    // Every library match is listed for comparison, though the full text shows only the first
    // matchesInFull of them.
    for (const GroupSpans& match : a.matches) verdict.matches.push_back(listed(match, request.text, joined));
    const std::string counted = trPlural("{1} match", "{1} matches", plural(a.count), {number(a.count)});
    if (a.status != LibraryStatus::unavailable) {
        const MatchStatus ours = result.summary.status;
        std::string clause = statusDifference(verdict.library, a, ours, result.summary.error, counted);
        const bool bothRan = (a.status == LibraryStatus::matched || a.status == LibraryStatus::noMatch) &&
                             (ours == MatchStatus::matched || ours == MatchStatus::noMatch);
        if (clause.empty() && bothRan) {
            // Matches are compared pairwise only as far as both lists go, and the first differing
            // match ends the loop; counts are compared only after that. Example: a library with 5
            // matches whose first 4 equal ours gives "libstdc++: 5 matches (here 4)".
            const std::size_t compared = std::min(verdict.matches.size(), result.matches.size());
            for (std::size_t k = 0; k < compared && clause.empty(); ++k) {
                if (const auto i = firstDifference(verdict.matches[k], result.matches[k])) {
                    clause = trFormat("{1}: match {2}, {3}", {verdict.library, number(k + 1),
                                                             groupDifference(verdict.matches[k], result.matches[k], *i)});
                }
            }
            if (clause.empty() && a.count != result.count) {
                clause = trFormat("{1}: {2} matches (here {3})", {verdict.library, number(a.count), number(result.count)});
            }
        }
        verdict.differs = !clause.empty();
        if (verdict.differs) clause += becauseOf(request);
        verdict.clause = std::move(clause);
    }
    verdict.answerText = failedHeadline(verdict).value_or(headline(verdict, counted));
    for (std::size_t k = 0; k < std::min(verdict.matches.size(), matchesInFull); ++k) {
        verdict.answerText.append("\n match[").append(number(k + 1)).append("]").append(groupLines(verdict.matches[k]));
    }
    // With more than a hundred matches the listing stops and a final "…" line shows that more
    // exist.
    if (verdict.matches.size() > matchesInFull) verdict.answerText += "\n …";
    return verdict;
}

LibraryVerdict compareReplace(std::string library, LibraryAnswer answer, const ReplaceOutcome& result,
                              const LibraryRequest* request) {
    // Without a request no reason is appended to a differing clause.
    LibraryVerdict verdict = verdictOf(std::move(library), std::move(answer));
    const LibraryAnswer& a = verdict.answer;
    const bool ran = a.status == LibraryStatus::matched || a.status == LibraryStatus::noMatch;
    // A library that did not run keeps an empty replaced text and gets no text line.
    if (ran) verdict.replaced = toNarrowString(a.replaced);
    const std::string counted = trFormat("{1} replacements", {number(a.count)});
    if (a.status != LibraryStatus::unavailable) {
        const MatchStatus ours = result.summary.status;
        std::string clause = statusDifference(verdict.library, a, ours, result.summary.error, counted);
        // The count is compared before the text, so a differing count is reported even where the
        // texts also differ.
        if (clause.empty() && ran && (ours == MatchStatus::matched || ours == MatchStatus::noMatch)) {
            if (a.count != result.count) {
                clause = trFormat("{1}: {2} replacements (here {3})", {verdict.library, number(a.count), number(result.count)});
            } else if (verdict.replaced != result.text) {
                const WideText& theirs = a.replaced;
                const WideText here = toWideString(result.text);
                // The first differing wide character: theirs "abXd" and here "abYd" give at 2,
                // shown as "from character 3: «Xd» (here «Yd»)". Where one text begins with the
                // other, `at` is the shorter's length and that side's rest is empty.
                const auto parted = std::mismatch(theirs.begin(), theirs.end(), here.begin(), here.end());
                const auto at = static_cast<std::size_t>(parted.first - theirs.begin());
                clause = trFormat("{1}: the text differs from character {2}: {3} (here {4})",
                                  {verdict.library, number(at + 1), quoted(toNarrowString(theirs.substr(at))),
                                   quoted(toNarrowString(here.substr(at)))});
            }
        }
        verdict.differs = !clause.empty();
        if (verdict.differs && request != nullptr) clause += becauseOf(*request);
        verdict.clause = std::move(clause);
    }
    verdict.answerText = failedHeadline(verdict).value_or(headline(verdict, counted));
    if (ran) verdict.answerText.append("\n  ").append(quoted(verdict.replaced));
    return verdict;
}

// The first differing clause is opened with "— ", every later one joined by "; "; with no
// differing verdict the result is empty.
std::string differenceClause(const std::vector<LibraryVerdict>& verdicts) {
    std::string clause;
    for (const LibraryVerdict& verdict : verdicts) {
        if (!verdict.differs) continue;
        clause += clause.empty() ? "— " : "; ";
        clause += verdict.clause;
    }
    return clause;
}

// Joins every verdict's answer, agreeing and unavailable ones included, one after another with a
// line feed between.
std::string librariesInFull(const std::vector<LibraryVerdict>& verdicts) {
    std::string text;
    for (const LibraryVerdict& verdict : verdicts) {
        if (!text.empty()) text += "\n";
        text += verdict.answerText;
    }
    return text;
}

const char* statusName(LibraryStatus status) {
    switch (status) {
    case LibraryStatus::matched: return "matched";
    case LibraryStatus::noMatch: return "noMatch";
    case LibraryStatus::invalid: return "invalid";
    case LibraryStatus::thrown: return "thrown";
    case LibraryStatus::stopped: return "stopped";
    case LibraryStatus::unavailable: return "unavailable";
    }
    // Reached only for a value outside the six named statuses.
    return "";
}

}  // namespace tarnwick
