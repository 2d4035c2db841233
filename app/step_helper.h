#pragma once
// A second thread for the evaluator, on a large stack of its own: one step
// of a state (the libraries' answers) runs there beside the worker's own
// steps (the hint, the growth), so that a long text's steps take the time
// of the longest, not of their sum. One job at a time; the worker waits for
// it before it publishes what the job found, in the steps' order.

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>

#include "match/large_stack.h"

namespace tarnwick::app {

class StepHelper {
public:
    StepHelper();
    // Waits for the job under way (a cancelled one ends within moments).
    ~StepHelper();
    StepHelper(const StepHelper&) = delete;
    StepHelper& operator=(const StepHelper&) = delete;

    // Starts `job` on the helper's thread; the one before must have been waited for.
    void start(std::function<void()> job);
    // Whether the job is done by `deadline` (then wait() returns at once).
    bool doneBy(std::chrono::steady_clock::time_point deadline);
    // Waits for the job and rethrows what it threw.
    void wait();
    // Waits for the job and drops what it threw: for a worker that leaves the state.
    void settle() noexcept;

private:
    void work();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> job_;
    bool busy_ = false;
    bool quitting_ = false;
    std::exception_ptr failure_;
    LargeStackThread thread_;  // last: it starts once the rest is ready
};

}  // namespace tarnwick::app
