#include "nomatch/furthest_point.h"

#include <algorithm>

#include "nomatch/expected_words.h"
#include "nomatch/position_automaton.h"
#include "text/case_fold.h"
#include "pattern/pattern_error.h"
#include "pattern/class_membership.h"
#include "pattern/pattern_stages.h"

namespace tarnwick {
namespace {

using pattern::Node;
using pattern::NodeId;
using pattern::NodeKind;
using pattern::PatternTree;
using State = AutomatonStateId;

// How the expression reads: its options, and one run's match flags.
struct Reading {
    SyntaxOptions syntax;
    MatchFlags flags;
};

bool holds(const AutomatonState& state, wchar_t c, bool icase) {
    switch (state.kind) {
        case AutomatonState::Kind::character: return state.character == c || (icase && foldCase(state.character) == foldCase(c));
        case AutomatonState::Kind::characterClass: return pattern::classHolds(*state.node, c, icase);
        case AutomatonState::Kind::any: return pattern::anyHolds(c);
        default: return false;
    }
}

// A state that reads particular characters: a character, or a class that lists them (not "all but").
bool particular(const AutomatonState& state) {
    if (state.kind == AutomatonState::Kind::character) return true;
    if (state.kind != AutomatonState::Kind::characterClass || state.node->negated) return false;
    return std::none_of(state.node->items.begin(), state.node->items.end(), [](const pattern::ClassItem& item) {
        return item.kind == pattern::ClassItem::Kind::escape && item.first >= L'A' && item.first <= L'Z';  // \D \S \W
    });
}

// Around a place of the text: the character before it (none at the text's
// start) and after it (none at the end, or not known yet: every assertion
// that looks ahead may then pass).
struct Place {
    std::optional<wchar_t> before;
    std::optional<wchar_t> after;
    bool afterKnown = true;
};

// Whether the line rule ends a line at `c`.
bool lineBreak(wchar_t c, LineRule lines) {
    switch (lines) {
        case LineRule::lineFeeds: return c == L'\n';
        case LineRule::lineBreaks: return c == L'\n' || c == L'\r';
        case LineRule::textEnds: return false;
    }
    return false;
}

// As the engine decides them, with the match flags at the text's ends.
bool passes(wchar_t assertion, const Place& place, const Reading& reading) {
    const MatchFlags& flags = reading.flags;
    switch (assertion) {
        case L'^':
            if (!place.before) return !flags.notBol && !flags.prevAvail;
            return lineBreak(*place.before, reading.syntax.lines);
        case L'$':
            if (!place.afterKnown) return true;
            if (!place.after) return !flags.notEol;
            return lineBreak(*place.after, reading.syntax.lines);
        case L'b':
        case L'B': {
            if (!place.afterKnown) return true;
            bool boundary = (place.before && pattern::isAsciiWord(*place.before)) !=
                            (place.after && pattern::isAsciiWord(*place.after));
            if ((!place.before && flags.notBow) || (!place.after && flags.notEow)) boundary = false;
            return (assertion == L'b') == boundary;
        }
        default: return true;
    }
}

}  // namespace

// One run of the automaton over a text: which states a step has reached
// (by stamp), the state visits so far, and the room its closures reuse.
struct AutomatonRun {
    AutomatonRun(std::size_t states, const Reading& how) : seen(states, 0), reading(how) {}
    std::vector<std::uint64_t> seen;
    std::uint64_t stamp = 1;
    std::uint64_t steps = 0;
    std::vector<State> stack;
    std::vector<std::pair<State, std::size_t>> attempts;
    Reading reading;
};

struct FurthestPointFinder::Automaton {
    PatternTree tree;  // the parsed tree, where the finder parsed the expression itself
    SyntaxOptions options;
    std::vector<AutomatonState> states;
    State start = 0;
    State accept = 0;
    bool exact = false;

    // The states reachable from `from` through states that read nothing, at `place`.
    void close(std::vector<State>& set, const Place& place, AutomatonRun& run) const {
        std::vector<std::uint64_t>& seen = run.seen;
        const std::uint64_t stamp = run.stamp;
        std::vector<State>& stack = run.stack;
        stack.assign(set.rbegin(), set.rend());
        set.clear();
        for (State s : stack) seen[s] = stamp;
        while (!stack.empty()) {
            const State s = stack.back();
            stack.pop_back();
            ++run.steps;
            const AutomatonState& state = states[s];
            if (state.kind == AutomatonState::Kind::assertion && !passes(state.character, place, run.reading)) continue;
            if (state.kind != AutomatonState::Kind::epsilon && state.kind != AutomatonState::Kind::assertion) {
                set.push_back(s);  // a reading state, or the accepting one
                continue;
            }
            // Pushed last first, so that the pattern's order comes out first.
            for (auto to = state.epsilon.rbegin(); to != state.epsilon.rend(); ++to) {
                if (seen[*to] != stamp) {
                    seen[*to] = stamp;
                    stack.push_back(*to);
                }
            }
        }
    }

    // The same for attempts that each remember where they started: where
    // two reach one state, the one that started first keeps it (`set` comes
    // in the order of its starts and stays so).
    using Attempt = std::pair<State, std::size_t>;  // a state, and where its attempt started
    void closeAttempts(std::vector<Attempt>& set, const Place& place, AutomatonRun& run) const {
        std::vector<std::uint64_t>& seen = run.seen;
        const std::uint64_t stamp = run.stamp;
        std::vector<Attempt>& in = run.attempts;
        std::vector<State>& stack = run.stack;
        in.swap(set);
        set.clear();
        for (const auto& [from, start] : in) {
            if (seen[from] == stamp) continue;
            seen[from] = stamp;
            stack.push_back(from);
            while (!stack.empty()) {
                const State s = stack.back();
                stack.pop_back();
                ++run.steps;
                const AutomatonState& state = states[s];
                if (state.kind == AutomatonState::Kind::assertion && !passes(state.character, place, run.reading)) continue;
                if (state.kind != AutomatonState::Kind::epsilon && state.kind != AutomatonState::Kind::assertion) {
                    set.emplace_back(s, start);
                    continue;
                }
                for (State to : state.epsilon) {
                    if (seen[to] != stamp) {
                        seen[to] = stamp;
                        stack.push_back(to);
                    }
                }
            }
        }
    }

    // Whether the attempts `reached` (before their closure at `at`) read `c`
    // in place of the text's character there, as a character they expect in
    // particular («x» or [0-9], not . or [^、]), and pass what follows it.
    bool readsInstead(const std::vector<State>& reached, std::wstring_view text, std::size_t at, wchar_t c,
                      AutomatonRun& run) const {
        Place here = placeAt(text, at);
        here.after = c;
        std::vector<State> live = reached;
        ++run.stamp;
        close(live, here, run);
        std::vector<State> next;
        ++run.stamp;
        for (State s : live) {
            const AutomatonState& state = states[s];
            if (particular(state) && holds(state, c, run.reading.syntax.icase) && run.seen[state.next] != run.stamp) {
                run.seen[state.next] = run.stamp;
                next.push_back(state.next);
            }
        }
        if (next.empty()) return false;
        Place after = placeAt(text, at + 1);
        after.before = c;
        ++run.stamp;
        close(next, after, run);
        return !next.empty();
    }

    Place placeAt(std::wstring_view text, std::size_t at, bool afterKnown = true) const {
        Place place;
        if (at > 0 && at <= text.size()) place.before = text[at - 1];  // none at the text's start
        if (at < text.size()) place.after = text[at];
        place.afterKnown = afterKnown;
        return place;
    }
};

FurthestPointFinder::FurthestPointFinder(const WideText& expression) : automaton_(std::make_unique<Automaton>()) {
    automaton_->tree = pattern::parsePattern(expression).tree;
    build(automaton_->tree);
}

FurthestPointFinder::FurthestPointFinder(const pattern::ParsedPattern& parsed, const SyntaxOptions& options)
    : automaton_(std::make_unique<Automaton>()) {
    automaton_->options = options;
    build(parsed.tree);
}

void FurthestPointFinder::build(const PatternTree& tree) {
    Automaton& a = *automaton_;
    a.exact = buildPositionAutomaton(tree, a.states, a.start, a.accept);
}

FurthestPointFinder::~FurthestPointFinder() = default;

bool FurthestPointFinder::exact() const { return automaton_->exact; }

std::optional<FurthestPoint> FurthestPointFinder::find(std::wstring_view text, std::uint64_t stepLimit,
                                                       const std::atomic<bool>* cancel, TwinsOf twins,
                                                       const MatchFlags& flags) const {
    const Automaton& a = *automaton_;
    if (!a.exact) return std::nullopt;
    AutomatonRun run(a.states.size(), {a.options, flags});
    std::vector<State> reached{a.start};  // after the text's first `at` characters, before their closure
    std::vector<State> live = reached;
    a.close(live, a.placeAt(text, 0), run);
    std::size_t at = 0;
    bool died = false;  // every attempt failed before the text's end
    std::vector<State> next;
    for (; at < text.size(); ++at) {
        if ((at & 4095) == 0 && cancel != nullptr && cancel->load(std::memory_order_relaxed)) throw MatchCancelled();
        if (run.steps > stepLimit) return std::nullopt;
        next.clear();
        ++run.stamp;
        for (State s : live) {
            const AutomatonState& state = a.states[s];
            if (holds(state, text[at], run.reading.syntax.icase) && run.seen[state.next] != run.stamp) {
                run.seen[state.next] = run.stamp;
                next.push_back(state.next);
            }
        }
        if (next.empty()) {
            died = true;
            break;
        }
        reached = next;
        ++run.stamp;
        a.close(next, a.placeAt(text, at + 1), run);
        if (next.empty()) {  // read, but an assertion failed right after it
            ++at;
            died = true;
            break;
        }
        live.swap(next);
    }
    if (!died && std::find(live.begin(), live.end(), a.accept) != live.end()) return std::nullopt;

    // What it could read there, whatever the next character: the expected words.
    FurthestPoint point;
    point.exact = true;
    point.at = at;
    if (at < text.size()) point.found = text[at];
    std::vector<State> open = reached;
    ++run.stamp;
    a.close(open, a.placeAt(text, at, false), run);
    ExpectedWords words;
    for (State s : open) {
        const AutomatonState& state = a.states[s];
        switch (state.kind) {
            case AutomatonState::Kind::accept: point.expectsEnd = true; break;
            case AutomatonState::Kind::character: words.addCharacter(state.character); break;
            case AutomatonState::Kind::characterClass: words.addClass(*state.node); break;
            case AutomatonState::Kind::any: words.addAny(); break;
            default: break;
        }
    }
    if (point.expectsEnd) words.addEnd();
    point.expected = words.take();
    if (point.found && twins != nullptr) {
        // Each twin from the attempts that stand at the point, under the same bound.
        for (wchar_t twin : twins(*point.found)) {
            if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) throw MatchCancelled();
            if (run.steps > stepLimit) break;
            if (a.readsInstead(reached, text, at, twin, run)) point.acceptedTwins.push_back(twin);
        }
    }
    return point;
}

std::optional<std::size_t> FurthestPointFinder::firstPartStart(std::wstring_view text, std::uint64_t stepLimit,
                                                               const std::atomic<bool>* cancel,
                                                               const MatchFlags& flags) const {
    using Attempt = Automaton::Attempt;
    const Automaton& a = *automaton_;
    if (!a.exact) return std::nullopt;
    AutomatonRun run(a.states.size(), {a.options, flags});
    std::optional<std::size_t> first;  // the earliest start of a non-empty match seen so far
    std::vector<Attempt> live;         // before their closure at `at`, in the order of their starts
    std::vector<Attempt> next;
    for (std::size_t at = 0;; ++at) {
        if ((at & 4095) == 0 && cancel != nullptr && cancel->load(std::memory_order_relaxed)) throw MatchCancelled();
        if (run.steps > stepLimit) return std::nullopt;
        // An attempt starts at every place, the last to start; at the first alone with match_continuous.
        if (!first && (at == 0 || !flags.continuous)) live.emplace_back(a.start, at);
        ++run.stamp;
        a.closeAttempts(live, a.placeAt(text, at), run);
        for (const auto& [state, start] : live) {
            if (state == a.accept && start < at && (!first || start < *first)) first = start;
        }
        // An attempt that started at or after a match's start can no longer come first.
        if (first) std::erase_if(live, [&](const Attempt& attempt) { return attempt.second >= *first; });
        if (at == text.size() || (first && live.empty())) return first;
        next.clear();
        ++run.stamp;
        for (const auto& [from, start] : live) {
            const AutomatonState& state = a.states[from];
            if (holds(state, text[at], run.reading.syntax.icase) && run.seen[state.next] != run.stamp) {
                run.seen[state.next] = run.stamp;
                next.emplace_back(state.next, start);
            }
        }
        live.swap(next);
    }
}

bool FurthestPointFinder::acceptsAt(std::wstring_view text, std::size_t at, wchar_t c, const MatchFlags& flags) const {
    const Automaton& a = *automaton_;
    if (!a.exact || at > text.size()) return false;
    // Every attempt from the text's start up to `at`, then `c` there.
    AutomatonRun run(a.states.size(), {a.options, flags});
    std::vector<State> reached{a.start};
    for (std::size_t i = 0; i < at; ++i) {
        std::vector<State> live = reached;
        ++run.stamp;
        a.close(live, a.placeAt(text, i), run);
        std::vector<State> next;
        ++run.stamp;
        for (State s : live) {
            const AutomatonState& state = a.states[s];
            if (holds(state, text[i], run.reading.syntax.icase) && run.seen[state.next] != run.stamp) {
                run.seen[state.next] = run.stamp;
                next.push_back(state.next);
            }
        }
        if (next.empty()) return false;
        reached = std::move(next);
    }
    return a.readsInstead(reached, text, at, c, run);
}

}  // namespace tarnwick
