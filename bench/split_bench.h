#pragma once
// Where one evaluation's time goes: the check, the conversion (join and code
// page), the metered match and the composition of the Result, each alone,
// with the bare standard engine on the converted text beside them.

#include <string>

#include <benchmark/benchmark.h>

#include "text/text_types.h"

namespace tarnwick::bench {

// The standard engine alone on the converted text, compiled each time as
// ours is: the floor under any evaluation.
void bareEngine(benchmark::State& state, NarrowText expression, NarrowText text);

// Registers each stage as "split/<stage>/<suffix>".
void addSplitBenchmarks(const std::string& suffix, const NarrowText& expression, const NarrowText& text);

}  // namespace tarnwick::bench
