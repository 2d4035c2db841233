// The rewriter's groups, look-aheads and back references: participation
// markers after referenced groups and positive look-aheads holding groups,
// and references that test them (pattern_rewrite.cpp has the overview).

#include <algorithm>
#include <utility>

#include "pattern/pattern_rewriter.h"

namespace tarnwick::pattern::rewrite {

Rewriter::Rewriter(PatternTree& tree, std::size_t captureGroups) : tree_(tree), groups_(captureGroups + 1) {
    for (const Node& node : tree_.nodes) {
        if (node.kind == NodeKind::backReference) {
            groups_[node.number].referenced = true;
            ++groups_[node.number].references;
        }
    }
}

// Rewrites the tree in place; returns the new root.
NodeId Rewriter::run(std::vector<EnginePattern::GroupLookaheads>& around, std::size_t& markers) {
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

Piece Rewriter::group(NodeId node, bool wanted) {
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

Piece Rewriter::lookahead(NodeId node, bool wanted) {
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
bool Rewriter::referencedWithin(NodeId piece) {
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
Piece Rewriter::backReference(std::size_t number, bool wanted) {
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

}  // namespace tarnwick::pattern::rewrite
