#include "match/guarded_match.h"

#include <algorithm>
#include <iterator>
#include <regex>

#include "match/engine_traits.h"
#include "match/metered_run.h"
#include "pattern/pattern_error.h"

namespace tarnwick {
namespace {

using EngineRegex = std::basic_regex<wchar_t, EngineTraits>;

EngineRegex compile(const WideText& canonical) {
    try {
        EngineRegex regex;
        regex.imbue(EngineTraits::engineLocale());
        regex.assign(canonical, std::regex_constants::ECMAScript | std::regex_constants::multiline);
        return regex;
    } catch (const std::regex_error& e) {
        // The checker has let the pattern through, so this is the engine's own
        // limit (its automaton may hold at most 100,000 states).
        throw RegexError(static_cast<PatternError>(e.code()));
    }
}

std::optional<GroupSpan> groupSpan(const std::match_results<MeteredIterator>& match, const GroupSlots& slots,
                                   const wchar_t* begin) {
    if (slots.inNegativeLookahead) return std::nullopt;
    for (std::size_t marker : slots.markers) {
        if (!match[marker].matched) return std::nullopt;
    }
    for (auto slot = slots.engine.rbegin(); slot != slots.engine.rend(); ++slot) {
        const auto& group = match[*slot];
        if (group.matched) {
            return GroupSpan{static_cast<std::size_t>(group.first.base() - begin),
                             static_cast<std::size_t>(group.second.base() - begin)};
        }
    }
    return std::nullopt;
}

enum class Search { whole, wholeThenPart, part };

MatchAttempt attempt(const CheckedPattern& pattern, const WideText& input, const MatchLimits& limits, Search search) {
    // textEnd after the text, for the part's search in a pattern with look-aheads (nonEmptyCanonical).
    const WideText text = withLineBefore(input) + textEnd;
    MatchAttempt result;
    std::uint64_t wholeSteps = 0;
    result.steps = runMetered(limits, charactersToMatch(pattern.canonical.size(), input.size()), [&](WorkMeter& meter) {
        result = {};
        wholeSteps = 0;
        const EngineRegex regex = compile(pattern.canonical);
        const wchar_t* begin = text.data() + 1;
        const MeteredIterator first(begin, &meter);
        const MeteredIterator last(begin + input.size(), &meter);
        std::match_results<MeteredIterator> match;
        if (search != Search::part) {
            if (engineRun([&] { return std::regex_match(first, last, match, regex, std::regex_constants::match_prev_avail); }) &&
                !meter.stopped) {
                std::vector<std::optional<GroupSpan>> spans;
                spans.reserve(pattern.groups.size());
                for (const GroupSlots& slots : pattern.groups) spans.push_back(groupSpan(match, slots, begin));
                result.groups = std::move(spans);
                return;
            }
            if (meter.stopped || search == Search::whole) return;  // a stopped match's groups are meaningless
            wholeSteps = meter.stepsTaken();
        }
        // The search is a hint only: it gets the same limits afresh, but no
        // more work than a short text's match, so that a long text's hint
        // never takes seconds; its stop is no error, only no hint.
        meter.restart(std::min(limits.steps, baseStepLimit));
        // match_not_null also reaches into look-aheads: such a pattern has a form of its own for it.
        const bool lookaheads = !pattern.nonEmptyCanonical.empty();
        const EngineRegex nonEmpty = lookaheads ? compile(pattern.nonEmptyCanonical) : EngineRegex();
        const MeteredIterator afterTextEnd(begin + input.size() + 1, &meter);
        if (engineRun([&] {
                return std::regex_search(first, lookaheads ? afterTextEnd : last, match, lookaheads ? nonEmpty : regex,
                                         std::regex_constants::match_prev_avail | std::regex_constants::match_not_null);
            }) &&
            !meter.stopped) {
            result.part = GroupSpan{static_cast<std::size_t>(match[0].first.base() - begin),
                                    static_cast<std::size_t>(match[0].second.base() - begin)};
        }
        if (!meter.cancelled) meter.stopped = false;
    });
    result.steps += wholeSteps;
    return result;
}

}  // namespace

MatchLimits limitsFor(std::size_t textLength) {
    return {baseStepLimit + stepsPerCharacter * textLength, defaultStackLimit};
}

MatchAttempt matchWhole(const CheckedPattern& pattern, const WideText& input, const MatchLimits& limits) {
    return attempt(pattern, input, limits, Search::whole);
}

MatchAttempt matchWholeOrPart(const CheckedPattern& pattern, const WideText& input, const MatchLimits& limits) {
    return attempt(pattern, input, limits, Search::wholeThenPart);
}

MatchAttempt matchPart(const CheckedPattern& pattern, const WideText& input, const MatchLimits& limits) {
    return attempt(pattern, input, limits, Search::part);
}

std::uint64_t searchEach(const CheckedPattern& pattern, const WideText& input, const MatchLimits& limits,
                         SearchVisitor& visitor) {
    using namespace std::regex_constants;
    // The text, then textEnd, which a try after an empty match may read (CheckedPattern::nonEmptyCanonical).
    const WideText text = withLineBefore(input) + textEnd;
    return runMetered(limits, charactersToMatch(pattern.canonical.size(), input.size()), [&](WorkMeter& meter) {
        visitor.restart();
        const EngineRegex regex = compile(pattern.canonical);
        std::optional<EngineRegex> nonEmpty;  // compiled at the first try that needs it
        const wchar_t* begin = text.data() + 1;
        const wchar_t* end = begin + input.size();
        const MeteredIterator last(end, &meter);
        const MeteredIterator afterTextEnd(end + 1, &meter);
        std::match_results<MeteredIterator> match;
        std::vector<std::optional<GroupSpan>> spans(pattern.groups.size());
        const wchar_t* start = begin;
        bool afterEmpty = false;  // the last match was empty
        const auto search = [&](const EngineRegex& with, match_flag_type flags) {
            return engineRun([&] { return std::regex_search(MeteredIterator(start, &meter), last, match, with, flags); }) &&
                   !meter.stopped;
        };
        // A match at `start` that takes at least one character, the first the engine's order reaches.
        const auto nonEmptyHere = [&] {
            constexpr match_flag_type flags = match_prev_avail | match_not_null | match_continuous;
            if (pattern.nonEmptyCanonical.empty()) return search(regex, flags);
            if (!nonEmpty) nonEmpty = compile(pattern.nonEmptyCanonical);
            return engineRun([&] {
                       return std::regex_search(MeteredIterator(start, &meter), afterTextEnd, match, *nonEmpty, flags);
                   }) &&
                   !meter.stopped;
        };
        for (bool first = true;; first = false) {
            bool found = false;
            if (!first && afterEmpty) {
                if (start == end) return;
                found = nonEmptyHere();
                if (meter.stopped) return;
                if (!found) ++start;
            }
            if (!found && !search(regex, match_prev_avail)) return;
            for (std::size_t i = 0; i < spans.size(); ++i) spans[i] = groupSpan(match, pattern.groups[i], begin);
            if (!visitor.found(spans)) return;
            start = match[0].second.base();
            afterEmpty = match[0].first.base() == start;
        }
    });
}

void runMeteredSeries(const CheckedPattern& pattern, MatchMode mode, const NextRun& next,
                      const std::atomic<bool>* cancel) {
    const MatchLimits limits{baseStepLimit, defaultStackLimit, cancel};
    // Its inputs are not known in advance: never on the caller's stack.
    runMetered(limits, std::nullopt, [&](WorkMeter& meter) {
        const EngineRegex regex = compile(pattern.canonical);
        WideText input;
        std::uint64_t stepLimit = 0;
        MeteredRun run;
        const MeteredRun* previous = nullptr;
        while (next(previous, input, stepLimit)) {
            // The meter reads the flag only every few hundred steps, which a
            // series of short runs may never take: asked before each run too.
            if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
                meter.stopped = meter.cancelled = true;
                return;
            }
            const WideText text = withLineBefore(input);
            const wchar_t* begin = text.data() + 1;
            const MeteredIterator first(begin, &meter);
            const MeteredIterator last(begin + input.size(), &meter);
            std::match_results<MeteredIterator> match;
            meter.restart(stepLimit);
            engineRun([&] {
                return mode == MatchMode::whole
                           ? std::regex_match(first, last, match, regex, std::regex_constants::match_prev_avail)
                           : std::regex_search(first, last, match, regex,
                                               std::regex_constants::match_prev_avail |
                                                   std::regex_constants::match_not_null);
            });
            if (meter.cancelled) return;
            run = {meter.stepsTaken(), meter.stopped};
            meter.stopped = false;
            previous = &run;
        }
    });
}

}  // namespace tarnwick
