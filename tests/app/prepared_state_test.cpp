// One key, one preparation: a key in Expression parses the expression once
// and converts no Text; a key in Text converts the Text once and parses
// nothing; a change of mode does neither; the growth is measured once per
// expression. Every step runs: the Result, the hint and the furthest point
// (Match), the libraries' answers and the growth warning.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "evaluator.h"
#include "text/work_counters.h"

namespace tarnwick::app {
namespace {

using Step = EvaluatorOutcome::Step;

struct Counts {
    std::uint64_t parses;
    std::uint64_t conversions;
    std::uint64_t analyses;
    bool operator==(const Counts&) const = default;
};

Counts counted() {
    const counters::WorkCounters& w = counters::work();
    return {w.parses.load(), w.longConversions.load(), w.growthAnalyses.load()};
}

Counts since(const Counts& before) {
    const Counts now = counted();
    return {now.parses - before.parses, now.conversions - before.conversions, now.analyses - before.analyses};
}

void PrintTo(const Counts& c, std::ostream* out) {
    *out << c.parses << " parses, " << c.conversions << " conversions of the Text, " << c.analyses << " growth analyses";
}

// Every step's outcome, in order.
std::vector<Step> steps(const std::vector<EvaluatorOutcome>& outcomes) {
    std::vector<Step> seen;
    for (const EvaluatorOutcome& outcome : outcomes) seen.push_back(outcome.step);
    return seen;
}

struct ModeCase {
    const char* name;
    ModeSettings mode;
    const char* expression;  // grows quadratically when searched: the growth step runs and warns
    const char* nextExpression;
    std::vector<Step> expected;
};

void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.name; }

class PreparedState : public testing::TestWithParam<ModeCase> {};

TEST_P(PreparedState, EachKeyPreparesOnlyWhatChanged) {
    const ModeCase& c = GetParam();
    // Long enough that only a conversion of the whole Text counts.
    std::string text;
    while (text.size() < 4000) text += "2020-07-26 ログ 1234 abc\n";
    counters::work().longFrom = 3000;
    Evaluator evaluator([] {});
    evaluator.change(c.expression, text, c.mode);
    ASSERT_EQ(steps(evaluator.waitAndTake(true)), c.expected) << "every step runs";

    Counts before = counted();
    evaluator.setExpression(c.nextExpression);
    EXPECT_EQ(steps(evaluator.waitAndTake(true)), c.expected);
    EXPECT_EQ(since(before), (Counts{1, 0, 1})) << "a key in Expression";

    before = counted();
    evaluator.setText(text + "z");
    EXPECT_EQ(steps(evaluator.waitAndTake(true)), c.expected);
    EXPECT_EQ(since(before), (Counts{0, 1, 0})) << "a key in Text";

    before = counted();
    ModeSettings same = c.mode;
    same.format += "x";  // a change of the Format box, or the mode chosen again
    evaluator.change(std::nullopt, std::nullopt, same);
    EXPECT_EQ(steps(evaluator.waitAndTake(true)), c.expected);
    EXPECT_EQ(since(before), (Counts{0, 0, 0})) << "a change of mode";
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PreparedState,
    testing::Values(
        ModeCase{"match", {Mode::match, ""}, "(.*)j", "(.*)jx",
                 {Step::result, Step::hint, Step::libraries, Step::growth}},
        ModeCase{"search", {Mode::search, ""}, "\\d+-", "\\d+-\\d",
                 {Step::result, Step::libraries, Step::growth}},
        ModeCase{"replace", {Mode::replace, "<$&>"}, "\\d+-", "\\d+-\\d",
                 {Step::result, Step::libraries, Step::growth}}),
    [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwick::app
