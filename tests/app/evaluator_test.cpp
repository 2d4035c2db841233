#include "evaluator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tarnwick::app {
namespace {

using Step = EvaluatorOutcome::Step;

// A match that runs into the work limit after about 150 ms, and a text whose
// whole match fails at once while the hint's search runs that long.
const std::string runaway = "(a+)+b";
const std::string slowText = std::string(30, 'a') + "c";
const std::string slowHintText = std::string("c").append(30, 'a');

void waitUntilStarted(const Evaluator& evaluator, std::uint64_t count) {
    while (evaluator.evaluationsStarted() < count) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // well into the match
}

// libc++'s part of a clause where this build has its engine (not on Windows).
std::string libcxxClause(const std::string& answer) {
#if defined(_WIN32)
    (void)answer;
    return "";
#else
    return "; libc++" + answer;
#endif
}

std::vector<std::pair<Step, std::string>> stepsAndStatus(const std::vector<EvaluatorOutcome>& outcomes) {
    std::vector<std::pair<Step, std::string>> seen;
    for (const auto& outcome : outcomes) seen.emplace_back(outcome.step, outcome.evaluation->status);
    return seen;
}

TEST(Evaluator, TheNewestStateWinsAndACancelledMatchLeavesNoTrace) {
    testing::internal::CaptureStdout();
    Evaluator evaluator([] {});
    evaluator.change(runaway, slowText);
    waitUntilStarted(evaluator, 1);
    evaluator.setExpression("(a+)c");  // cancels the runaway match
    const auto outcomes = evaluator.waitAndTake(true);
    // No "11:regular expression error" line: the runaway match was given up, not stopped.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The Result, the libraries' answers, then the warning that (a+)c grows with the square of a text it searches.
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(outcomes[0].step, Step::result);
    EXPECT_EQ(outcomes[0].evaluation->result, "group[0] [" + slowText + "]\ngroup[1] [" + std::string(30, 'a') + "]\n");
    EXPECT_EQ(outcomes[1].step, Step::libraries);
    EXPECT_EQ(outcomes[2].step, Step::growth);
    EXPECT_EQ(evaluator.evaluationsStarted(), 2u);
}

TEST(Evaluator, WarnsLastWhereTheExpressionsCostExplodes) {
    Evaluator evaluator([] {});
    testing::internal::CaptureStdout();
    evaluator.change("(a+)+b", "abc");
    const auto outcomes = evaluator.waitAndTake(true);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(outcomes.size(), 4u);
    const Evaluation& warned = *outcomes[3].evaluation;
    EXPECT_EQ(outcomes[3].step, Step::growth);
    EXPECT_EQ(warned.status.rfind(outcomes[2].evaluation->status + " — ⚠ exponential: «a» then ", 0), 0u) << warned.status;
    EXPECT_EQ(warned.marks.growth, (GroupSpan{0, 5}));
    EXPECT_GT(warned.attackText.size(), 10u);
    EXPECT_EQ(warned.attackText.find_first_not_of('a'), std::string::npos);
    EXPECT_EQ(warned.marks.matchedPart, outcomes[1].evaluation->marks.matchedPart) << "the hint's mark stays";
}

// While the window asks for it, each Result carries the expression explained, and the growth warning the
// explanation that names the growing part; the same tree while only the Text changes.
TEST(Evaluator, TheExplanationFollowsTheExpressionWhileAskedFor) {
    Evaluator evaluator([] {});
    testing::internal::CaptureStdout();
    evaluator.change("(a+)+b", "abc");
    auto outcomes = evaluator.waitAndTake(true);
    ASSERT_FALSE(outcomes.empty());
    EXPECT_EQ(outcomes.front().evaluation->explanation, nullptr) << "not asked for";
    evaluator.setExplaining(true);
    outcomes = evaluator.waitAndTake(true);
    ASSERT_FALSE(outcomes.empty());
    const auto first = outcomes.front().evaluation->explanation;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text, "(a+)+b");
    const auto warned = outcomes.back().evaluation->explanation;
    ASSERT_EQ(outcomes.back().step, Step::growth);
    ASSERT_NE(warned, nullptr);
    EXPECT_NE(explainedText(*warned).find("This part makes the work grow"), std::string::npos) << explainedText(*warned);
    evaluator.setText("abd");
    outcomes = evaluator.waitAndTake(true);
    ASSERT_FALSE(outcomes.empty());
    EXPECT_EQ(outcomes.front().evaluation->explanation, warned) << "made once for the expression";
    evaluator.setExpression("x");
    outcomes = evaluator.waitAndTake(true);
    ASSERT_FALSE(outcomes.empty());
    ASSERT_NE(outcomes.front().evaluation->explanation, nullptr);
    EXPECT_EQ(outcomes.front().evaluation->explanation->text, "x");
    testing::internal::GetCapturedStdout();
}

TEST(Evaluator, OutcomesArriveInOrderAndEachIsNotified) {
    std::atomic<int> notified{0};
    Evaluator evaluator([&] { ++notified; });
    struct Case {
        std::string expression, text;
        std::vector<std::pair<Step, std::string>> outcomes;
    };
    for (const Case& c : std::vector<Case>{
             {"a", "a", {{Step::result, "Match, no capture groups"}, {Step::libraries, "Match, no capture groups"}}},
             {"a", "ab",
              {{Step::result, "No match: the expression must describe the whole text"},
               {Step::hint, "No match: stops at character 2 — expects the end of the text; found «b»; "
                            "matches «a» at character 1 — Search (Alt+2) lists every match"},
               {Step::libraries, "No match: stops at character 2 — expects the end of the text; found «b»; "
                            "matches «a» at character 1 — Search (Alt+2) lists every match"}}},
             // A look-alike: the hint names it.
             {"\\d-\\d", "0ー1",
              {{Step::result, "No match: the expression must describe the whole text"},
               {Step::hint, "No match: stops at character 2 — expects «-»; found «ー» (a dash, U+30FC): the expression "
                            "takes «-» here"},
               {Step::libraries, "No match: stops at character 2 — expects «-»; found «ー» (a dash, U+30FC): the "
                                 "expression takes «-» here"}}},
             {"(", "ab",
              {{Step::result, "Invalid expression (5) at character 1: unmatched parenthesis"},
               {Step::libraries, "Invalid expression (5) at character 1: unmatched parenthesis"}}},
             // A back reference to a group that took no part fails in libstdc++ (and in libc++, where installed).
             {"(?:(a)|b)\\1", "b",
              {{Step::result, "Match: 1 capture group"},
               {Step::libraries, "Match: 1 capture group — libstdc++: no match" + libcxxClause(": no match")}}},
             {"", "", {{Step::result, emptyBoxesStatus}}},
         }) {
        notified = 0;
        testing::internal::CaptureStdout();
        evaluator.change(c.expression, c.text);
        const auto outcomes = evaluator.waitAndTake(true);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(stepsAndStatus(outcomes), c.outcomes) << c.expression << " / " << c.text;
        EXPECT_EQ(notified, static_cast<int>(c.outcomes.size())) << c.expression;
    }
}

TEST(Evaluator, TheHintOfAnOldStateIsDropped) {
    Evaluator evaluator([] {});
    evaluator.change(runaway, slowHintText);
    // The Result is out; the hint may be too (the automaton finds it at once), or still on its way.
    const auto first = evaluator.waitAndTake(false);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(stepsAndStatus(first).front(),
              (std::pair<Step, std::string>{Step::result, "No match: the expression must describe the whole text"}));
    evaluator.setExpression("c(a*)");
    const auto next = evaluator.waitAndTake(true);
    ASSERT_EQ(next.size(), 2u) << "the Result and the libraries' answers, nothing of the older state";
    EXPECT_EQ(next[0].step, Step::result);
    for (const auto& outcome : next) EXPECT_GT(outcome.state, first[0].state);
    EXPECT_EQ(next[0].evaluation->status, "Match: 1 capture group");
}

TEST(Evaluator, TheJoinedTextIsKeptWhileOnlyTheExpressionChanges) {
    Evaluator evaluator([] {});
    evaluator.change("a+", "a\r\na\na");
    EXPECT_EQ(evaluator.waitAndTake(true).back().evaluation->result, "group[0] [aaa]\n");
    evaluator.setExpression("(a)a+");
    EXPECT_EQ(evaluator.waitAndTake(true).back().evaluation->result, "group[0] [aaa]\ngroup[1] [a]\n");
    evaluator.setText("ab");
    EXPECT_EQ(evaluator.waitAndTake(true).front().evaluation->result, "");
}

// A failed evaluation (memory exhausted) is an outcome: the status says so, the
// Result stays, the waiter is released and the next state is evaluated.
TEST(Evaluator, AFailedEvaluationIsSaidAndTheNextStateEvaluated) {
    Evaluator evaluator([] {}, BoxLines::lineFeeds,
                        [](const StepInput& input, const std::atomic<bool>* cancel) -> Evaluation {
                            if (input.expression == "bad_alloc") throw std::bad_alloc();
                            if (input.expression == "other") throw std::runtime_error("cannot reserve the matching stack");
                            return evaluateStep(input, cancel);
                        });
    struct Case {
        std::string expression;
        std::string status;
        bool result;
    };
    for (const Case& c : std::vector<Case>{
             {"bad_alloc", "Out of memory evaluating this text: std::bad_alloc", false},
             {"other", "The evaluation failed: cannot reserve the matching stack", false},
             {"a+", "Match, no capture groups", true},
         }) {
        evaluator.change(c.expression, "aa");
        const auto outcomes = evaluator.waitAndTake(true);
        ASSERT_EQ(outcomes.size(), c.result ? 2u : 1u) << c.expression << ": a Result has the libraries' answers too";
        EXPECT_EQ(outcomes[0].evaluation->status, c.status);
        EXPECT_EQ(outcomes[0].evaluation->result.has_value(), c.result) << c.expression;
    }
}

// A runaway that reads no text is cancelled by the next state like any other.
TEST(Evaluator, ARunawayOfEmptyAlternativesIsCancelled) {
    std::string ladder;
    for (int i = 0; i < 40; ++i) ladder += "(?:|)";
    Evaluator evaluator([] {});
    evaluator.change(ladder + "(?!)", "");
    waitUntilStarted(evaluator, 1);
    evaluator.change("a", "a");
    const auto outcomes = evaluator.waitAndTake(true);
    ASSERT_EQ(outcomes.size(), 2u) << "the Result and the libraries' answers";
    EXPECT_EQ(outcomes[0].evaluation->status, "Match, no capture groups");
    EXPECT_EQ(evaluator.evaluationsStarted(), 2u);
}

}  // namespace
}  // namespace tarnwick::app

namespace tarnwick::app {
namespace {

TEST(Evaluator, EachModeGivesItsOwnResultAndASearchWarnsOfItsOwnGrowth) {
    Evaluator evaluator([] {});
    evaluator.change("(a)|b", "ab");
    EXPECT_EQ(evaluator.waitAndTake(true).front().evaluation->result, "");
    evaluator.change(std::nullopt, std::nullopt, ModeSettings{Mode::search, ""});
    auto outcomes = evaluator.waitAndTake(true);
    ASSERT_EQ(outcomes.size(), 2u) << "no hint in a search: the Result and the libraries' answers";
    EXPECT_EQ(outcomes[1].step, Step::libraries);
    EXPECT_EQ(outcomes[0].evaluation->result,
              "match[1] character 1\ngroup[0] [a]\ngroup[1] [a]\nmatch[2] character 2\ngroup[0] [b]\ngroup[1] []\n");
    evaluator.change(std::nullopt, std::nullopt, ModeSettings{Mode::replace, "<$&$1>"});
    EXPECT_EQ(evaluator.waitAndTake(true).front().evaluation->result, "<aa><b>");
    // Linear when the whole text is matched, quadratic when searched: the search's warning.
    evaluator.change("\\d+-\\d+", "1-2", ModeSettings{Mode::search, ""});
    outcomes = evaluator.waitAndTake(true);
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_NE(outcomes[2].evaluation->status.find("when searched"), std::string::npos) << outcomes[2].evaluation->status;
}

}  // namespace
}  // namespace tarnwick::app

namespace tarnwick::app {
namespace {

// The Result step a test gives wraps every mode's, the search's and the replacement's too.
TEST(Evaluator, TheStepGivenRunsInEveryMode) {
    std::atomic<int> called{0};
    Evaluator evaluator([] {}, BoxLines::lineFeeds, [&](const StepInput& input, const std::atomic<bool>* cancel) {
        ++called;
        return evaluateStep(input, cancel);
    });
    for (const ModeSettings& mode : {ModeSettings{Mode::match, ""}, ModeSettings{Mode::search, ""},
                                     ModeSettings{Mode::replace, "<$&>"}}) {
        const int before = called;
        evaluator.change("a", "aa", mode);
        EXPECT_FALSE(evaluator.waitAndTake(true).empty());
        EXPECT_EQ(called - before, 1) << static_cast<int>(mode.mode);
    }
}

// Whatever fails while an outcome is handed over, the state ends: its
// waiters go on, "Evaluating…" ends, and the next state is evaluated.
TEST(Evaluator, EveryWaiterIsReleasedWhenHandingOverFails) {
    std::atomic<int> notified{0};
    Evaluator evaluator([&] {
        ++notified;
        throw std::runtime_error("the window is gone");
    });
    for (const char* expression : {"a", "(", "b"}) {
        evaluator.change(expression, "a");
        const auto outcomes = evaluator.waitAndTake(true);
        EXPECT_FALSE(evaluator.evaluating()) << expression;
        ASSERT_FALSE(outcomes.empty()) << expression;
        EXPECT_EQ(outcomes.back().evaluation->status, "The evaluation failed: the window is gone") << expression;
    }
    EXPECT_GT(notified.load(), 0);
}

}  // namespace
}  // namespace tarnwick::app
