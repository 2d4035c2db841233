#include "match/guarded_match.h"

#include <algorithm>
#include <iterator>
#include <regex>

#include "match/engine_regex.h"
#include "match/metered_run.h"
#include "pattern/pattern_error.h"

namespace tarnwick {
namespace {

using Match = std::match_results<MeteredIterator>;

// Where the engine's answer enters our types: a span outside [0, size] is
// a fault of ours (a pattern that read past the text), never a span.
GroupSpan spanWithin(const wchar_t* first, const wchar_t* second, const wchar_t* begin, std::size_t size) {
    if (first < begin || second < first || second > begin + size) throw SpanOutsideText();
    return {static_cast<std::size_t>(first - begin), static_cast<std::size_t>(second - begin)};
}

std::optional<GroupSpan> groupSpan(const Match& match, const GroupSlots& slots, const wchar_t* begin,
                                   std::size_t size) {
    if (slots.inNegativeLookahead) return std::nullopt;
    for (std::size_t marker : slots.markers) {
        if (!match[marker].matched) return std::nullopt;
    }
    for (auto slot = slots.engine.rbegin(); slot != slots.engine.rend(); ++slot) {
        const auto& group = match[*slot];
        if (group.matched) return spanWithin(group.first.base(), group.second.base(), begin, size);
    }
    return std::nullopt;
}

std::vector<std::optional<GroupSpan>> groupSpans(const Match& match, const CheckedPattern& pattern,
                                                 const EngineText& input) {
    std::vector<std::optional<GroupSpan>> spans;
    spans.reserve(pattern.groups.size());
    for (const GroupSlots& slots : pattern.groups) spans.push_back(groupSpan(match, slots, input.data(), input.size()));
    return spans;
}

enum class Search { whole, wholeThenPart, part, partAt };

// \b's word class.
bool isWordStart(wchar_t c) {
    return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_';
}

using std::regex_constants::match_flag_type;

// The engine's flags for the program's: match_prev_avail always, the text's
// start laid out before it (engine_text.h). The program's match_prev_avail
// says that what stands before the text is no line break: ^ then never
// matches at its start, as with match_not_bol. match_not_null is each run's
// own to apply (the engine's reaches into look-aheads).
match_flag_type engineFlags(const MatchFlags& flags) {
    using namespace std::regex_constants;
    match_flag_type engine = match_prev_avail;
    if (flags.notBol || flags.prevAvail) engine |= match_not_bol;
    if (flags.notEol) engine |= match_not_eol;
    if (flags.notBow) engine |= match_not_bow;
    if (flags.notEow) engine |= match_not_eow;
    if (flags.any) engine |= match_any;
    if (flags.continuous) engine |= match_continuous;
    return engine;
}

// The text the run reads: laid out once, or, where the flags say more about
// the text's start, a copy with a character before it that says it. The
// engine runs with match_prev_avail, which lifts match_not_bol and
// match_not_bow, so the character before says them: no line break for
// match_not_bol, and for match_not_bow a word character before a word
// character (no boundary there either way). The program's match_prev_avail:
// neither a line break nor a word character.
class RunText {
public:
    RunText(const EngineText& text, const MatchFlags& flags) : text_(&text) {
        const bool line = !flags.notBol && !flags.prevAvail;
        const bool word = flags.notBow && !flags.prevAvail && !text.empty() && isWordStart(text[0]);
        if (line && !word) return;
        const wchar_t before = line ? beforeWordAtLine : word ? beforeWord : beforeNoLine;
        text_ = &copy_.emplace(text.view(), before);
    }
    const EngineText& operator*() const { return *text_; }
    const EngineText* operator->() const { return text_; }

private:
    std::optional<EngineText> copy_;
    const EngineText* text_;
};

// The first non-empty part from `start`; with `anchored`, one that starts there.
bool searchPart(const CompiledPattern& compiled, const EngineText& input, std::size_t start, bool anchored,
                const MatchFlags& flags, WorkMeter& meter, Match& match) {
    using namespace std::regex_constants;
    const CheckedPattern& pattern = compiled.checked();
    const wchar_t* begin = input.data();
    // match_not_null also reaches into look-aheads: such a pattern has a form of its own for it,
    // which may read the textEnd after the text.
    const bool lookaheads = !pattern.nonEmptyCanonical.empty();
    const EngineRegex& regex = lookaheads ? compiled.nonEmptyRegex() : compiled.canonicalRegex();
    const MeteredIterator from(begin + start, &meter);
    const MeteredIterator last(begin + input.size() + (lookaheads ? 1 : 0), &meter);
    match_flag_type engine = engineFlags(flags) | match_not_null;
    if (anchored) engine |= match_continuous;
    return engineRun([&] { return std::regex_search(from, last, match, regex, engine); }) && !meter.stopped;
}

MatchAttempt attempt(const CompiledPattern& compiled, const EngineText& laid, const MatchLimits& limits,
                     Search search, const MatchFlags& flags, std::size_t partStart = 0) {
    const CheckedPattern& pattern = compiled.checked();
    const RunText input(laid, flags);
    MatchAttempt result;
    std::uint64_t wholeSteps = 0;
    result.steps = runMetered(limits, charactersToMatch(pattern.canonical.size(), input->size()), [&](WorkMeter& meter) {
        result = {};
        wholeSteps = 0;
        const wchar_t* begin = input->data();
        Match match;
        if (search == Search::whole || search == Search::wholeThenPart) {
            const EngineRegex& regex = compiled.canonicalRegex();
            const MeteredIterator first(begin, &meter);
            const MeteredIterator last(begin + input->size(), &meter);
            // match_not_null: a whole-text match is empty only on an empty text.
            const bool allowed = !(flags.notNull && input->empty());
            if (allowed && engineRun([&] { return std::regex_match(first, last, match, regex, engineFlags(flags)); }) &&
                !meter.stopped) {
                result.groups = groupSpans(match, pattern, *input);
                return;
            }
            if (meter.stopped || search == Search::whole) return;  // a stopped match's groups are meaningless
            wholeSteps = meter.stepsTaken();
        }
        // The search is a hint only: it gets the same limits afresh, but no
        // more work than a short text's match, so that a long text's hint
        // never takes seconds; its stop is no error, only no hint.
        meter.restart(std::min(limits.steps, baseStepLimit));
        if (searchPart(compiled, *input, partStart, search == Search::partAt || flags.continuous, flags, meter, match)) {
            result.part = spanWithin(match[0].first.base(), match[0].second.base(), begin, input->size());
        }
        result.partStopped = meter.stopped && !meter.cancelled;
        if (!meter.cancelled) meter.stopped = false;
    });
    result.steps += wholeSteps;
    return result;
}

}  // namespace

MatchLimits limitsFor(std::size_t textLength) {
    return {baseStepLimit + stepsPerCharacter * textLength, defaultStackLimit};
}

MatchAttempt matchWhole(const CompiledPattern& pattern, const EngineText& input, const MatchLimits& limits,
                        const MatchFlags& flags) {
    return attempt(pattern, input, limits, Search::whole, flags);
}

MatchAttempt matchWholeOrPart(const CompiledPattern& pattern, const EngineText& input, const MatchLimits& limits,
                              const MatchFlags& flags) {
    return attempt(pattern, input, limits, Search::wholeThenPart, flags);
}

MatchAttempt matchPart(const CompiledPattern& pattern, const EngineText& input, const MatchLimits& limits,
                       const MatchFlags& flags) {
    return attempt(pattern, input, limits, Search::part, flags);
}

MatchAttempt matchPartAt(const CompiledPattern& pattern, const EngineText& input, std::size_t start,
                         const MatchLimits& limits, const MatchFlags& flags) {
    if (start > input.size()) return {};
    return attempt(pattern, input, limits, Search::partAt, flags, start);
}

MatchAttempt matchWhole(const CheckedPattern& pattern, const WideText& input, const MatchLimits& limits) {
    return matchWhole(CompiledPattern(pattern), EngineText(input), limits);
}

MatchAttempt matchWholeOrPart(const CheckedPattern& pattern, const WideText& input, const MatchLimits& limits) {
    return matchWholeOrPart(CompiledPattern(pattern), EngineText(input), limits);
}

MatchAttempt matchPart(const CheckedPattern& pattern, const WideText& input, const MatchLimits& limits) {
    return matchPart(CompiledPattern(pattern), EngineText(input), limits);
}

std::uint64_t searchEach(const CompiledPattern& compiled, const EngineText& laid, const MatchLimits& limits,
                         SearchVisitor& visitor, const MatchFlags& flags) {
    using namespace std::regex_constants;
    const CheckedPattern& pattern = compiled.checked();
    const RunText input(laid, flags);
    return runMetered(limits, charactersToMatch(pattern.canonical.size(), input->size()), [&](WorkMeter& meter) {
        visitor.restart();
        const EngineRegex& regex = compiled.canonicalRegex();
        const wchar_t* begin = input->data();
        const wchar_t* end = begin + input->size();
        const MeteredIterator last(end, &meter);
        // The textEnd after the text, which a try after an empty match may read (CheckedPattern::nonEmptyCanonical).
        const MeteredIterator afterTextEnd(end + 1, &meter);
        const match_flag_type asked = engineFlags(flags);
        Match match;
        const wchar_t* start = begin;
        bool afterEmpty = false;  // the last match was empty
        // A match from `start` that takes at least one character, the first the engine's order reaches.
        const auto nonEmpty = [&](match_flag_type with) {
            if (pattern.nonEmptyCanonical.empty()) {
                return engineRun([&] {
                           return std::regex_search(MeteredIterator(start, &meter), last, match, regex, with | match_not_null);
                       }) &&
                       !meter.stopped;
            }
            const EngineRegex& lookaheads = compiled.nonEmptyRegex();
            return engineRun([&] {
                       return std::regex_search(MeteredIterator(start, &meter), afterTextEnd, match, lookaheads,
                                                with | match_not_null);
                   }) &&
                   !meter.stopped;
        };
        const auto search = [&] {
            if (flags.notNull) return nonEmpty(asked);
            return engineRun([&] { return std::regex_search(MeteredIterator(start, &meter), last, match, regex, asked); }) &&
                   !meter.stopped;
        };
        for (bool first = true;; first = false) {
            bool found = false;
            if (!first && afterEmpty) {
                if (start == end) return;
                found = nonEmpty(asked | match_continuous);
                if (meter.stopped) return;
                if (!found) ++start;
            }
            if (!found && !search()) return;
            const std::vector<std::optional<GroupSpan>> spans = groupSpans(match, pattern, *input);
            if (!visitor.found(spans)) return;
            start = begin + spans.front()->end;
            afterEmpty = spans.front()->start == spans.front()->end;
        }
    });
}

std::uint64_t searchEach(const CheckedPattern& pattern, const WideText& input, const MatchLimits& limits,
                         SearchVisitor& visitor) {
    return searchEach(CompiledPattern(pattern), EngineText(input), limits, visitor);
}

void runMeteredSeries(const CompiledPattern& compiled, MatchMode mode, const NextRun& next,
                      const std::atomic<bool>* cancel) {
    const MatchLimits limits{baseStepLimit, defaultStackLimit, cancel};
    // Its inputs are not known in advance: never on the caller's stack.
    runMetered(limits, std::nullopt, [&](WorkMeter& meter) {
        const EngineRegex& regex = compiled.canonicalRegex();
        WideText input;
        std::uint64_t stepLimit = 0;
        MeteredRun run;
        const MeteredRun* previous = nullptr;
        while (next(previous, input, stepLimit)) {
            // The meter reads the flag only every few hundred steps, which a
            // series of short runs may never take: asked before each run too.
            if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
                meter.stopped = meter.cancelled = true;
                return;
            }
            const EngineText text(input);
            const MeteredIterator first(text.data(), &meter);
            const MeteredIterator last(text.data() + text.size(), &meter);
            Match match;
            meter.restart(stepLimit);
            engineRun([&] {
                return mode == MatchMode::whole
                           ? std::regex_match(first, last, match, regex, std::regex_constants::match_prev_avail)
                           : std::regex_search(first, last, match, regex,
                                               std::regex_constants::match_prev_avail |
                                                   std::regex_constants::match_not_null);
            });
            if (meter.cancelled) return;
            run = {meter.stepsTaken(), meter.stopped};
            meter.stopped = false;
            previous = &run;
        }
    });
}

void runMeteredSeries(const CheckedPattern& pattern, MatchMode mode, const NextRun& next,
                      const std::atomic<bool>* cancel) {
    runMeteredSeries(CompiledPattern(pattern), mode, next, cancel);
}

}  // namespace tarnwick
