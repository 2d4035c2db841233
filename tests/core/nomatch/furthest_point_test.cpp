#include "nomatch/furthest_point.h"

#include <gtest/gtest.h>

#include <random>

#include "compose/regex_service.h"
#include "differential/regexp_generator.h"
#include "language/translation.h"
#include "nomatch/expected_words.h"
#include "nomatch/look_alikes.h"
#include "text/text_conversion.h"

namespace tarnwick {
namespace {

struct PointCase {
    const char* name;
    std::string expression;  // UTF-8
    std::string text;        // UTF-8
    std::optional<std::size_t> at;  // none: no point claimed
    std::string expected;    // in words
    std::vector<std::string> hints;  // their kinds
};
void PrintTo(const PointCase& c, std::ostream* os) { *os << c.name; }

class FurthestPointOf : public testing::TestWithParam<PointCase> {};

// Through the service, as the status line and --json get it.
TEST_P(FurthestPointOf, SaysWhereWhatAndWhichLookAlike) {
    const InEnglish english;
    const PointCase& c = GetParam();
    const MatchOutcome outcome = matchGroups(utf8ToCodePage932(c.expression), utf8ToCodePage932(c.text));
    ASSERT_EQ(outcome.status, MatchStatus::noMatch);
    ASSERT_EQ(outcome.furthest.has_value(), c.at.has_value());
    std::vector<std::string> kinds;
    for (const LookAlikeHint& hint : outcome.hints) kinds.push_back(kindName(hint.kind));
    for (std::size_t i = 0; i < outcome.kanaRanges.size(); ++i) kinds.push_back("kana-range");
    EXPECT_EQ(kinds, c.hints);
    if (!c.at) return;
    EXPECT_EQ(outcome.furthest->at, *c.at);
    EXPECT_EQ(joinExpected(outcome.furthest->expected), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    NoMatch, FurthestPointOf,
    testing::Values(
        PointCase{"fullwidthDigit", "[0-9]+", "12３4", 2, "one of «0-9» or the end of the text", {"fullwidth-digit"}},
        PointCase{"fullwidthLatin", "ID:\\d+", "ＩD:1", 0, "«I»", {"fullwidth-latin"}},
        PointCase{"ideographicSpace", "a b", "a　b", 1, "« »", {"ideographic-space"}},
        PointCase{"halfwidthKatakana", "カナ", "ｶナ", 0, "«カ»", {"halfwidth-katakana"}},
        PointCase{"voicedHalfwidth", "ガス", "ｶﾞス", 0, "«ガ»", {"halfwidth-katakana"}},
        PointCase{"kanaKind", "かな", "カな", 0, "«か»", {"kana-kind"}},
        PointCase{"dash", "\\d+-\\d+", "03ー1", 2, "a digit or «-»", {"dash"}},
        PointCase{"fullwidthHyphen", "\\d-\\d", "0－1", 1, "«-»", {"dash"}},
        // A twin the expression does not take gives no hint.
        PointCase{"noFalseHint", "[1-2]", "３", 0, "one of «1-2»", {}},
        PointCase{"endOfText", "abc", "ab", 2, "«c»", {}},
        PointCase{"insideAGroup", "(ab(c|d))+", "abe", 2, "«c» or «d»", {}},
        PointCase{"alternation", "cat|dog", "cow", 1, "«a»", {}},
        PointCase{"negatedClass", "[^、]+。", "あ、", 1, "a character other than «、» or «。»", {}},
        PointCase{"tooManyToSay", "a(b|c|d|e|f|g)", "ax", 1, "«b» or «c» or «d» or «e» …", {}},
        PointCase{"wordBoundary", "\\bfoo", "afoo", 0, "«f»", {}},
        PointCase{"endAssertion", "a$b", "ab", 1, "«b»", {}},
        // A kana range that leaves out what was found there; one that does not explain the failure is not named.
        PointCase{"kanaRange", "[ァ-ン]+", "ヴァイオリン", 0, "one of «ァ-ン»", {"kana-range"}},
        PointCase{"kanaRangeNotTheReason", "[ァ-ン]+", "abc", 0, "one of «ァ-ン»", {}},
        PointCase{"longVowelMark", "[ぁ-ん]+", "らーめん", 1, "one of «ぁ-ん» or the end of the text", {"kana-range"}},
        PointCase{"halfwidthKatakanaInTheText", "(?=.)[ァ-ン]+", "ｱ", std::nullopt, "", {"kana-range"}},
        // Look-aheads and back references: the automaton does not follow them; no point is claimed.
        PointCase{"lookahead", "a(?=b)c", "ac", std::nullopt, "", {}},
        PointCase{"backReference", "(a)\\1", "ab", std::nullopt, "", {}}));

TEST(FurthestPoint, TheWaveDashesAreTwins) {
    // Code page 932 holds «～» (U+FF5E) only: an expression typed with «〜» (U+301C) elsewhere.
    const FurthestPointFinder finder(L"1\u301C2");
    const auto point = finder.find(L"1\uFF5E2", 1'000'000, nullptr, twinsOf);
    ASSERT_TRUE(point);
    const auto hints = lookAlikeHints(*point);
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(kindName(hints[0].kind), std::string("wave-dash"));
}

TEST(FurthestPoint, ACancelEndsItAndTheWorkLimitGivesNoPoint) {
    const FurthestPointFinder finder(L"(?:a|a)*b");
    const WideText text(100'000, L'a');
    const std::atomic<bool> cancelled{true};
    EXPECT_THROW(finder.find(text, 1'000'000'000, &cancelled), MatchCancelled);
    EXPECT_FALSE(finder.find(text, 1'000).has_value());
    EXPECT_TRUE(finder.find(text, 100'000'000).has_value());
}

// Over the generator's patterns (those the automaton follows exactly): a text
// the engine matches has no point; one it does not has one, and any
// character the automaton accepts at the point, put there, moves the point
// past it or makes the text match; every hint's twin is such a character.
TEST(FurthestPoint, HoldsOnGeneratedPatterns) {
    differential::RegexpGenerator generator(20261213);
    const WideText candidates = L"abc012 -_x\t\u3000あア０";
    int exact = 0;
    int failing = 0;
    int approximate = 0;
    for (int i = 0; i < 1500; ++i) {
        const differential::RegexpNode node = generator.pattern();
        const std::string expression = differential::render(node);
        const FurthestPointFinder finder(toWideString(expression));
        if (!finder.exact()) {
            // Counted for the summary: failing texts where no point is claimed.
            const std::string sample = generator.sampleText(node);
            for (const std::string& text : {sample, generator.mutated(sample)}) {
                if (matchGroups(expression, text, NoMatchHint::none).status == MatchStatus::noMatch) ++approximate;
            }
            continue;
        }
        ++exact;
        for (const std::string& text : {generator.sampleText(node), generator.mutated(generator.sampleText(node))}) {
            const MatchOutcome outcome = matchGroups(expression, text, NoMatchHint::none);
            if (outcome.status == MatchStatus::stopped) continue;
            const WideText wide = toWideString(text);
            const auto point = finder.find(wide, 100'000'000, nullptr, twinsOf);
            ASSERT_EQ(point.has_value(), outcome.status == MatchStatus::noMatch) << expression << " on " << text;
            if (!point) continue;
            ++failing;
            for (wchar_t c : candidates) {
                if (!finder.acceptsAt(wide, point->at, c)) continue;
                WideText changed = wide;
                if (point->at < changed.size()) changed[point->at] = c;
                else changed += c;
                const auto moved = finder.find(changed, 100'000'000);
                EXPECT_TRUE(!moved || moved->at > point->at) << expression << " on " << text << " with " << int(c);
            }
            for (wchar_t twin : point->acceptedTwins) EXPECT_TRUE(finder.acceptsAt(wide, point->at, twin)) << expression;
        }
    }
    std::cout << "exact patterns " << exact << ", failing texts with a point " << failing
              << ", failing texts of the other patterns (no point claimed) " << approximate << '\n';
    EXPECT_GT(failing, 500);
}

}  // namespace
}  // namespace tarnwick
