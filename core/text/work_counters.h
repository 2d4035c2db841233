#pragma once
// Counts of the work that one change in a window should do once: the parses
// of an expression, the conversions of a long text from code page 932 into
// the engine's wide characters, and the analyses of an expression's growth.
// Kept for the tests that check it; one relaxed atomic increment each, never
// read by the program itself.

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace tarnwick::counters {

struct WorkCounters {
    std::atomic<std::uint64_t> parses{0};
    std::atomic<std::uint64_t> longConversions{0};  // of at least `longFrom` characters
    std::atomic<std::size_t> longFrom{SIZE_MAX};
    std::atomic<std::uint64_t> growthAnalyses{0};
};

WorkCounters& work();

inline void noteParse() { work().parses.fetch_add(1, std::memory_order_relaxed); }
inline void noteGrowthAnalysis() { work().growthAnalyses.fetch_add(1, std::memory_order_relaxed); }
// A text of this many characters converted into wide characters.
inline void noteConversion(std::size_t characters) {
    WorkCounters& w = work();
    if (characters >= w.longFrom.load(std::memory_order_relaxed)) w.longConversions.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace tarnwick::counters
