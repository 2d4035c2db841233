#include "match/metered_run.h"

namespace tarnwick {

thread_local std::size_t matchingStackBytes = 0;
thread_local std::size_t matchingStackDepth = 0;

// How deep a run on the caller's stack may go: 0 where it has no room for
// `characters` of text and pattern, or where the depth is not known in advance.
std::size_t callerStackRoom(std::optional<std::size_t> characters) {
    const std::uintptr_t limit = callerStackLimit();
    const std::uintptr_t here = stackPosition();
    if (!characters || limit == 0 || here <= limit + callerStackHeadroom) return 0;
    const std::size_t room = here - limit - callerStackHeadroom;
    return *characters <= room / assumedBytesPerCharacter ? room : 0;
}

void WorkMeter::checkLimits() {
    untilCheck = checkInterval;
    steps += checkInterval;
    const std::uintptr_t position = stackPosition();
    if (stopped) {
        if (steps - stoppedAt > stepsToReturn && top - position < abandonDepth) throw Abandoned{};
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

}  // namespace tarnwick
