/*
 * Registers benchmark cases that time a whole-text matchGroups call beside findFurthestPoint, for
 * the same expression and text. For each size, the window text is built once and its lines are
 * joined. It is paired with an expression that fails at the end and one that fails at once. Each
 * pair gets a wholeMatch and a furthest case, reported in microseconds of real time, with the
 * fastest repetition added to the statistics.
 */
#include "furthest_bench.h"

#include <benchmark/benchmark.h>

#include <string>

#include "compose/regex_service.h"
#include "text/text_join.h"
#include "text/text_conversion.h"
#include "window_text.h"
#include "fastest_run.h"

namespace tarnwick::bench {
namespace {

void wholeMatch(benchmark::State& state, NarrowText expression, NarrowText text) {
    for (auto _ : state) benchmark::DoNotOptimize(matchGroups(expression, text, NoMatchHint::none));
}

// One MatchOutcome outlives the loop and is handed to findFurthestPoint on every iteration, so the
// loop times the search rather than constructing a fresh outcome.
void furthest(benchmark::State& state, NarrowText expression, NarrowText text) {
    MatchOutcome outcome;
    for (auto _ : state) {
        findFurthestPoint(outcome, expression, text);
        benchmark::DoNotOptimize(outcome);
    }
}

}  // namespace

void addFurthestBenchmarks() {
    const std::pair<const char*, NarrowText> expressions[] = {
        {"failsAtTheEnd", utf8ToCodePage932("(.*)千代田(.*)Z")},
        {"failsAtOnce", "\\d+"},
    };
    // The sizes are 10239 bytes and 1 << 20 = 1,048,576 bytes; the text is built once per size and
    // shared by both expressions.
    for (const auto& [sizeName, bytes] : {std::pair{"10KB", std::size_t{10239}}, {"1MiB", std::size_t{1} << 20}}) {
        // Joined, as the window matches it.
        const NarrowText text = joinLines(windowText(bytes));
        for (const auto& [name, expression] : expressions) {
            const std::string suffix = std::string(name) + "/" + sizeName;
            withFastestRun(benchmark::RegisterBenchmark(("wholeMatch/" + suffix).c_str(), wholeMatch, expression, text))
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
            withFastestRun(benchmark::RegisterBenchmark(("furthest/" + suffix).c_str(), furthest, expression, text))
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
        }
    }
}

}  // namespace tarnwick::bench
