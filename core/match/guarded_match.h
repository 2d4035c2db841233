#pragma once
// Stage "match": the standard library's engine run on a checked pattern, on a
// stack large enough for its recursion and within a bounded amount of work.
// A runaway match throws RegexError: complexity (11) when it exceeds its work
// limit, stack (12) when its recursion would exceed its stack limit; a pattern
// too large for the engine throws space (9).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "match/compiled_pattern.h"
#include "pattern/pattern_check.h"
#include "pattern/regex_options.h"
#include "text/engine_text.h"
#include "text/text_types.h"

namespace tarnwick {

struct MatchLimits {
    std::uint64_t steps;     // the engine's steps: comparisons and copies of positions
    std::size_t stackBytes;  // how deep its recursion may go
    // When another thread sets it, the match ends within a few microseconds
    // (it is read where the limits are checked) and MatchCancelled is thrown.
    const std::atomic<bool>* cancel = nullptr;
};

// A runaway match on a short text stops after about 150 ms here; every
// character of the text adds room for a legitimate match of it.
inline constexpr std::uint64_t baseStepLimit = 64'000'000;
inline constexpr std::uint64_t stepsPerCharacter = 192;

// The limits for a text of this many characters.
MatchLimits limitsFor(std::size_t textLength);

// Where each group matched, group 0 first (no value for a group that took no
// part); `groups` has no value when the pattern does not match the whole input.
// `part`: the first non-empty part of the input that the pattern matches, found
// by one search under the same stack limit and at most the base work limit (no
// part when that search finds none or is stopped). `steps`: the meter's count.
struct MatchAttempt {
    std::optional<std::vector<std::optional<GroupSpan>>> groups;
    std::optional<GroupSpan> part;
    bool partStopped = false;  // the search for a part reached its work limit
    std::uint64_t steps = 0;
};

// The whole input; a stopped match throws RegexError with the steps it took.
// `flags`: the program's match flags (regex_options.h); match_not_null
// refuses an empty text, match_continuous says nothing more here.
MatchAttempt matchWhole(const CompiledPattern& pattern, const EngineText& input, const MatchLimits& limits,
                        const MatchFlags& flags = {});
// The whole input, and where it does not match, the search for a part.
MatchAttempt matchWholeOrPart(const CompiledPattern& pattern, const EngineText& input, const MatchLimits& limits,
                              const MatchFlags& flags = {});
// The search for a part alone, for a caller that has shown the whole match's failure already.
MatchAttempt matchPart(const CompiledPattern& pattern, const EngineText& input, const MatchLimits& limits,
                       const MatchFlags& flags = {});
// The first non-empty part that starts at `start`, the engine's first by its
// order: for a caller that knows where the first part starts (the furthest
// point's automaton, for a pattern without look-aheads).
MatchAttempt matchPartAt(const CompiledPattern& pattern, const EngineText& input, std::size_t start,
                         const MatchLimits& limits, const MatchFlags& flags = {});

// The same on a checked pattern and a plain text, each compiled and laid out for this one call.
MatchAttempt matchWhole(const CheckedPattern& pattern, const WideText& input, const MatchLimits& limits);
MatchAttempt matchWholeOrPart(const CheckedPattern& pattern, const WideText& input, const MatchLimits& limits);
MatchAttempt matchPart(const CheckedPattern& pattern, const WideText& input, const MatchLimits& limits);

// One run of a series: the engine's steps, and whether it stopped at the run's limit.
struct MeteredRun {
    std::uint64_t steps = 0;
    bool stopped = false;
};
enum class MatchMode { whole, search };
// Gives the series' next input and its step limit, after the previous run
// (none before the first); false ends the series.
using NextRun = std::function<bool(const MeteredRun* previous, WideText& input, std::uint64_t& stepLimit)>;
// Runs the engine (compiled once) on each input `next` gives, whole-text or
// searching as the hint does, each run metered afresh; for measuring how a
// pattern's work grows. Throws MatchCancelled when `cancel` is set meanwhile.
void runMeteredSeries(const CompiledPattern& pattern, MatchMode mode, const NextRun& next,
                      const std::atomic<bool>* cancel = nullptr);
void runMeteredSeries(const CheckedPattern& pattern, MatchMode mode, const NextRun& next,
                      const std::atomic<bool>* cancel = nullptr);

// Runs `work` on the matching thread's large stack, where the metered runs
// it starts need no hand-off between threads each: for a caller that starts
// many short ones. Exceptions reach the caller.
void onMatchingStack(const std::function<void()>& work);

// A span the engine gave outside the text it was given: a fault of this
// program, reported as such, never read.
class SpanOutsideText : public std::runtime_error {
public:
    SpanOutsideText() : std::runtime_error("internal error: the engine gave a span outside the text") {}
};

// Receives the matches of searchEach, left to right. The search may run
// twice (again on a larger stack): `restart` comes before each run's first match.
class SearchVisitor {
public:
    virtual ~SearchVisitor() = default;
    virtual void restart() = 0;
    // Each group's span in characters of the input, group 0 first; false ends the search.
    virtual bool found(const std::vector<std::optional<GroupSpan>>& groups) = 0;
};

// Every match from left to right as std::regex_iterator finds them: after an
// empty match the next try is a non-empty one at the same place, and only
// if that fails a search one character further; each search with `flags`,
// as the iterator passes them. The limits count the whole
// search; a stop throws RegexError with the steps taken (the visitor keeps
// what it was given). Gives the steps.
std::uint64_t searchEach(const CompiledPattern& pattern, const EngineText& input, const MatchLimits& limits,
                         SearchVisitor& visitor, const MatchFlags& flags = {});
std::uint64_t searchEach(const CheckedPattern& pattern, const WideText& input, const MatchLimits& limits,
                         SearchVisitor& visitor);

struct Replaced {
    WideText text;
    std::size_t count = 0;  // the replacements made
    std::uint64_t steps = 0;
};

// The input with every match (or the first), found as searchEach finds them,
// replaced by `format` in the ECMAScript format syntax (replace_format.h),
// each $n the expression's own group n. A stop throws as searchEach does.
Replaced replaceMatches(const CompiledPattern& pattern, const EngineText& input, const WideText& format,
                        const MatchLimits& limits, bool firstOnly = false);
// The same with the program's format flags (format_sed, format_no_copy,
// format_first_only) and match flags.
Replaced replaceMatches(const CompiledPattern& pattern, const EngineText& input, const WideText& format,
                        const MatchLimits& limits, const FormatFlags& formatFlags, const MatchFlags& flags);
Replaced replaceMatches(const CheckedPattern& pattern, const WideText& input, const WideText& format,
                        const MatchLimits& limits, bool firstOnly = false);

// The replaced text alone, every match replaced.
WideText replaceAll(const CheckedPattern& pattern, const WideText& input, const WideText& replacement,
                    const MatchLimits& limits);

}  // namespace tarnwick
