/*
 * Computes the strongly connected components of the automaton's edge graph with Tarjan's method,
 * driven by an explicit work stack instead of recursion. Each work entry pairs a state with the
 * position of the next edge to follow. When a state runs out of edges and its low value equals its
 * index, the states above it on the stack form one component. Components are numbered in the order
 * they close, which gives reverse topological order.
 */
#include "growth/automaton_components.h"

#include <algorithm>

namespace tarnwick::growth {

Components components(const Automaton& a) {
    const std::size_t n = a.next.size();
    Components c;
    c.of.assign(n, noComponent);
    // UINT32_MAX in index marks a state not yet visited.
    std::vector<std::uint32_t> index(n, UINT32_MAX), low(n, 0);
    std::vector<bool> onStack(n, false);
    std::vector<StateId> stack;
    std::vector<std::pair<StateId, std::size_t>> work;
    std::uint32_t counter = 0;
    for (StateId root = 0; root < n; ++root) {
        if (index[root] != UINT32_MAX) continue;
        work.emplace_back(root, 0);
        while (!work.empty()) {
            auto& [v, edge] = work.back();
            // Edge position 0 means the first visit of v, so it is numbered and pushed once.
            if (edge == 0) {
                index[v] = low[v] = counter++;
                stack.push_back(v);
                onStack[v] = true;
            }
            if (edge < a.next[v].size()) {
                const StateId w = a.next[v][edge++];
                if (index[w] == UINT32_MAX) {
                    work.emplace_back(w, 0);
                } else if (onStack[w]) {
                    low[v] = std::min(low[v], index[w]);
                }
                continue;
            }
            const StateId done = v;
            work.pop_back();
            // Passes the finished state's low value to its parent, as a recursive return would.
            if (!work.empty()) low[work.back().first] = std::min(low[work.back().first], low[done]);
            // Only a root, whose low value reaches no earlier state still on the stack, closes a
            // component.
            if (low[done] != index[done]) continue;
            const auto id = static_cast<std::uint32_t>(c.states.size());
            c.states.emplace_back();
            StateId s = 0;
            do {
                s = stack.back();
                stack.pop_back();
                onStack[s] = false;
                c.of[s] = id;
                c.states.back().push_back(s);
            } while (s != done);
            // A one-state component loops only through an edge to itself.
            bool cycle = c.states.back().size() > 1;
            for (StateId t : a.next[done]) cycle = cycle || t == done;
            c.loops.push_back(cycle);
        }
    }
    return c;
}

}  // namespace tarnwick::growth
