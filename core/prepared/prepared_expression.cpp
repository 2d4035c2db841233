/*
 * Builds a PreparedExpression from an expression's text. prepare widens narrow text and passes it
 * to prepareWide, which parses it, rejects a back reference under nosubs, then checks and compiles
 * it, storing any RegexError instead of throwing it. The furthest-point finder and the growth
 * analysis are built on first request, each under its own mutex, and then reused by every caller
 * sharing the object.
 */
#include "prepared/prepared_expression.h"

#include "language/translation.h"
#include "pattern/pattern_check.h"
#include "pattern/pattern_stages.h"
#include "text/text_conversion.h"

namespace tarnwick {

namespace {

// Under nosubs: the first back reference, which names no marked group.
std::optional<std::size_t> backReferenceAt(const pattern::ParsedPattern& parsed) {
    std::optional<std::size_t> first;
    for (const pattern::Node& node : parsed.tree.nodes) {
        // Keeps the smallest position whatever order the nodes come in: references at 7 and then 3
        // give 3, the position the error reports.
        if (node.kind == pattern::NodeKind::backReference && (!first || node.position < *first)) first = node.position;
    }
    return first;
}

}  // namespace

std::shared_ptr<const PreparedExpression> PreparedExpression::prepare(const NarrowText& expression,
                                                                      const std::atomic<bool>* cancel,
                                                                      const SyntaxOptions& options) {
    return prepareWide(toWideString(expression), cancel, options);
}

std::shared_ptr<const PreparedExpression> PreparedExpression::prepareWide(WideText expression,
                                                                          const std::atomic<bool>* cancel,
                                                                          const SyntaxOptions& options) {
    auto prepared = std::make_shared<PreparedExpression>();
    prepared->wide_ = std::move(expression);
    prepared->options_ = options;
    try {
        auto parsed = std::make_unique<const pattern::ParsedPattern>(pattern::parsePattern(prepared->wide_));
        if (options.nosubs) {
            if (const auto at = backReferenceAt(*parsed)) {
                throw RegexError(PatternError::backref, *at,
                                 catalogued("a back reference under nosubs: no group is marked"));
            }
        }
        prepared->compiled_ =
            std::make_unique<const CompiledPattern>(checkParsed(*parsed, prepared->wide_.size(), cancel), options);
        // Set only after checkParsed succeeds, so an expression the checker rejects keeps no parse
        // tree.
        prepared->parsed_ = std::move(parsed);
    } catch (const RegexError& e) {
        prepared->error_ = e;
    }
    return prepared;
}

const FurthestPointFinder& PreparedExpression::furthestFinder() const {
    const std::lock_guard lock(mutex_);
    // Dereferences parsed_, so this is for valid expressions only.
    if (!finder_) finder_ = std::make_unique<const FurthestPointFinder>(*parsed_, options_);
    return *finder_;
}

std::vector<KanaRangeHint> PreparedExpression::kanaRanges(std::wstring_view text) const {
    if (!valid()) return {};
    return kanaRangeHints(*parsed_, wide_, text);
}

const GrowthAnalysis& PreparedExpression::growth(const std::atomic<bool>* cancel) const {
    const std::lock_guard lock(growthMutex_);
    // When analyseGrowth throws, growth_ stays empty and the next call measures again.
    if (!growth_) growth_ = analyseGrowth(*parsed_, *compiled_, wide_, cancel);
    return *growth_;
}

std::optional<GrowthAnalysis> PreparedExpression::growthIfKnown() const {
    const std::lock_guard lock(growthMutex_);
    // A copy taken under the lock, so a concurrent growth() cannot change it under the caller.
    return growth_;
}

}  // namespace tarnwick
