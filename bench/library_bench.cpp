/*
 * Registers benchmarks that time asking the standard libraries, on the window's joined text at
 * four sizes and with two expressions. The libraries case times both libraries plus the comparison
 * against a Result made beforehand. The libstdc++ and libc++ cases time one library's answer
 * alone, through a shared template. For each size and expression all three are registered, in
 * microseconds of real time with the fastest repetition.
 */
#include "library_bench.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <string>

#include "compose/regex_service.h"
#include "libcxx_client.h"
#include "library_engines.h"
#include "match/libstdcxx_engine.h"
#include "text/text_conversion.h"
#include "text/text_join.h"
#include "window_text.h"
#include "fastest_run.h"

namespace tarnwick::bench {
namespace {

JoinedText windowLines(std::size_t bytes) { return joinLineBreaks(windowText(bytes)); }

// Both libraries asked and compared with a Result made beforehand, as the evaluator's step does.
void libraries(benchmark::State& state, NarrowText expression, const JoinedText& joined) {
    // The Result comes from matchGroups once, before the loop, so the timed loop holds only
    // matchVerdicts comparing the libraries' answers with it.
    const MatchOutcome result = matchGroups(expression, joined.text, NoMatchHint::none);
    for (auto _ : state) benchmark::DoNotOptimize(common::matchVerdicts(expression, joined, result));
}

// The library is chosen by a function-pointer template argument, so one body serves askLibstdcxx
// and common::askLibcxx. The request and the limits sized by the request's text are built before
// the loop, so only the call to ask is timed.
template <LibraryAnswer (*ask)(const LibraryRequest&, const MatchLimits&)>
void one(benchmark::State& state, NarrowText expression, const JoinedText& joined) {
    const LibraryRequest request = libraryRequest(expression, joined, LibraryTask::match);
    const MatchLimits limits = limitsFor(request.text.size());
    for (auto _ : state) benchmark::DoNotOptimize(ask(request, limits));
}

}  // namespace

void addLibraryBenchmarks() {
    // The texts are static and built once, with line breaks joined; 1 << 20 gives 1,048,576 bytes
    // for the largest.
    static const std::pair<const char*, JoinedText> texts[] = {{"1KB", windowLines(1024)},
                                                               {"10KB", windowLines(10239)},
                                                               {"100KB", windowLines(100 * 1024)},
                                                               {"1MiB", windowLines(1 << 20)}};
    const std::pair<const char*, NarrowText> expressions[] = {{"dotStar", ".*"},
                                                              {"twoGroups", utf8ToCodePage932("(.*)千代田(.*)")}};
    for (const auto& [sizeName, joined] : texts) {
        for (const auto& [name, expression] : expressions) {
            const std::string suffix = std::string(name) + "/" + sizeName;
            withFastestRun(benchmark::RegisterBenchmark(("libraries/" + suffix).c_str(), libraries, expression, joined))
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
            withFastestRun(benchmark::RegisterBenchmark(("libstdc++/" + suffix).c_str(), one<askLibstdcxx>, expression, joined))
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
            withFastestRun(benchmark::RegisterBenchmark(("libc++/" + suffix).c_str(), one<common::askLibcxx>, expression, joined))
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
        }
    }
}

}  // namespace tarnwick::bench
