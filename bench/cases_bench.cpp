#include "cases_bench.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "evaluator.h"
#include "text/text_conversion.h"
#include "window_text.h"

namespace tarnwick::bench {
namespace {

using Clock = std::chrono::steady_clock;
using Step = app::EvaluatorOutcome::Step;

// 100 cases of 1 KB: the window's lines of words and digits, half of them with a postcode at the end.
// With `librariesAgree`, each case asks both libraries too.
app::CaseList hundredCases(bool librariesAgree) {
    auto cases = std::make_shared<std::vector<TestCase>>();
    const std::string lines = codePage932ToUtf8(windowText(1000));
    for (int i = 0; i < 100; ++i) {
        TestCase c;
        c.name = "case " + std::to_string(i);
        c.text = lines + (i % 2 == 0 ? "〒100-0001" : "〒１００-０００１");
        c.expect.matches = i % 2 == 0;
        c.expect.librariesAgree = librariesAgree;
        cases->push_back(std::move(c));
    }
    return cases;
}

// Two expressions in turn, as a key in Expression changes it: each checks every case again.
const char* const expressions[] = {"[\\s\\S]*〒[0-9]{3}-[0-9]{4}", "[\\s\\S]*〒\\d{3}-\\d{4}"};

// From the key until the outcome of `step` is out.
enum class Suite { none, open, askingLibraries };

void untilStep(benchmark::State& state, Step step, Suite suite) {
    app::Evaluator evaluator([] {});
    if (suite != Suite::none) evaluator.setCases(hundredCases(suite == Suite::askingLibraries));
    evaluator.change(expressions[0], codePage932ToUtf8(windowText(1024)));
    evaluator.waitAndTake(true);
    std::size_t turn = 0;
    for (auto _ : state) {
        const auto key = Clock::now();
        evaluator.setExpression(expressions[++turn % 2]);
        Clock::time_point out{};
        // The outcomes come in order; the cases' after the Result, before the hint and the libraries.
        for (bool seen = false; !seen;) {
            for (const auto& outcome : evaluator.take()) {
                if (outcome.step == step && !seen) {
                    out = Clock::now();
                    seen = true;
                }
            }
            if (!seen) std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        state.SetIterationTime(std::chrono::duration<double>(out - key).count());
        evaluator.waitAndTake(true);  // the next key comes after this one's work
    }
}

}  // namespace

void addCasesBenchmarks() {
    const auto add = [](const char* name, Step step, Suite suite) {
        benchmark::RegisterBenchmark(name, untilStep, step, suite)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
    };
    add("cases/everyVerdict/100x1KB", Step::cases, Suite::open);
    add("cases/everyVerdict/100x1KB/librariesAsked", Step::cases, Suite::askingLibraries);
    add("cases/result/withSuite", Step::result, Suite::open);
    add("cases/result/withoutSuite", Step::result, Suite::none);
}

}  // namespace tarnwick::bench
