// The end marker that follows the text in a search's try after an empty
// match is read by nothing a user writes: a character that names it, a class
// or range that holds it, '.', a negated class, a group that would take it.
// Every span of every mode lies within the text, and a spelling that names
// only the marker matches as a class that holds nothing ([]) does, since no
// text holds that character.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "compose/regex_service.h"
#include "match/guarded_match.h"
#include "compose/search_service.h"
#include "text/engine_text.h"
#include "text/text_join.h"

namespace tarnwick {
namespace {

struct Spelling {
    const char* spelling;
    const char* nothing;  // where it names U+FFFF and nothing else: the same with a class that holds nothing
};

const Spelling spellings[] = {
    {"\\uFFFF", "[]"},          {"\\uffff", "[]"},           {"[\\uFFFF]", "[]"},        {"(?:\\uFFFF)+", "(?:[])+"},
    {"(\\uFFFF)", "([])"},       {"[\\uFFFF\\uFFFF]", "[]"},  {"\\uFFFF{1,2}", "[]{1,2}"}, {"[\\uFFF0-\\uFFFF]", nullptr},
    {"[^x]", nullptr},          {".", nullptr},              {"\\W", nullptr},          {"\\S", nullptr},
    {"\\D", nullptr},           {"[\\W]", nullptr},          {"[^\\w]", nullptr},       {"(.)\\1", nullptr},
    {"[\\s\\S]", nullptr},      {"[^]", nullptr},            {"(\\uFFFF)?\\1", "([])?\\1"},
};

// Where each pattern puts the spelling: after an empty look-ahead, so that
// a search's try after an empty match reads the form with the marker.
const char* frames[] = {"(?=)|a{}", "(?=)a{}", "(?=a)a{}", "(?!b)|{}", "(?:(?=)|a{})+"};
const char* texts[] = {"", "a", "ab", "ba", "aa", "a\r\nb"};

std::string framed(const char* frame, const std::string& spelling) {
    std::string pattern = frame;
    pattern.replace(pattern.find("{}"), 2, spelling);
    return pattern;
}

using Spans = std::vector<std::optional<GroupSpan>>;

void expectWithin(const Spans& spans, std::size_t length, const std::string& what) {
    for (const auto& span : spans) {
        if (span) {
            EXPECT_TRUE(span->start <= span->end && span->end <= length) << what;
        }
    }
}

// Every mode's answer, in one comparable form; each span checked on the way.
std::vector<std::string> answers(const std::string& pattern, const std::string& text) {
    const JoinedText joined = keepLines(text);
    const std::size_t length = joined.wide.size();
    std::vector<std::string> seen;
    const MatchOutcome whole = matchGroups(pattern, text);
    expectWithin(whole.spans, length, pattern + " match");
    if (whole.partial) expectWithin({whole.partial->span}, length, pattern + " partial");
    if (whole.furthest) {
        EXPECT_LE(whole.furthest->at, length) << pattern;
    }
    seen.push_back("match " + std::to_string(static_cast<int>(whole.status)) + " " + testing::PrintToString(whole.groups));
    seen.push_back("partial " + (whole.partial ? whole.partial->text : std::string("none")));
    const SearchOutcome search = searchJoined(pattern, joined);
    for (const ListedMatch& match : search.matches) {
        expectWithin(match.spans, length, pattern + " search");
        seen.push_back("search " + testing::PrintToString(match.groups));
    }
    const ReplaceOutcome replace = replaceJoined(pattern, "<$&>", joined);
    seen.push_back("replace " + replace.text + " " + std::to_string(static_cast<int>(replace.summary.status)));
    const auto part = searchPart(pattern, text);
    if (part) expectWithin({part->span}, length, pattern + " part");
    seen.push_back("part " + (part ? part->text : std::string("none")));
    return seen;
}

TEST(EndMarker, NothingAUserWritesReadsPastTheText) {
    for (const Spelling& s : spellings) {
        for (const char* frame : frames) {
            const std::string pattern = framed(frame, s.spelling);
            const std::string nothing = s.nothing != nullptr ? framed(frame, s.nothing) : std::string();
            for (const char* text : texts) {
                SCOPED_TRACE(pattern + " on " + testing::PrintToString(std::string(text)));
                const std::vector<std::string> got = answers(pattern, text);
                if (s.nothing != nullptr) {
                    EXPECT_EQ(got, answers(nothing, text));
                }
            }
        }
    }
}

// Where the engine's answer enters our types, a span past the text is an
// error of its own, never a span: here a hand-made form that reads the marker.
TEST(EndMarker, ASpanPastTheTextIsAnInternalError) {
    class Counter final : public SearchVisitor {
    public:
        void restart() override {}
        bool found(const std::vector<std::optional<GroupSpan>>&) override { return true; }
    } counter;
    CheckedPattern reading;
    reading.canonical = L"(?=)|a";
    reading.groups.resize(1);
    reading.groups[0].engine.push_back(0);
    reading.nonEmptyCanonical = L"(?=)|a\\uFFFF";
    try {
        searchEach(reading, L"a", limitsFor(1), counter);
        ADD_FAILURE() << "no error";
    } catch (const SpanOutsideText& e) {
        EXPECT_STREQ(e.what(), "internal error: the engine gave a span outside the text");
    }
}

}  // namespace
}  // namespace tarnwick
