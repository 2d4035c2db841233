#pragma once
// Private to the match stage: how a run of a standard library's engine is
// metered and where it runs (the caller's stack or the matching thread's),
// shared by every engine the stage runs.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "match/guarded_match.h"
#include "match/large_stack.h"
#include "match/metered_iterator.h"
#include "pattern/pattern_error.h"
#include "text/text_types.h"

namespace tarnwick {

// Left free below the depth limit for the frames between two checks and for unwinding.
inline constexpr std::size_t stackHeadroom = std::size_t{8} << 20;

// Beyond this depth the time to fill the stack, page faults included, would
// pass the time a user waits for a stop to be reported. AddressSanitizer's
// frames are several times larger: its builds get the room the same
// recursion needs there.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr std::size_t defaultStackLimit = std::size_t{3} << 30;
#else
inline constexpr std::size_t defaultStackLimit = std::size_t{1} << 30;
#endif

// The size of the matching thread's stack while onMatchingStack's work runs
// there (0 elsewhere): a metered run started then needs no hand-off.
extern thread_local std::size_t matchingStackBytes;
// How deep the runs there went since tidyLargeStack last asked.
extern thread_local std::size_t matchingStackDepth;

// A short match runs on the caller's own stack, where it surely has room:
// waking the matching thread and being woken again costs more than the match.
// Each character of text and pattern is taken to need this much of the
// engine's recursion (280 to 480 bytes measured); a run that needs more
// reaches its floor there and runs again on the matching thread.
inline constexpr std::size_t assumedBytesPerCharacter = 512;
// Left free below such a run's floor, as stackHeadroom is on the large stack.
inline constexpr std::size_t callerStackHeadroom = std::size_t{1} << 20;
// The compiler's recursion is not metered: only short patterns are compiled there.
inline constexpr std::size_t callerStackPatternLength = 1024;

// How deep a run on the caller's stack may go: 0 where it has no room for
// `characters` of text and pattern, or where the depth is not known in advance.
std::size_t callerStackRoom(std::optional<std::size_t> characters);

// The characters whose depth the engine may need on `input`, or none where
// the pattern is too long to compile on the caller's stack.
inline std::optional<std::size_t> charactersToMatch(std::size_t patternLength, std::size_t inputLength) {
    if (patternLength > callerStackPatternLength) return std::nullopt;
    return patternLength + inputLength;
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
        // A run started within another one gives the thread's meter back to it when it ends.
        struct Running {
            explicit Running(WorkMeter* meter) : outer(runningMeter()) { setRunningMeter(meter); }
            ~Running() { setRunningMeter(outer); }
            WorkMeter* outer;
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
        // A few frames below the stack's top: the headroom covers them.
        matchingStackDepth = std::max(matchingStackDepth, onLargeStack(matchingStackBytes));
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

// One run of the engine; an abandoned run ends as the stopped run it is.
template <class Run>
bool engineRun(Run&& run) {
    try {
        return run();
    } catch (const WorkMeter::Abandoned&) {
        return false;
    }
}

}  // namespace tarnwick
