#pragma once
// Runs a job on a thread with a large stack and waits for it, one backend per
// platform. The engine recurses once per character it reads, so the matching
// thread needs far more stack than a main thread has. Each calling thread has
// a matching thread of its own, started at its first job and kept, so that
// evaluations from different threads never wait for each other. An exception
// thrown by the job is rethrown in the caller.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace tarnwick {

// Address space reserved for each matching thread; pages are committed only
// as the engine touches them. Enough for `(.)*` on a few million characters.
// Where the address space is limited (ulimit -v, a container), the largest
// half of it down to the smallest size is taken instead: a long text then
// stops at the stack limit sooner, and a short one matches as ever.
inline constexpr std::size_t largeStackBytes = std::size_t{4} << 30;
inline constexpr std::size_t smallestStackBytes = std::size_t{16} << 20;

// Touched stack kept between jobs; a job that went deeper gives the rest back
// once a shallower job follows it, so one big text does not keep its memory.
inline constexpr std::size_t keptStackBytes = std::size_t{64} << 20;

// `job` is given the size of the stack it runs on, and returns how many bytes
// of it it used, as far as it knows (0: unknown). Throws std::runtime_error
// when not even the smallest stack can be had.
using StackJob = std::function<std::size_t(std::size_t stackBytes)>;
void runOnLargeStack(const StackJob& job);

// A thread of its own for a caller that runs match after match (the windows'
// evaluator, the command-line tools): its stack is reserved at
// largeStackBytes (less where the address space is short, as above) and
// committed only as it is used, so that its matches run where they are,
// with no hand-off to a matching thread. `body` runs once; its exceptions
// are its own to catch (one that escapes ends the program, as on any thread).
// Joined by join() or the destructor.
class LargeStackThread {
public:
    explicit LargeStackThread(std::function<void()> body);
    ~LargeStackThread();
    LargeStackThread(const LargeStackThread&) = delete;
    LargeStackThread& operator=(const LargeStackThread&) = delete;
    void join();

    struct Running;  // the platform's thread

private:
    std::unique_ptr<Running> running_;
};

// How many jobs the calling thread has handed to its matching thread.
std::uint64_t handedOff();

// On a LargeStackThread between two jobs (a no-op elsewhere): keeps the
// pages a run of deep jobs touched, and gives them back once a shallow job
// follows them, as the matching thread does.
void tidyLargeStack();

// The lowest address of the calling thread's own stack that is safe to reach
// (0 where the platform does not tell): work that surely fits above it can
// run on the caller's stack and spare the hand-off to the matching thread.
std::uintptr_t callerStackLimit();

}  // namespace tarnwick
