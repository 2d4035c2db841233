// POSIX backend of large_stack.h: a matching thread per calling thread, on a
// stack region reserved once (address space only) and reused. A job is handed
// over through one state word: the waiting side spins on it for a few
// microseconds, which a quick hand-off needs, then sleeps on a condition
// variable. Spinning longer would hold a core that the other side needs when
// every core is busy, and burn the processor between keys for nothing.

#include <pthread.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>

#include "match/large_stack.h"
#include "match/metered_run.h"

namespace tarnwick {
namespace {

enum State : int { idle, jobWaiting, jobDone, quitting };

constexpr auto spinTime = std::chrono::microseconds(20);

inline void relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// The state both sides wait on.
class HandOffWord {
public:
    int load() const { return word_.load(std::memory_order_acquire); }

    void store(int value) {
        {
            // Under the lock, so that a side about to sleep cannot miss it.
            const std::lock_guard<std::mutex> lock(mutex_);
            word_.store(value, std::memory_order_release);
        }
        changed_.notify_all();
    }

    bool exchange(int expected, int value) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (word_.load(std::memory_order_relaxed) != expected) return false;
        word_.store(value, std::memory_order_release);
        return true;
    }

    void waitWhile(int value) {
        const auto until = std::chrono::steady_clock::now() + spinTime;
        for (int round = 1;; ++round) {
            if (load() != value) return;
            relax();
            if (round % 64 == 0 && std::chrono::steady_clock::now() > until) break;
        }
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return word_.load(std::memory_order_relaxed) != value; });
    }

private:
    std::atomic<int> word_{idle};
    std::mutex mutex_;
    std::condition_variable changed_;
};

// A stack region reserved once (address space only), with a guard page at
// its lowest end, that keeps the pages of a run of deep jobs (a big text is
// matched again on every keystroke) and gives them back at the first
// shallow job after them.
class ReservedStack {
public:
    ReservedStack() {
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        // Under a limit on the address space, a quarter of it at most: the
        // text and the engine's own memory need the rest.
        std::size_t most = largeStackBytes;
        rlimit limit{};
        if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
            most = std::max(smallestStackBytes, static_cast<std::size_t>(limit.rlim_cur / 4));
        }
        bytes_ = largeStackBytes;
        while (bytes_ > most && bytes_ / 2 >= smallestStackBytes) bytes_ /= 2;
        for (; bytes_ >= smallestStackBytes; bytes_ /= 2) {
            void* p = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK | MAP_NORESERVE,
                           -1, 0);
            if (p != MAP_FAILED) {
                region_ = static_cast<char*>(p);
                break;
            }
        }
        if (region_ == nullptr) throw std::runtime_error("cannot reserve a large stack: the address space is too small");
        mprotect(region_, page, PROT_NONE);
    }
    ~ReservedStack() { munmap(region_, bytes_); }
    ReservedStack(const ReservedStack&) = delete;
    ReservedStack& operator=(const ReservedStack&) = delete;

    // A thread on this stack, or the reason it could not start.
    pthread_t start(void* (*entry)(void*), void* arg) const {
        pthread_attr_t attr;
        pthread_attr_init(&attr);
        pthread_t thread{};
        int rc = pthread_attr_setstack(&attr, region_, bytes_);
        if (rc == 0) rc = pthread_create(&thread, &attr, entry, arg);
        pthread_attr_destroy(&attr);
        if (rc != 0) throw std::runtime_error(std::string("cannot start a large-stack thread: ") + std::strerror(rc));
        return thread;
    }

    std::size_t bytes() const { return bytes_; }

    void release(std::size_t depth) {
        if (depth > keptStackBytes) {
            touched_ = std::max(touched_, depth);
            return;
        }
        if (touched_ <= keptStackBytes || bytes_ <= keptStackBytes) return;
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        madvise(region_ + page, bytes_ - keptStackBytes - page, MADV_DONTNEED);
        touched_ = keptStackBytes;
    }

private:
    char* region_ = nullptr;
    std::size_t bytes_ = 0;  // the region's size
    std::size_t touched_ = 0;
};

class MatchingThread {
public:
    MatchingThread() : thread_(stack_.start(loop, this)) {}

    ~MatchingThread() {
        state_.store(quitting);
        pthread_join(thread_, nullptr);
    }

    MatchingThread(const MatchingThread&) = delete;
    MatchingThread& operator=(const MatchingThread&) = delete;

    void run(const StackJob& job) {
        job_ = &job;
        failure_ = nullptr;
        state_.store(jobWaiting);
        state_.waitWhile(jobWaiting);
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    static void* loop(void* arg) {
        auto* self = static_cast<MatchingThread*>(arg);
        for (;;) {
            self->state_.waitWhile(idle);
            if (self->state_.load() == quitting) return nullptr;
            std::size_t depth = 0;
            try {
                depth = (*self->job_)(self->stack_.bytes());
            } catch (...) {
                self->failure_ = std::current_exception();
                depth = self->stack_.bytes();  // unknown, perhaps all of it
            }
            // Hand the result over first, then tidy up while the caller goes on.
            self->state_.store(jobDone);
            self->stack_.release(depth);
            self->state_.exchange(jobDone, idle);
        }
    }

    ReservedStack stack_;
    HandOffWord state_;
    const StackJob* job_ = nullptr;
    std::exception_ptr failure_;
    pthread_t thread_{};  // last: it starts once the rest is ready
};

// The LargeStackThread running on this thread, if any.
thread_local ReservedStack* ownStack = nullptr;

}  // namespace

thread_local std::uint64_t jobsHandedOff = 0;

std::uint64_t handedOff() { return jobsHandedOff; }

void runOnLargeStack(const StackJob& job) {
    ++jobsHandedOff;
    thread_local std::unique_ptr<MatchingThread> own;
    if (!own) own = std::make_unique<MatchingThread>();
    own->run(job);
}

struct LargeStackThread::Running {
    explicit Running(std::function<void()> job) : body(std::move(job)), thread(stack.start(entry, this)) {}

    static void* entry(void* arg) {
        auto* self = static_cast<Running*>(arg);
        ownStack = &self->stack;
        matchingStackBytes = self->stack.bytes();
        self->body();
        return nullptr;
    }

    std::function<void()> body;
    ReservedStack stack;
    pthread_t thread;  // last: it starts once the rest is ready
    bool joined = false;
};

LargeStackThread::LargeStackThread(std::function<void()> body) : running_(std::make_unique<Running>(std::move(body))) {}

LargeStackThread::~LargeStackThread() { join(); }

void LargeStackThread::join() {
    if (running_->joined) return;
    pthread_join(running_->thread, nullptr);
    running_->joined = true;
}

void tidyLargeStack() {
    if (ownStack == nullptr) return;
    ownStack->release(matchingStackDepth);
    matchingStackDepth = 0;
}

std::uintptr_t callerStackLimit() {
    // Asked once per thread: for the main thread the answer comes from /proc.
    thread_local const std::uintptr_t limit = [] {
        pthread_attr_t attr;
        if (pthread_getattr_np(pthread_self(), &attr) != 0) return std::uintptr_t{0};
        void* lowest = nullptr;
        std::size_t size = 0;
        std::size_t guard = 0;
        const bool known = pthread_attr_getstack(&attr, &lowest, &size) == 0 &&
                           pthread_attr_getguardsize(&attr, &guard) == 0;
        pthread_attr_destroy(&attr);
        return known ? reinterpret_cast<std::uintptr_t>(lowest) + guard : std::uintptr_t{0};
    }();
    return limit;
}

}  // namespace tarnwick
