#pragma once
// The window's evaluations, off its input thread. The window says what
// changed; a worker thread evaluates the newest state and the window takes
// the outcomes on its own loop. A change cancels the evaluation under way
// (the match ends within microseconds, with no outcome and no report line),
// and an outcome of a state that is no longer the newest is dropped.
//
// Each state gives a Result first; then, where a suite of kept cases is open
// and the expression, its mode or the cases changed, every case's verdict;
// where the expression matches no whole text, the no-match hint, searched after the first is
// out and cancelled like it. Then each standard library's own answer beside
// the Result (libraries), cancelled like the hint. Last, where the expression's cost grows
// super-linearly with the text, the growth warning as a third, once no newer
// state has come for a moment. An evaluation that fails (memory exhausted) gives
// a Result outcome that only says so; the worker goes on with the next state.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "box_evaluation.h"
#include "case_rows.h"
#include "evaluation_mode.h"
#include "match/large_stack.h"
#include "prepared/prepared_expression.h"
#include "step_helper.h"

namespace tarnwick::app {

struct EvaluatorOutcome {
    enum class Step { result, cases, hint, libraries, growth } step;
    std::uint64_t state;  // counts the changes; the newest state's outcomes only are taken
    // Made whole before it is handed over: the window's thread takes it
    // without waiting for a copy.
    std::shared_ptr<const Evaluation> evaluation;
    std::shared_ptr<const CasesShown> cases;  // Step::cases only
};

// The kept cases the evaluator checks on every change of the expression: a
// snapshot the window hands over, never changed after.
using CaseList = std::shared_ptr<const std::vector<TestCase>>;

// Shows an outcome in the boxes: a Result with its marks and status; a hint
// with its mark and status, the Result left as it is; the cases' list.
void showOutcome(WindowBoxes& boxes, const EvaluatorOutcome& outcome);

// What the Result step of one state is given: the expression as the box
// holds it and prepared, the joined Text, the mode.
struct StepInput {
    const std::string& expression;  // UTF-8
    const PreparedExpression& prepared;
    std::shared_ptr<const JoinedText> text;
    const ModeSettings& mode;
    BoxLines lines;
};

// The Result step of one state, in its mode.
Evaluation evaluateStep(const StepInput& input, const std::atomic<bool>* cancel);
// The Result step the evaluator runs: evaluateStep unless a test wraps it.
using EvaluateStep = std::function<Evaluation(const StepInput& input, const std::atomic<bool>* cancel)>;

// The status line when an evaluation failed for want of memory or otherwise.
std::string failureStatus(const std::exception* failure);

// The growth warning waits for this pause after the Result and hint.
inline constexpr std::chrono::milliseconds growthDelay{250};

class Evaluator {
public:
    // `notify` runs on the worker thread when an outcome is ready; it should
    // only wake the window's loop (Glib::Dispatcher::emit, PostMessage), which
    // then calls take().
    explicit Evaluator(std::function<void()> notify, BoxLines lines = BoxLines::lineFeeds, EvaluateStep evaluate = {});
    ~Evaluator();
    Evaluator(const Evaluator&) = delete;
    Evaluator& operator=(const Evaluator&) = delete;

    // The boxes' new texts, UTF-8 (the Text box's line breaks LF or CR LF),
    // and the mode; no value for what did not change. One call is one new state.
    void change(std::optional<std::string> expression, std::optional<std::string> text,
                std::optional<ModeSettings> mode = std::nullopt);
    void setExpression(std::string expression) { change(std::move(expression), std::nullopt); }
    // The kept cases to check (none: no suite open); one call is one new state.
    void setCases(CaseList cases);
    // Whether each Result carries the expression explained; one call is one new state.
    void setExplaining(bool explaining);
    void setText(std::string text) { change(std::nullopt, std::move(text)); }

    // The outcomes of the newest state that arrived since the last call, in order.
    std::vector<EvaluatorOutcome> take();

    // Waits until the newest state's Result (and with `hint` its hint and
    // growth warning too) is out, then gives take(): for callers that want the Result at once.
    std::vector<EvaluatorOutcome> waitAndTake(bool hint);

    // Whether the newest state's Result is not out yet.
    bool evaluating() const;

    // The newest state: as many as the changes so far.
    std::uint64_t newestState() const;

    // How many evaluations the worker has started, cancelled ones included.
    std::uint64_t evaluationsStarted() const { return started_.load(); }

private:
    void work();
    // Whether no newer state came within growthDelay of this one's change: a pause in the typing.
    bool settled(std::uint64_t state);
    // When that pause ends for this state (now, where a newer one came).
    std::chrono::steady_clock::time_point growthDeadline(std::uint64_t state);
    bool publish(std::uint64_t state, EvaluatorOutcome::Step step, const Evaluation& evaluation);
    bool publishCases(std::uint64_t state, std::shared_ptr<const CasesShown> cases);
    // A new state under the lock: whatever is under way is for an older one.
    void advance();
    // The state's outcomes are all out, or as far out as they will come.
    void finish(std::uint64_t state);

    std::function<void()> notify_;
    BoxLines lines_;
    EvaluateStep evaluate_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;     // the worker: a new state, or the end
    std::condition_variable arrived_;  // waitAndTake: an outcome, or the worker idle
    std::string expression_;
    ModeSettings mode_;
    CaseList cases_;
    bool explaining_ = false;
    std::optional<std::string> newText_;  // the Text box's text when it changed since the worker last took it
    std::uint64_t state_ = 0;             // the newest state
    std::chrono::steady_clock::time_point changedAt_;  // when it came
    std::uint64_t resultOut_ = 0;         // the newest state whose Result is out
    std::uint64_t finished_ = 0;          // the newest state the worker is done with
    std::vector<EvaluatorOutcome> outcomes_;
    bool quitting_ = false;
    std::atomic<bool> cancel_{false};
    std::atomic<std::uint64_t> started_{0};
    // The libraries' answers, beside the worker's own steps; ended after the worker.
    StepHelper helper_;
    // Last: it starts once the rest is ready. Its own large stack: a text the
    // boxes hold matches there, with no hand-off to a matching thread.
    LargeStackThread worker_;
};

}  // namespace tarnwick::app
