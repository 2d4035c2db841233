#pragma once
// A checked pattern with the engine's compiled form of it, made when a run
// first needs it and kept for every later run: one compilation per
// expression, however many matches, searches and measurements read it.
// Immutable once made, shared between threads.

#include <memory>
#include <mutex>

#include "pattern/pattern_check.h"
#include "pattern/regex_options.h"

namespace tarnwick {

class EngineRegex;  // the match stage's own (engine_regex.h)

class CompiledPattern {
public:
    explicit CompiledPattern(CheckedPattern checked, SyntaxOptions options = {});
    ~CompiledPattern();
    CompiledPattern(const CompiledPattern&) = delete;
    CompiledPattern& operator=(const CompiledPattern&) = delete;

    const CheckedPattern& checked() const { return checked_; }
    const SyntaxOptions& options() const { return options_; }

    // For the match stage: the engine's form of `canonical` and of
    // `nonEmptyCanonical`, compiled where a run first asks (its recursion
    // then runs on that run's stack). Throw RegexError (space) where the
    // engine refuses the pattern, every time it is asked.
    const EngineRegex& canonicalRegex() const;
    const EngineRegex& nonEmptyRegex() const;

private:
    CheckedPattern checked_;
    SyntaxOptions options_;
    mutable std::mutex mutex_;
    mutable std::unique_ptr<const EngineRegex> canonical_;
    mutable std::unique_ptr<const EngineRegex> nonEmpty_;
};

}  // namespace tarnwick
