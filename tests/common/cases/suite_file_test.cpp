// The kept cases' file: every suite written reads back the same, and a file
// that is no suite says where and why, one row per fault.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "suite_file.h"

namespace tarnwick::common {
namespace {

// The three cases cover an expected match with groups 1 and 2, an expected non-match, and an empty
// text with every expectation left at its default.
CaseSuite postcodes() {
    CaseSuite suite;
    suite.expression = "〒([0-9]{3})-([0-9]{4})";
    suite.cases.push_back({"ASCII digits", "〒100-0001", {true, {{1, "100"}, {2, "0001"}}, {}, {}, {}, true}});
    suite.cases.push_back({"full-width digits", "〒１００-０００１", {false, {}, {}, {}, {}, false}});
    suite.cases.push_back({"nothing expected", "", {}});
    return suite;
}

CaseSuite searchWithEverything() {
    CaseSuite suite;
    // The raw string holds a double quote and a backslash, both of which the JSON writer has to
    // escape and the reader has to undo.
    suite.expression = R"((a)|(b)\s*"\\)";
    suite.mode = SuiteMode::search;
    suite.options.syntax.icase = true;
    suite.options.syntax.nosubs = true;
    suite.options.syntax.collate = true;
    suite.options.syntax.optimize = true;
    suite.options.syntax.lines = LineRule::lineBreaks;
    suite.options.match.notBol = true;
    suite.options.match.notEow = true;
    suite.options.lines = TextLines::joined;
    CaseExpectation expect;
    expect.matches = true;
    // 12,345,678,901 is above 4,294,967,295, so a count kept in 32 bits anywhere on the way would
    // not read back equal.
    expect.count = 12'345'678'901ULL;
    // Match 1 lists group 2 as nullopt, a group that took no part, which must stay distinct from
    // an empty string; match 20 holds a CR LF inside the group text.
    expect.listed = {{1, {{0, "a"}, {1, "a"}, {2, std::nullopt}}}, {20, {{2, "b\r\n"}}}};
    // The name and text mix CR LF, a lone LF and a trailing lone CR, which must all come back as
    // written, not normalised.
    suite.cases.push_back({"line breaks as written\r\n", "first\r\nsecond\nthird\r", expect});
    // The explicit length 10 keeps the NUL inside the text; the name carries a \x01 and a tab,
    // control characters the writer must escape.
    suite.cases.push_back({"control characters \x01\t", std::string("nul\0inside", 10), {}});
    return suite;
}

CaseSuite replaceWithFlags() {
    CaseSuite suite;
    suite.expression = "(\\d+)";
    suite.mode = SuiteMode::replace;
    // In C++ "\\n" is a backslash followed by n, so the format stored is those two characters, not
    // a newline.
    suite.format = "<$1>\\n";
    suite.options.syntax.lines = LineRule::textEnds;
    suite.options.format.sed = true;
    suite.options.format.noCopy = true;
    suite.options.format.firstOnly = true;
    suite.options.lines = TextLines::kept;
    suite.cases.push_back({"年", "令和7年", {true, {}, 1, {}, "<7>", false}});
    return suite;
}

CaseSuite emptyReplace() {
    CaseSuite suite;
    suite.mode = SuiteMode::replace;  // an empty format is still written: it is what a replace writes
    return suite;
}

struct RoundTrip {
    const char* name;
    CaseSuite (*suite)();
};

class SuiteFileRoundTrip : public testing::TestWithParam<RoundTrip> {};

// Besides equality after reading, writing the read suite again must give the same bytes, so the
// writer's output is stable, and it must end with a newline.
TEST_P(SuiteFileRoundTrip, WhatIsWrittenReadsBackTheSame) {
    const CaseSuite suite = GetParam().suite();
    const std::string written = writeSuite(suite);
    const SuiteRead read = readSuite(written);
    ASSERT_TRUE(read.suite.has_value()) << read.line << ":" << read.column << " " << read.reason << "\n" << written;
    EXPECT_EQ(*read.suite, suite) << written;
    EXPECT_EQ(writeSuite(*read.suite), written);
    EXPECT_EQ(written.back(), '\n');
}

INSTANTIATE_TEST_SUITE_P(Suites, SuiteFileRoundTrip,
                         testing::Values(RoundTrip{"postcodes", postcodes}, RoundTrip{"search", searchWithEverything},
                                         RoundTrip{"replace", replaceWithFlags}, RoundTrip{"emptyReplace", emptyReplace}),
                         [](const auto& info) { return std::string(info.param.name); });

// Group keys come out of order ("2" before "0") and are expected back sorted by number as {0,
// "x"}, {2, null}; with no "mode" key the suite is a match, and "text": "mode" maps to
// TextLines::modeDefault; "matches" is absent, so it stays unset rather than false.
TEST(SuiteFile, AHandWrittenSuiteReadsAsMeant) {
    // What the README shows a person writing: keys in any order, options by name, groups by number.
    const SuiteRead read = readSuite(R"({
  "cases": [
    {"name": "one", "text": "x\r\ny", "expect": {"groups": {"2": null, "0": "x"}, "listed": {"3": {"1": "y"}}}}
  ],
  "options": {"icase": true, "matchFlags": ["match_prev_avail", "match_not_bol"], "text": "mode"},
  "expression": "(x)(z)?",
  "tarnwick-cases": 1
})");
    ASSERT_TRUE(read.suite.has_value()) << read.reason;
    const CaseSuite& suite = *read.suite;
    EXPECT_EQ(suite.mode, SuiteMode::match);
    EXPECT_TRUE(suite.options.syntax.icase);
    EXPECT_TRUE(suite.options.match.notBol);
    EXPECT_TRUE(suite.options.match.prevAvail);
    EXPECT_EQ(suite.options.lines, TextLines::modeDefault);
    ASSERT_EQ(suite.cases.size(), 1U);
    EXPECT_EQ(suite.cases[0].text, "x\r\ny");
    const std::vector<GroupExpectation> groups{{0, "x"}, {2, std::nullopt}};
    EXPECT_EQ(suite.cases[0].expect.groups, groups);
    ASSERT_EQ(suite.cases[0].expect.listed.size(), 1U);
    EXPECT_EQ(suite.cases[0].expect.listed[0].match, 3U);
    EXPECT_FALSE(suite.cases[0].expect.matches.has_value());
}

// line and column are 1-based and point at the value or key the reader complains about, or at 1:1
// when a required key is missing from the object.
struct Fault {
    const char* name;
    const char* bytes;
    std::size_t line;
    std::size_t column;
    const char* reason;  // the start of the reason
};

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

class SuiteFileFault : public testing::TestWithParam<Fault> {};

TEST_P(SuiteFileFault, SaysWhereAndWhy) {
    const Fault& fault = GetParam();
    const SuiteRead read = readSuite(fault.bytes);
    EXPECT_FALSE(read.suite.has_value());
    // rfind from position 0 only succeeds at 0, so this checks that the reason begins with the
    // expected text and allows anything after it.
    EXPECT_EQ(read.reason.rfind(fault.reason, 0), 0U) << read.reason;
    EXPECT_EQ(read.line, fault.line) << read.reason;
    EXPECT_EQ(read.column, fault.column) << read.reason;
}

// Columns traced: in twoValues the second "{" sits at column 4; in badUtf8 the \xff byte follows
// 37 characters, so column 38; in anotherVersion the 2 is at column 20, the value rather than the
// key; in casesNotAList the "{" after "cases": is at column 50; missing keys report 1:1.
INSTANTIATE_TEST_SUITE_P(
    Files, SuiteFileFault,
    testing::Values(
        Fault{"empty", "", 1, 1, "not valid JSON"},
        Fault{"trailingComma", "{\"tarnwick-cases\": 1,\n \"cases\": [],\n}", 3, 1, "not valid JSON"},
        Fault{"cutShort", "{\"tarnwick-cases\": 1,\n \"expression\": \"〒", 2, 18, "not valid JSON"},
        Fault{"badUtf8", "{\"tarnwick-cases\": 1, \"expression\": \"\xff\"}", 1, 38, "not valid JSON"},
        Fault{"twoValues", "{} {}", 1, 4, "not valid JSON"},
        Fault{"notAnObject", "[1, 2]",
              1, 1, "the file must hold one object"},
        Fault{"noFormatKey", "{\"expression\": \"a\", \"cases\": []}", 1, 1, "this is no suite"},
        Fault{"anotherVersion", "{\"tarnwick-cases\": 2, \"cases\": []}", 1, 20, "a suite of another version"},
        Fault{"unknownKey", "{\"tarnwick-cases\": 1,\n \"expresion\": \"a\", \"cases\": []}", 2, 2, "unknown key \"expresion\""},
        Fault{"expressionMissing", "{\"tarnwick-cases\": 1, \"cases\": []}", 1, 1, "\"expression\" is missing"},
        Fault{"expressionNotText", "{\"tarnwick-cases\": 1,\n \"expression\": 3, \"cases\": []}", 2, 16, "\"expression\" must be text"},
        Fault{"badMode", "{\"tarnwick-cases\": 1, \"expression\": \"\",\n \"mode\": \"find\", \"cases\": []}", 2, 10,
              "\"mode\" must be"},
        Fault{"casesMissing", "{\"tarnwick-cases\": 1, \"expression\": \"\"}", 1, 1, "\"cases\" is missing"},
        Fault{"casesNotAList", "{\"tarnwick-cases\": 1, \"expression\": \"\", \"cases\": {}}", 1, 50, "\"cases\" must be a list"},
        Fault{"caseNotAnObject", "{\"tarnwick-cases\": 1, \"expression\": \"\", \"cases\": [{\"name\": \"a\", \"text\": \"\"},\n 7]}",
              2, 2, "a case must be an object"},
        Fault{"secondCaseWithoutText",
              "{\"tarnwick-cases\": 1, \"expression\": \"\", \"cases\": [\n{\"name\": \"a\", \"text\": \"\"},\n {\"name\": \"b\"}]}",
              3, 2, "\"text\" is missing"},
        Fault{"groupNotANumber",
              "{\"tarnwick-cases\": 1, \"expression\": \"\", \"cases\": [{\"name\": \"a\", \"text\": \"\",\n"
              " \"expect\": {\"groups\": {\"one\": \"x\"}}}]}",
              2, 24, "\"one\" is no number"},
        Fault{"groupWithALeadingZero",
              "{\"tarnwick-cases\": 1, \"expression\": \"\", \"cases\": [{\"name\": \"a\", \"text\": \"\",\n"
              " \"expect\": {\"groups\": {\"01\": \"x\"}}}]}",
              2, 24, "\"01\" is no number"},
        Fault{"groupNotText",
              "{\"tarnwick-cases\": 1, \"expression\": \"\", \"cases\": [{\"name\": \"a\", \"text\": \"\",\n"
              " \"expect\": {\"groups\": {\"1\": 1}}}]}",
              2, 29, "a group is text"},
        Fault{"negativeCount",
              "{\"tarnwick-cases\": 1, \"expression\": \"\", \"cases\": [{\"name\": \"a\", \"text\": \"\",\n"
              " \"expect\": {\"count\": -1}}]}",
              2, 22, "\"count\" must be a whole number"},
        Fault{"matchesNotABoolean",
              "{\"tarnwick-cases\": 1, \"expression\": \"\", \"cases\": [{\"name\": \"a\", \"text\": \"\",\n"
              " \"expect\": {\"matches\": \"yes\"}}]}",
              2, 24, "\"matches\" must be true or false"},
        Fault{"unknownMatchFlag", "{\"tarnwick-cases\": 1, \"expression\": \"\", \"cases\": [],\n \"options\": {\"matchFlags\": [\"match_nul\"]}}",
              2, 29, "unknown match flag \"match_nul\""},
        Fault{"unknownFormatFlag", "{\"tarnwick-cases\": 1, \"expression\": \"\", \"cases\": [],\n \"options\": {\"formatFlags\": [\"sed\"]}}",
              2, 30, "unknown format flag \"sed\""},
        Fault{"badLines", "{\"tarnwick-cases\": 1, \"expression\": \"\", \"cases\": [],\n \"options\": {\"lines\": \"all\"}}",
              2, 23, "\"lines\" must be"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwick::common
