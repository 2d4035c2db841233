// The kept cases in a window: checked by the evaluator after each Result
// (failing first, again only when the expression, its mode or the cases
// change, cancelled by the next key), the suite opened, added to and saved
// without ever losing a file, and the window's session kept for the next start.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "evaluator.h"
#include "kept_cases.h"
#include "suite_file.h"
#include "window_session.h"

namespace tarnwick::app {
namespace {

using Step = EvaluatorOutcome::Step;
namespace fs = std::filesystem;

// Each call builds a new shared snapshot of three cases, so passing it to the evaluator again
// counts as new cases, as the re-check test below relies on. The first two are expected to match,
// one with ASCII and one with full-width digits; "too short" is expected not to match.
CaseList postcodeCases() {
    return std::make_shared<const std::vector<TestCase>>(std::vector<TestCase>{
        {"ASCII digits", "〒100-0001", {true, {}, {}, {}, {}, false}},
        {"full-width digits", "〒１００-０００１", {true, {}, {}, {}, {}, false}},
        {"too short", "〒100-001", {false, {}, {}, {}, {}, false}},
    });
}

// Returns the first outcome of the cases step, or null when the check did not run for that state.
// The pointer borrows from the outcome's shared pointer, so it is only valid while the outcomes
// vector lives.
const CasesShown* casesIn(const std::vector<EvaluatorOutcome>& outcomes) {
    for (const EvaluatorOutcome& outcome : outcomes) {
        if (outcome.step == Step::cases) return outcome.cases.get();
    }
    return nullptr;
}

// "✗ full-width digits|✓ ASCII digits|…": the rows as the list shows them.
std::string rowsOf(const CasesShown& shown) {
    std::string rows;
    // The separator goes only before the second and later rows, so rows "✗ a" then "✓ b" give "✗
    // a|✓ b". Rows keep the order the evaluator gave, which the expected strings show as failing
    // cases first.
    for (const CaseRow& row : shown.rows) rows += (rows.empty() ? "" : "|") + std::string(row.passed ? "✓ " : "✗ ") + row.name;
    return rows;
}

// One key typed into the Expression box: the name labels the test instance, and rows is the list
// expected once the key is checked.
struct Key {
    const char* name;
    const char* expression;
    const char* rows;  // after the key
};

// Lets gtest name a failing instance by its key instead of dumping the struct's bytes.
void PrintTo(const Key& key, std::ostream* out) { *out << key.name; }

class CasesOnEveryKey : public testing::TestWithParam<Key> {};

// The Text is fixed to one valid postcode, so only the expression decides the rows. The Result
// must still be the first outcome.
TEST_P(CasesOnEveryKey, FollowTheResultFailingFirst) {
    Evaluator evaluator([] {});
    evaluator.setCases(postcodeCases());
    evaluator.change(GetParam().expression, "〒100-0001");
    const auto outcomes = evaluator.waitAndTake(true);
    ASSERT_FALSE(outcomes.empty());
    EXPECT_EQ(outcomes[0].step, Step::result) << "the Result never waits for the cases";
    const CasesShown* shown = casesIn(outcomes);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(rowsOf(*shown), GetParam().rows);
}

// "too short" counts as passed whenever the expression rejects it, because its case expects no
// match. An invalid expression fails every case. The last argument names each instance after its
// key.
INSTANTIATE_TEST_SUITE_P(
    Keys, CasesOnEveryKey,
    testing::Values(Key{"asciiDigits", "〒[0-9]{3}-[0-9]{4}", "✗ full-width digits|✓ ASCII digits|✓ too short"},
                    Key{"anyDigits", "〒\\d{3}-\\d{4}", "✓ ASCII digits|✓ full-width digits|✓ too short"},
                    Key{"tooLoose", "〒\\d+-\\d+", "✗ too short|✓ ASCII digits|✓ full-width digits"},
                    Key{"invalid", "〒[0-9", "✗ ASCII digits|✗ full-width digits|✗ too short"}),
    [](const auto& info) { return std::string(info.param.name); });

// Walks through which changes bring back a cases outcome: a Text change does not, while a mode
// change, a new snapshot or closing does.
TEST(KeptCasesInTheEvaluator, AreCheckedAgainOnlyWhenTheExpressionModeOrCasesChange) {
    Evaluator evaluator([] {});
    evaluator.setCases(postcodeCases());
    evaluator.change("〒\\d{3}-\\d{4}", "x");
    ASSERT_NE(casesIn(evaluator.waitAndTake(true)), nullptr);
    evaluator.setText("〒100-0001");  // the Text plays no part in the cases
    EXPECT_EQ(casesIn(evaluator.waitAndTake(true)), nullptr);
    evaluator.change(std::nullopt, std::nullopt, ModeSettings{Mode::search, ""});
    EXPECT_NE(casesIn(evaluator.waitAndTake(true)), nullptr);
    evaluator.setCases(postcodeCases());  // a new snapshot: added to, opened
    EXPECT_NE(casesIn(evaluator.waitAndTake(true)), nullptr);
    evaluator.setCases(nullptr);  // closed
    EXPECT_EQ(casesIn(evaluator.waitAndTake(true)), nullptr);
}

// A check cancelled part-way through must not count as done. Otherwise the later expression change
// would be the only trigger, and its cases would be skipped.
TEST(KeptCasesInTheEvaluator, ACancelledCheckIsCheckedAgainForTheNextState) {
    // Slow cases: each runs (a+)+b into its work limit.
    auto slow = std::make_shared<std::vector<TestCase>>();
    for (int i = 0; i < 20; ++i) slow->push_back({"slow", std::string(30, 'a') + "c", {}});
    Evaluator evaluator([] {});
    evaluator.setCases(slow);
    evaluator.change("(a+)+b", "x");
    while (evaluator.evaluating()) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // into the cases
    evaluator.setText("y");  // cancels them; the expression is the same
    evaluator.setExpression("(a+)+c");
    const auto outcomes = evaluator.waitAndTake(true);
    const CasesShown* shown = casesIn(outcomes);
    ASSERT_NE(shown, nullptr) << "cancelled cases are checked for the next state, though only the Text changed first";
    EXPECT_EQ(shown->rows.size(), 20U);
    EXPECT_EQ(shown->failed, 0U);
}

// Each test gets its own temporary folder, named from the test name and a clock count so that runs
// do not collide. TearDown removes the folder and everything in it.
class KeptCasesFiles : public testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("tarnwick-kept-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                   std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    std::string path(const char* name) const { return (folder_ / name).string(); }
    static std::string bytesOf(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // Reads the whole file as bytes; a missing file reads as an empty string.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path folder_;
};

// A failed open must leave the earlier suite, its path and its cases in place. The next save must
// go to good.json and leave the broken file byte for byte.
TEST_F(KeptCasesFiles, AFileThatCannotBeReadLeavesTheOpenSuiteAndIsNeverSavedTo) {
    KeptCases kept;
    kept.add("〒100-0001", {true, {}, {}, {}, {}, false});
    std::string error;
    ASSERT_TRUE(kept.save("〒\\d+", {}, error, path("good.json"))) << error;
    std::ofstream(path("broken.json")) << "{\"tarnwick-cases\": 1,\n \"cases\": [";
    const std::string broken = bytesOf(path("broken.json"));
    EXPECT_FALSE(kept.openFile(path("broken.json"), error).has_value());
    EXPECT_NE(error.find("broken.json:2:"), std::string::npos) << error;
    EXPECT_EQ(kept.path(), path("good.json"));
    ASSERT_NE(kept.caseAt(0), nullptr);
    kept.add("〒1", {false, {}, {}, {}, {}, false});
    // With no path given, the save goes to the suite's current path, good.json.
    ASSERT_TRUE(kept.save("〒\\d+", {}, error)) << error;
    EXPECT_EQ(bytesOf(path("broken.json")), broken);
    const auto reread = common::readSuite(bytesOf(path("good.json")));
    ASSERT_TRUE(reread.suite.has_value());
    EXPECT_EQ(reread.suite->cases.size(), 2U);
    EXPECT_EQ(reread.suite->expression, "〒\\d+");
    EXPECT_FALSE(kept.modified());
}

// Both saves fail: one has no path yet, and the other names a folder that does not exist. Neither
// may clear the modified flag or take a path.
TEST_F(KeptCasesFiles, ASaveThatFailsKeepsTheCasesUnsaved) {
    KeptCases kept;
    kept.add("a", {true, {}, {}, {}, {}, false});
    std::string error;
    EXPECT_FALSE(kept.save("a", {}, error)) << "no file chosen yet";
    EXPECT_FALSE(kept.save("a", {}, error, path("no folder/cases.json")));
    EXPECT_TRUE(kept.modified());
    EXPECT_EQ(kept.path(), "");
    EXPECT_EQ(kept.title(), "Unsaved cases");
}

// The opened suite's expression, mode, format and options must come back whole. Adding a case
// marks the title with " *".
TEST_F(KeptCasesFiles, OpeningTakesTheSuitesSettings) {
    CaseSuite suite;
    suite.expression = "(\\d+)";
    suite.mode = SuiteMode::replace;
    suite.format = "<$1>";
    suite.options.syntax.icase = true;
    suite.cases.push_back({"one", "a1", {}});
    std::ofstream(path("replace.json")) << common::writeSuite(suite);
    KeptCases kept;
    std::string error;
    const auto opened = kept.openFile(path("replace.json"), error);
    ASSERT_TRUE(opened.has_value()) << error;
    EXPECT_EQ(modeOf(*opened), (ModeSettings{Mode::replace, "<$1>", suite.options}));
    EXPECT_EQ(kept.current("(\\d+)", modeOf(*opened)), suite);
    EXPECT_EQ(kept.title(), "replace.json");
    kept.add("b2", {});
    EXPECT_EQ(kept.title(), "replace.json *");
}

// Line breaks of both kinds, full-width digits, match options and an unsaved suite must round-trip
// to an equal session.
TEST(WindowSession, ReadsBackAsItWasKept) {
    WindowSession session;
    session.expression = "〒(\\d{3})";
    session.text = "line one\nline two\r\n〒１００";
    session.mode = {Mode::search, "", {}};
    session.mode.options.syntax.lines = LineRule::lineBreaks;
    session.mode.options.match.notBol = true;
    session.suitePath = "/home/user/postcodes.json";
    CaseSuite unsaved;
    unsaved.expression = session.expression;
    unsaved.cases.push_back({"Case 1", "〒100", {true, {{1, "100"}}, {}, {}, {}, false}});
    session.unsavedSuite = unsaved;
    const auto read = readSession(writeSession(session));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, session);
}

// Each of these inputs must give no session at all rather than a partial one. They run from empty
// or unfinished bytes to an unknown version and fields of the wrong kind.
TEST(WindowSession, WhatIsNoSessionIsAnEmptyStart) {
    for (const char* bytes : {"", "{", "[]", "{\"tarnwick-session\": 2}", "{\"tarnwick-session\": 1, \"text\": 3}",
                              "{\"tarnwick-session\": 1, \"window\": {}, \"text\": \"\"}"}) {
        EXPECT_FALSE(readSession(bytes).has_value()) << bytes;
    }
}

}  // namespace
}  // namespace tarnwick::app
