// Each library's answer as Tarnwick reports it, against a direct call of that
// library, on the V8 differential test's seeded random patterns (the whole
// grammar here: a library is asked what it answers, right or wrong); and the
// status line's clause exactly where an answer differs from the Result.
// Usage: library_differential LIBCXX_DIRECT [PATTERNS] [SEED]

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "compose/match_steps.h"
#include "compose/regex_service.h"
#include "compose/search_service.h"
#include "text/text_conversion.h"
#include "differential/regexp_generator.h"
#include "direct_answers.h"
#include "library_engines.h"
#include "text/text_join.h"

namespace {

using namespace tarnwick;
using testing::agreesWithResult;
using testing::sameAnswer;

// Holds one question: a UTF-8 expression and text, the task, and the options given to both the
// Result and the libraries.
struct Case {
    std::string expression;
    std::string text;
    LibraryTask task;
    RegexOptions options = {};
    // Forms part of the summary's key with the library name, as in "libc++ (icase)".
    const char* label = "defaults";  // the options, for the summary
};

// Sets the format of every replace case: the first group, then the whole match, in brackets.
const char* const format = "[$1|$&]";

// What kind of difference an answer shows, for the summary.
std::string kindOf(const LibraryAnswer& answer, const MatchOutcome& summary) {
    // Checks run in this order, so invalidity on either side is reported as validity even when a
    // stop also occurred, and a thrown answer is named before a stop.
    if (answer.status == LibraryStatus::invalid || summary.status == MatchStatus::invalid) return "validity";
    if (answer.status == LibraryStatus::thrown) return "thrown";
    if (answer.status == LibraryStatus::stopped || summary.status == MatchStatus::stopped) return "stopped";
    if ((answer.status == LibraryStatus::matched) != (summary.status == MatchStatus::matched)) return "match or not";
    return "groups, matches or text";
}

struct Tally {
    int cases = 0;
    int failures = 0;
    // Counts verdicts flagged as differing, keyed by library and label, then by kind.
    std::map<std::string, std::map<std::string, int>> differences;  // library -> kind -> cases
};

// Computes the Result for the case's task and pairs each reported verdict i with direct[i]. A
// verdict fails when its answer differs from the direct call, or when its differs flag disagrees
// with whether the direct answer agrees with the Result. A stopped verdict passes both checks,
// because the stop comes from Tarnwick's limit.
void judge(const Case& c, const std::vector<LibraryAnswer>& direct, Tally& tally) {
    // Joins the text's line breaks, as main does for the requests sent to the libraries.
    const JoinedText joined = joinLineBreaks(c.text);
    const auto prepared = PreparedExpression::prepare(c.expression, nullptr, c.options.syntax);
    const WideText expression = toWideString(c.expression);
    std::vector<LibraryVerdict> verdicts;
    std::vector<bool> agrees;
    MatchOutcome summary;
    // summary keeps the Result's status and code for kindOf whatever the task.
    if (c.task == LibraryTask::match) {
        const MatchOutcome result = matchStep(*prepared, joined, NoMatchHint::none);
        verdicts = common::matchVerdicts(expression, joined, result, nullptr, c.options);
        for (const LibraryAnswer& answer : direct) agrees.push_back(agreesWithResult(answer, result));
        summary = result;
    } else if (c.task == LibraryTask::search) {
        const SearchOutcome result = searchPrepared(*prepared, joined);
        verdicts = common::searchVerdicts(expression, joined, result, nullptr, c.options);
        for (const LibraryAnswer& answer : direct) agrees.push_back(agreesWithResult(answer, result));
        summary = result.summary;
    } else {
        const ReplaceOutcome result = replacePrepared(*prepared, format, joined);
        verdicts = common::replaceVerdicts(expression, toWideString(format), joined, false, result, nullptr, c.options);
        for (const LibraryAnswer& answer : direct) agrees.push_back(agreesWithResult(answer, result));
        summary = result.summary;
    }
    ++tally.cases;
    for (std::size_t i = 0; i < verdicts.size(); ++i) {
        const LibraryVerdict& verdict = verdicts[i];
        const bool stoppedHere = verdict.answer.status == LibraryStatus::stopped;  // our limit, not the library's answer
        const bool reportedRight = stoppedHere || sameAnswer(verdict.answer, direct[i]);
        const bool clauseRight = stoppedHere || verdict.differs == !agrees[i];
        if (verdict.differs) ++tally.differences[verdict.library + " (" + c.label + ")"][kindOf(verdict.answer, summary)];
        if (reportedRight && clauseRight) continue;
        // Every failure is counted, but only the first ten are printed.
        if (++tally.failures <= 10) {
            std::cerr << "WRONG " << verdict.library << " on " << c.expression << " / " << c.text << " (task "
                      << static_cast<int>(c.task) << ")\n  reported " << testing::describeAnswer(verdict.answer)
                      << "\n  direct   " << testing::describeAnswer(direct[i]) << "\n  clause «" << verdict.clause
                      << "», agrees directly " << agrees[i] << '\n';
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: library_differential LIBCXX_DIRECT [PATTERNS] [SEED]\n";
        return 2;
    }
    // With the defaults, 1500 patterns give 3000 match, 375 search and 375 replace cases here,
    // then 3000 match and 375 search cases in the option loop.
    const int patterns = argc > 2 ? std::atoi(argv[2]) : 1500;
    const auto seed = static_cast<std::uint32_t>(argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 20261213);
    const auto started = std::chrono::steady_clock::now();
    differential::RegexpGenerator generator(seed);
    std::vector<Case> cases;
    for (int i = 0; i < patterns; ++i) {
        const differential::RegexpNode pattern = generator.pattern();
        const std::string expression = differential::render(pattern);
        const std::string sample = generator.sampleText(pattern);
        // Each pattern runs on its sample and on a mutated copy, so both matches and misses occur.
        cases.push_back({expression, sample, LibraryTask::match});
        cases.push_back({expression, generator.mutated(sample), LibraryTask::match});
        // Every fourth pattern adds a search over two copies of the sample around random text, and
        // patterns with i % 4 == 2 add a replace.
        if (i % 4 == 0) cases.push_back({expression, sample + generator.randomText() + sample, LibraryTask::search});
        if (i % 4 == 2) cases.push_back({expression, sample + generator.randomText(), LibraryTask::replace});
    }
    // The same with each option a program passes most: icase (with capitals in
    // patterns and texts), and each rule of ^ and $.
    differential::RegexpGenerator withCapitals(seed + 1, {true, false});
    const std::pair<const char*, SyntaxOptions> optionSets[] = {
        {"icase", {true, false, false, false, LineRule::lineFeeds}},
        {"text ends", {false, false, false, false, LineRule::textEnds}},
        {"multiline", {false, false, false, false, LineRule::lineBreaks}},
    };
    for (int i = 0; i < patterns; ++i) {
        // The options cycle by i % 3 through icase, text ends and multiline.
        const auto& [label, syntax] = optionSets[i % 3];
        RegexOptions options;
        options.syntax = syntax;
        const differential::RegexpNode pattern = withCapitals.pattern();
        const std::string expression = differential::render(pattern);
        const std::string sample = withCapitals.sampleText(pattern);
        cases.push_back({expression, sample, LibraryTask::match, options, label});
        cases.push_back({expression, withCapitals.mutated(sample), LibraryTask::match, options, label});
        if (i % 4 == 0) {
            cases.push_back({expression, sample + withCapitals.randomText() + sample, LibraryTask::search, options, label});
        }
    }
    std::vector<LibraryRequest> requests;
    for (const Case& c : cases) {
        // Uses the same joined text and format as judge, with the case's syntax copied onto the
        // request.
        LibraryRequest request = libraryRequest(c.expression, joinLineBreaks(c.text), c.task, format);
        request.syntax = c.options.syntax;
        requests.push_back(std::move(request));
    }
    // libc++ answers all requests in one run of the program, while libstdc++ is called in process,
    // one case at a time.
    const std::vector<LibraryAnswer> libcxx = testing::directLibcxx(argv[1], requests);

    Tally tally;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The direct answers go in this order, libstdc++ then libc++, indexed alongside the
        // verdicts in judge.
        judge(cases[i], {testing::directLibstdcxx(requests[i]), libcxx[i]}, tally);
    }
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "library differential: seed " << seed << ", " << tally.cases << " cases, " << tally.failures
              << " wrong, " << seconds << " s\n";
    for (const auto& [library, kinds] : tally.differences) {
        int all = 0;
        // Sums the kinds into the library's total before listing each kind's count.
        for (const auto& [kind, count] : kinds) all += count;
        std::cout << "  " << library << " differs from the Result in " << all << " cases:";
        for (const auto& [kind, count] : kinds) std::cout << ' ' << kind << ' ' << count << ';';
        std::cout << '\n';
    }
    // Exits with 1 on any wrong report, 2 on missing arguments and 0 otherwise.
    return tally.failures == 0 ? 0 : 1;
}
