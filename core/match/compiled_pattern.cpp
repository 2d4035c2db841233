#include "match/compiled_pattern.h"

#include "match/engine_regex.h"
#include "pattern/pattern_error.h"

namespace tarnwick {
namespace {

// Always multiline: the locale's ctype says which characters end a line (engine_traits.h).
std::regex_constants::syntax_option_type engineSyntax(const SyntaxOptions& options) {
    using namespace std::regex_constants;
    syntax_option_type syntax = ECMAScript | multiline;
    if (options.icase) syntax |= icase;
    if (options.collate) syntax |= collate;
    if (options.optimize) syntax |= optimize;
    return syntax;
}

}  // namespace

EngineRegex::EngineRegex(const WideText& canonical, const SyntaxOptions& options) {
    try {
        imbue(EngineTraits::engineLocale(options.lines, options.icase));
        assign(canonical, engineSyntax(options));
    } catch (const std::regex_error& e) {
        // The checker has let the pattern through, so this is the engine's own
        // limit (its automaton may hold at most 100,000 states).
        throw RegexError(static_cast<PatternError>(e.code()));
    }
}

CompiledPattern::CompiledPattern(CheckedPattern checked, SyntaxOptions options)
    : checked_(std::move(checked)), options_(options) {}

CompiledPattern::~CompiledPattern() = default;

const EngineRegex& CompiledPattern::canonicalRegex() const {
    const std::lock_guard lock(mutex_);
    if (!canonical_) canonical_ = std::make_unique<const EngineRegex>(checked_.canonical, options_);
    return *canonical_;
}

const EngineRegex& CompiledPattern::nonEmptyRegex() const {
    const std::lock_guard lock(mutex_);
    if (!nonEmpty_) nonEmpty_ = std::make_unique<const EngineRegex>(checked_.nonEmptyCanonical, options_);
    return *nonEmpty_;
}

}  // namespace tarnwick
