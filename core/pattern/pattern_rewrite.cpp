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
#include <utility>

#include "pattern/pattern_rewriter.h"

namespace tarnwick::pattern {
namespace rewrite {

// `node` becomes the piece's form; `wanted`: the caller may write its restriction.
Piece Rewriter::piece(NodeId node, bool wanted) {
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
Piece Rewriter::disjunction(NodeId node, bool wanted) {
    return tree_[node].kind == NodeKind::alternation ? alternation(node, wanted) : alternative(node, wanted);
}

Piece Rewriter::alternation(NodeId node, bool wanted) {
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
Piece Rewriter::alternative(NodeId node, bool wanted) {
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
            return std::all_of(either.begin(), either.end(),
                               [&](const EitherTerm& t) { return t.piece.empty == place; });
        };
        all.empty = each(EmptyPlace::first)  ? EmptyPlace::first
                    : each(EmptyPlace::last) ? EmptyPlace::last
                                             : EmptyPlace::anywhere;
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
void Rewriter::restrictedBranches(NodeId node, const std::vector<EitherTerm>& either, std::size_t e,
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

Piece Rewriter::repetition(NodeId node, bool wanted) {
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
            const NodeId restricted =
                branches.size() == 1 ? branches.front() : make(NodeKind::alternation, std::move(branches));
            repeat.nonEmpty = nonCapturing(restricted);
        } else {
            repeat.nonEmpty = max == 1 ? atom.restricted() : repeated(nonCapturing(atom.restricted()), 1, max, lazy);
        }
    }
    return repeat;
}

}  // namespace rewrite

EnginePattern rewriteForEngine(ParsedPattern parsed) {
    EnginePattern engine{std::move(parsed.tree), 0, {}};
    rewrite::Rewriter rewriter(engine.tree, parsed.captureGroups);
    engine.tree.root = rewriter.run(engine.groups, engine.markers);
    return engine;
}

}  // namespace tarnwick::pattern
