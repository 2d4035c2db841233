#pragma once
// What asking the standard libraries costs beside the Result: both libraries
// with the comparison (what the windows run after each Result), and each
// library alone, on the window's text at each size.

namespace tarnwick::bench {

void addLibraryBenchmarks();

}  // namespace tarnwick::bench
