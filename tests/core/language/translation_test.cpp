/*
 * Checks the status sentences in English, in Japanese and in English again under an InEnglish
 * guard, and checks the growth warning in Japanese. Further tests cover choosing a plural form
 * from a catalogue header's rule, filling numbered placeholders, and a catalogue built from
 * damaged bytes. Japanese comes from SpeakingJapanese, which installs the built catalogue until it
 * is destroyed.
 */
#include "language/translation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "growth/growth_analysis.h"
#include "growth/growth_report.h"
#include "language/mo_catalogue.h"
#include "language/speaking_japanese.h"
#include "language/plural_forms.h"
#include "compose/regex_service.h"

namespace tarnwick {
namespace {

// One status outcome with the exact sentence expected from explainWithCost in each language.
struct SentenceCase {
    const char* name;
    MatchOutcome outcome;
    const char* english;
    const char* japanese;
};

// Prints only the case's name, so a failing parameter is reported by name.
void PrintTo(const SentenceCase& c, std::ostream* out) { *out << c.name; }

// Sets only the status and the error; every other field keeps MatchOutcome's default.
MatchOutcome outcome(MatchStatus status, PatternError error = PatternError::collate) {
    MatchOutcome o;
    o.status = status;
    o.error = error;
    return o;
}

std::vector<SentenceCase> sentenceCases() {
    MatchOutcome match = outcome(MatchStatus::matched);
    // Three group entries are explained as 2 capture groups.
    match.groups.resize(3);
    // The cost pair gives "1,234 steps" with a thousands separator and 0.42 shown as "0.4 ms".
    match.cost = {1234, 0.42};
    MatchOutcome hint = outcome(MatchStatus::noMatch);
    // The span {1, 4} is reported as "characters 2–4": the start counts from one, the end is kept
    // as it is.
    hint.partial = PartialMatch{"bbb", {1, 4}};
    // 12.0 is shown as "12 ms", without a decimal.
    hint.cost = {16, 12.0};
    MatchOutcome invalid = outcome(MatchStatus::invalid, PatternError::paren);
    // Positions count from zero, so 10 becomes "character 11" and, below, 0 becomes "character 1".
    invalid.errorPosition = 10;
    MatchOutcome named = outcome(MatchStatus::invalid, PatternError::syntax);
    named.errorPosition = 0;
    // With a reason set, the sentence ends with the reason instead of the error's own text.
    named.reason = "named groups are not part of this grammar; use a plain group and its number";
    MatchOutcome workLimit = outcome(MatchStatus::stopped, PatternError::complexity);
    // In the stopped sentence the time is shown as a whole number, 148.2 becoming "148 ms".
    workLimit.cost = {16777216, 148.2};
    return {
        {"match", match, "Match: 2 capture groups · 0.4 ms · 1,234 steps",
         "一致: キャプチャグループ 2 個 · 0.4 ms · 1,234 ステップ"},
        {"noMatchWithHint", hint,
         "No match: the expression matches «bbb» at characters 2–4, but must describe the whole text · 12 ms · 16 steps",
         "一致なし: 式は 2–4 文字目の「bbb」に一致しますが、テキスト全体に一致する必要があります · 12 ms · 16 ステップ"},
        {"invalidWithPosition", invalid, "Invalid expression (5) at character 11: unmatched parenthesis",
         "無効な正規表現 (5)、11 文字目: かっこが対応していません"},
        {"invalidWithReason", named,
         "Invalid expression (14) at character 1: named groups are not part of this grammar; use a plain group and its number",
         "無効な正規表現 (14)、1 文字目: 名前付きグループはこの文法にはありません。通常のグループとその番号を使ってください"},
        {"workLimit", workLimit, "Stopped at the work limit (11) after 16,777,216 steps, 148 ms",
         "作業量制限で停止 (11): 16,777,216 ステップ、148 ms"},
    };
}

class Sentences : public testing::TestWithParam<SentenceCase> {};

// InEnglish is made while the Japanese guard still lives, so the last check shows that it takes
// precedence.
TEST_P(Sentences, InEnglishAndInJapanese) {
    const SentenceCase& c = GetParam();
    EXPECT_EQ(explainWithCost(c.outcome), c.english);
    const SpeakingJapanese japanese;
    EXPECT_EQ(explainWithCost(c.outcome), c.japanese);
    const InEnglish english;  // as the JSON output asks
    EXPECT_EQ(explainWithCost(c.outcome), c.english);
}

// Each test is named after its case, so the names must stay valid identifiers.
INSTANTIATE_TEST_SUITE_P(Status, Sentences, testing::ValuesIn(sentenceCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Translation, TheGrowthWarningInJapanese) {
    const SpeakingJapanese japanese;
    const GrowthAnalysis analysis = analyseGrowth(L"(a+)+b");
    EXPECT_TRUE(growthWarning(analysis).starts_with("⚠ 指数時間: 「a」に続けて22 × 「a」")) << growthWarning(analysis);
}

// In English, 0 takes the plural form; Japanese has one form for every count. The guard is made
// after the English check and is destroyed at the end of each pass.
TEST(Translation, ASentenceWithACountTakesItsForm) {
    for (const auto& [n, english, japaneseForm] : std::vector<std::tuple<unsigned long, const char*, const char*>>{
             {0, "0 matches", "一致 0 件"}, {1, "1 match", "一致 1 件"}, {2, "2 matches", "一致 2 件"}}) {
        const std::string count = std::to_string(n);
        EXPECT_EQ(trPlural("{1} match", "{1} matches", n, {count}), english);
        const SpeakingJapanese japanese;
        EXPECT_EQ(trPlural("{1} match", "{1} matches", n, {count}), japaneseForm);
    }
}

// Each rule of a catalogue's header against the forms it gives; a rule that
// cannot be read is English's, and no form lies past the number of forms.
TEST(Translation, PluralRulesPickTheirForms) {
    // Worked through for the listed n: 22 gives 22%10 = 2 and 22%100 = 22 ≥ 20, so form 1; 12 has
    // 12%100 = 12, so form 2; 0 has 0%10 < 2, so form 2.
    const char* polish = "Plural-Forms: nplurals=3; plural=n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2;\n";
    for (const auto& [header, forms] : std::vector<std::pair<const char*, std::vector<unsigned long>>>{
             // the forms of n = 0, 1, 2, 5, 12, 22, 101
             {"", {1, 0, 1, 1, 1, 1, 1}},
             {"Plural-Forms: nplurals=1; plural=0;\n", {0, 0, 0, 0, 0, 0, 0}},
             {"Content-Type: text/plain\nPlural-Forms: nplurals=2; plural=(n != 1);\n", {1, 0, 1, 1, 1, 1, 1}},
             {"Plural-Forms: nplurals=2; plural=n>1;", {0, 0, 1, 1, 1, 1, 1}},
             {polish, {2, 0, 1, 2, 2, 1, 2}},
             {"Plural-Forms: nplurals=2; plural=n +;\n", {1, 0, 1, 1, 1, 1, 1}},      // unreadable: English's
             {"Plural-Forms: nplurals=2; plural=n / 0 + 7;\n", {0, 0, 0, 0, 0, 0, 0}},  // past the forms: the first
             {"Plural-Forms: nplurals=2; plural=!(n == 1);\n", {1, 0, 1, 1, 1, 1, 1}},
         }) {
        // The rule is read from the whole header text, which may hold other lines before
        // Plural-Forms.
        const PluralForms rule(header);
        std::vector<unsigned long> got;
        for (unsigned long n : {0, 1, 2, 5, 12, 22, 101}) got.push_back(rule.formOf(n));
        EXPECT_EQ(got, forms) << header;
    }
}

TEST(Translation, PlaceholdersMayComeInAnyOrder) {
    // {2} takes the second argument; {3} has no argument and becomes empty; {x} is not a number
    // and is kept as written.
    EXPECT_EQ(trFormat("{2} before {1}, {3} unknown, {x} kept", {"one", "two"}), "two before one,  unknown, {x} kept");
}

// A catalogue file that is cut short or not a catalogue finds nothing and reads nothing beyond its end.
TEST(Translation, ABrokenCatalogueFindsNothing) {
    std::ifstream file(std::string(TARNWICK_CATALOGUES) + "/ja/LC_MESSAGES/tarnwick.mo", std::ios::binary);
    const std::vector<unsigned char> whole(std::istreambuf_iterator<char>(file), {});
    // The cuts at 28 bytes and the bytes written at 12 to 19 need a file of more than 64 bytes.
    ASSERT_GT(whole.size(), 64u);
    std::vector<unsigned char> wrongMagic = whole;
    wrongMagic[0] ^= 0xff;
    std::vector<unsigned char> farOffsets = whole;
    for (std::size_t i = 12; i < 20; ++i) farOffsets[i] = 0xff;  // both tables far beyond the end
    for (const auto& [name, bytes] : std::vector<std::pair<const char*, std::vector<unsigned char>>>{
             {"empty", {}},
             {"header only", std::vector<unsigned char>(whole.begin(), whole.begin() + 28)},
             {"half", std::vector<unsigned char>(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2))},
             {"wrong magic", wrongMagic},
             {"far offsets", farOffsets},
         }) {
        // The empty case passes the data pointer of an empty vector with a size of zero.
        const MoCatalogue catalogue(bytes.data(), bytes.size());
        const char* found = catalogue.find("Evaluating…");
        // A damaged copy may still hold the entry, so the translation is either absent or the
        // correct one, never other text.
        EXPECT_TRUE(found == nullptr || std::string(found) == "評価中…") << name;
        EXPECT_EQ(catalogue.find("no such sentence"), nullptr) << name;
    }
    // The intact catalogue finds the sentence, so a null result above comes from the damage, not
    // from a missing entry.
    EXPECT_STREQ(japanese().find("Evaluating…"), "評価中…");
}

}  // namespace
}  // namespace tarnwick
