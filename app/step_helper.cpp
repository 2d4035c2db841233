/*
 * A worker thread waits on one condition variable for a job or for quitting. start() hands it the
 * job and marks it busy. The thread runs the job outside the lock, keeps any exception, clears
 * busy and notifies. doneBy, wait and settle block on the same variable until busy clears. The
 * destructor sets quitting and joins the thread.
 */
#include "step_helper.h"

#include <utility>

namespace tarnwick::app {

StepHelper::StepHelper() : thread_([this] { work(); }) {}

StepHelper::~StepHelper() {
    {
        const std::lock_guard lock(mutex_);
        // The thread returns only once it is not busy, so a job already started is still run and
        // finished before the join.
        quitting_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void StepHelper::start(std::function<void()> job) {
    {
        const std::lock_guard lock(mutex_);
        job_ = std::move(job);
        // An exception from an earlier job that was never collected is dropped here.
        failure_ = nullptr;
        busy_ = true;
    }
    changed_.notify_all();
}

bool StepHelper::doneBy(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    return changed_.wait_until(lock, deadline, [&] { return !busy_; });
}

void StepHelper::wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !busy_; });
    // The failure is cleared as it is taken, so it is rethrown only once.
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void StepHelper::settle() noexcept {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !busy_; });
    failure_ = nullptr;
}

void StepHelper::work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return quitting_ || (busy_ && job_); });
            // With quitting and busy set together, the pending job still runs, and the loop exits
            // on the next pass.
            if (quitting_ && !busy_) return;
            job = std::exchange(job_, nullptr);
        }
        std::exception_ptr failure;
        try {
            if (job) job();
        } catch (...) {
            failure = std::current_exception();
        }
        tidyLargeStack();
        {
            const std::lock_guard lock(mutex_);
            failure_ = failure;
            busy_ = false;
        }
        changed_.notify_all();
    }
}

}  // namespace tarnwick::app
