/*
 * Registers benchmarks that set searchJoined beside a plain std::wsregex_iterator loop over the
 * same joined log text. The text is built once, static, by repeating one log line up to 1 MiB. For
 * each expression an ours case and a plain case are registered, in milliseconds of real time with
 * the fastest repetition. Both record the last iteration's match count as a "matches" counter, so
 * the two can be checked against each other.
 */
#include "search_bench.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <regex>
#include <string>
#include <vector>

#include "compose/search_service.h"
#include "match/large_stack.h"
#include "text/text_conversion.h"
#include "text/text_join.h"
#include "fastest_run.h"

namespace tarnwick::bench {
namespace {

// Log lines with CR LF ends, joined as the window joins the Text box.
JoinedText logLines(std::size_t bytes) {
    const NarrowText line = utf8ToCodePage932("2026-12-13 09:41:07 [INFO] 東京都千代田区 受付 12345 件 完了\r\n");
    NarrowText text;
    while (text.size() + line.size() <= bytes) text += line;
    return joinLineBreaks(text);
}

void ours(benchmark::State& state, NarrowText expression, const JoinedText& joined) {
    std::size_t count = 0;
    for (auto _ : state) {
        const SearchOutcome outcome = searchJoined(expression, joined);
        count = outcome.count;
        benchmark::DoNotOptimize(outcome);
    }
    state.counters["matches"] = static_cast<double>(count);
}

// What a program does: the text converted, then every match's groups taken out.
void plain(benchmark::State& state, NarrowText expression, const JoinedText& joined) {
    // The loop runs through runOnLargeStack because std::regex recurses and can outgrow the
    // default stack on a megabyte of text; the size argument is unused and zero is returned.
    runOnLargeStack([&](std::size_t) {
        std::size_t count = 0;
        for (auto _ : state) {
            // Conversion and pattern compilation sit inside the loop, so each iteration pays for
            // them as a single evaluation would.
            const std::wstring text = toWideString(joined.text);
            const std::wregex pattern(toWideString(expression));
            std::vector<std::vector<std::wstring>> matches;
            for (std::wsregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) {
                std::vector<std::wstring>& groups = matches.emplace_back();
                for (const auto& group : *it) groups.push_back(group.str());
            }
            // Only the last iteration's count survives, and it is written to the counter once
            // after the loop.
            count = matches.size();
            benchmark::DoNotOptimize(matches);
        }
        state.counters["matches"] = static_cast<double>(count);
        return std::size_t{0};
    });
}

}  // namespace

void addSearchBenchmarks() {
    static const JoinedText joined = logLines(1 << 20);
    const std::pair<const char*, NarrowText> expressions[] = {
        {"numbers", "\\d+"},
        {"twoGroups", "\\[(\\w+)\\] (\\S+)"},
    };
    for (const auto& [name, expression] : expressions) {
        const std::string suffix = std::string("search/") + name + "/1MiB";
        withFastestRun(benchmark::RegisterBenchmark(("ours/" + suffix).c_str(), ours, expression, joined))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        withFastestRun(benchmark::RegisterBenchmark(("plain/" + suffix).c_str(), plain, expression, joined))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

}  // namespace tarnwick::bench
