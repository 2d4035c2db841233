#include "furthest_bench.h"

#include <benchmark/benchmark.h>

#include <string>

#include "compose/regex_service.h"
#include "text/text_conversion.h"

namespace tarnwick::bench {
namespace {

NarrowText windowText(std::size_t bytes) {
    const NarrowText line = utf8ToCodePage932("東京都千代田区1-2-3 Tarnwick テスト行 12345。");
    NarrowText text;
    while (text.size() + line.size() <= bytes) text += line;
    text.append(bytes - text.size(), 'x');
    return text;
}

void wholeMatch(benchmark::State& state, NarrowText expression, NarrowText text) {
    for (auto _ : state) benchmark::DoNotOptimize(matchGroups(expression, text, NoMatchHint::none));
}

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
    for (const auto& [sizeName, bytes] : {std::pair{"10KB", std::size_t{10239}}, {"1MiB", std::size_t{1} << 20}}) {
        const NarrowText text = windowText(bytes);
        for (const auto& [name, expression] : expressions) {
            const std::string suffix = std::string(name) + "/" + sizeName;
            benchmark::RegisterBenchmark(("wholeMatch/" + suffix).c_str(), wholeMatch, expression, text)
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark(("furthest/" + suffix).c_str(), furthest, expression, text)
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
        }
    }
}

}  // namespace tarnwick::bench
