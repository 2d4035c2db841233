// tarnwick-check's commands that read no text: the expression explained, its growth analysed.

#include "expression_commands.h"

#include <iostream>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "command_line.h"
#include "compose/outcome_sentences.h"
#include "explain/expression_tree.h"
#include "explain_output.h"
#include "growth_output.h"
#include "hint_json.h"
#include "language/translation.h"
#include "nomatch/kana_ranges.h"
#include "pattern/cpp_literal.h"
#include "prepared/prepared_expression.h"
#include "text/text_conversion.h"

namespace tarnwick::tools {

// The expression of --analyse and --explain-expression in wide characters; none after a message when unreadable.
namespace {

std::optional<tarnwick::WideText> wideExpression(std::string expression, bool cp932, bool fromCpp) {
    if (!cp932) expression = tarnwick::utf8ToCodePage932(expression);
    tarnwick::WideText pattern = tarnwick::toWideString(expression);
    if (!fromCpp) return pattern;
    auto read = tarnwick::fromCppLiteral(pattern);
    if (!read.text) {
        std::cerr << "tarnwick-check: " << read.reason << '\n';
        return std::nullopt;
    }
    return std::move(*read.text);
}

}  // namespace

// --explain-expression: the expression's tree, each part in words; 0 for a valid expression, 2 for an invalid one.
int explainExpressionTree(const std::string& expression, const std::string& path, bool cp932, bool fromCpp, bool json,
                          const tarnwick::SyntaxOptions& options) {
    if (!path.empty()) {
        std::cerr << "tarnwick-check: "
                  << tarnwick::tr("--explain-expression reads no text; give only the EXPRESSION (see --help)") << '\n';
        return usageExitStatus;
    }
    const auto pattern = wideExpression(expression, cp932, fromCpp);
    if (!pattern) return usageExitStatus;
    const auto prepared = tarnwick::PreparedExpression::prepareWide(*pattern, nullptr, options);
    if (prepared->valid()) (void)prepared->growth();  // the tree names the part that makes the work grow
    if (json) {
        // Scripts read the same sentences in every language, as every JSON of this program.
        const tarnwick::InEnglish english;
        nlohmann::json out{{"tree", explainedJson(tarnwick::explainExpression(*prepared))}};
        writeOutput(out.dump() + "\n");
    } else {
        const std::string text = tarnwick::explainedText(tarnwick::explainExpression(*prepared));
        writeOutput(cp932 ? tarnwick::utf8ToCodePage932(text) : text);
    }
    return prepared->valid() ? 0 : invalidExpression;
}

// --analyse: the expression alone.
int analyseExpression(const std::string& expression, const std::string& path, bool cp932, bool fromCpp, bool json,
                      const tarnwick::SyntaxOptions& options) {
    if (!path.empty()) {
        std::cerr << "tarnwick-check: " << tarnwick::tr("--analyse reads no text; give only the EXPRESSION (see --help)") << '\n';
        return usageExitStatus;
    }
    const auto read = wideExpression(expression, cp932, fromCpp);
    if (!read) return usageExitStatus;
    const tarnwick::WideText& pattern = *read;
    const auto prepared = tarnwick::PreparedExpression::prepareWide(pattern, nullptr, options);
    try {
        if (const tarnwick::RegexError* error = prepared->error()) throw *error;
        const tarnwick::GrowthAnalysis& analysis = prepared->growth();
        // A report in English, in every language, as its JSON is.
        const tarnwick::InEnglish english;
        // The expression's kana ranges that leave kana out, after the growth.
        const std::vector<tarnwick::KanaRangeHint> ranges = prepared->kanaRanges();
        if (json) {
            nlohmann::json out = nlohmann::json::parse(growthJson(analysis, cp932));
            out["hints"] = nlohmann::json::array();
            for (const auto& range : ranges) out["hints"].push_back(kanaRangeJson(range, pattern));
            writeOutput(out.dump() + "\n");
        } else {
            std::string text = growthText(analysis, pattern);
            for (const auto& range : ranges) text += "kana range: " + tarnwick::kanaRangeMessage(range, pattern) + "\n";
            writeOutput(text);
        }
        return analysis.whole.superLinear() ? superLinearGrowth : 0;
    } catch (const tarnwick::RegexError& e) {
        tarnwick::MatchOutcome invalid;
        invalid.status = tarnwick::MatchStatus::invalid;
        invalid.error = e.code();
        invalid.errorPosition = e.position();
        invalid.reason = e.reason();
        std::cerr << "tarnwick-check: " << tarnwick::explainOutcome(invalid) << '\n';
        return invalidExpression;
    }
}

}  // namespace tarnwick::tools
