#pragma once
// The kept cases on a key in Expression: the time from the change until
// every case's verdict is out (what the list shows), and the Result's time
// with the suite open beside the same without one (the Result never waits).

namespace tarnwick::bench {

void addCasesBenchmarks();

}  // namespace tarnwick::bench
