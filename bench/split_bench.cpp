/*
 * Times each stage of one evaluation alone: the pattern check, the join with code page conversion,
 * the metered whole match and the composition of the Result. Every stage gets a copy of the same
 * Stage. Each prepares outside its loop whatever earlier stages would produce, so only its own
 * work is timed. bareEngine compiles and matches std::wregex on each iteration, on a large stack,
 * as the floor.
 */
#include "split_bench.h"

#include <benchmark/benchmark.h>

#include <regex>
#include <string>
#include <vector>

#include "compose/result_compose.h"
#include "match/guarded_match.h"
#include "match/large_stack.h"
#include "pattern/pattern_check.h"
#include "text/text_conversion.h"
#include "text/text_join.h"
#include "window_text.h"
#include "fastest_run.h"

namespace tarnwick::bench {
namespace {

struct Stage {
    NarrowText expression;
    NarrowText text;
};

void checkStage(benchmark::State& state, Stage s) {
    for (auto _ : state) benchmark::DoNotOptimize(checkPattern(toWideString(s.expression)));
}

// The join converts the text as it joins it.
void convertStage(benchmark::State& state, Stage s) {
    for (auto _ : state) benchmark::DoNotOptimize(joinLineBreaks(s.text));
}

// The checked pattern and joined wide text are prepared once; limitsFor is sized by the wide
// length and is recomputed inside the loop as part of the metered match.
void matchStage(benchmark::State& state, Stage s) {
    const CheckedPattern pattern = checkPattern(toWideString(s.expression));
    const WideText wide = toWideString(joinLines(s.text));
    for (auto _ : state) benchmark::DoNotOptimize(matchWhole(pattern, wide, limitsFor(wide.size())));
}

// The groups' texts back to code page 932 and the Result's lines.
void composeStage(benchmark::State& state, Stage s) {
    const CheckedPattern pattern = checkPattern(toWideString(s.expression));
    const WideText wide = toWideString(joinLines(s.text));
    const MatchAttempt attempt = matchWhole(pattern, wide, limitsFor(wide.size()));
    // Without a match there are no groups to compose, so the case reports an error rather than
    // timing an empty composition.
    if (!attempt.groups) {
        state.SkipWithError("no match");
        return;
    }
    for (auto _ : state) {
        GroupList groups;
        std::vector<std::size_t> characters;
        for (const auto& span : *attempt.groups) {
            // A group that took no part becomes empty text and zero characters. Otherwise its span
            // indexes wide; for example, start 3 and end 7 convert four wide characters back to
            // code page 932.
            groups.push_back(span ? toNarrowString(wide.data() + span->start, span->end - span->start) : NarrowText());
            characters.push_back(span ? span->end - span->start : 0);
        }
        std::vector<GroupSpan> lines;
        benchmark::DoNotOptimize(formatGroups(groups, &lines, characters));
    }
}

}  // namespace

void bareEngine(benchmark::State& state, NarrowText expression, NarrowText text) {
    const std::wstring pattern = toWideString(expression);
    const std::wstring wide = toWideString(joinLines(text));
    // The match runs on a large stack because std::regex's recursion can outgrow the default one
    // on the longer texts.
    runOnLargeStack([&](std::size_t) {
        for (auto _ : state) {
            const std::wregex regex(pattern);
            std::wsmatch match;
            benchmark::DoNotOptimize(std::regex_match(wide, match, regex));
        }
        return std::size_t{0};
    });
}

void addSplitBenchmarks(const std::string& suffix, const NarrowText& expression, const NarrowText& text) {
    const Stage stage{expression, text};
    // Each stage is registered as name plus suffix; for example, "split/check/" with suffix
    // "dotStar/1KB" becomes "split/check/dotStar/1KB".
    const auto add = [&](const std::string& name, void (*f)(benchmark::State&, Stage)) {
        withFastestRun(benchmark::RegisterBenchmark((name + suffix).c_str(), f, stage))
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    };
    add("split/check/", checkStage);
    add("split/convert/", convertStage);
    add("split/match/", matchStage);
    add("split/compose/", composeStage);
}

}  // namespace tarnwick::bench
