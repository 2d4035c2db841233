// A suite's cases with the libraries asked: a case that asks them to agree
// fails where libstdc++ or libc++ answers otherwise, and only then.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "case_runner.h"

namespace tarnwick::common {
namespace {

struct Row {
    const char* name;
    SuiteMode mode;
    const char* expression;
    const char* text;
    bool librariesAgree;  // the case asks it
    bool passesWithLibraries;  // where libstdc++'s \d takes ASCII digits only, as glibc's does
    const char* format = "";
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class CaseRunner : public testing::TestWithParam<Row> {};

TEST_P(CaseRunner, FailsWhereTheLibrariesAnswerOtherwise) {
    const Row& row = GetParam();
    CaseSuite suite;
    suite.expression = row.expression;
    suite.mode = row.mode;
    suite.format = row.format;
    CaseExpectation expect;
    expect.librariesAgree = row.librariesAgree;
    suite.cases.push_back({"asked", row.text, expect});
    suite.cases.push_back({"not asked", row.text, {}});

    // MinGW's libstdc++ asks the C runtime, whose \d takes «１» too (and it has no libc++ beside it).
    const bool fullWidthIsADigit = std::regex_match(L"\xFF11", std::wregex(L"\\d"));
    const bool passes = row.passesWithLibraries || fullWidthIsADigit;
    const auto withLibraries = runCases(suite, true);
    ASSERT_EQ(withLibraries.size(), 2U);
    EXPECT_EQ(withLibraries[0].passed, passes);
    if (!passes) {
        ASSERT_FALSE(withLibraries[0].failures.empty());
        EXPECT_NE(withLibraries[0].failures.back().find("libstdc++"), std::string::npos) << withLibraries[0].failures.back();
    }
    EXPECT_TRUE(withLibraries[1].passed);
    for (const CaseVerdict& verdict : runCases(suite, false)) EXPECT_TRUE(verdict.passed);
}

INSTANTIATE_TEST_SUITE_P(
    Suites, CaseRunner,
    testing::Values(Row{"asciiDigitsAgree", SuiteMode::match, "〒[0-9]{3}-[0-9]{4}", "〒100-0001", true, true},
                    Row{"fullWidthDigitsDoNot", SuiteMode::match, "〒\\d{3}-\\d{4}", "〒１００-０００１", true, false},
                    Row{"notAskedIsNotChecked", SuiteMode::match, "〒\\d{3}-\\d{4}", "〒１００-０００１", false, true},
                    Row{"aSearchThatDiffers", SuiteMode::search, "\\d", "1２3", true, false},
                    Row{"aReplaceThatAgrees", SuiteMode::replace, "[0-9]", "1２3", true, true, "<$&>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CaseRunnerCancel, ACancelledRunStops) {
    CaseSuite suite;
    suite.expression = "(a+)+b";
    suite.cases.push_back({"slow", std::string(100, 'a'), {}});
    const std::atomic<bool> cancelled{true};
    EXPECT_THROW(runCases(suite, true, &cancelled), MatchCancelled);
}

}  // namespace
}  // namespace tarnwick::common
