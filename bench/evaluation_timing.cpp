// One evaluation on Windows (under Wine), where Google Benchmark is not
// built: ours, the plain pipeline and the bare engine on the converted text,
// at 1 KB, 10 KB and 100 KB, each the median of seven batches of at least
// 0.2 s, all on a thread with the evaluator's large stack. Prints one line
// per case and the ratios that the Linux benchmark prints.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "compose/result_compose.h"
#include "match/large_stack.h"
#include "plain_pipeline.h"
#include "text/text_conversion.h"
#include "text/text_join.h"
#include "window_text.h"

namespace {

using tarnwick::NarrowText;

// Microseconds per call: the median of the batches.
double microseconds(const std::function<void()>& call) {
    using Clock = std::chrono::steady_clock;
    std::size_t perBatch = 1;
    for (;;) {  // enough calls that a batch lasts 0.2 s
        const auto started = Clock::now();
        for (std::size_t i = 0; i < perBatch; ++i) call();
        if (Clock::now() - started >= std::chrono::milliseconds(200)) break;
        perBatch *= 2;
    }
    std::vector<double> batches;
    for (int batch = 0; batch < 7; ++batch) {
        const auto started = Clock::now();
        for (std::size_t i = 0; i < perBatch; ++i) call();
        batches.push_back(std::chrono::duration<double, std::micro>(Clock::now() - started).count() /
                          static_cast<double>(perBatch));
    }
    std::nth_element(batches.begin(), batches.begin() + 3, batches.end());
    return batches[3];
}

volatile std::size_t sink = 0;  // keeps the calls' results alive

void timeCase(const char* name, const std::string& utf8Expression, const char* sizeName, std::size_t bytes) {
    const NarrowText text = tarnwick::bench::windowText(bytes);
    const NarrowText expression = tarnwick::utf8ToCodePage932(utf8Expression);
    const double ours = microseconds([&] { sink = sink + tarnwick::composeOnce(expression, text)->size(); });
    const double plain = microseconds([&] { sink = sink + tarnwick::bench::plainPipeline(expression, text).size(); });
    const std::wstring pattern = tarnwick::toWideString(expression);
    const std::wstring wide = tarnwick::toWideString(tarnwick::joinLines(text));
    const double bare = microseconds([&] {
        const std::wregex regex(pattern);
        std::wsmatch match;
        sink = sink + static_cast<std::size_t>(std::regex_match(wide, match, regex));
    });
    std::printf("%-10s %-6s %12.1f %12.1f %12.1f %10.3f %10.3f\n", name, sizeName, ours, plain, bare, ours / plain,
                bare / plain);
}

}  // namespace

int main() {
    std::printf("%-10s %-6s %12s %12s %12s %10s %10s\n", "expression", "text", "ours us", "plain us", "bare us",
                "ours/plain", "bare/plain");
    tarnwick::LargeStackThread thread([] {
        const std::vector<std::pair<const char*, std::size_t>> sizes = {
            {"1KB", 1024}, {"10KB", 10239}, {"100KB", 100 * 1024}};
        for (const auto& [sizeName, bytes] : sizes) {
            timeCase("dotStar", ".*", sizeName, bytes);
            timeCase("twoGroups", "(.*)千代田(.*)", sizeName, bytes);
        }
    });
    thread.join();
    std::fflush(stdout);
}
