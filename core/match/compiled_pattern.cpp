#include "match/compiled_pattern.h"

#include "match/engine_regex.h"
#include "pattern/pattern_error.h"

namespace tarnwick {
namespace {

std::regex_constants::syntax_option_type engineSyntax() {
    return std::regex_constants::ECMAScript | std::regex_constants::multiline;
}

}  // namespace

EngineRegex::EngineRegex(const WideText& canonical) {
    try {
        imbue(EngineTraits::engineLocale());
        assign(canonical, engineSyntax());
    } catch (const std::regex_error& e) {
        // The checker has let the pattern through, so this is the engine's own
        // limit (its automaton may hold at most 100,000 states).
        throw RegexError(static_cast<PatternError>(e.code()));
    }
}

CompiledPattern::CompiledPattern(CheckedPattern checked) : checked_(std::move(checked)) {}

CompiledPattern::~CompiledPattern() = default;

const EngineRegex& CompiledPattern::canonicalRegex() const {
    const std::lock_guard lock(mutex_);
    if (!canonical_) canonical_ = std::make_unique<const EngineRegex>(checked_.canonical);
    return *canonical_;
}

const EngineRegex& CompiledPattern::nonEmptyRegex() const {
    const std::lock_guard lock(mutex_);
    if (!nonEmpty_) nonEmpty_ = std::make_unique<const EngineRegex>(checked_.nonEmptyCanonical);
    return *nonEmpty_;
}

}  // namespace tarnwick
