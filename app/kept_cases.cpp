/*
 * Keeps one open suite: its cases and its settings as last opened or saved, its file path, and
 * whether it holds unsaved changes. Every change to the cases goes through changed(), which
 * publishes a fresh immutable snapshot for the evaluator. openFile parses before it adopts
 * anything, and save writes before it adopts anything, so a failure leaves the open suite as it
 * was. Free functions translate between the window's Mode and the suite's SuiteMode, and turn an
 * evaluation into a case's expectation.
 */
#include "kept_cases.h"

#include "file_store.h"
#include "language/translation.h"
#include "suite_file.h"

namespace tarnwick::app {

CaseSuite suiteSettings(const std::string& expression, const ModeSettings& mode) {
    CaseSuite suite;
    suite.expression = expression;
    // Any mode other than search or replace is stored as match.
    suite.mode = mode.mode == Mode::search ? SuiteMode::search : mode.mode == Mode::replace ? SuiteMode::replace : SuiteMode::match;
    suite.format = mode.format;
    suite.options = mode.options;
    return suite;
}

ModeSettings modeOf(const CaseSuite& suite) {
    const Mode mode = suite.mode == SuiteMode::search ? Mode::search : suite.mode == SuiteMode::replace ? Mode::replace : Mode::match;
    return {mode, suite.format, suite.options};
}

const TestCase* KeptCases::caseAt(std::size_t index) const {
    return open_ && index < suite_.cases.size() ? &suite_.cases[index] : nullptr;
}

// Each change copies the cases into a new shared vector; a holder of an earlier snapshot keeps its
// own copy unchanged.
void KeptCases::changed() { cases_ = std::make_shared<const std::vector<TestCase>>(suite_.cases); }

void KeptCases::startNew() {
    open_ = true;
    path_.clear();
    modified_ = false;
    suite_ = {};
    changed();
}

std::optional<CaseSuite> KeptCases::openFile(const std::string& path, std::string& error) {
    const std::optional<std::string> bytes = common::readFile(path, error);
    if (!bytes) return std::nullopt;
    common::SuiteRead read = common::readSuite(*bytes);
    if (!read.suite) {
        // With a line number the error reads "path:line:column: reason", otherwise "path: reason".
        error = read.line > 0 ? trFormat("{1}:{2}:{3}: {4}", {path, std::to_string(read.line), std::to_string(read.column), read.reason})
                              : trFormat("{1}: {2}", {path, read.reason});
        return std::nullopt;
    }
    // The suite is adopted as unmodified, since it matches the file.
    restore(*read.suite, path, false);
    return std::move(read.suite);
}

bool KeptCases::save(const std::string& expression, const ModeSettings& mode, std::string& error,
                     const std::string& path) {
    // An empty `path` means the suite's own file.
    const std::string target = path.empty() ? path_ : path;
    if (target.empty()) {
        error = tr("The cases have no file yet: choose one with Save as");
        return false;
    }
    const CaseSuite suite = current(expression, mode);
    // The in-memory suite and path change only after the file was written.
    if (!common::replaceFile(target, common::writeSuite(suite), error)) return false;
    suite_ = suite;
    path_ = target;
    open_ = true;
    modified_ = false;
    return true;
}

std::string KeptCases::add(const std::string& text, const CaseExpectation& expect) {
    if (!open_) startNew();
    // The name counts from the number of cases already held: with 3 cases the new one is "Case 4".
    std::string name = trFormat("Case {1}", {std::to_string(suite_.cases.size() + 1)});
    suite_.cases.push_back({name, text, expect});
    modified_ = true;
    changed();
    return name;
}

void KeptCases::restore(CaseSuite suite, std::string path, bool modified) {
    open_ = true;
    suite_ = std::move(suite);
    path_ = std::move(path);
    modified_ = modified;
    changed();
}

CaseSuite KeptCases::current(const std::string& expression, const ModeSettings& mode) const {
    CaseSuite suite = suiteSettings(expression, mode);
    suite.cases = suite_.cases;
    return suite;
}

std::string KeptCases::title() const {
    if (path_.empty()) return tr("Unsaved cases");
    // Both slash kinds are accepted, so the file name is found for Windows and POSIX paths alike.
    const std::size_t slash = path_.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    return modified_ ? name + " *" : name;
}

CaseExpectation expectationOf(const Evaluation& evaluation, Mode mode) {
    if (!evaluation.result) return {};  // a failed evaluation answered nothing
    // A search or replace mode with no matching answer falls through to the empty expectation at
    // the end.
    if (mode == Mode::search && evaluation.search) return tarnwick::expectationOf(*evaluation.search);
    if (mode == Mode::replace && evaluation.replace) return tarnwick::expectationOf(*evaluation.replace);
    if (mode == Mode::match) return tarnwick::expectationOf(evaluation.outcome);
    return {};
}

}  // namespace tarnwick::app
