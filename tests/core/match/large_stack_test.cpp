#include "match/large_stack.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <stdexcept>
#include <thread>

#include "match/guarded_match.h"
#include "pattern/pattern_check.h"

namespace tarnwick {
namespace {

// Uses about `bytes` of stack, a page at a time, and gives the deepest frame's distance.
std::size_t descend(std::size_t bytes, const char* top) {
    volatile char page[4096];
    page[0] = 1;
    const auto used = static_cast<std::size_t>(top - const_cast<const char*>(&page[0]));
    if (used >= bytes) return used + page[0] - 1;
    return descend(bytes, top);
}

TEST(LargeStack, RunsAJobFarDeeperThanAThreadsStack) {
    std::size_t reached = 0;
    runOnLargeStack([&](std::size_t stackBytes) -> std::size_t {
        EXPECT_GE(stackBytes, smallestStackBytes);
        const char here = 0;
        reached = descend(std::size_t{64} << 20, &here);
        return reached;
    });
    EXPECT_GE(reached, std::size_t{64} << 20);
}

TEST(LargeStack, AThreadOfItsOwnRunsFarDeeperWithoutAHandOff) {
    std::size_t reached = 0;
    LargeStackThread thread([&] {
        const char here = 0;
        reached = descend(std::size_t{64} << 20, &here);  // on this thread's own stack
        tidyLargeStack();
    });
    thread.join();
    EXPECT_GE(reached, std::size_t{64} << 20);
}

// A text far deeper than a plain thread's stack: matched where it is on a
// LargeStackThread, handed to the matching thread from a plain one.
TEST(LargeStack, ALargeStackThreadsMatchesNeedNoHandOff) {
    const WideText text(50'000, L'a');
    const CheckedPattern pattern = checkPattern(L"(.)*");
    const MatchLimits limits{baseStepLimit, std::size_t{1} << 30, nullptr};
    struct Seen {
        bool matched = false;
        std::uint64_t handOffs = 0;
    };
    const auto match = [&](Seen& seen) {
        const std::uint64_t before = handedOff();
        seen.matched = matchWhole(pattern, text, limits).groups.has_value();
        seen.handOffs = handedOff() - before;
    };
    Seen own;
    LargeStackThread([&] { match(own); }).join();
    EXPECT_TRUE(own.matched);
    EXPECT_EQ(own.handOffs, 0u);
    Seen plain;
    std::thread([&] { match(plain); }).join();
    EXPECT_TRUE(plain.matched);
    EXPECT_EQ(plain.handOffs, 1u);
}

TEST(LargeStack, AnExceptionFromTheJobReachesTheCaller) {
    EXPECT_THROW(runOnLargeStack([](std::size_t) -> std::size_t { throw std::runtime_error("from the job"); }),
                 std::runtime_error);
    int ran = 0;
    runOnLargeStack([&](std::size_t) -> std::size_t { return static_cast<std::size_t>(++ran); });
    EXPECT_EQ(ran, 1) << "the matching thread goes on after a failed job";
}

TEST(LargeStack, EachCallingThreadHasOneOfItsOwnThatEndsWithIt) {
    for (int round = 0; round < 20; ++round) {
        std::thread caller([] {
            for (int job = 0; job < 3; ++job) runOnLargeStack([](std::size_t) -> std::size_t { return 0; });
        });
        caller.join();  // its matching thread and reserved stack go with it
    }
    SUCCEED();
}

// Process CPU time, which counts every thread's work and none of their sleep.
std::chrono::nanoseconds processCpuTime() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

TEST(LargeStack, NoThreadBurnsTheProcessorOnceTheJobIsDone) {
    runOnLargeStack([](std::size_t) -> std::size_t { return 0; });
    const auto before = processCpuTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto spent = processCpuTime() - before;
    EXPECT_LT(spent, std::chrono::milliseconds(1)) << "CPU time while idle: " << spent.count() << " ns";
}

}  // namespace
}  // namespace tarnwick
