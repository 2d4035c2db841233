#include "compose/regex_service.h"

#include <chrono>
#include <iostream>

#include "nomatch/expected_words.h"
#include "text/code_page_rules.h"
#include "match/guarded_match.h"
#include "text/number_text.h"
#include "pattern/pattern_check.h"
#include "text/text_conversion.h"
#include "language/translation.h"

namespace tarnwick {
namespace {

void writeReportLine(const RegexError& e) {
    std::cout << static_cast<int>(e.code()) << ':' << e.what() << std::endl;
}

bool isLimitError(PatternError code) { return code == PatternError::complexity || code == PatternError::stack; }

// "stops at character 37 — expects one of «0-9»; found «３» (a full-width digit): the expression takes «3» here".
std::string furthestSentence(const FurthestPoint& point, const std::vector<LookAlikeHint>& hints) {
    const std::string expected = joinExpected(point.expected);
    if (point.expected.empty()) {
        return trFormat("No match: the expression cannot go on after character {1}", {std::to_string(point.at)});
    }
    if (!point.found) return trFormat("No match: the text ends where the expression expects {1}", {expected});
    std::string found = trFormat("found «{1}»", {shownCharacter(*point.found)});
    if (!hints.empty()) {
        found = hintMessage(hints.front());
        for (std::size_t i = 1; i < hints.size(); ++i) found = trFormat("{1}; {2}", {found, hintMessage(hints[i])});
    }
    return trFormat("No match: stops at character {1} — expects {2}; {3}", {std::to_string(point.at + 1), expected, found});
}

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

// Enough of a long part to recognise it in a status line.
constexpr std::size_t shownCharacters = 40;

std::string shownPart(const NarrowText& part) {
    auto next = [&](std::size_t at) { return at + codepage::characterBytes932(part.data() + at, part.size() - at); };
    std::size_t kept = 0;  // the bytes of all but one of the characters shown
    for (std::size_t n = 1; n < shownCharacters && kept < part.size(); ++n) kept = next(kept);
    // Cut where more than one character is left: the last place goes to the ellipsis.
    const bool cut = kept < part.size() && next(kept) < part.size();
    std::string shown;
    for (char c : codePage932ToUtf8(cut ? part.substr(0, kept) : part)) {
        if (c == '\r') shown += "\\r";
        else if (c == '\n') shown += "\\n";
        else if (c == '\t') shown += "\\t";
        else shown += c;
    }
    return cut ? shown + "…" : shown;
}

namespace {

// `converted`: the input as toWideString gives it, or null to convert it here;
// `joined`, where the input is a joined text, may spare converting it back.
MatchOutcome matchConverted(const NarrowText& pattern, const NarrowText& input, const WideText* converted,
                            const JoinedText* joined, NoMatchHint hint, const std::atomic<bool>* cancel) {
    const auto started = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count(); };
    MatchOutcome outcome;
    bool matching = false;
    try {
        // The pattern first: an invalid one needs no conversion of the text.
        const CheckedPattern checked = checkPattern(toWideString(pattern), cancel);
        WideText convertedHere;
        if (converted == nullptr) converted = &(convertedHere = toWideString(input));
        const WideText& wideInput = *converted;
        matching = true;
        MatchLimits limits = limitsFor(wideInput.size());
        limits.cancel = cancel;
        MatchAttempt attempt = hint == NoMatchHint::search ? matchWholeOrPart(checked, wideInput, limits)
                                                           : matchWhole(checked, wideInput, limits);
        auto textOf = [&](GroupSpan span) {
            // The whole text, as group 0 of a whole-text match is, is the joined text itself where that converts back.
            if (joined != nullptr && joined->convertsBack && span.start == 0 && span.end == wideInput.size()) {
                return NarrowText(joined->text.c_str());
            }
            return toNarrowString(wideInput.data() + span.start, span.end - span.start);
        };
        outcome.cost.steps = attempt.steps;
        if (!attempt.groups) {
            if (attempt.part) outcome.partial = PartialMatch{textOf(*attempt.part), *attempt.part};
            if (hint == NoMatchHint::search) findFurthestPoint(outcome, pattern, input, cancel);
        } else {
            outcome.status = MatchStatus::matched;
            for (const auto& span : *attempt.groups) outcome.groups.push_back(span ? textOf(*span) : "");
            outcome.spans = std::move(*attempt.groups);
        }
    } catch (const RegexError& e) {
        failOutcome(outcome, e, matching);
    }
    outcome.cost.milliseconds = elapsed();
    return outcome;
}

}  // namespace

MatchOutcome matchGroups(NarrowText pattern, NarrowText input, NoMatchHint hint, const std::atomic<bool>* cancel) {
    return matchConverted(pattern, input, nullptr, nullptr, hint, cancel);
}

MatchOutcome matchGroups(const NarrowText& pattern, const JoinedText& joined, NoMatchHint hint,
                         const std::atomic<bool>* cancel) {
    return matchConverted(pattern, joined.text, &joined.wide, &joined, hint, cancel);
}

void failOutcome(MatchOutcome& outcome, const RegexError& e, bool matching) {
    writeReportLine(e);
    outcome.status = matching && isLimitError(e.code()) ? MatchStatus::stopped : MatchStatus::invalid;
    outcome.error = e.code();
    outcome.errorPosition = e.position();
    outcome.reason = e.reason();
    outcome.cost.steps = e.steps();
    outcome.groups.clear();
    outcome.spans.clear();
}

std::optional<PartialMatch> searchPart(const NarrowText& pattern, const NarrowText& input, const std::atomic<bool>* cancel) {
    try {
        const CheckedPattern checked = checkPattern(toWideString(pattern), cancel);
        const WideText wideInput = toWideString(input);
        MatchLimits limits = limitsFor(wideInput.size());
        limits.cancel = cancel;
        const MatchAttempt attempt = matchPart(checked, wideInput, limits);
        if (!attempt.part) return std::nullopt;
        const GroupSpan span = *attempt.part;
        return PartialMatch{toNarrowString(wideInput.substr(span.start, span.end - span.start)), span};
    } catch (const RegexError&) {
        return std::nullopt;  // the Result's own evaluation has reported it
    }
}

void findFurthestPoint(MatchOutcome& outcome, const NarrowText& pattern, const NarrowText& input,
                       const std::atomic<bool>* cancel) {
    outcome.furthest.reset();
    outcome.hints.clear();
    outcome.kanaRanges.clear();
    const WideText expression = toWideString(pattern);
    const WideText wideInput = toWideString(input);
    const FurthestPointFinder finder(expression);
    if (finder.exact()) {
        outcome.furthest = finder.find(wideInput, limitsFor(wideInput.size()).steps, cancel, twinsOf);
        if (outcome.furthest) outcome.hints = lookAlikeHints(*outcome.furthest);
    }
    if (!outcome.hints.empty()) return;
    // A kana range is named where what it leaves out is why the match failed:
    // the character found at the point, or, with no point, one the text holds.
    for (KanaRangeHint& range : kanaRangeHints(expression, wideInput)) {
        const bool explains = outcome.furthest
                                  ? outcome.furthest->found && range.left.find(*outcome.furthest->found) != WideText::npos
                                  : range.left.find_first_of(wideInput) != WideText::npos;
        if (explains) outcome.kanaRanges.push_back(std::move(range));
    }
    if (!outcome.kanaRanges.empty()) outcome.expression = expression;
}

std::string explainOutcome(const MatchOutcome& outcome) {
    const std::string code = std::to_string(static_cast<int>(outcome.error));
    switch (outcome.status) {
        case MatchStatus::matched: {
            // Group 0 is the whole match, not a capture group.
            const auto captures = outcome.groups.size() - 1;
            if (captures == 0) return tr("Match, no capture groups");
            return trPlural("Match: {1} capture group", "Match: {1} capture groups", captures, {std::to_string(captures)});
        }
        case MatchStatus::noMatch: {
            std::string sentence =
                outcome.furthest ? furthestSentence(*outcome.furthest, outcome.hints) : noMatchSentence(outcome.partial);
            for (const KanaRangeHint& range : outcome.kanaRanges) {
                sentence += " — " + kanaRangeMessage(range, outcome.expression);
            }
            return sentence;
        }
        case MatchStatus::invalid: {
            const std::string reason = tr(outcome.reason.empty() ? describe(outcome.error).data() : outcome.reason.c_str());
            if (outcome.errorPosition == RegexError::noPosition) {
                return trFormat("Invalid expression ({1}): {2}", {code, reason});
            }
            return trFormat("Invalid expression ({1}) at character {2}: {3}",
                            {code, std::to_string(outcome.errorPosition + 1), reason});
        }
        case MatchStatus::stopped:
            return outcome.error == PatternError::stack
                       ? trFormat("Stopped ({1}): the match exceeded the engine's stack limit", {code})
                       : trFormat("Stopped ({1}): the match exceeded the engine's work limit", {code});
    }
    return {};
}

std::string explainWithCost(const MatchOutcome& outcome) {
    const std::string count = withThousands(outcome.cost.steps);
    const std::string steps = trPlural("{1} step", "{1} steps", plural(outcome.cost.steps), {count});
    const std::string time = milliseconds(outcome.cost.milliseconds);
    const std::string code = std::to_string(static_cast<int>(outcome.error));
    switch (outcome.status) {
        case MatchStatus::matched:
        case MatchStatus::noMatch: return trFormat("{1} · {2} · {3}", {explainOutcome(outcome), time, steps});
        case MatchStatus::stopped:
            return outcome.error == PatternError::stack
                       ? trFormat("Stopped at the stack limit ({1}) after {2}, {3}", {code, steps, time})
                       : trFormat("Stopped at the work limit ({1}) after {2}, {3}", {code, steps, time});
        case MatchStatus::invalid: break;
    }
    return explainOutcome(outcome);
}

GroupList regexGroups(NarrowText pattern, NarrowText input) {
    return matchGroups(std::move(pattern), std::move(input), NoMatchHint::none).groups;
}

NarrowText regexReplace(NarrowText pattern, NarrowText replacement, NarrowText input) {
    const CheckedPattern checked = checkPattern(toWideString(pattern));
    const WideText wideInput = toWideString(input);
    return toNarrowString(replaceAll(checked, wideInput, toWideString(replacement), limitsFor(wideInput.size())));
}

}  // namespace tarnwick
