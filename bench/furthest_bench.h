#pragma once
// What the furthest point of a failed match costs beside the whole-text match
// itself, on the window's text: an expression that fails at the text's end
// (every attempt alive throughout) and one that fails at once.

namespace tarnwick::bench {

void addFurthestBenchmarks();

}  // namespace tarnwick::bench
