#pragma once
// Why a whole-text match failed: the furthest character of the text that any
// attempt of the expression reached while still matching, and what the
// expression could read there. Computed from the expression (its position
// automaton run over the text, every path at once), not from the engine's
// reads, which run ahead in look-aheads and back up on failure.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pattern/regex_options.h"
#include "text/text_types.h"

namespace tarnwick {

namespace pattern {
struct ParsedPattern;
struct PatternTree;
}

// One thing the expression could read, kept in English (a catalogued
// sentence and what fills its {1}) and said in the user's language when shown.
struct ExpectedWord {
    const char* english = nullptr;  // null: "…", more than were kept
    std::string argument;
    bool operator==(const ExpectedWord&) const = default;
};

struct FurthestPoint {
    // Exact: the expression has no look-ahead or back reference, which the
    // automaton cannot follow; where it has, no point is claimed.
    bool exact = false;
    std::size_t at = 0;             // characters of the text read by the furthest attempt
    std::optional<wchar_t> found;   // the text's character there; none at its end
    std::vector<ExpectedWord> expected;  // what it could read there: at most a few, then "…"
    bool expectsEnd = false;        // the end of the text would do there
    std::vector<wchar_t> acceptedTwins;  // of those asked about (find's `twins`), the ones it could read instead of `found`
};

// The characters to try in place of a found one (its look-alikes).
using TwinsOf = std::vector<wchar_t> (*)(wchar_t found);

// What the automaton can say about an expression and a text.
class FurthestPointFinder {
public:
    // `expression` must be valid (checkPattern let it through).
    explicit FurthestPointFinder(const WideText& expression);
    // The same from the expression's parsed tree, which must outlive the
    // finder, read with the program's syntax options (icase, the line rule).
    explicit FurthestPointFinder(const pattern::ParsedPattern& parsed, const SyntaxOptions& options = {});
    ~FurthestPointFinder();
    FurthestPointFinder(const FurthestPointFinder&) = delete;
    FurthestPointFinder& operator=(const FurthestPointFinder&) = delete;

    // False where the automaton only approximates the expression (look-aheads,
    // back references) or is too large to build: it then claims nothing.
    bool exact() const;

    // Where every attempt on `text` has failed; none where the whole text
    // matches, or where the automaton is not exact. Bounded: at most
    // `stepLimit` state visits (none beyond; the look-alikes tried are
    // counted with the rest), and MatchCancelled is thrown when `cancel` is
    // set meanwhile. `twins` gives the characters to try in place of the
    // found one, each from the attempts that stand at the point.
    // `flags`: the program's match flags, at the text's ends.
    std::optional<FurthestPoint> find(std::wstring_view text, std::uint64_t stepLimit,
                                      const std::atomic<bool>* cancel = nullptr, TwinsOf twins = nullptr,
                                      const MatchFlags& flags = {}) const;

    // Where every attempt may start a part of `text` that the expression
    // matches, the first one: the leftmost start of a non-empty match, as a
    // search finds it, or none where the text holds no such part. Bounded
    // as find is; none where the automaton is not exact or the bound is reached.
    std::optional<std::size_t> firstPartStart(std::wstring_view text, std::uint64_t stepLimit,
                                              const std::atomic<bool>* cancel = nullptr,
                                              const MatchFlags& flags = {}) const;

    // Whether the expression, having read the text's first `at` characters,
    // could read `c` there as a character it expects in particular (a
    // character, or a class that lists it; not '.' or [^…]): the check
    // behind every look-alike hint, run here from the text's start.
    bool acceptsAt(std::wstring_view text, std::size_t at, wchar_t c, const MatchFlags& flags = {}) const;

private:
    struct Automaton;
    void build(const pattern::PatternTree& tree);
    std::unique_ptr<Automaton> automaton_;
};

}  // namespace tarnwick
