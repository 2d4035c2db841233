#pragma once
// Private to the checker's rewrite stage: the pieces of the pattern as the
// engine reads them, and the rewriter that makes them, whose work is split
// between pattern_rewrite.cpp (alternatives and repetitions) and
// pattern_rewrite_groups.cpp (groups, look-aheads and back references).

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "pattern/pattern_stages.h"

namespace tarnwick::pattern::rewrite {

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
    Rewriter(PatternTree& tree, std::size_t captureGroups);

    // Rewrites the tree in place; returns the new root.
    NodeId run(std::vector<EnginePattern::GroupLookaheads>& around, std::size_t& markers);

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
    Piece piece(NodeId node, bool wanted);

    // A group's body; called directly rather than through piece(), for a frame
    // fewer on the stack at each level of nesting.
    Piece disjunction(NodeId node, bool wanted);

    Piece alternation(NodeId node, bool wanted);

    // The terms of one alternative, one after the other.
    Piece alternative(NodeId node, bool wanted);

    // The branches of an alternative restricted from its either-width term
    // `e` on, the terms before it left out where `dropped` says so.
    void restrictedBranches(NodeId node, const std::vector<EitherTerm>& either, std::size_t e,
                            std::vector<bool>& dropped, std::vector<NodeId>& branches);

    Piece repetition(NodeId node, bool wanted);

    Piece group(NodeId node, bool wanted);

    Piece lookahead(NodeId node, bool wanted);

    // Whether every back reference to a group of this piece lies in it, and it holds no look-ahead marker.
    bool referencedWithin(NodeId piece);

    // Where the group took no part, the reference matches the empty string:
    // "(?:\LR|(?!\L))", with L the markers of the look-aheads around the
    // group and R the test of the group's own markers (the printer writes it:
    // only it knows the copies). A group in a look-ahead took part only if the
    // look-ahead held on the path taken; one in a negative look-ahead never did.
    // A reference to a group that never matches more than the empty string is
    // empty; to one that never matches it, non-empty exactly where the group
    // took part, which is its restriction.
    Piece backReference(std::size_t number, bool wanted);

    PatternTree& tree_;
    std::vector<Group> groups_;
    std::vector<Lookahead> lookaheads_;
    std::vector<std::size_t> openLookaheads_;  // those around the current place, outermost first
    std::size_t groupsSeen_ = 0;
    std::size_t markers_ = 0;
    std::vector<std::uint32_t> visited_;  // referencedWithin's stamps, by node
    std::uint32_t visit_ = 0;
};

}  // namespace tarnwick::pattern::rewrite
