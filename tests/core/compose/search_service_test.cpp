#include "compose/search_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compose/regex_service.h"
#include "text/text_conversion.h"

namespace tarnwick {
namespace {

// A match written as "start-end:[group0][group1]…", "-" for a group that took no part.
std::string written(const ListedMatch& match) {
    std::string out = std::to_string(match.spans[0]->start);
    out.append("-").append(std::to_string(match.spans[0]->end)).append(":");
    for (std::size_t i = 0; i < match.groups.size(); ++i) {
        out.append("[").append(match.spans[i] ? codePage932ToUtf8(match.groups[i]) : std::string("-")).append("]");
    }
    return out;
}

std::vector<std::string> searched(const std::string& expression, const std::string& text, bool raw = false) {
    const NarrowText narrow = utf8ToCodePage932(text);
    const JoinedText joined = raw ? joinLineBreaks(narrow) : joinUserLines(narrow);
    const SearchOutcome outcome = searchJoined(utf8ToCodePage932(expression), joined);
    std::vector<std::string> out;
    for (const ListedMatch& match : outcome.matches) out.push_back(written(match));
    EXPECT_EQ(outcome.count, outcome.matches.size());
    return out;
}

TEST(Search, EveryMatchAsTheIteratorFindsIt) {
    struct Case {
        const char* expression;
        const char* text;
        std::vector<std::string> matches;
    };
    const Case cases[] = {
        // After an empty match: a non-empty one at the same place, else one character on.
        {"a*", "baaa", {"0-0:[]", "1-4:[aaa]", "4-4:[]"}},
        {"|b", "b", {"0-0:[]", "0-1:[b]", "1-1:[]"}},
        {"\\b", "ab cd", {"0-0:[]", "2-2:[]", "3-3:[]", "5-5:[]"}},
        {"(?=a)", "aa", {"0-0:[]", "1-1:[]"}},
        {"a(?=$)", "aa", {"1-2:[a]"}},
        {"(a)|(b)", "ab", {"0-1:[a][a][-]", "1-2:[b][-][b]"}},
        {"z", "abc", {}},
        // The lines are joined: ^ sees the text's start only, a match runs across a break.
        {"^\\w", "ab\r\ncd", {"0-1:[a]"}},
        {"\\w+", "ab\r\ncd", {"0-6:[abcd]"}},
        {"c", "ab\r\ncd", {"4-5:[c]"}},
        // The Japanese locale's digits; a range takes ASCII only.
        {"\\d+", "３月10日", {"0-1:[３]", "2-4:[10]"}},
        {"[0-9]+", "３月10日", {"2-4:[10]"}},
        {"(.)ー", "カーブー", {"0-2:[カー][カ]", "2-4:[ブー][ブ]"}},
        // After an empty match, the non-empty one at the same place may run through a look-ahead
        // that matches empty (the engine's own match_not_null would refuse it there).
        {"|\\w(?=)", "a", {"0-0:[]", "0-1:[a]", "1-1:[]"}},
        {"(?=^)(?:|[ab])", "b", {"0-0:[]", "0-1:[b]"}},
        {"^|(a)(?:\\1)", "a", {"0-0:[][-]"}},
        {"(c)(?:\\1||\\d){1,3}", "c1", {"0-2:[c1][c]"}},  // a pass after the first may not be empty
        {"(?=\\d)|\\d\\d$", "a12", {"1-1:[]", "1-3:[12]"}},
    };
    for (const Case& c : cases) EXPECT_EQ(searched(c.expression, c.text), c.matches) << c.expression << " on " << c.text;
    // A lone line feed stays in the joined text (raw), and ^ and $ see it.
    EXPECT_EQ(searched("^\\w|\\w$", "ab\ncd", true), (std::vector<std::string>{"0-1:[a]", "1-2:[b]", "3-4:[c]", "4-5:[d]"}));
}

TEST(Search, ListCutCountGoesOn) {
    const SearchOutcome outcome = searchJoined("a", joinLineBreaks("aaaaa"), nullptr, 2);
    EXPECT_EQ(outcome.summary.status, MatchStatus::matched);
    EXPECT_EQ(outcome.count, 5U);
    ASSERT_EQ(outcome.matches.size(), 2U);
    EXPECT_EQ(explainSearch(outcome).substr(0, std::string("first 2 of 5 matches · no capture groups").size()),
              "first 2 of 5 matches · no capture groups");
}

TEST(Search, InvalidAndStoppedAreSaidAsTheMatchSaysThem) {
    SearchOutcome invalid = searchJoined("(", joinLineBreaks("a"));
    EXPECT_EQ(invalid.summary.status, MatchStatus::invalid);
    EXPECT_EQ(invalid.summary.error, PatternError::paren);
    // Exponential on every start position: the work limit counts the whole search.
    const SearchOutcome stopped = searchJoined("(a|a)*b", joinLineBreaks(std::string(40, 'a')));
    EXPECT_EQ(stopped.summary.status, MatchStatus::stopped);
    EXPECT_EQ(stopped.summary.error, PatternError::complexity);
}

TEST(Search, ResultListsEachMatchThenItsGroups) {
    const SearchOutcome outcome = searchJoined("(b)|c", joinLineBreaks("abcdef bb"));
    std::vector<std::vector<GroupSpan>> lines;
    const NarrowText result = formatMatches(outcome, &lines);
    EXPECT_EQ(result,
              "match[1] character 2\r\ngroup[0] [b]\r\ngroup[1] [b]\r\n"
              "match[2] character 3\r\ngroup[0] [c]\r\ngroup[1] []\r\n"
              "match[3] character 8\r\ngroup[0] [b]\r\ngroup[1] [b]\r\n"
              "match[4] character 9\r\ngroup[0] [b]\r\ngroup[1] [b]\r\n");
    ASSERT_EQ(lines.size(), 4U);
    // Each group line's place in the Result, CR LF excluded: match 2's group 1 is "group[1] []".
    const std::wstring wide = toWideString(result);
    EXPECT_EQ(wide.substr(lines[1][1].start, lines[1][1].end - lines[1][1].start), L"group[1] []");
    EXPECT_EQ(formatMatches(searchJoined("x*", joinLineBreaks("ab"))).substr(0, 32), "match[1] empty, before character");
}

TEST(Replace, EcmaScriptFormat) {
    struct Case {
        const char* expression;
        const char* format;
        const char* text;
        ReplaceScope scope;
        const char* replaced;
        std::size_t count;
    };
    const ReplaceScope every = ReplaceScope::every;
    const Case cases[] = {
        {"(\\w)(\\d)", "$2$1", "a1b2", every, "1a2b", 2},
        {"b", "[$&]", "abc", every, "a[b]c", 1},
        {"b", "[$`]", "abcb", every, "a[a]c[c]", 2},  // since the previous match
        {"b", "[$']", "abcb", every, "a[cb]c[]", 2},
        {"b", "$$", "ab", every, "a$", 1},
        {"b", "$x$", "b", every, "$x$", 1},  // any other $ is itself
        {"(b)", "$1$2", "b", every, "b", 1},  // no group 2: nothing
        {"(b)", "$10", "b", every, "", 1},    // two digits where two stand: group 10
        {"(b)", "$01$0", "b", every, "bb", 1},
        {"(x)?b", "[$1]", "b", every, "[]", 1},  // took no part
        {"a*", "-", "baaa", every, "-b--", 3},
        {"a", "x", "aaa", ReplaceScope::firstOnly, "xaa", 1},
        {"z", "x", "abc", every, "abc", 0},
        {"(\\d+)月", "$1/", "３月10月", every, "３/10/", 2},
        // The engine's own groups differ from the expression's where a repetition is rewritten.
        {"(a|)+(b)", "[$2|$1]", "aab", every, "[b|a]", 1},
    };
    for (const Case& c : cases) {
        const ReplaceOutcome outcome = replaceJoined(utf8ToCodePage932(c.expression), utf8ToCodePage932(c.format),
                                                     joinLineBreaks(utf8ToCodePage932(c.text)), c.scope);
        EXPECT_EQ(codePage932ToUtf8(outcome.text), c.replaced) << c.expression << " with " << c.format << " on " << c.text;
        EXPECT_EQ(outcome.count, c.count) << c.expression << " on " << c.text;
    }
    EXPECT_EQ(regexReplace("(a|)+(b)", "[$2]", "aab"), "[b]");
}

}  // namespace
}  // namespace tarnwick

namespace tarnwick {
namespace {

struct NothingFoundRow {
    const char* expression;
    const char* text;  // lines kept, as a search keeps them
    bool replace;
    const char* sentence;  // before its time
};

const NothingFoundRow nothingFoundRows[] = {
    {"ｶ", "カ", false,
     "No match anywhere in the text — at character 1, found «カ» (full-width katakana): the expression takes «ｶ» here"},
    {"\\d+-\\d+", "tel 03－1234", false,
     "No match anywhere in the text — at character 7, found «－» (a dash, U+FF0D): the expression takes «-» here"},
    {"[0-9]+-[0-9]+", "電話 ０３-1234", false,
     "No match anywhere in the text — at character 4, found «０» (a full-width digit): the expression takes «0» here"},
    // Counted in the Text as the Result counts, its line break one character.
    {"\\d+-\\d+", "x\n03－1", false,
     "No match anywhere in the text — at character 5, found «－» (a dash, U+FF0D): the expression takes «-» here"},
    {"カタカナ", "かたかな", false,
     "No match anywhere in the text — at character 1, found «か» (hiragana): the expression takes «カ» here"},
    {"^[ァ-ン]+$", "ヴァイオリン", false, "No match anywhere in the text — «ァ-ン» leaves out «ヴヵヶー»"},
    {"xyz", "abc", false, "No match anywhere in the text"},
    // A twin that lets the expression start but not finish is not named.
    {"ab", "ａc", false, "No match anywhere in the text"},
    {"ｂ", "abc", true,
     "No match: nothing replaced — at character 2, found «b» (an ASCII letter or sign): the expression takes «ｂ» here"},
};

TEST(NothingFound, SearchAndReplaceNameTheLookAlikeAsMatchDoes) {
    for (const NothingFoundRow& row : nothingFoundRows) {
        SCOPED_TRACE(row.expression);
        const auto prepared = PreparedExpression::prepare(utf8ToCodePage932(row.expression));
        const JoinedText joined = keepUserLines(utf8ToCodePage932(row.text));
        const std::string sentence = row.replace
                                         ? explainReplace(replacePrepared(*prepared, "x", joined, ReplaceScope::every))
                                         : explainSearch(searchPrepared(*prepared, joined));
        EXPECT_EQ(sentence.substr(0, sentence.rfind(" · ")), row.sentence);
    }
}

}  // namespace
}  // namespace tarnwick
