#pragma once
// The fastest of a benchmark's repetitions beside their median. On a shared
// machine other work only ever adds time, so the ratios take the fastest.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace tarnwick::bench {

inline benchmark::internal::Benchmark* withFastestRun(benchmark::internal::Benchmark* b) {
    return b->ComputeStatistics("min", [](const std::vector<double>& runs) { return *std::min_element(runs.begin(), runs.end()); });
}

}  // namespace tarnwick::bench
