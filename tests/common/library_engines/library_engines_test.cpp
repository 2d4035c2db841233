#include "library_engines.h"

#include <gtest/gtest.h>

#include <set>

#include "compose/regex_service.h"
#include "compose/search_service.h"
#include "direct_answers.h"
#include "libcxx_client.h"
#include "text/text_conversion.h"

namespace tarnwick::common {
namespace {

using testing::agreesWithResult;
using testing::describeAnswer;
using testing::directLibcxx;
using testing::directLibstdcxx;
using testing::sameAnswer;

struct Difference {
    const char* kind;
    std::string expression;  // UTF-8
    std::string text;        // UTF-8, no line breaks
    LibraryTask task;
    std::set<std::string> differing;  // the libraries whose answer is not the Result's
};

// One row per kind of difference found between the Result and the libraries.
const std::vector<Difference> knownDifferences = {
    {"captures in a repetition are not reset (libc++ resets them)", "(?:(a)|b)*", "ab", LibraryTask::match, {"libc++"}},
    {"... nor in a search", "((a)|b)+", "ab", LibraryTask::search, {"libc++"}},
    {"an empty pass of a repetition is taken", "(a|)+", "a", LibraryTask::match, {"libstdc++", "libc++"}},
    {"... and sets the group", "(a*)*", "", LibraryTask::match, {"libstdc++", "libc++"}},
    {"... and sets the group", "(a?)*", "aa", LibraryTask::match, {"libstdc++", "libc++"}},
    {"a back reference to a group that took no part fails", "(?:(a)|b)\\1", "b", LibraryTask::match, {"libstdc++", "libc++"}},
    {"... in every match of a search", "(?:(a)|b)\\1", "bab", LibraryTask::search, {"libstdc++", "libc++"}},
    {"another error code", "\\p{Han}", "a", LibraryTask::match, {"libc++"}},
    {"another error code from each", "(?<=a)b", "b", LibraryTask::match, {"libstdc++", "libc++"}},
    {"a reversed range accepted", "[z-a]", "a", LibraryTask::match, {"libc++"}},
    {"a repeated repetition accepted", "a{2}{3}", "aaaaaa", LibraryTask::match, {"libstdc++"}},
    {"\\d takes ASCII digits only", "\\d", "３", LibraryTask::match, {"libstdc++", "libc++"}},
    {"\\w takes no kana", "\\w+", "あい", LibraryTask::match, {"libstdc++", "libc++"}},
    {"\\s takes no ideographic space", "a\\sb", "a　b", LibraryTask::match, {"libstdc++", "libc++"}},
    {"[[:alpha:]] takes no kana", "[[:alpha:]]", "あ", LibraryTask::match, {"libstdc++", "libc++"}},
    {"... so a search finds fewer matches", "\\d+", "1２3", LibraryTask::search, {"libstdc++", "libc++"}},
    {"... and a replacement replaces less", "\\d", "1２", LibraryTask::replace, {"libstdc++", "libc++"}},
};

std::string libcxxDirect() { return TARNWICK_LIBCXX_DIRECT; }

LibraryRequest requestOf(const Difference& row) {
    const JoinedText joined = joinLineBreaks(utf8ToCodePage932(row.text));
    return libraryRequest(utf8ToCodePage932(row.expression), joined, row.task, utf8ToCodePage932("<$&>"));
}

std::vector<LibraryVerdict> verdictsOf(const Difference& row, const std::vector<LibraryAnswer>& direct) {
    const NarrowText expression = utf8ToCodePage932(row.expression);
    const JoinedText joined = joinLineBreaks(utf8ToCodePage932(row.text));
    std::vector<LibraryVerdict> verdicts;
    switch (row.task) {
    case LibraryTask::match: {
        const MatchOutcome result = matchGroups(expression, joined.text, NoMatchHint::none);
        verdicts = matchVerdicts(expression, joined, result);
        for (std::size_t i = 0; i < direct.size(); ++i) {
            EXPECT_EQ(verdicts[i].differs, !agreesWithResult(direct[i], result)) << row.expression << " " << verdicts[i].library;
        }
        break;
    }
    case LibraryTask::search: {
        const SearchOutcome result = searchJoined(expression, joined);
        verdicts = searchVerdicts(expression, joined, result);
        for (std::size_t i = 0; i < direct.size(); ++i) {
            EXPECT_EQ(verdicts[i].differs, !agreesWithResult(direct[i], result)) << row.expression << " " << verdicts[i].library;
        }
        break;
    }
    default: {
        const ReplaceOutcome result = replaceJoined(expression, utf8ToCodePage932("<$&>"), joined);
        verdicts = replaceVerdicts(expression, utf8ToCodePage932("<$&>"), joined, false, result);
        for (std::size_t i = 0; i < direct.size(); ++i) {
            EXPECT_EQ(verdicts[i].differs, !agreesWithResult(direct[i], result)) << row.expression << " " << verdicts[i].library;
        }
        break;
    }
    }
    return verdicts;
}

// Each answer Tarnwick reports is the library's own, called directly; each
// row's libraries differ from the Result, and the clause names them.
TEST(LibraryEngines, EachKnownDifferenceIsReportedAsTheLibraryGivesIt) {
    std::vector<LibraryRequest> requests;
    for (const Difference& row : knownDifferences) requests.push_back(requestOf(row));
    const std::vector<LibraryAnswer> libcxx = directLibcxx(libcxxDirect(), requests);
    for (std::size_t r = 0; r < knownDifferences.size(); ++r) {
        const Difference& row = knownDifferences[r];
        ::testing::internal::CaptureStdout();  // an invalid expression's report line
        const std::vector<LibraryAnswer> direct = {directLibstdcxx(requests[r]), libcxx[r]};
        const std::vector<LibraryVerdict> verdicts = verdictsOf(row, direct);
        ::testing::internal::GetCapturedStdout();
        ASSERT_EQ(verdicts.size(), 2u);
        std::set<std::string> differing;
        for (std::size_t i = 0; i < verdicts.size(); ++i) {
            EXPECT_TRUE(sameAnswer(verdicts[i].answer, direct[i]))
                << row.kind << ": " << row.expression << " on " << row.text << ", " << verdicts[i].library
                << "\n reported " << describeAnswer(verdicts[i].answer) << "\n direct   " << describeAnswer(direct[i]);
            if (verdicts[i].differs) differing.insert(verdicts[i].library);
            if (verdicts[i].differs) {
                EXPECT_NE(differenceClause(verdicts).find(verdicts[i].clause), std::string::npos) << row.expression;
            } else {
                EXPECT_EQ(verdicts[i].clause, "") << row.expression;
            }
        }
        EXPECT_EQ(differing, row.differing) << row.kind << ": " << row.expression << " on " << row.text << "\n"
                                            << differenceClause(verdicts);
    }
}

TEST(LibraryEngines, AllAgreeingAddsNoClause) {
    ::testing::internal::CaptureStdout();
    const JoinedText joined = joinLineBreaks("abc");
    for (const char* expression : {"a(b)c", "[a-c]+", "(", "x"}) {
        const MatchOutcome result = matchGroups(expression, joined.text, NoMatchHint::none);
        const auto verdicts = matchVerdicts(expression, joined, result);
        EXPECT_EQ(differenceClause(verdicts), "") << expression;
        EXPECT_NE(librariesInFull(verdicts).find("libstdc++: "), std::string::npos);
    }
    ::testing::internal::GetCapturedStdout();
}

// A stop inside either library is an answer, the Result untouched; a cancel ends the run.
TEST(LibraryEngines, AStopIsAnAnswerAndACancelEndsTheRun) {
    const LibraryRequest request{L"(?:a|(?=a))*b", std::wstring(40, L'a'), LibraryTask::match, {}};
    MatchLimits limits = limitsFor(request.text.size());
    const LibraryAnswer stopped = askEachLibrary(request, limits)[0].answer;
    EXPECT_EQ(stopped.status, LibraryStatus::stopped);
    EXPECT_EQ(stopped.error, PatternError::complexity);

    // libc++ holds a state for each character .* has passed: a long text reaches the states' limit.
    const LibraryRequest deep{L".*", std::wstring(1'100'000, L'a'), LibraryTask::match, {}};
    const LibraryAnswer held = askLibcxx(deep, limitsFor(deep.text.size()));
    if (held.status != LibraryStatus::unavailable) {
        EXPECT_EQ(held.status, LibraryStatus::stopped);
        EXPECT_EQ(held.error, PatternError::stack);
    }

    const std::atomic<bool> cancelled{true};
    limits.cancel = &cancelled;
    const LibraryRequest runaway{L"(?:a|(?=a))*(?:a|(?=a))*b", std::wstring(30, L'a'), LibraryTask::search, {}};
    EXPECT_THROW(askEachLibrary(runaway, limits), MatchCancelled);
    EXPECT_THROW(askLibcxx(runaway, limits), MatchCancelled);
}

// libc++'s states are counted as it holds them: a vector that moves them into
// a larger buffer makes no new ones, so a text whose states stay under the
// limit is answered, whatever the vector's growth (it stopped at 12 when each
// move counted as a new state).
TEST(LibraryEngines, MovingTheStatesIsNoStop) {
    struct Row {
        std::size_t characters;
        LibraryStatus status;
    };
    for (const Row& row : {Row{600'000, LibraryStatus::matched}, Row{900'000, LibraryStatus::matched},
                           Row{1'100'000, LibraryStatus::stopped}}) {
        const LibraryRequest request{L".*", std::wstring(row.characters, L'a'), LibraryTask::match, {}};
        const LibraryAnswer answer = askLibcxx(request, limitsFor(request.text.size()));
        if (answer.status == LibraryStatus::unavailable) GTEST_SKIP() << answer.why;
        EXPECT_EQ(answer.status, row.status) << row.characters;
    }
}

// Each of a replacement's two passes (counting, then std::regex_replace) has
// the whole work limit: a limit that one pass fits in answers, as the library
// alone would.
TEST(LibraryEngines, EachPassOfAReplacementHasTheWholeLimit) {
    const LibraryRequest request{L"(a|b)*c", std::wstring(2'000, L'a') + L"c", LibraryTask::replace, L"<$&>"};
    const LibraryAnswer free = askLibcxx(request, limitsFor(request.text.size()));
    if (free.status == LibraryStatus::unavailable) GTEST_SKIP() << free.why;
    ASSERT_EQ(free.status, LibraryStatus::matched);
    // Three quarters of both passes' steps: more than one pass takes, less than both.
    MatchLimits tight = limitsFor(request.text.size());
    tight.steps = free.steps * 3 / 4;
    const LibraryAnswer answer = askLibcxx(request, tight);
    EXPECT_EQ(answer.status, LibraryStatus::matched);
    EXPECT_EQ(answer.replaced, free.replaced);
}

}  // namespace
}  // namespace tarnwick::common
