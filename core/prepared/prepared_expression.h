#pragma once
// Stage "prepare": one expression made ready once for every step that reads
// it: its wide form, its parse tree, the checked pattern with the engine's
// compiled form (made when a run first needs it), the furthest point's
// automaton, the kana ranges it writes and its growth (each made when first
// asked, then kept). Immutable as far as its readers can tell, and shared by
// every step and every mode of one evaluation and of the next ones while the
// expression stays the same. An invalid expression is prepared too: it
// keeps its error, and nothing else.

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "growth/growth_analysis.h"
#include "match/compiled_pattern.h"
#include "nomatch/furthest_point.h"
#include "nomatch/kana_ranges.h"
#include "pattern/pattern_error.h"
#include "pattern/pattern_tree.h"
#include "pattern/regex_options.h"
#include "text/text_types.h"

namespace tarnwick {

class PreparedExpression {
public:
    // Parses and checks `expression` (code page 932) for a std::wregex built
    // with `options`. Throws MatchCancelled when `cancel` is set meanwhile; an
    // invalid expression is no exception. Under nosubs no group is marked, so
    // a back reference names none: error 3, as each standard library says.
    static std::shared_ptr<const PreparedExpression> prepare(const NarrowText& expression,
                                                             const std::atomic<bool>* cancel = nullptr,
                                                             const SyntaxOptions& options = {});
    // The same for an expression in wide characters.
    static std::shared_ptr<const PreparedExpression> prepareWide(WideText expression,
                                                                 const std::atomic<bool>* cancel = nullptr,
                                                                 const SyntaxOptions& options = {});

    const WideText& wide() const { return wide_; }
    const SyntaxOptions& options() const { return options_; }
    bool empty() const { return wide_.empty(); }

    // Where the expression fails, for an invalid one; null for a valid one.
    const RegexError* error() const { return error_ ? &*error_ : nullptr; }
    bool valid() const { return !error_; }

    // Valid expressions only.
    const pattern::ParsedPattern& parsed() const { return *parsed_; }
    const CompiledPattern& compiled() const { return *compiled_; }
    const CheckedPattern& checked() const { return compiled_->checked(); }

    // The automaton of the furthest point (FurthestPointFinder::exact says
    // whether it claims anything), built when first asked.
    const FurthestPointFinder& furthestFinder() const;
    // The expression's kana ranges that leave kana out, and the half-width
    // katakana of `text` that a katakana range leaves out (kana_ranges.h).
    std::vector<KanaRangeHint> kanaRanges(std::wstring_view text = {}) const;

    // How the engine's work grows: measured when first asked, then kept.
    // Throws MatchCancelled when `cancel` is set meanwhile (nothing is kept then).
    const GrowthAnalysis& growth(const std::atomic<bool>* cancel = nullptr) const;
    // The growth, where it has been measured already.
    std::optional<GrowthAnalysis> growthIfKnown() const;

    // Use prepare.
    PreparedExpression() = default;

private:
    WideText wide_;
    SyntaxOptions options_;
    std::optional<RegexError> error_;
    std::unique_ptr<const pattern::ParsedPattern> parsed_;
    std::unique_ptr<const CompiledPattern> compiled_;

    mutable std::mutex mutex_;  // the parts made when first asked
    mutable std::unique_ptr<const FurthestPointFinder> finder_;
    mutable std::mutex growthMutex_;  // apart: the analysis takes long, and the rest need not wait for it
    mutable std::optional<GrowthAnalysis> growth_;
};

using Prepared = std::shared_ptr<const PreparedExpression>;

}  // namespace tarnwick
