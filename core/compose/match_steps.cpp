#include "compose/match_steps.h"

#include <algorithm>
#include <chrono>

#include "compose/outcome_sentences.h"
#include "match/guarded_match.h"
#include "text/text_conversion.h"

namespace tarnwick {
namespace {

bool isLimitError(PatternError code) { return code == PatternError::complexity || code == PatternError::stack; }

// Where the automaton follows the pattern exactly, it says where the first
// part starts (in one pass over the text), and the engine is asked there
// alone: one attempt instead of one per place, which on a long text that
// holds no part takes the engine seconds. A short text is searched by the
// engine first, which costs less there, up to this much work.
constexpr std::size_t searchedCharacters = 4096;
constexpr std::uint64_t searchFirstSteps = 1'000'000;

MatchLimits limitsWith(std::size_t length, const std::atomic<bool>* cancel) {
    MatchLimits limits = limitsFor(length);
    limits.cancel = cancel;
    return limits;
}

}  // namespace

NarrowText partTextOf(std::wstring_view wide, GroupSpan span, PartText partText) {
    std::size_t length = span.end - span.start;
    if (partText == PartText::shown) length = std::min(length, shownCharacters + 1);
    return toNarrowString(wide.data() + span.start, length);
}

void failOutcome(MatchOutcome& outcome, const RegexError& e, bool matching) {
    outcome.status = matching && isLimitError(e.code()) ? MatchStatus::stopped : MatchStatus::invalid;
    outcome.error = e.code();
    outcome.errorPosition = e.position();
    outcome.reason = e.reason();
    outcome.cost.steps = e.steps();
    outcome.groups.clear();
    outcome.spans.clear();
}

MatchOutcome matchStep(const PreparedExpression& expression, const JoinedText& text, NoMatchHint hint,
                       const std::atomic<bool>* cancel, PartText partText, const MatchFlags& flags) {
    const auto started = std::chrono::steady_clock::now();
    MatchOutcome outcome;
    if (const RegexError* error = expression.error()) {
        failOutcome(outcome, *error, false);
    } else {
        const EngineText& wide = text.wide;
        try {
            MatchAttempt attempt = matchWhole(expression.compiled(), wide, limitsWith(wide.size(), cancel), flags);
            // nosubs: no sub-expression is marked, so the match gives group 0 alone.
            if (attempt.groups && expression.options().nosubs) attempt.groups->resize(1);
            const auto textOf = [&](GroupSpan span) {
                // The whole text, as group 0 of a whole-text match is, is the joined text itself where that converts back.
                if (text.convertsBack && span.start == 0 && span.end == wide.size()) return NarrowText(text.text.c_str());
                return toNarrowString(wide.data() + span.start, span.end - span.start);
            };
            outcome.cost.steps = attempt.steps;
            if (attempt.groups) {
                outcome.status = MatchStatus::matched;
                for (const auto& span : *attempt.groups) outcome.groups.push_back(span ? textOf(*span) : "");
                outcome.spans = std::move(*attempt.groups);
            } else if (hint == NoMatchHint::search) {
                std::uint64_t steps = 0;
                outcome.partial = partStep(expression, text, cancel, partText, &steps, flags);
                outcome.cost.steps += steps;
                furthestStep(outcome, expression, text, cancel, flags);
            }
        } catch (const RegexError& e) {
            failOutcome(outcome, e, true);
        }
    }
    outcome.cost.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return outcome;
}

std::optional<PartialMatch> partStep(const PreparedExpression& expression, const JoinedText& text,
                                     const std::atomic<bool>* cancel, PartText partText, std::uint64_t* steps,
                                     const MatchFlags& flags) {
    if (!expression.valid()) return std::nullopt;
    const EngineText& wide = text.wide;
    MatchLimits limits = limitsWith(wide.size(), cancel);
    try {
        const FurthestPointFinder& finder = expression.furthestFinder();
        const auto fromAutomaton = [&](std::uint64_t searched) {
            const auto start = finder.firstPartStart(wide.view(), limits.steps, cancel, flags);
            MatchAttempt found = start ? matchPartAt(expression.compiled(), wide, *start, limits, flags) : MatchAttempt{};
            found.steps += searched;
            return found;
        };
        MatchAttempt attempt;
        if (finder.exact() && wide.size() > searchedCharacters) {
            attempt = fromAutomaton(0);
        } else {
            MatchLimits first = limits;
            if (finder.exact()) first.steps = std::min(limits.steps, searchFirstSteps);
            attempt = matchPart(expression.compiled(), wide, first, flags);
            if (!attempt.part && attempt.partStopped && finder.exact()) attempt = fromAutomaton(attempt.steps);
        }
        if (steps != nullptr) *steps = attempt.steps;
        if (!attempt.part) return std::nullopt;
        return PartialMatch{partTextOf(wide.view(), *attempt.part, partText), *attempt.part};
    } catch (const RegexError&) {
        return std::nullopt;  // the engine's own limits: the Result's evaluation has said so
    }
}

void furthestStep(MatchOutcome& outcome, const PreparedExpression& expression, const JoinedText& text,
                  const std::atomic<bool>* cancel, const MatchFlags& flags) {
    outcome.furthest.reset();
    outcome.hints.clear();
    outcome.lookAlikePlaces.clear();
    outcome.kanaRanges.clear();
    if (!expression.valid()) return;
    const std::wstring_view wide = text.wide.view();
    const FurthestPointFinder& finder = expression.furthestFinder();
    if (finder.exact()) {
        outcome.furthest = finder.find(wide, limitsFor(wide.size()).steps, cancel, twinsOf, flags);
        if (outcome.furthest) outcome.hints = lookAlikeHints(*outcome.furthest);
        // The window marks every look-alike of the kind, not only the one where the match stopped.
        if (!outcome.hints.empty()) outcome.lookAlikePlaces = sameKindPlaces(wide, outcome.hints.front(), 1000);
    }
    if (!outcome.hints.empty()) return;
    // A kana range is named where what it leaves out is why the match failed:
    // the character found at the point, or, with no point, one the text holds.
    for (KanaRangeHint& range : expression.kanaRanges(wide)) {
        const bool explains = outcome.furthest
                                  ? outcome.furthest->found && range.left.find(*outcome.furthest->found) != WideText::npos
                                  : std::any_of(wide.begin(), wide.end(),
                                                [&](wchar_t c) { return range.left.find(c) != WideText::npos; });
        if (explains) outcome.kanaRanges.push_back(std::move(range));
    }
    if (!outcome.kanaRanges.empty()) outcome.expression = expression.wide();
}

}  // namespace tarnwick
