// From the pattern's tree to the tree the engine must read for it to match as
// ECMAScript means. Where the engine differs, the tree is rewritten:
// - A pass of a repetition after its minimum may not match the empty string
//   (the engine takes such a pass and lets it overwrite the groups), so a body
//   that can match empty is repeated, after the minimum, as its non-empty
//   matches; the passes up to the minimum stay as written.
// - A back reference to a group that took no part matches the empty string,
//   where the engine's fails: the group records its participation in a marker
//   after its whole body, and the reference tests that marker.
// - A group in a look-ahead took part only if the look-ahead held: a positive
//   look-ahead holding groups is followed by its own marker.
// - The engine copies the groups of a look-ahead's body out whenever the body
//   matches, and keeps them when the match backtracks; for a negative
//   look-ahead that body's groups then leak into its next attempt (a back
//   reference there sees them). Such a look-ahead is wrapped in a positive one,
//   (?=(?!…)), whose body fails whenever the inner body matches, so that
//   nothing is copied out.
// The tree is rewritten in place; a restriction names the nodes it shares with
// the piece's form rather than copying them.

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>

#include "pattern/pattern_stages.h"

namespace tarnwick::pattern {
namespace {

// How wide the matches of a piece of the pattern can be.
enum class Width {
    nonEmpty,  // never the empty string
    empty,     // only the empty string (assertions, empty groups)
    either,
};

// Where a piece's empty match stands in its order of preference, where that
// match sets nothing and needs nothing (so that leaving the piece out is that
// match): first, last, or it is the piece's only match. Anywhere otherwise.
enum class EmptyPlace { first, last, only, anywhere };

// Passes up to a minimum this small are restricted as terms of their own.
constexpr std::uint64_t maxRestrictedPasses = 3;

// A piece of the pattern as the engine reads it, and what its parent needs to know.
struct Piece {
    Width width;
    NodeId form;
    // The piece restricted to its non-empty matches, in the same order of
    // preference, can be written; for a non-empty piece it is the form itself.
    bool restrictable;
    // It may be written twice: it holds no look-ahead with groups, whose one
    // marker a copy would not tell apart. (A group's copies each get their own
    // participation marker, and a reference tests them all.)
    bool copyable;
    // The restriction of a piece that can match empty, made only where the
    // parent asked for it: most pieces' restriction is never written.
    std::optional<NodeId> nonEmpty = std::nullopt;
    EmptyPlace empty = EmptyPlace::anywhere;

    NodeId restricted() const { return width == Width::nonEmpty ? form : *nonEmpty; }
};

class Rewriter {
public:
    Rewriter(PatternTree& tree, std::size_t captureGroups) : tree_(tree), groups_(captureGroups + 1) {
        for (const Node& node : tree_.nodes) {
            if (node.kind == NodeKind::backReference) {
                groups_[node.number].referenced = true;
                ++groups_[node.number].references;
            }
        }
    }

    // Rewrites the tree in place; returns the new root.
    NodeId run(std::vector<EnginePattern::GroupLookaheads>& around, std::size_t& markers) {
        const NodeId root = piece(tree_.root, false).form;
        for (const Group& group : groups_) {
            EnginePattern::GroupLookaheads lookaheads;
            for (std::size_t id : group.lookaheads) {
                if (lookaheads_[id].negated) lookaheads.inNegativeLookahead = true;
                else lookaheads.markers.push_back(lookaheads_[id].marker);
            }
            if (group.referenced) lookaheads.participation = group.marker;
            around.push_back(std::move(lookaheads));
        }
        markers = markers_;
        return root;
    }

private:
    struct Group {
        bool referenced = false;
        std::size_t references = 0;           // back references to it in the pattern
        std::size_t marker = 0;               // its participation marker, if referenced
        Width width = Width::either;          // of its body, known once the group is closed
        std::vector<std::size_t> lookaheads;  // the look-aheads it stands in, outermost first
    };
    struct EitherTerm {
        std::size_t index;
        Piece piece;
    };
    struct Lookahead {
        bool negated;
        std::size_t marker;  // if it holds groups and is positive
    };

    NodeId make(NodeKind kind, std::initializer_list<NodeId> children = {}, std::size_t number = 0) {
        const NodeId id = tree_.add(kind);
        tree_[id].children.assign(children);
        tree_[id].number = number;
        return id;
    }
    NodeId make(NodeKind kind, std::vector<NodeId> children) {
        const NodeId id = tree_.add(kind);
        tree_[id].children = std::move(children);
        return id;
    }
    NodeId nonCapturing(NodeId body) { return make(NodeKind::group, {body}); }
    NodeId repeated(NodeId body, std::uint64_t min, std::uint64_t max, bool lazy) {
        const NodeId node = make(NodeKind::repetition, {body});
        tree_[node].min = min;
        tree_[node].max = max;
        tree_[node].lazy = lazy;
        return node;
    }
    NodeId negativeLookahead(NodeId body) {
        const NodeId node = make(NodeKind::lookahead, {body});
        tree_[node].negated = true;
        return node;
    }
    // Never matches, but keeps the groups of `form` in the numbering.
    NodeId neverMatching(NodeId form) {
        return make(NodeKind::concatenation, {negativeLookahead(make(NodeKind::concatenation)), form});
    }
    Piece emptyPiece(NodeId form, bool copyable, bool wanted) {
        Piece piece{Width::empty, form, true, copyable};
        if (wanted) piece.nonEmpty = neverMatching(form);
        return piece;
    }

    // `node` becomes the piece's form; `wanted`: the caller may write its restriction.
    Piece piece(NodeId node, bool wanted) {
        switch (tree_[node].kind) {
            case NodeKind::alternation: return alternation(node, wanted);
            case NodeKind::concatenation: return alternative(node, wanted);
            case NodeKind::repetition: return repetition(node, wanted);
            case NodeKind::group: return group(node, wanted);
            case NodeKind::lookahead: return lookahead(node, wanted);
            case NodeKind::backReference: return backReference(tree_[node].number, wanted);
            case NodeKind::assertion: return emptyPiece(node, true, wanted);
            default: return {Width::nonEmpty, node, true, true};
        }
    }

    // A group's body; called directly rather than through piece(), for a frame
    // fewer on the stack at each level of nesting.
    Piece disjunction(NodeId node, bool wanted) {
        return tree_[node].kind == NodeKind::alternation ? alternation(node, wanted) : alternative(node, wanted);
    }

    Piece alternation(NodeId node, bool wanted) {
        std::vector<Piece> alternatives;
        for (std::size_t i = 0; i < tree_[node].children.size(); ++i) {
            alternatives.push_back(alternative(tree_[node].children[i], wanted));
            tree_[node].children[i] = alternatives.back().form;
        }
        Piece all{alternatives.front().width, node, true, true};
        for (const Piece& next : alternatives) {
            if (all.width != next.width) all.width = Width::either;
            all.restrictable = all.restrictable && next.restrictable;
            all.copyable = all.copyable && next.copyable;
        }
        // Its empty match is its first or last only where one alternative at that end has it.
        std::size_t emptyAlternatives = 0;
        for (const Piece& next : alternatives) emptyAlternatives += next.width != Width::nonEmpty ? 1 : 0;
        const EmptyPlace front = alternatives.front().empty, back = alternatives.back().empty;
        if (emptyAlternatives == 1 && alternatives.front().width != Width::nonEmpty &&
            (front == EmptyPlace::first || front == EmptyPlace::only)) {
            all.empty = alternatives.size() == 1 ? front : EmptyPlace::first;
        } else if (emptyAlternatives == 1 && alternatives.back().width != Width::nonEmpty &&
                   (back == EmptyPlace::last || back == EmptyPlace::only)) {
            all.empty = EmptyPlace::last;
        }
        if (wanted && all.width != Width::nonEmpty && all.restrictable) {
            std::vector<NodeId> restricted;
            for (const Piece& next : alternatives) restricted.push_back(next.restricted());
            all.nonEmpty = make(NodeKind::alternation, std::move(restricted));
        }
        return all;
    }

    // The terms of one alternative, one after the other.
    Piece alternative(NodeId node, bool wanted) {
        bool anyNonEmpty = false;
        bool copyable = true;
        std::vector<EitherTerm> either;
        bool emptyTermsNeedNothing = true;  // the terms that match only the empty string always do, and set nothing
        for (std::size_t i = 0; i < tree_[node].children.size(); ++i) {
            const Piece term = piece(tree_[node].children[i], wanted);
            tree_[node].children[i] = term.form;
            copyable = copyable && term.copyable;
            if (term.width == Width::nonEmpty) anyNonEmpty = true;
            if (term.width == Width::either) either.push_back({i, term});
            if (term.width == Width::empty && term.empty != EmptyPlace::only) emptyTermsNeedNothing = false;
        }
        if (anyNonEmpty) return {Width::nonEmpty, node, true, copyable};
        if (either.empty()) {
            Piece nothing = emptyPiece(node, copyable, wanted);
            if (emptyTermsNeedNothing) nothing.empty = EmptyPlace::only;
            return nothing;
        }
        // The other terms match only the empty string, so the alternative is
        // non-empty exactly when one of its terms of either width is. With one
        // such term, that term is restricted. With several, each but the last
        // must take its empty match first or last and then set nothing, and
        // the terms may be written more than once: the alternative is then the
        // branches "this term non-empty, the rest as written" and "this term
        // left out, the rest restricted", in the term's order of preference.
        bool restrictable = either.size() == 1 || copyable;
        for (std::size_t e = 0; e < either.size(); ++e) {
            const EmptyPlace place = either[e].piece.empty;
            restrictable = restrictable && either[e].piece.restrictable &&
                           (e + 1 == either.size() || place == EmptyPlace::first || place == EmptyPlace::last);
        }
        Piece all{Width::either, node, restrictable, copyable};
        // Its empty match is its first (last) where each term's is.
        if (emptyTermsNeedNothing) {
            const auto each = [&](EmptyPlace place) {
                return std::all_of(either.begin(), either.end(), [&](const EitherTerm& t) { return t.piece.empty == place; });
            };
            all.empty = each(EmptyPlace::first) ? EmptyPlace::first : each(EmptyPlace::last) ? EmptyPlace::last : EmptyPlace::anywhere;
        }
        if (wanted && all.restrictable) {
            std::vector<NodeId> branches;
            std::vector<bool> dropped(tree_[node].children.size(), false);
            restrictedBranches(node, either, 0, dropped, branches);
            all.nonEmpty = branches.size() == 1 ? branches.front() : make(NodeKind::alternation, std::move(branches));
        }
        return all;
    }

    // The branches of an alternative restricted from its either-width term
    // `e` on, the terms before it left out where `dropped` says so.
    void restrictedBranches(NodeId node, const std::vector<EitherTerm>& either, std::size_t e,
                            std::vector<bool>& dropped, std::vector<NodeId>& branches) {
        const EitherTerm& term = either[e];
        auto nonEmptyHere = [&] {
            std::vector<NodeId> branch;
            for (std::size_t i = 0; i < tree_[node].children.size(); ++i) {
                if (dropped[i]) continue;
                branch.push_back(i == term.index ? *term.piece.nonEmpty : tree_[node].children[i]);
            }
            branches.push_back(make(NodeKind::concatenation, std::move(branch)));
        };
        auto leftOut = [&] {
            dropped[term.index] = true;
            restrictedBranches(node, either, e + 1, dropped, branches);
            dropped[term.index] = false;
        };
        if (e + 1 == either.size()) {
            nonEmptyHere();
        } else if (term.piece.empty == EmptyPlace::first) {
            leftOut();
            nonEmptyHere();
        } else {
            nonEmptyHere();
            leftOut();
        }
    }

    Piece repetition(NodeId node, bool wanted) {
        const std::uint64_t min = tree_[node].min, max = tree_[node].max;
        const bool lazy = tree_[node].lazy;
        // A repeated group is called directly, for a frame fewer at each level of nesting.
        const NodeId child = tree_[node].children.front();
        const bool atomWanted = wanted || max > min;
        const Piece atom = tree_[child].kind == NodeKind::group ? group(child, atomWanted) : piece(child, atomWanted);
        const Width width = max == 0 || atom.width == Width::empty ? Width::empty
                            : atom.width == Width::nonEmpty && min > 0 ? Width::nonEmpty
                                                                       : Width::either;
        const bool copyable = atom.copyable;
        NodeId form = node;
        std::optional<NodeId> optionalPasses;  // the passes after a minimum of one, as written
        if (atom.width != Width::nonEmpty && max > min && atom.restrictable && min == 1 && !atom.copyable && !lazy &&
            referencedWithin(atom.form)) {
            // A body whose copy would confuse the references from outside to its
            // groups, but whose groups only it references: its first pass may be
            // empty, the rest may not, and since each pass starts afresh, that is
            // its non-empty passes, or else one pass (empty, where the others
            // failed). Each branch's references name that branch's groups.
            // Grouped: the alternation stands among the alternative's other terms.
            form = nonCapturing(
                make(NodeKind::alternation, {repeated(nonCapturing(*atom.nonEmpty), 1, max, false), atom.form}));
        } else if (atom.width == Width::nonEmpty || max <= min || !atom.restrictable || (min > 0 && !atom.copyable)) {
            // Either nothing to mend, or a body we cannot restrict: the engine's own reading.
            tree_[node].children.front() = atom.form;
        } else if (min == 0) {
            tree_[node].children.front() = *atom.nonEmpty;
        } else {
            // The passes up to the minimum may be empty; the rest are a copy.
            const std::uint64_t optionalMax = max == unbounded ? unbounded : max - min;
            optionalPasses = repeated(*atom.nonEmpty, 0, optionalMax, lazy);
            form = make(NodeKind::concatenation, {repeated(atom.form, min, min, false), *optionalPasses});
        }
        if (width == Width::empty) {
            Piece nothing = emptyPiece(form, copyable, wanted);
            if (atom.empty == EmptyPlace::only) nothing.empty = EmptyPlace::only;
            return nothing;
        }
        // Zero passes or more, each of them non-empty: at least one pass is the non-empty part.
        // A few passes that may be empty (then non-empty ones): where a
        // pass's empty match is its first or last choice and sets nothing,
        // they are the terms of an alternative, restricted as one.
        const bool fewPasses = min >= 1 && min <= maxRestrictedPasses && atom.width == Width::either &&
                               atom.restrictable && atom.copyable &&
                               (atom.empty == EmptyPlace::first || atom.empty == EmptyPlace::last) &&
                               (max == min || optionalPasses.has_value());
        Piece repeat{width, form, width == Width::nonEmpty || (min == 0 && atom.restrictable) || fewPasses, copyable};
        const EmptyPlace optionalPlace = lazy ? EmptyPlace::first : EmptyPlace::last;
        if (min == 0) repeat.empty = optionalPlace;
        else if (fewPasses && (!optionalPasses || atom.empty == optionalPlace)) repeat.empty = atom.empty;
        else if (min == 1 && max == 1) repeat.empty = atom.empty;
        if (wanted && width == Width::either && repeat.restrictable) {
            if (fewPasses) {
                std::vector<NodeId> terms(min, atom.form);
                std::vector<EitherTerm> either;
                for (std::size_t i = 0; i < min; ++i) either.push_back({i, atom});
                if (optionalPasses) {
                    const std::uint64_t optionalMax = max == unbounded ? unbounded : max - min;
                    Piece rest{Width::either, *optionalPasses, true, copyable};
                    rest.nonEmpty = repeated(nonCapturing(atom.restricted()), 1, optionalMax, lazy);
                    rest.empty = optionalPlace;
                    either.push_back({terms.size(), rest});
                    terms.push_back(*optionalPasses);
                }
                const NodeId passes = make(NodeKind::concatenation, terms);
                std::vector<bool> dropped(terms.size(), false);
                std::vector<NodeId> branches;
                restrictedBranches(passes, either, 0, dropped, branches);
                repeat.nonEmpty =
                    nonCapturing(branches.size() == 1 ? branches.front() : make(NodeKind::alternation, std::move(branches)));
            } else {
                repeat.nonEmpty = max == 1 ? atom.restricted() : repeated(nonCapturing(atom.restricted()), 1, max, lazy);
            }
        }
        return repeat;
    }

    Piece group(NodeId node, bool wanted) {
        const std::size_t number = tree_[node].number;
        if (number != 0) {
            groups_[number].lookaheads = openLookaheads_;
            ++groupsSeen_;
        }
        Piece body = disjunction(tree_[node].children.front(), wanted);
        // A referenced group records, in an empty group after its whole body, that it took part.
        const bool referenced = number != 0 && groups_[number].referenced;
        std::size_t marker = 0;
        if (referenced) marker = groups_[number].marker = markers_++;
        auto wrap = [&](NodeId inner) {
            return referenced ? make(NodeKind::concatenation, {nonCapturing(inner), make(NodeKind::marker, {}, marker)})
                              : inner;
        };
        if (body.nonEmpty) body.nonEmpty = make(NodeKind::group, {wrap(*body.nonEmpty)}, number);
        const NodeId inner = wrap(body.form);
        tree_[node].children.front() = inner;
        body.form = node;
        if (number != 0) {
            groups_[number].width = body.width;
            body.empty = EmptyPlace::anywhere;  // its empty match sets the group
        }
        return body;
    }

    Piece lookahead(NodeId node, bool wanted) {
        const std::size_t id = lookaheads_.size();
        const bool negated = tree_[node].negated;
        lookaheads_.push_back({negated, 0});
        openLookaheads_.push_back(id);
        const std::size_t groupsBefore = groupsSeen_;
        const NodeId body = disjunction(tree_[node].children.front(), false).form;
        tree_[node].children.front() = body;
        openLookaheads_.pop_back();
        const bool holdsGroups = groupsSeen_ > groupsBefore;
        if (holdsGroups && !negated) {
            lookaheads_[id].marker = markers_++;
            const NodeId marker = make(NodeKind::marker, {}, lookaheads_[id].marker);
            return emptyPiece(make(NodeKind::concatenation, {node, marker}), false, wanted);
        }
        if (holdsGroups) return emptyPiece(make(NodeKind::lookahead, {node}), false, wanted);
        return emptyPiece(node, !holdsGroups, wanted);
    }

    // Whether every back reference to a group of this piece lies in it, and it holds no look-ahead marker.
    bool referencedWithin(NodeId piece) {
        std::vector<std::size_t> inside(groups_.size(), 0);
        std::vector<bool> defined(groups_.size(), false);
        bool lookaheadMarker = false;
        std::vector<NodeId> stack{piece};
        // Stamped rather than cleared: the walk costs the piece's nodes, not the whole tree's.
        visited_.resize(tree_.nodes.size(), 0);
        ++visit_;
        while (!stack.empty()) {
            const NodeId id = stack.back();
            stack.pop_back();
            if (visited_[id] == visit_) continue;
            visited_[id] = visit_;
            const Node& node = tree_[id];
            if (node.kind == NodeKind::backReference) ++inside[node.number];
            if (node.kind == NodeKind::group && node.number != 0) defined[node.number] = true;
            if (node.kind == NodeKind::lookahead && !node.negated) lookaheadMarker = true;
            for (NodeId child : node.children) stack.push_back(child);
        }
        if (lookaheadMarker) return false;
        // A reference from inside to a group outside names the same slot in both branches.
        for (std::size_t group = 1; group < groups_.size(); ++group) {
            if (defined[group] && inside[group] != groups_[group].references) return false;
        }
        return true;
    }

    // Where the group took no part, the reference matches the empty string:
    // "(?:\LR|(?!\L))", with L the markers of the look-aheads around the
    // group and R the test of the group's own markers (the printer writes it:
    // only it knows the copies). A group in a look-ahead took part only if the
    // look-ahead held on the path taken; one in a negative look-ahead never did.
    // A reference to a group that never matches more than the empty string is
    // empty; to one that never matches it, non-empty exactly where the group
    // took part, which is its restriction.
    Piece backReference(std::size_t number, bool wanted) {
        // Grouped, every form: a repetition may stand after it.
        const Group& group = groups_[number];
        const NodeId nothing = nonCapturing(make(NodeKind::concatenation));
        auto empty = [&] {
            Piece piece = emptyPiece(nothing, true, wanted);
            if (piece.nonEmpty) piece.nonEmpty = nonCapturing(*piece.nonEmpty);
            piece.empty = EmptyPlace::only;
            return piece;
        };
        if (group.width == Width::empty) return empty();
        std::vector<NodeId> markers;
        for (std::size_t id : group.lookaheads) {
            if (std::find(openLookaheads_.begin(), openLookaheads_.end(), id) != openLookaheads_.end()) continue;
            if (lookaheads_[id].negated) return empty();
            markers.push_back(make(NodeKind::markerReference, {}, lookaheads_[id].marker));
        }
        auto reference = [&](bool tookPartOnly) {
            const NodeId node = make(NodeKind::participationReference, {}, number);
            tree_[node].tookPartOnly = tookPartOnly;
            return node;
        };
        const bool nonEmptyGroup = group.width == Width::nonEmpty;
        Piece piece{Width::either, reference(false), nonEmptyGroup, true};
        if (!markers.empty()) {
            std::vector<NodeId> took = markers;
            took.push_back(piece.form);
            const NodeId tookPart = make(NodeKind::concatenation, std::move(took));
            const NodeId tookNoPart = negativeLookahead(make(NodeKind::concatenation, markers));
            piece.form = nonCapturing(make(NodeKind::alternation, {tookPart, tookNoPart}));
        }
        if (wanted && nonEmptyGroup) {
            markers.push_back(reference(true));
            piece.nonEmpty = nonCapturing(make(NodeKind::concatenation, std::move(markers)));
        }
        return piece;
    }

    PatternTree& tree_;
    std::vector<Group> groups_;
    std::vector<Lookahead> lookaheads_;
    std::vector<std::size_t> openLookaheads_;  // those around the current place, outermost first
    std::size_t groupsSeen_ = 0;
    std::size_t markers_ = 0;
    std::vector<std::uint32_t> visited_;  // referencedWithin's stamps, by node
    std::uint32_t visit_ = 0;
};

}  // namespace

EnginePattern rewriteForEngine(ParsedPattern parsed) {
    EnginePattern engine{std::move(parsed.tree), 0, {}};
    Rewriter rewriter(engine.tree, parsed.captureGroups);
    engine.tree.root = rewriter.run(engine.groups, engine.markers);
    return engine;
}

}  // namespace tarnwick::pattern
