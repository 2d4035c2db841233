#include "evaluator.h"

#include <new>

#include "compose/report_line.h"
#include "compose/result_compose.h"
#include "growth/growth_analysis.h"
#include "language/translation.h"
#include "case_runner.h"
#include "explanation_cache.h"
#include "library_engines.h"
#include "match/guarded_match.h"
#include "text/text_conversion.h"

namespace tarnwick::app {
namespace {

// A Result outcome that leaves the Result box as it is and says why.
Evaluation failedEvaluation(const std::exception_ptr& failure) {
    Evaluation evaluation;
    try {
        if (failure) std::rethrow_exception(failure);
        evaluation.status = failureStatus(nullptr);
    } catch (const std::exception& e) {
        evaluation.status = failureStatus(&e);
    } catch (...) {
        evaluation.status = failureStatus(nullptr);
    }
    evaluation.statusWithCost = evaluation.status;
    return evaluation;
}

// The growth of a valid expression, measured once and kept with it; linear
// where the analysis itself fails (memory, the engine's own limits): the
// Result is out already and stays.
GrowthAnalysis growthOf(const PreparedExpression& expression, const std::atomic<bool>* cancel) {
    try {
        return expression.growth(cancel);
    } catch (const MatchCancelled&) {
        throw;
    } catch (...) {
        return {};
    }
}

// Each library asked what the Result answered; none where it was no evaluation of the mode's.
std::vector<LibraryVerdict> librariesOf(const PreparedExpression& expression, const JoinedText& joined,
                                        const ModeSettings& mode, const Evaluation& evaluation,
                                        const std::atomic<bool>* cancel) {
    const RegexOptions& options = mode.options;
    if (mode.mode == Mode::search && evaluation.search) {
        return common::searchVerdicts(expression.wide(), joined, *evaluation.search, cancel, options);
    }
    if (mode.mode == Mode::replace && evaluation.replace) {
        return common::replaceVerdicts(expression.wide(), toWideString(utf8ToCodePage932(mode.format)), joined, false,
                                       *evaluation.replace, cancel, options);
    }
    if (mode.mode == Mode::match) return common::matchVerdicts(expression.wide(), joined, evaluation.outcome, cancel, options);
    return {};
}

// The kept cases' verdicts, checked again only when the expression, its mode
// or the cases changed since they were last shown: the Text plays no part.
// Each case's text is converted once per suite and lines rule.
class CaseChecks {
public:
    bool due(const std::string& expression, const ModeSettings& mode, const CaseList& cases) const {
        return cases && !cases->empty() && !(cases == shownCases_ && expression == shownExpression_ && mode == shownMode_);
    }

    std::shared_ptr<const CasesShown> run(const std::string& expression, const ModeSettings& mode, const CaseList& cases,
                                          const PreparedExpression& prepared, const std::atomic<bool>* cancel) {
        CaseSuite settings;
        settings.expression = expression;
        settings.mode = mode.mode == Mode::search ? SuiteMode::search
                        : mode.mode == Mode::replace ? SuiteMode::replace
                                                     : SuiteMode::match;
        settings.format = mode.format;
        settings.options = mode.options;
        const bool kept = keepsLines(mode.options.lines, mode.searching());
        if (cases != textsFor_ || kept != textsKept_) {
            texts_.clear();
            textsFor_.reset();  // whole or not at all: a cancelled conversion leaves none
            std::vector<JoinedText> texts;
            texts.reserve(cases->size());
            for (const TestCase& testCase : *cases) texts.push_back(caseText(settings, testCase));
            texts_ = std::move(texts);
            textsFor_ = cases;
            textsKept_ = kept;
        }
        return std::make_shared<const CasesShown>(
            casesShown(*cases, common::runCases(settings, *cases, true, cancel, &prepared, &texts_)));
    }

    void shown(const std::string& expression, const ModeSettings& mode, const CaseList& cases) {
        shownExpression_ = expression;
        shownMode_ = mode;
        shownCases_ = cases;
    }

private:
    CaseList textsFor_;
    bool textsKept_ = false;
    std::vector<JoinedText> texts_;
    std::string shownExpression_;
    ModeSettings shownMode_;
    CaseList shownCases_;
};

}  // namespace

Evaluation evaluateStep(const StepInput& input, const std::atomic<bool>* cancel) {
    const RegexOptions& options = input.mode.options;
    switch (input.mode.mode) {
        case Mode::search: return evaluateSearch(input.prepared, input.text, cancel, input.lines, options);
        case Mode::replace:
            return evaluateReplace(input.prepared, input.mode.format, input.text, cancel, input.lines, options);
        case Mode::match: break;
    }
    return evaluatePrepared(input.prepared, input.text, NoMatchHint::none, cancel, input.lines, options);
}

void showOutcome(WindowBoxes& boxes, const EvaluatorOutcome& outcome) {
    if (outcome.step == EvaluatorOutcome::Step::cases) {
        boxes.showCases(*outcome.cases);
        return;
    }
    const Evaluation& evaluation = *outcome.evaluation;
    if (evaluation.explanation) boxes.showExplanation(*evaluation.explanation);
    if (outcome.step == EvaluatorOutcome::Step::result) {
        showEvaluation(boxes, evaluation);
        return;
    }
    boxes.showMarks(evaluation.marks);
    boxes.offerAttack(evaluation.attackText);
    boxes.showStatus(evaluation.statusWithCost);
    boxes.showLibraries(evaluation.libraries);
}

std::string failureStatus(const std::exception* failure) {
    if (dynamic_cast<const std::bad_alloc*>(failure) != nullptr) {
        return trFormat("Out of memory evaluating this text: {1}", {failure->what()});
    }
    return trFormat("The evaluation failed: {1}", {failure != nullptr ? failure->what() : tr("an unknown error")});
}

Evaluator::Evaluator(std::function<void()> notify, BoxLines lines, EvaluateStep evaluate)
    : notify_(std::move(notify)), lines_(lines), evaluate_(evaluate ? std::move(evaluate) : EvaluateStep(evaluateStep)),
      worker_([this] { work(); }) {}

Evaluator::~Evaluator() {
    {
        const std::lock_guard lock(mutex_);
        quitting_ = true;
        cancel_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

void Evaluator::change(std::optional<std::string> expression, std::optional<std::string> text,
                       std::optional<ModeSettings> mode) {
    {
        const std::lock_guard lock(mutex_);
        if (expression) expression_ = std::move(*expression);
        if (mode) mode_ = std::move(*mode);
        if (text) newText_ = std::move(*text);
        advance();
    }
    wake_.notify_one();
}

void Evaluator::setCases(CaseList cases) {
    {
        const std::lock_guard lock(mutex_);
        cases_ = std::move(cases);
        advance();
    }
    wake_.notify_one();
}

void Evaluator::setExplaining(bool explaining) {
    {
        const std::lock_guard lock(mutex_);
        explaining_ = explaining;
        advance();
    }
    wake_.notify_one();
}

void Evaluator::advance() {
    ++state_;
    changedAt_ = std::chrono::steady_clock::now();
    cancel_ = true;     // the evaluation under way is for an older state
    outcomes_.clear();  // and so are the outcomes not yet taken
}

std::vector<EvaluatorOutcome> Evaluator::take() {
    const std::lock_guard lock(mutex_);
    return std::exchange(outcomes_, {});
}

std::vector<EvaluatorOutcome> Evaluator::waitAndTake(bool hint) {
    std::unique_lock lock(mutex_);
    arrived_.wait(lock, [&] { return (hint ? finished_ : resultOut_) == state_; });
    return std::exchange(outcomes_, {});
}

std::uint64_t Evaluator::newestState() const {
    const std::lock_guard lock(mutex_);
    return state_;
}

bool Evaluator::evaluating() const {
    const std::lock_guard lock(mutex_);
    return resultOut_ != state_;
}

// The analysis costs more than a match; while keys come, each would be
// cancelled by the next, after taking a core for nothing. The pause counts
// from the change: a long text's Result and hint may have taken it already.
bool Evaluator::settled(std::uint64_t state) {
    std::unique_lock lock(mutex_);
    if (state_ != state) return false;
    return !wake_.wait_until(lock, changedAt_ + growthDelay, [&] { return quitting_ || state_ != state; });
}

std::chrono::steady_clock::time_point Evaluator::growthDeadline(std::uint64_t state) {
    const std::lock_guard lock(mutex_);
    return state_ == state ? changedAt_ + growthDelay : std::chrono::steady_clock::now();
}

bool Evaluator::publish(std::uint64_t state, EvaluatorOutcome::Step step, const Evaluation& evaluation) {
    // The copy is made here, before the lock: the window's thread may be waiting for it.
    auto made = std::make_shared<const Evaluation>(evaluation);
    {
        const std::lock_guard lock(mutex_);
        if (state != state_) return false;  // a newer state is on its way
        outcomes_.push_back({step, state, std::move(made), nullptr});
        if (step == EvaluatorOutcome::Step::result) resultOut_ = state;
    }
    arrived_.notify_all();
    notify_();
    return true;
}

bool Evaluator::publishCases(std::uint64_t state, std::shared_ptr<const CasesShown> cases) {
    {
        const std::lock_guard lock(mutex_);
        if (state != state_) return false;
        outcomes_.push_back({EvaluatorOutcome::Step::cases, state, nullptr, std::move(cases)});
    }
    arrived_.notify_all();
    notify_();
    return true;
}

void Evaluator::finish(std::uint64_t state) {
    {
        const std::lock_guard lock(mutex_);
        // A state whose Result could not even be said is as done as it will
        // be: its waiters go on, and "Evaluating…" ends.
        if (resultOut_ < state) resultOut_ = state;
        finished_ = state;
    }
    arrived_.notify_all();
}

void Evaluator::work() {
    // The Text box's text and its two forms, each made when a mode first needs it and kept while the Text stays.
    std::string boxText;
    std::shared_ptr<const JoinedText> joinedForm;
    std::shared_ptr<const JoinedText> keptForm;
    std::shared_ptr<const PreparedExpression> prepared;  // kept while the expression and its options stay
    std::string preparedFor;
    SyntaxOptions preparedWith;
    CaseChecks caseChecks;
    ExplanationCache explanations;
    for (;;) {
        std::string expression;
        std::optional<std::string> text;
        ModeSettings mode;
        CaseList cases;
        bool explaining = false;
        std::uint64_t state = 0;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return quitting_ || finished_ != state_; });
            if (quitting_) return;
            state = state_;
            expression = expression_;
            mode = mode_;
            cases = cases_;
            explaining = explaining_;
            text = std::exchange(newText_, std::nullopt);
            cancel_ = false;  // under the lock: a change after this cancels this state
        }
        ++started_;
        if (text) {
            boxText = std::move(*text);
            joinedForm.reset();
            keptForm.reset();
        }
        bool failed = false;
        std::exception_ptr failure;
        try {
            // The Text converted only when it changed (the form this mode reads, once each);
            // the expression parsed and checked only when it or its options changed.
            const bool kept = keepsLines(mode.options.lines, mode.searching());
            std::shared_ptr<const JoinedText>& form = kept ? keptForm : joinedForm;
            if (!form) form = kept ? keptTextBox(boxText, lines_) : joinedTextBox(boxText, lines_);
            const std::shared_ptr<const JoinedText> joined = form;
            if (!prepared || preparedFor != expression || !(preparedWith == mode.options.syntax)) {
                prepared.reset();
                prepared = PreparedExpression::prepare(utf8ToCodePage932(expression), &cancel_, mode.options.syntax);
                preparedFor = expression;
                preparedWith = mode.options.syntax;
            }
            Evaluation evaluation = evaluate_(StepInput{expression, *prepared, joined, mode, lines_}, &cancel_);
            if (evaluation.result) writeReportLine(evaluation.outcome);
            if (explaining) evaluation.explanation = explanations.of(prepared);
            // Both boxes empty: there was no match to fail, so no hint either; a search has none.
            const bool noMatch = mode.mode == Mode::match && evaluation.result &&
                                 evaluation.outcome.status == MatchStatus::noMatch;
            bool current = publish(state, EvaluatorOutcome::Step::result, evaluation);
            // What a C++ program's own library answers (an invalid expression too: another may
            // accept it), asked on the helper while the hint and the growth are worked out here.
            const bool asksLibraries = current && evaluation.result && !expression.empty();
            std::vector<LibraryVerdict> verdicts;
            struct Settled {  // the helper's job ends before what it writes to does
                StepHelper& helper;
                bool waiting = false;
                ~Settled() {
                    if (waiting) helper.settle();
                }
            } libraries{helper_};
            if (asksLibraries) {
                helper_.start([&verdicts, &mode, prepared, joined, outcome = evaluation.outcome,
                               search = evaluation.search, replace = evaluation.replace, this] {
                    Evaluation asked;
                    asked.outcome = outcome;
                    asked.search = search;
                    asked.replace = replace;
                    verdicts = librariesOf(*prepared, *joined, mode, asked, &cancel_);
                });
                libraries.waiting = true;
            }
            // The kept cases before the hint: the list is what a user with a suite open watches.
            if (current && caseChecks.due(expression, mode, cases)) {
                current = publishCases(state, caseChecks.run(expression, mode, cases, *prepared, &cancel_));
                if (current) caseChecks.shown(expression, mode, cases);
            }
            if (current && noMatch) {
                composeFurthest(evaluation.outcome, *prepared, *joined, &cancel_, mode.options.match);
                addHint(evaluation, composeHint(*prepared, *joined, &cancel_, PartText::shown, mode.options.match));
                current = publish(state, EvaluatorOutcome::Step::hint, evaluation);
            }
            // The expression alone decides its growth, measured once for it; an invalid one has none.
            // Where the libraries are still at work when the typing has paused, it is measured meanwhile.
            const bool wantsGrowth = evaluation.result && prepared->valid() && !expression.empty();
            std::optional<GrowthAnalysis> growth = prepared->growthIfKnown();
            if (asksLibraries) {
                if (current && wantsGrowth && !growth && !helper_.doneBy(growthDeadline(state)) && settled(state)) {
                    growth = growthOf(*prepared, &cancel_);
                }
                libraries.waiting = false;
                helper_.wait();
                if (current) {
                    addLibraries(evaluation, verdicts);
                    current = publish(state, EvaluatorOutcome::Step::libraries, evaluation);
                }
            }
            if (current && wantsGrowth) {
                if (!growth && settled(state)) growth = growthOf(*prepared, &cancel_);
                if (growth && addGrowth(evaluation, *growth, mode.mode != Mode::match)) {
                    if (explaining) evaluation.explanation = explanations.of(prepared);
                    publish(state, EvaluatorOutcome::Step::growth, evaluation);
                }
            }
        } catch (const MatchCancelled&) {
            // A newer state is waiting; it is taken next.
        } catch (...) {
            failed = true;
            failure = std::current_exception();
        }
        // Said outside the handler: saying it may itself run short of memory.
        if (failed) {
            try {
                publish(state, EvaluatorOutcome::Step::result, failedEvaluation(failure));
            } catch (...) {
                // Not even the sentence could be made; finish() releases the waiters.
            }
        }
        failure = nullptr;
        tidyLargeStack();  // between two evaluations: a deep one's pages are given back after a shallow one
        finish(state);
    }
}

}  // namespace tarnwick::app
