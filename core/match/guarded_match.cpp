#include "match/guarded_match.h"

#include <algorithm>
#include <iterator>
#include <regex>

#include "match/engine_traits.h"
#include "match/large_stack.h"
#include "match/metered_iterator.h"
#include "pattern/pattern_error.h"

namespace tarnwick {
namespace {

using EngineRegex = std::basic_regex<wchar_t, EngineTraits>;

// Left free below the depth limit for the frames between two checks and for unwinding.
constexpr std::size_t stackHeadroom = std::size_t{8} << 20;

// Beyond this depth the time to fill the stack, page faults included, would
// pass the time a user waits for a stop to be reported. AddressSanitizer's
// frames are several times larger: its builds get the room the same
// recursion needs there.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t defaultStackLimit = std::size_t{3} << 30;
#else
constexpr std::size_t defaultStackLimit = std::size_t{1} << 30;
#endif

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

// The size of the matching thread's stack while onMatchingStack's work runs
// there (0 elsewhere): a metered run started then needs no hand-off.
thread_local std::size_t matchingStackBytes = 0;

// A short match runs on the caller's own stack, where it surely has room:
// waking the matching thread and being woken again costs more than the match.
// Each character of text and pattern is taken to need this much of the
// engine's recursion (280 to 480 bytes measured); a run that needs more
// reaches its floor there and runs again on the matching thread.
constexpr std::size_t assumedBytesPerCharacter = 512;
// Left free below such a run's floor, as stackHeadroom is on the large stack.
constexpr std::size_t callerStackHeadroom = std::size_t{1} << 20;
// The compiler's recursion is not metered: only short patterns are compiled there.
constexpr std::size_t callerStackPatternLength = 1024;

// How deep a run on the caller's stack may go: 0 where it has no room for
// `characters` of text and pattern, or where the depth is not known in advance.
std::size_t callerStackRoom(std::optional<std::size_t> characters) {
    const std::uintptr_t limit = callerStackLimit();
    const std::uintptr_t here = stackPosition();
    if (!characters || limit == 0 || here <= limit + callerStackHeadroom) return 0;
    const std::size_t room = here - limit - callerStackHeadroom;
    return *characters <= room / assumedBytesPerCharacter ? room : 0;
}

// The characters whose depth the engine may need on `input`, or none where
// the pattern is too long to compile on the caller's stack.
std::optional<std::size_t> charactersToMatch(const CheckedPattern& pattern, const WideText& input) {
    if (pattern.canonical.size() > callerStackPatternLength) return std::nullopt;
    return pattern.canonical.size() + input.size();
}

// Runs `body` with a meter whose floor lies within the stack it runs on, the
// caller's where `characters` surely fit there, else the matching thread's
// large one; gives the steps it took, throws RegexError when the meter
// stopped the match at a limit and MatchCancelled when it was cancelled.
// `body` may run twice, so it sets every result afresh.
template <class Body>
std::uint64_t runMetered(const MatchLimits& limits, std::optional<std::size_t> characters, Body&& body) {
    std::uint64_t steps = 0;
    bool cancelled = false;
    bool stopped = false;
    bool reachedFloor = false;
    PatternError stop = PatternError::complexity;
    // `room`: how far below this frame the recursion may go.
    const auto within = [&](std::size_t room) -> std::size_t {
        const std::uintptr_t top = stackPosition();
        WorkMeter meter(limits.steps, top - std::min(limits.stackBytes, room), limits.cancel);
        struct Running {
            explicit Running(WorkMeter* meter) { runningMeter = meter; }
            ~Running() { runningMeter = nullptr; }
            Running(const Running&) = delete;
            Running& operator=(const Running&) = delete;
        } running(&meter);
        body(meter);
        steps = meter.stepsTaken();
        cancelled = meter.cancelled;
        stopped = meter.stopped;
        stop = meter.stop;
        reachedFloor = meter.lowest < meter.stackFloor;
        return top - meter.lowest;
    };
    const StackJob onLargeStack = [&](std::size_t stackBytes) { return within(stackBytes - stackHeadroom); };
    if (matchingStackBytes != 0) {
        onLargeStack(matchingStackBytes);  // a few frames below the stack's top: the headroom covers them
    } else if (const std::size_t room = callerStackRoom(characters); room != 0) {
        within(room);
        if (!cancelled && reachedFloor && limits.stackBytes > room) runOnLargeStack(onLargeStack);
    } else {
        runOnLargeStack(onLargeStack);
    }
    // Thrown here, off the matching thread's deep stack, the error unwinds at once.
    if (cancelled) throw MatchCancelled();
    if (stopped) throw RegexError(stop, RegexError::noPosition, {}, steps);
    return steps;
}

// The text with a line feed before it. The engine starts a fresh matcher at
// the position of each look-ahead; only with a previous character available
// do ^, \b and \B see the real one there, and a line feed is what the text's
// start looks like to them.
WideText withLineBefore(const WideText& input) {
    WideText buffer;
    buffer.reserve(input.size() + 1);
    buffer += L'\n';
    buffer += input;
    return buffer;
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

}  // namespace

void WorkMeter::checkLimits() {
    untilCheck = checkInterval;
    steps += checkInterval;
    const std::uintptr_t position = stackPosition();
    if (stopped) {
        if (mayAbandon && steps - stoppedAt > stepsToReturn && top - position < abandonDepth) throw Abandoned{};
        return;
    }
    if (position < lowest) lowest = position;
    if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
        stopped = true;
        cancelled = true;
    } else if (steps > stepLimit || position < stackFloor) {
        stopped = true;
        stop = steps > stepLimit ? PatternError::complexity : PatternError::stack;
    }
    if (stopped) stoppedAt = steps;
}

void onMatchingStack(const std::function<void()>& work) {
    if (matchingStackBytes != 0) {
        work();
        return;
    }
    runOnLargeStack([&](std::size_t stackBytes) -> std::size_t {
        matchingStackBytes = stackBytes;
        struct Leaving {
            ~Leaving() { matchingStackBytes = 0; }
        } leaving;
        work();
        return 0;
    });
}

MatchLimits limitsFor(std::size_t textLength) {
    return {baseStepLimit + stepsPerCharacter * textLength, defaultStackLimit};
}

namespace {

enum class Search { whole, wholeThenPart, part };

// One run of the engine; an abandoned run ends as the stopped run it is.
template <class Run>
bool engineRun(Run&& run) {
    try {
        return run();
    } catch (const WorkMeter::Abandoned&) {
        return false;
    }
}

MatchAttempt attempt(const CheckedPattern& pattern, const WideText& input, const MatchLimits& limits, Search search) {
    // textEnd after the text, for the part's search in a pattern with look-aheads (nonEmptyCanonical).
    const WideText text = withLineBefore(input) + textEnd;
    MatchAttempt result;
    std::uint64_t wholeSteps = 0;
    result.steps = runMetered(limits, charactersToMatch(pattern, input), [&](WorkMeter& meter) {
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
    return runMetered(limits, charactersToMatch(pattern, input), [&](WorkMeter& meter) {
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
