/*
 * Turns a MatchOutcome into one translated line of UTF-8 for the status line and the tools.
 * explainOutcome picks a sentence by status. For a failed whole-text match it prefers the furthest
 * point: where matching stopped, what was expected there, and what was found or which look-alikes
 * stand there. It then adds the partial-match clause and any kana-range notes, and without a
 * furthest point it falls back to the partial match alone. explainWithCost adds time and steps to
 * that sentence, and shownPart gives the short, escaped form of a text part that the partial-match
 * sentences quote.
 */
#include "compose/outcome_sentences.h"

#include "language/translation.h"
#include "nomatch/expected_words.h"
#include "text/code_page_rules.h"
#include "text/number_text.h"
#include "text/text_conversion.h"

namespace tarnwick {
namespace {

// "stops at character 37 — expects one of «0-9»; found «３» (a full-width digit): the expression takes «3» here".
std::string furthestSentence(const FurthestPoint& point, const std::vector<LookAlikeHint>& hints) {
    // Joined before the empty check but used only by the two sentences further down.
    const std::string expected = joinExpected(point.expected);
    // The 0-based `at` equals the number of characters taken, so at = 5 reads "after character 5",
    // the same point that the last sentence calls character 6.
    if (point.expected.empty()) {
        return trFormat("No match: the expression cannot go on after character {1}", {std::to_string(point.at)});
    }
    // No found character means the text ran out at the furthest point.
    if (!point.found) return trFormat("No match: the text ends where the expression expects {1}", {expected});
    std::string found = trFormat("found «{1}»", {shownCharacter(*point.found)});
    // Look-alike hints replace the plain "found «x»" clause; two hints read "first; second", each
    // later one joined with "; ".
    if (!hints.empty()) {
        found = hintMessage(hints.front());
        for (std::size_t i = 1; i < hints.size(); ++i) found = trFormat("{1}; {2}", {found, hintMessage(hints[i])});
    }
    // The +1 turns the 0-based place into the user's count from 1.
    return trFormat("No match: stops at character {1} — expects {2}; {3}", {std::to_string(point.at + 1), expected, found});
}

// Beside where the whole-text match stops: the part the expression does match, where a search was likely meant.
std::string partialClause(const PartialMatch& partial) {
    // Spans count characters from 0 with an exclusive end: the span [3,7) reads "characters 4–7",
    // and [3,4) takes the singular form "character 4".
    const GroupSpan at = partial.span;
    const std::string part = shownPart(partial.text);
    if (at.end - at.start == 1) {
        return trFormat("matches «{1}» at character {2} — Search (Alt+2) lists every match",
                        {part, std::to_string(at.start + 1)});
    }
    return trFormat("matches «{1}» at characters {2}–{3} — Search (Alt+2) lists every match",
                    {part, std::to_string(at.start + 1), std::to_string(at.end)});
}

// Without a partial match only the whole-text rule can be named. With one, its place is written as
// in partialClause.
std::string noMatchSentence(const std::optional<PartialMatch>& partial) {
    if (!partial) return tr("No match: the expression must describe the whole text");
    const GroupSpan at = partial->span;
    const std::string part = shownPart(partial->text);
    if (at.end - at.start == 1) {
        return trFormat("No match: the expression matches «{1}» at character {2}, but must describe the whole text",
                        {part, std::to_string(at.start + 1)});
    }
    return trFormat("No match: the expression matches «{1}» at characters {2}–{3}, but must describe the whole text",
                    {part, std::to_string(at.start + 1), std::to_string(at.end)});
}

}  // namespace

std::string shownPart(const NarrowText& part) {
    // Byte offset of the character after the one starting at byte `at`, using the code page 932
    // width of that character.
    auto next = [&](std::size_t at) { return at + codepage::characterBytes932(part.data() + at, part.size() - at); };
    std::size_t kept = 0;  // the bytes of all but one of the characters shown
    // The loop runs 39 times (n = 1 to 39), so `kept` ends after at most 39 characters, or at the
    // end of a shorter part.
    for (std::size_t n = 1; n < shownCharacters && kept < part.size(); ++n) kept = next(kept);
    // Cut where more than one character is left: the last place goes to the ellipsis.
    const bool cut = kept < part.size() && next(kept) < part.size();
    std::string shown;
    // The cut comes before conversion, so a long part is never converted whole. Escaping comes
    // after the cut, so each "\r" counts as one character but shows as two.
    for (char c : codePage932ToUtf8(cut ? part.substr(0, kept) : part)) {
        if (c == '\r') shown += "\\r";
        else if (c == '\n') shown += "\\n";
        else if (c == '\t') shown += "\\t";
        else shown += c;
    }
    return cut ? shown + "…" : shown;
}

std::string explainOutcome(const MatchOutcome& outcome) {
    // The numeric error code, used only by the invalid and stopped sentences.
    const std::string code = std::to_string(static_cast<int>(outcome.error));
    switch (outcome.status) {
        case MatchStatus::matched: {
            // Group 0 is the whole match, not a capture group.
            const auto captures = outcome.groups.size() - 1;
            if (captures == 0) return tr("Match, no capture groups");
            return trPlural("Match: {1} capture group", "Match: {1} capture groups", captures, {std::to_string(captures)});
        }
        case MatchStatus::noMatch: {
            // The furthest point is preferred when it was found. Otherwise the partial match, or
            // the whole-text rule alone, explains the failure.
            std::string sentence =
                outcome.furthest ? furthestSentence(*outcome.furthest, outcome.hints) : noMatchSentence(outcome.partial);
            // An empty part says nothing the user can use.
            if (outcome.furthest && outcome.partial && outcome.partial->span.end > outcome.partial->span.start) {
                // This is added only beside the furthest sentence: noMatchSentence already names
                // the partial match.
                sentence = trFormat("{1}; {2}", {sentence, partialClause(*outcome.partial)});
            }
            // Each kana range note follows the sentence with its own " — ".
            for (const KanaRangeHint& range : outcome.kanaRanges) {
                sentence += " — " + kanaRangeMessage(range, outcome.expression);
            }
            return sentence;
        }
        case MatchStatus::invalid: {
            // The engine's own reason is translated when given. Otherwise the standard description
            // of the error code is used.
            const std::string reason = tr(outcome.reason.empty() ? describe(outcome.error).data() : outcome.reason.c_str());
            // Some errors carry no place; for those the sentence names none.
            if (outcome.errorPosition == RegexError::noPosition) {
                return trFormat("Invalid expression ({1}): {2}", {code, reason});
            }
            return trFormat("Invalid expression ({1}) at character {2}: {3}",
                            {code, std::to_string(outcome.errorPosition + 1), reason});
        }
        case MatchStatus::stopped:
            // Only the stack error gets the stack wording; any other stop is reported as the work
            // limit.
            return outcome.error == PatternError::stack
                       ? trFormat("Stopped ({1}): the match exceeded the engine's stack limit", {code})
                       : trFormat("Stopped ({1}): the match exceeded the engine's work limit", {code});
    }
    // Reached only when the status matches none of the cases above.
    return {};
}

// Builds, for example, "Match: 2 capture groups · icase · 0.4 ms · 1,234 steps". Options stick to
// the sentence, and cost follows.
std::string explainWithCost(const MatchOutcome& outcome, const std::string& options) {
    const std::string count = withThousands(outcome.cost.steps);
    // plural() chooses the plural form for the count; the number itself is shown with thousands
    // separators.
    const std::string steps = trPlural("{1} step", "{1} steps", plural(outcome.cost.steps), {count});
    const std::string time = milliseconds(outcome.cost.milliseconds);
    const std::string code = std::to_string(static_cast<int>(outcome.error));
    switch (outcome.status) {
        case MatchStatus::matched:
        case MatchStatus::noMatch: return trFormat("{1} · {2} · {3}", {explainOutcome(outcome) + options, time, steps});
        case MatchStatus::stopped:
            // A stop uses its own wording, with steps before time, and appends the options after
            // the cost.
            return (outcome.error == PatternError::stack
                        ? trFormat("Stopped at the stack limit ({1}) after {2}, {3}", {code, steps, time})
                        : trFormat("Stopped at the work limit ({1}) after {2}, {3}", {code, steps, time})) +
                   options;
        case MatchStatus::invalid: break;
    }
    // Only an invalid expression reaches here; it has no cost to show.
    return explainOutcome(outcome) + options;
}

}  // namespace tarnwick
