#pragma once
// The automaton's strongly connected components: which states lie on a loop
// together, for the search of the ways around a loop.

#include <cstdint>
#include <vector>

#include "growth/growth_automaton.h"

namespace tarnwick::growth {

constexpr std::uint32_t noComponent = UINT32_MAX;

struct Components {
    std::vector<std::uint32_t> of;             // each state's strongly connected component
    std::vector<std::vector<StateId>> states;  // in reverse topological order
    std::vector<bool> loops;                   // whether the component has a cycle
};

// Tarjan's algorithm without recursion: a pattern may hold thousands of states.
Components components(const Automaton& a);

}  // namespace tarnwick::growth
