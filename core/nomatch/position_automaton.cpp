// The furthest point's automaton built from the pattern's tree, one fragment per node.

#include "nomatch/position_automaton.h"

#include "pattern/pattern_stages.h"

namespace tarnwick {
namespace {

using pattern::Node;
using pattern::NodeId;
using pattern::NodeKind;
using pattern::PatternTree;
using State = AutomatonStateId;

// More than this many states: a repetition's count written out would take too long.
constexpr std::size_t maxStates = 50'000;
// Deeper nesting is refused as too large, which bounds build's recursion.
constexpr int maxDepth = 400;

// Thrown from anywhere in the recursion and caught only in buildPositionAutomaton, which then
// drops every state built so far.
struct TooLarge {};
struct NotExact {};

// Appends to the caller's vector, so a state's id is its index there; fragments join only through
// epsilon edges.
class Builder {
public:
    Builder(const PatternTree& tree, std::vector<AutomatonState>& states) : tree_(tree), states_(states) {}

    // A fragment: its entry and its exit, both epsilon states.
    struct Fragment {
        State in;
        State out;
    };

    Fragment build(NodeId id, int depth) {
        if (depth > maxDepth) throw TooLarge{};
        const Node& node = tree_[id];
        switch (node.kind) {
            case NodeKind::alternation: {
                // A shared entry leads to each branch and each branch's exit to a shared exit, so
                // a path takes one branch.
                const Fragment all{epsilon(), epsilon()};
                for (NodeId child : node.children) {
                    const Fragment f = build(child, depth + 1);
                    link(all.in, f.in);
                    link(f.out, all.out);
                }
                return all;
            }
            case NodeKind::concatenation: {
                const State in = epsilon();
                State out = in;
                for (NodeId child : node.children) {
                    const Fragment f = build(child, depth + 1);
                    link(out, f.in);
                    out = f.out;
                }
                return {in, out};
            }
            case NodeKind::group: return build(node.children.front(), depth + 1);
            case NodeKind::repetition: return repetition(node, depth);
            case NodeKind::lookahead:
            case NodeKind::backReference:
            case NodeKind::marker:
            case NodeKind::markerReference:
            // These depend on what the automaton does not keep, so the whole build gives up.
            case NodeKind::participationReference: throw NotExact{};
            case NodeKind::assertion: {
                // The assertion state reads no character; its one way on is the epsilon link to
                // the exit.
                const Fragment f{add(AutomatonState(AutomatonState::Kind::assertion, node.character)), epsilon()};
                link(f.in, f.out);
                return f;
            }
            case NodeKind::literal: {
                const State in = epsilon();
                State out = in;
                // One reading state per character, chained: "ab" gives ε → a → ε → b → ε.
                for (wchar_t c : node.text) out = read(AutomatonState(AutomatonState::Kind::character, c), out);
                return {in, out};
            }
            case NodeKind::anyCharacter: {
                const State in = epsilon();
                return {in, read(AutomatonState(AutomatonState::Kind::any), in)};
            }
            case NodeKind::characterClass: {
                const State in = epsilon();
                AutomatonState state(AutomatonState::Kind::characterClass);
                // The state points into the tree, so the tree must outlive the automaton.
                state.node = &node;
                return {in, read(state, in)};
            }
        }
        return {epsilon(), epsilon()};
    }

    State add(AutomatonState state) {
        // Checked before each push, counting states the vector held before the build.
        if (states_.size() >= maxStates) throw TooLarge{};
        states_.push_back(std::move(state));
        return static_cast<State>(states_.size() - 1);
    }

private:
    State epsilon() { return add(AutomatonState(AutomatonState::Kind::epsilon)); }
    void link(State from, State to) { states_[from].epsilon.push_back(to); }

    // A reading state after `from`; gives the epsilon state after it.
    State read(AutomatonState state, State from) {
        const State reading = add(std::move(state));
        link(from, reading);
        const State after = epsilon();
        states_[reading].next = after;
        return after;
    }

    // Every pass is a fresh copy of the body's states, so a{3,5} costs five copies and a large
    // count reaches maxStates.
    Fragment repetition(const Node& node, int depth) {
        const NodeId body = node.children.front();
        const State in = epsilon();
        State out = in;
        for (std::uint64_t pass = 0; pass < node.min; ++pass) {
            const Fragment f = build(body, depth + 1);
            link(out, f.in);
            out = f.out;
        }
        if (node.max == pattern::unbounded) {
            const Fragment f = build(body, depth + 1);
            link(out, f.in);
            // A looping copy after the required passes: a{2,} becomes two passes, then zero or
            // more further.
            link(f.out, out);  // another pass, or on
            return {in, out};
        }
        // Each further pass optional after the one before it.
        const State end = epsilon();
        for (std::uint64_t pass = node.min; pass < node.max; ++pass) {
            const Fragment f = build(body, depth + 1);
            // For a{1,3}: after the one required pass, each optional pass is preceded by a way
            // straight to `end`, so a path can stop after one, two or three.
            link(out, end);
            link(out, f.in);
            out = f.out;
        }
        link(out, end);
        return {in, end};
    }

    const PatternTree& tree_;
    std::vector<AutomatonState>& states_;
};

}  // namespace

bool buildPositionAutomaton(const PatternTree& tree, std::vector<AutomatonState>& states, AutomatonStateId& start,
                            AutomatonStateId& accept) {
    try {
        Builder builder(tree, states);
        const Builder::Fragment whole = builder.build(tree.root, 0);
        start = whole.in;
        // Added after every fragment; the expression's exit is its only way in.
        accept = builder.add(AutomatonState(AutomatonState::Kind::accept));
        states[whole.out].epsilon.push_back(accept);
        return true;
    } catch (const NotExact&) {
        // On failure the vector is emptied and `start` and `accept` are left as they were.
        states.clear();
    } catch (const TooLarge&) {
        states.clear();
    }
    return false;
}

}  // namespace tarnwick
