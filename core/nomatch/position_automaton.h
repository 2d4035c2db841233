#pragma once
// The furthest point's automaton: a Thompson automaton of the pattern's tree,
// states that read one character and states that read none (with an
// assertion to pass, or none), built where it follows the pattern exactly.

#include <cstdint>
#include <vector>

#include "pattern/pattern_tree.h"

namespace tarnwick {

// A state's place in the automaton's vector.
using AutomatonStateId = std::uint32_t;

// A Thompson automaton of the pattern: states that read one character, and
// states that read none (with an assertion to pass, or none).
struct AutomatonState {
    enum class Kind : std::uint8_t { epsilon, character, characterClass, any, assertion, accept };
    explicit AutomatonState(Kind kind, wchar_t character = 0) : kind(kind), character(character) {}
    Kind kind;
    wchar_t character = 0;       // character; assertion: '^', '$', 'b', 'B'
    const pattern::Node* node = nullptr;  // characterClass
    AutomatonStateId next = 0;              // after a read
    std::vector<AutomatonStateId> epsilon;  // epsilon and assertion: where it goes
};

// The automaton of `tree` into `states`: false where it would only
// approximate the pattern (look-aheads, back references) or grow too large,
// `states` then empty.
bool buildPositionAutomaton(const pattern::PatternTree& tree, std::vector<AutomatonState>& states,
                            AutomatonStateId& start, AutomatonStateId& accept);

}  // namespace tarnwick
