#include "growth/growth_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <random>
#include <string>

#include "differential/regexp_generator.h"
#include "match/guarded_match.h"
#include "pattern/pattern_check.h"
#include "pattern/pattern_error.h"
#include "text/text_conversion.h"

namespace tarnwick {
namespace {

WideText wide(const std::string& utf8) { return toWideString(utf8ToCodePage932(utf8)); }

// The engine's steps on a text, whole-text or searching, as the boxes and the hint run it.
std::uint64_t stepsOn(const CheckedPattern& pattern, MatchMode mode, const WideText& text) {
    std::uint64_t steps = 0;
    bool first = true;
    runMeteredSeries(pattern, mode, [&](const MeteredRun* previous, WideText& input, std::uint64_t& limit) {
        if (previous != nullptr) steps = previous->steps;
        if (!first) return false;
        first = false;
        input = text;
        limit = baseStepLimit;
        return true;
    });
    return steps;
}

// The attack grows as the verdict says, measured here at two sizes of its own.
void expectConfirmed(const CheckedPattern& checked, MatchMode mode, const GrowthVerdict& v) {
    ASSERT_GE(v.steps.size(), 2u);
    std::size_t n = v.steps.front().repeats;
    EXPECT_EQ(v.attack.repeated(1).find(L'\0'), WideText::npos);
    EXPECT_EQ(toWideString(toNarrowString(v.attack.repeated(1))), v.attack.repeated(1)) << "code page 932 holds it";
    if (v.growth == Growth::exponential) {
        const double ratio = static_cast<double>(stepsOn(checked, mode, v.attack.repeated(n + 3))) /
                             static_cast<double>(stepsOn(checked, mode, v.attack.repeated(n)));
        EXPECT_GE(ratio, 2.0) << "three more pumps";
    } else {
        n = v.steps.back().repeats / 2;  // where the constant part no longer hides the growth
        const double ratio = static_cast<double>(stepsOn(checked, mode, v.attack.repeated(2 * n))) /
                             static_cast<double>(stepsOn(checked, mode, v.attack.repeated(n)));
        EXPECT_GE(ratio, 0.6 * std::pow(2.0, v.degree)) << "twice the pumps, degree " << v.degree;
    }
}

struct GrowthCase {
    const char* pattern;
    Growth whole;
    unsigned wholeDegree;
    Growth search;
    unsigned searchDegree;
    const char* pump;             // where the attack's pump is known
    std::optional<GroupSpan> at;  // where the responsible repetitions are known
};
GrowthCase row(const char* pattern, Growth whole, unsigned wholeDegree, Growth search, unsigned searchDegree,
               const char* pump = nullptr, std::optional<GroupSpan> at = std::nullopt) {
    return {pattern, whole, wholeDegree, search, searchDegree, pump, at};
}
void PrintTo(const GrowthCase& c, std::ostream* os) { *os << "«" << c.pattern << "»"; }

constexpr Growth lin = Growth::linear;
constexpr Growth poly = Growth::polynomial;
constexpr Growth expo = Growth::exponential;

class GrowthVerdicts : public testing::TestWithParam<GrowthCase> {};

TEST_P(GrowthVerdicts, AreTheClassesTheEnginesStepsConfirm) {
    const GrowthCase& c = GetParam();
    const WideText pattern = wide(c.pattern);
    const GrowthAnalysis a = analyseGrowth(pattern);
    EXPECT_EQ(a.whole.growth, c.whole);
    if (c.whole == poly) {
        EXPECT_EQ(a.whole.degree, c.wholeDegree);
    }
    EXPECT_EQ(a.search.growth, c.search);
    if (c.search == poly) {
        EXPECT_EQ(a.search.degree, c.searchDegree);
    }
    const CheckedPattern checked = checkPattern(pattern);
    if (a.whole.superLinear()) {
        expectConfirmed(checked, MatchMode::whole, a.whole);
        if (c.pump != nullptr) {
            EXPECT_EQ(a.whole.attack.pump, wide(c.pump));
        }
        if (c.at) {
            EXPECT_EQ((GroupSpan{a.whole.atStart, a.whole.atEnd}), *c.at);
        }
        EXPECT_GT(a.whole.attackSteps, static_cast<double>(limitsFor(a.whole.attack.repeated(a.whole.attackRepeats).size()).steps))
            << "the attack's size passes the work limit";
    }
    if (a.search.superLinear()) expectConfirmed(checked, MatchMode::search, a.search);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GrowthVerdicts,
    testing::Values(
        // each class, and whole-text matching against searching
        row("abc", lin, 1, lin, 1), row("x\\d+y", lin, 1, lin, 1),
        row("(a+)+b", expo, 1, expo, 1, "a", GroupSpan{0, 5}),
        row("a*a*b", poly, 2, poly, 3, "a", GroupSpan{0, 4}),
        row("\\d+-\\d+", lin, 1, poly, 2), row("(\\d+)\\.(\\d+)", lin, 1, poly, 2),
        row("(\\w+\\s?)*x", expo, 1, expo, 1, nullptr, GroupSpan{0, 9}),
        // Japanese characters in the pump, and classes
        row("(あ+)+い", expo, 1, expo, 1, "あ", GroupSpan{0, 5}),
        row("[ぁ-ん]+[ぁ-ん]+$", poly, 2, poly, 3, "ぁ"),
        row("([a-zA-Z]+)*$", expo, 1, expo, 1),
        // alternations, nested and sequential repetitions, bounded ones
        row("(a|aa)*c", expo, 1, expo, 1), row("(a|b|ab)*c", expo, 1, expo, 1),
        row("(?:a|b)*c", lin, 1, poly, 2), row("(ab|a)*c", lin, 1, poly, 2),
        row("(x+x+)+y", expo, 1, expo, 1), row("^(a|a?)+$", expo, 1, expo, 1),
        row("(a{1,3})*b", expo, 1, expo, 1), row("a{1,3}b", lin, 1, lin, 1),
        row("([^,]*,)*$", lin, 1, poly, 2),
        // a first way that succeeds costs nothing, whatever the others would
        row("(a|a)*", expo, 1, lin, 1), row("(.*)", lin, 1, lin, 1),
        // a back reference and a look-ahead
        row("(a+)+\\1", expo, 1, lin, 1), row("(a|b)*\\1", lin, 1, lin, 1),
        row("(?=a)(a+)+b", expo, 1, expo, 1, "a", GroupSpan{5, 10}),
        row("(?!x)(\\s*\\w+)*;", expo, 1, expo, 1),
        // the shortest pump runs into a look-ahead that closes it; a longer one stays open
        row("(?:\\d[a-c]\\S|[^a]|\\s(?!\\b|[a-c]|[^]))*", expo, 1, lin, 1),
        // several empty alternatives are several ways; a growth too steep for three sizes
        row("(?:(?:||c){2,})*", expo, 1, lin, 1), row("(?:(?:||)b){2,}?", expo, 1, lin, 1),
        // a quadratic part whose factor, the series' least taken away, comes out at the exponential bar
        row("(?:1(?!^)^|\\B\\s$|((?:$){0,2}))(?:1{2,}){0,2}?\\x61(?:[^][ab])", poly, 2, poly, 3)));

TEST(GrowthAnalysis, IsCancelledByTheMatchesFlag) {
    const std::atomic<bool> cancel{true};
    EXPECT_THROW(analyseGrowth(wide("(a+)+b"), &cancel), MatchCancelled);
}

TEST(GrowthAnalysis, RefusesAnInvalidPattern) { EXPECT_THROW(analyseGrowth(wide("(a")), RegexError); }

TEST(GrowthAnalysis, NamesTheClasses) {
    GrowthVerdict v;
    EXPECT_EQ(growthName(v), "linear");
    v.growth = Growth::polynomial;
    for (auto [degree, name] : {std::pair{2u, "quadratic"}, {3u, "cubic"}, {4u, "polynomial of degree 4"}}) {
        v.degree = degree;
        EXPECT_EQ(growthName(v), name);
    }
}

// Whether the steps on prefix + pump × n + suffix at n = 8, 16, 32, 64 grow
// faster than linearly all along (a bounded repetition's growth stops), or
// reach the work limit on so short a text.
bool grewSuperLinearly(const CheckedPattern& checked, MatchMode mode, const AttackText& text) {
    std::vector<double> s;
    for (std::size_t n : {8, 16, 32, 64}) {
        const double steps = static_cast<double>(stepsOn(checked, mode, text.repeated(n)));
        if (steps >= static_cast<double>(baseStepLimit)) return true;
        s.push_back(steps);
    }
    return s[3] > 20'000 && s[1] > s[0] && (s[2] - s[1]) > 3.2 * (s[1] - s[0]) && (s[3] - s[2]) > 3.2 * (s[2] - s[1]);
}

// The differential test's random patterns: every super-linear verdict grows as
// claimed, and no pattern whose steps on texts pumped from its own characters
// grow super-linearly is called linear.
TEST(GrowthAnalysis, HoldsOnGeneratedPatterns) {
    const int patterns = std::getenv("TARNWICK_SANITIZE") != nullptr ? 150 : 2000;
    const char* seed = std::getenv("TARNWICK_GROWTH_SEED");  // another seed, to look further
    differential::RegexpGenerator generator(seed != nullptr ? static_cast<std::uint32_t>(std::strtoul(seed, nullptr, 10)) : 20261211);
    std::mt19937 random(7);
    int superLinear = 0;
    for (int i = 0; i < patterns; ++i) {
        const differential::RegexpNode node = generator.pattern();
        const std::string source = differential::render(node);
        SCOPED_TRACE(source);
        const WideText pattern = wide(source);
        const CheckedPattern checked = checkPattern(pattern);
        const GrowthAnalysis a = analyseGrowth(pattern);
        for (const auto& [mode, verdict] : {std::pair{MatchMode::whole, &a.whole}, {MatchMode::search, &a.search}}) {
            if (verdict->superLinear()) {
                ++superLinear;
                expectConfirmed(checked, mode, *verdict);
                continue;
            }
            const WideText sample = wide(generator.sampleText(node));
            if (sample.empty()) continue;
            const std::size_t at = random() % sample.size();
            const AttackText text{WideText(), sample.substr(at, 1 + random() % 2), random() % 2 == 0 ? L"" : L"!"};
            // The boxes join their lines: no text of theirs holds a line break.
            if (text.pump.find_first_of(L"\r\n") != WideText::npos) continue;
            EXPECT_FALSE(grewSuperLinearly(checked, mode, text))
                << (mode == MatchMode::whole ? "whole" : "search") << " called linear; pump «"
                << codePage932ToUtf8(toNarrowString(text.pump)) << "»";
        }
    }
    RecordProperty("superLinearVerdicts", superLinear);
}

}  // namespace
}  // namespace tarnwick
