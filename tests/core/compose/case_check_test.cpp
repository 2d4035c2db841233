// A kept case against its expression: one row per case, what the check says
// of it; and for every row, the answer kept as the expectation ("Add the
// Text as a case") passes, as the same text checked again must.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compose/case_check.h"
#include "text/text_conversion.h"

namespace tarnwick {
namespace {

// One case of the check: the mode, expression and text given to it, what it expects, and where the
// case should fail, the text the first failure message must start with. The format is used by the
// replace rows, and the options are copied into the suite.
struct Row {
    const char* name;
    SuiteMode mode;
    const char* expression;  // UTF-8
    const char* text;        // UTF-8, line breaks as written
    CaseExpectation expect;
    const char* failure = nullptr;  // the first failure's start; none where the case passes
    const char* format = "";
    RegexOptions options = {};
};

// Lets gtest name a failing row by its name instead of dumping its bytes.
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

RegexOptions icase() {
    RegexOptions options;
    options.syntax.icase = true;
    return options;
}

RegexOptions notBol() {
    RegexOptions options;
    options.match.notBol = true;
    return options;
}

// Each helper sets a single expectation (match or not, groups, count, listed matches, replaced
// text) and leaves the rest empty, with the last field false.
CaseExpectation matches(bool whether) { return {whether, {}, {}, {}, {}, false}; }
CaseExpectation groups(std::vector<GroupExpectation> groups) { return {{}, std::move(groups), {}, {}, {}, false}; }
CaseExpectation count(std::size_t n) { return {{}, {}, n, {}, {}, false}; }
CaseExpectation listed(std::vector<ListedExpectation> listed) { return {{}, {}, {}, std::move(listed), {}, false}; }
CaseExpectation replaced(const char* text) { return {{}, {}, {}, {}, text, false}; }

// Rows with a failure name the start of the first message, not all of it. For example, "a" against
// "ab" in match mode fails with a message starting "expected a match", because the whole text must
// match.
const Row rows[] = {
    {"postcodeWithAsciiDigits", SuiteMode::match, "〒[0-9]{3}-[0-9]{4}", "〒100-0001", matches(true)},
    {"fullWidthDigitsAreNoAsciiDigits", SuiteMode::match, "〒[0-9]{3}-[0-9]{4}", "〒１００-０００１", matches(false)},
    {"fullWidthDigitsAreDigits", SuiteMode::match, "〒\\d{3}-\\d{4}", "〒１００-０００１", matches(true)},
    {"expectedAMatch", SuiteMode::match, "〒[0-9]{3}-[0-9]{4}", "〒１００-０００１", matches(true),
     "expected a match, got none"},
    {"expectedNone", SuiteMode::match, "a+", "aaa", matches(false), "expected no match, got one"},
    {"theWholeTextMustMatch", SuiteMode::match, "a", "ab", matches(true), "expected a match"},
    {"linesAreJoinedInAMatch", SuiteMode::match, "ab", "a\r\nb", matches(true)},
    {"aGroupThatTookNoPart", SuiteMode::match, "(a)|(b)", "b", groups({{1, std::nullopt}, {2, "b"}})},
    {"aGroupExpectedThatTookNoPart", SuiteMode::match, "(a)|(b)", "b", groups({{1, "a"}}),
     "group 1: expected «a», got none"},
    {"aGroupWithAnotherText", SuiteMode::match, "(\\d+)年", "２０２６年", groups({{1, "2026"}}),
     "group 1: expected «2026», got «２０２６»"},
    {"groupsOfNoMatch", SuiteMode::match, "(a)", "b", groups({{1, "a"}}), "expected groups, got no match"},
    {"groupsNotCheckedWhereNoMatchIsExpected", SuiteMode::match, "(a)", "b", {false, {{1, "a"}}, {}, {}, {}, false}},
    {"aGroupPastTheLastOne", SuiteMode::match, "(a)", "a", groups({{5, std::nullopt}})},
    {"icaseFromTheSuite", SuiteMode::match, "tarnwick", "TARNWICK", matches(true), nullptr, "", icase()},
    {"anInvalidExpressionFailsEveryCase", SuiteMode::match, "(", "", matches(false), "Invalid"},
    {"searchCounts", SuiteMode::search, "[0-9]+", "1 22 333", count(3)},
    {"searchCountsOtherwise", SuiteMode::search, "[0-9]+", "1 22 333", count(2), "expected 2 matches, got 3"},
    {"searchKeepsTheLines", SuiteMode::search, "^x", "x\nx\r\nx", count(3)},
    {"aListedMatchsGroups", SuiteMode::search, "(\\w)(\\d)", "a1 b2", listed({{2, {{1, "b"}, {2, "2"}}}})},
    {"aListedMatchOtherwise", SuiteMode::search, "(\\w)(\\d)", "a1 b2", listed({{1, {{1, "b"}}}}),
     "match 1, group 1: expected «b», got «a»"},
    {"aListedMatchThatIsNot", SuiteMode::search, "\\d", "1", listed({{2, {{0, "2"}}}}),
     "match 2: expected, got no such match"},
    {"notBolFromTheSuite", SuiteMode::search, "^a", "aa", count(0), nullptr, "", notBol()},
    {"searchFindsNone", SuiteMode::search, "z", "abc", matches(true), "expected a match, got none"},
    {"replaced", SuiteMode::replace, "(\\d+)", "a1\nb22", replaced("a<1>\nb<22>"), nullptr, "<$1>"},
    {"replacedComparesLineBreaksAsLineFeeds", SuiteMode::replace, "b", "a\r\nb", replaced("a\nc"), nullptr, "c"},
    {"replacedOtherwise", SuiteMode::replace, "\\d", "令和7年", replaced("令和八年"), "the replaced text: expected «令和八年», got «令和8年»",
     "8"},
    {"replaceCounts", SuiteMode::replace, "\\d", "1２3", count(3), nullptr, "_"},
};

// The fixture turns a row into a suite and checks one case against it.
class CaseCheck : public testing::TestWithParam<Row> {
protected:
    // Both tests build their suite here, so the answer kept by the second test is checked again
    // under the same mode, format and options.
    CaseSuite suiteOf(const Row& row) const {
        CaseSuite suite;
        suite.expression = row.expression;
        suite.mode = row.mode;
        suite.format = row.format;
        suite.options = row.options;
        return suite;
    }
    // The UTF-8 expression is converted to code page 932 and prepared with the suite's syntax
    // options before checkCase runs. An expression that fails to compile still reaches checkCase;
    // the "(" row expects it to fail with a message starting "Invalid".
    CaseVerdict check(const CaseSuite& suite, const TestCase& testCase) const {
        const auto prepared =
            PreparedExpression::prepare(utf8ToCodePage932(suite.expression), nullptr, suite.options.syntax);
        return checkCase(*prepared, suite, testCase);
    }
};

// Every verdict must report what it got. A row with no failure must pass with no messages.
// Otherwise the first message must start with the row's text and also appear in the case summary.
TEST_P(CaseCheck, SaysWhatTheCaseMissed) {
    const Row& row = GetParam();
    const TestCase testCase{row.name, row.text, row.expect};
    const CaseVerdict verdict = check(suiteOf(row), testCase);
    EXPECT_FALSE(verdict.got.empty());
    if (row.failure == nullptr) {
        EXPECT_TRUE(verdict.passed) << caseSummary(testCase, verdict);
        EXPECT_TRUE(verdict.failures.empty());
    } else {
        EXPECT_FALSE(verdict.passed);
        ASSERT_FALSE(verdict.failures.empty());
        // rfind with position 0 tests for a prefix: "expected a match" passes against "expected a
        // match, got none".
        EXPECT_EQ(verdict.failures[0].rfind(row.failure, 0), 0U) << verdict.failures[0];
        EXPECT_NE(caseSummary(testCase, verdict).find(verdict.failures[0]), std::string::npos);
    }
}

// The case is first checked with an empty expectation. Its answer, gives, is then kept as the
// expectation and checked again; that must pass and give the same answer. An expression that does
// not compile has no answer that passes.
TEST_P(CaseCheck, TheAnswerKeptAsACasePasses) {
    const Row& row = GetParam();
    const CaseSuite suite = suiteOf(row);
    const CaseVerdict first = check(suite, {row.name, row.text, {}});
    const TestCase kept{row.name, row.text, first.gives};
    const CaseVerdict again = check(suite, kept);
    if (first.status == MatchStatus::invalid) {
        EXPECT_FALSE(again.passed);  // an expression that cannot be compiled keeps nothing that passes
        return;
    }
    EXPECT_TRUE(again.passed) << caseSummary(kept, again);
    // For any compiled expression the answer must at least say whether the text matches, so a kept
    // case always expects something.
    ASSERT_TRUE(first.gives.matches.has_value());
    EXPECT_EQ(again.gives, first.gives);
}

// Each instance takes its row's name, so row names must be unique and usable as gtest identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, CaseCheck, testing::ValuesIn(rows),
                         [](const auto& info) { return std::string(info.param.name); });

// The cancel flag is already set before the call. checkCase must therefore throw MatchCancelled
// instead of working through the nested repetition on 200 'a's that has no "b" to end it.
TEST(CaseCheck, ACancelledCheckStops) {
    CaseSuite suite;
    suite.expression = "(a+)+b";
    const std::string text(200, 'a');
    const auto prepared = PreparedExpression::prepare(utf8ToCodePage932(suite.expression));
    const std::atomic<bool> cancelled{true};
    EXPECT_THROW(checkCase(*prepared, suite, {"slow", text, matches(true)}, &cancelled), MatchCancelled);
}

}  // namespace
}  // namespace tarnwick
