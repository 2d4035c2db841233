#pragma once
// The search beside a plain std::wsregex_iterator loop: 1 MiB of Japanese log
// lines, a number expression with about 100,000 matches and a two-group one.

namespace tarnwick::bench {

void addSearchBenchmarks();

}  // namespace tarnwick::bench
