// The options a program passes, as the Result gives them and as libstdc++'s
// own std::wregex answers the same call: a table, one row per case. Where
// libstdc++ answers otherwise the row says what it answers: by design (its
// classic locale folds ASCII only; it has no line-feed rule of ^ and $) or by
// a fault of its own (match_not_bol and match_not_bow wherever its search
// starts, not only at the text's start).

#include <gtest/gtest.h>

#include <locale>
#include <string>
#include <vector>

#include "compose/library_comparison.h"
#include "compose/match_steps.h"
#include "compose/search_service.h"
#include "match/libstdcxx_engine.h"
#include "text/text_conversion.h"

namespace tarnwick {
namespace {

enum class Ask { match, search, replace };

struct Row {
    const char* name;
    Ask ask;
    const char* expression;  // UTF-8
    const char* text;        // UTF-8; its line breaks as written
    RegexOptions options;
    const char* result;      // the answer, as answerOf writes it
    const char* libstdcxx = nullptr;  // where it answers otherwise: its answer
    const char* format = "<$&>";
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

std::string joinedGroups(const std::vector<std::string>& groups) {
    std::string out;
    for (const std::string& group : groups) out += (out.empty() ? "" : "|") + group;
    return "[" + out + "]";
}

std::string textOf(std::wstring_view text, const std::optional<GroupSpan>& span) {
    return span ? codePage932ToUtf8(toNarrowString(text.data() + span->start, span->end - span->start)) : "-";
}

// The Result's answer: "match [a|b]", "no match", "invalid 3", "search [a];[b]", "replace <a>b".
std::string answerOf(const Row& row) {
    const bool searching = row.ask != Ask::match;
    const NarrowText text = utf8ToCodePage932(row.text);
    const JoinedText prepared = keepsLines(row.options.lines, searching) ? keepLines(text) : joinLineBreaks(text);
    const auto expression = PreparedExpression::prepare(utf8ToCodePage932(row.expression), nullptr, row.options.syntax);
    if (!expression->valid()) return "invalid " + std::to_string(static_cast<int>(expression->error()->code()));
    switch (row.ask) {
        case Ask::match: {
            const MatchOutcome outcome = matchStep(*expression, prepared, NoMatchHint::none, nullptr, PartText::whole,
                                                   row.options.match);
            if (outcome.status != MatchStatus::matched) return "no match";
            std::vector<std::string> groups;
            for (const auto& span : outcome.spans) groups.push_back(textOf(prepared.wide.view(), span));
            return std::string("match ").append(joinedGroups(groups));
        }
        case Ask::search: {
            const SearchOutcome outcome = searchPrepared(*expression, prepared, nullptr, listedMatchesLimit, row.options.match);
            std::string out = "search";
            for (const ListedMatch& match : outcome.matches) {
                std::vector<std::string> groups;
                for (const auto& span : match.spans) {
                    groups.push_back(span ? textOf(prepared.wide.view(), GroupSpan{span->start, span->end}) : "-");
                }
                out += out == "search" ? " " : ";";
                out += joinedGroups(groups);
            }
            return out;
        }
        case Ask::replace: {
            const ReplaceOutcome outcome =
                replacePrepared(*expression, utf8ToCodePage932(row.format), prepared, ReplaceScope::every, nullptr,
                                row.options.format, row.options.match);
            return "replace " + codePage932ToUtf8(outcome.text);
        }
    }
    return {};
}

// libstdc++'s own answer to the same call, in the same words.
std::string libstdcxxAnswerOf(const Row& row) {
    const bool searching = row.ask != Ask::match;
    const NarrowText text = utf8ToCodePage932(row.text);
    const JoinedText prepared = keepsLines(row.options.lines, searching) ? keepLines(text) : joinLineBreaks(text);
    const LibraryTask task = row.ask == Ask::match ? LibraryTask::match : row.ask == Ask::search ? LibraryTask::search
                                                                                                 : LibraryTask::replace;
    const LibraryRequest request = libraryRequest(toWideString(utf8ToCodePage932(row.expression)), prepared.wide, task,
                                                  toWideString(utf8ToCodePage932(row.format)), row.options);
    const LibraryAnswer answer = askLibstdcxx(request, limitsFor(request.text.size()));
    if (answer.status == LibraryStatus::invalid) return "invalid " + std::to_string(static_cast<int>(answer.error));
    const std::wstring_view wide = prepared.wide.view();
    switch (row.ask) {
        case Ask::match: {
            if (answer.status != LibraryStatus::matched) return "no match";
            std::vector<std::string> groups;
            for (const auto& span : answer.groups) groups.push_back(textOf(wide, span));
            return std::string("match ").append(joinedGroups(groups));
        }
        case Ask::search: {
            std::string out = "search";
            for (const GroupSpans& match : answer.matches) {
                std::vector<std::string> groups;
                for (const auto& span : match) groups.push_back(textOf(wide, span));
                out += out == "search" ? " " : ";";
                out += joinedGroups(groups);
            }
            return out;
        }
        case Ask::replace: return "replace " + codePage932ToUtf8(toNarrowString(answer.replaced));
    }
    return {};
}

RegexOptions icase() {
    RegexOptions options;
    options.syntax.icase = true;
    return options;
}
RegexOptions lines(LineRule rule) {
    RegexOptions options;
    options.syntax.lines = rule;
    return options;
}
RegexOptions flags(MatchFlags match, LineRule rule = LineRule::textEnds) {
    RegexOptions options;
    options.match = match;
    options.syntax.lines = rule;
    return options;
}
RegexOptions withFormat(FormatFlags format) {
    RegexOptions options;
    options.format = format;
    return options;
}
RegexOptions nosubs() {
    RegexOptions options;
    options.syntax.nosubs = true;
    return options;
}
MatchFlags flag(bool MatchFlags::*member) {
    MatchFlags f;
    f.*member = true;
    return f;
}

// libstdc++'s answer where its classic locale folds ASCII alone (glibc's);
// MinGW's folds through the C runtime's towlower, which the conversions'
// Japanese locale makes fold as this engine does: asked when the row runs.
constexpr const char* noMatchWhereAsciiOnly = "no match, where the classic locale folds ASCII only";
// The same where towlower gives ς and Σ one lower case: the C runtime's keeps ς as it is.
constexpr const char* noMatchUnlessSigmasFold = "no match, where ς and Σ fold apart";

const char* libstdcxxExpected(const Row& row) {
    const auto& classic = std::use_facet<std::ctype<wchar_t>>(std::locale::classic());
    if (row.libstdcxx == noMatchUnlessSigmasFold) {
        return classic.tolower(L'\u03A3') == classic.tolower(L'\u03C2') ? row.result : "no match";
    }
    if (row.libstdcxx != noMatchWhereAsciiOnly) return row.libstdcxx != nullptr ? row.libstdcxx : row.result;
    return classic.tolower(L'\uFF21') == L'\uFF41' ? row.result : "no match";
}

class Options : public testing::TestWithParam<Row> {};

TEST_P(Options, TheResultAndLibstdcxx) {
    const Row& row = GetParam();
    EXPECT_EQ(answerOf(row), row.result);
    EXPECT_EQ(libstdcxxAnswerOf(row), libstdcxxExpected(row));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Options,
    testing::Values(
        // icase folds what the code page holds that has a case; libstdc++'s classic locale folds ASCII only.
        Row{"icaseAscii", Ask::match, "aBc", "AbC", icase(), "match [AbC]"},
        Row{"icaseFullwidth", Ask::match, "ａｂｃ", "ＡＢＣ", icase(), "match [ＡＢＣ]", noMatchWhereAsciiOnly},
        Row{"icaseFullwidthRange", Ask::match, "[Ａ-Ｚ]+", "ａｂ", icase(), "match [ａｂ]",
            noMatchWhereAsciiOnly},
        Row{"icaseGreek", Ask::match, "σ", "Σ", icase(), "match [Σ]", noMatchWhereAsciiOnly},
        Row{"icaseFinalSigma", Ask::match, "\\u03C2", "Σ", icase(), "match [Σ]", noMatchUnlessSigmasFold},
        Row{"icaseCyrillic", Ask::match, "жё", "ЖЁ", icase(), "match [ЖЁ]", noMatchWhereAsciiOnly},
        Row{"icaseRoman", Ask::match, "ⅰ", "Ⅰ", icase(), "match [Ⅰ]", noMatchWhereAsciiOnly},
        Row{"icaseKanaHasNoCase", Ask::match, "あ", "ア", icase(), "no match"},
        Row{"icaseHalfwidthKana", Ask::match, "ア", "ｱ", icase(), "no match"},
        Row{"icaseBackReference", Ask::match, "([a-c])\\1", "Bb", icase(), "match [Bb|B]"},
        Row{"icaseLowerClass", Ask::match, "[[:lower:]]+", "aB", icase(), "match [aB]"},
        Row{"icaseSearch", Ask::search, "ab", "AB ab aB", icase(), "search [AB];[ab];[aB]"},
        // The line rule of ^ and $, the lines kept in a search.
        Row{"lineFeedsAfterLf", Ask::search, "^\\d", "a\n2", lines(LineRule::lineFeeds), "search [2]", "search"},
        Row{"lineFeedsNotAfterCr", Ask::search, "^\\d", "a\r1", lines(LineRule::lineFeeds), "search"},
        Row{"multilineAfterCr", Ask::search, "^\\d", "a\r1", lines(LineRule::lineBreaks), "search [1]"},
        Row{"multilineAfterLf", Ask::search, "^\\d", "a\n2", lines(LineRule::lineBreaks), "search [2]"},
        Row{"multilineAfterCrLf", Ask::search, "^\\d", "a\r\n3", lines(LineRule::lineBreaks), "search [3]"},
        Row{"multilineDollarBeforeCr", Ask::search, "\\d$", "1\r2", lines(LineRule::lineBreaks), "search [1];[2]"},
        Row{"textEndsOnly", Ask::search, "^\\d", "1\n2", lines(LineRule::textEnds), "search [1]"},
        Row{"textEndsWholeText", Ask::match, "a$\\nb", "a\nb", lines(LineRule::textEnds), "no match"},
        // The match flags.
        Row{"notEol", Ask::search, "a$", "a", flags(flag(&MatchFlags::notEol)), "search"},
        Row{"notEolAtALineFeed", Ask::search, "a$", "a\na", flags(flag(&MatchFlags::notEol), LineRule::lineBreaks),
            "search [a]"},
        Row{"notBol", Ask::match, "^a", "a", flags(flag(&MatchFlags::notBol)), "no match"},
        Row{"notBow", Ask::search, "\\ba", "a", flags(flag(&MatchFlags::notBow)), "search"},
        // libstdc++ applies match_not_bol and match_not_bow wherever its search starts,
        // not at the text's start alone (the standard's [first, first)).
        Row{"notBolInTheMiddle", Ask::search, "^b", "a\nb", flags(flag(&MatchFlags::notBol), LineRule::lineBreaks),
            "search [b]", "search"},
        Row{"notBowInTheMiddle", Ask::search, "\\bb", "a b", flags(flag(&MatchFlags::notBow)), "search [b]", "search"},
        Row{"notEow", Ask::search, "a\\b", "a", flags(flag(&MatchFlags::notEow)), "search"},
        Row{"prevAvail", Ask::search, "^a|\\bb", "ab b", flags(flag(&MatchFlags::prevAvail)), "search [b]"},
        Row{"continuous", Ask::search, "b", "ab", flags(flag(&MatchFlags::continuous)), "search"},
        Row{"continuousFromTheStart", Ask::search, "a", "aab", flags(flag(&MatchFlags::continuous)), "search [a];[a]"},
        Row{"notNull", Ask::search, "a*", "baab", flags(flag(&MatchFlags::notNull)), "search [aa]"},
        Row{"notNullWholeEmpty", Ask::match, "a*", "", flags(flag(&MatchFlags::notNull)), "no match"},
        // The format flags, and nosubs.
        Row{"formatSed", Ask::replace, "(\\d)", "a1", withFormat({true, false, false}), "replace a<11>", nullptr,
            "<\\1&>"},
        Row{"formatNoCopy", Ask::replace, "\\d", "a1b2", withFormat({false, true, false}), "replace <1><2>"},
        Row{"formatFirstOnly", Ask::replace, "\\d", "a1b2", withFormat({false, false, true}), "replace a<1>b2"},
        Row{"nosubsGivesTheMatchAlone", Ask::match, "(a)(b)", "ab", nosubs(), "match [ab]"},
        Row{"nosubsBackReference", Ask::match, "(a)\\1", "aa", nosubs(), "invalid 3"},
        Row{"nosubsFormat", Ask::replace, "(a)", "ab", nosubs(), "replace <>b", nullptr, "<$1>"}),
    [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwick
