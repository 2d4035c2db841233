#pragma once
// The suite of kept cases a window has open, the same for both windows: its
// file, whether it holds what is not saved yet, and the cases the evaluator
// checks. The suite's expression, mode and options are the window's: they
// are taken from the suite when it is opened and written to it when it is
// saved. A file that could not be read is never the one saved to.

#include <optional>
#include <string>

#include "compose/case_suite.h"
#include "evaluation_mode.h"
#include "evaluator.h"

namespace tarnwick::app {

// A window's expression and mode as a suite's settings, and back.
CaseSuite suiteSettings(const std::string& expression, const ModeSettings& mode);
ModeSettings modeOf(const CaseSuite& suite);

class KeptCases {
public:
    bool isOpen() const { return open_; }
    const std::string& path() const { return path_; }  // empty: not saved yet
    bool modified() const { return modified_; }
    // The cases for the evaluator: a new snapshot after each change; none while no suite is open.
    CaseList cases() const { return open_ ? cases_ : nullptr; }
    const TestCase* caseAt(std::size_t index) const;

    // An empty suite, not saved yet.
    void startNew();
    // The suite in the file; its settings, for the window to take. On failure
    // the suite open so far stays, and `error` says why (with the place).
    std::optional<CaseSuite> openFile(const std::string& path, std::string& error);
    // Writes the suite with the window's expression and mode to its file (to
    // `path` where given, which then becomes its file). False, with `error`,
    // where it could not; the file on disk is then as it was.
    bool save(const std::string& expression, const ModeSettings& mode, std::string& error,
              const std::string& path = {});
    // The Text as a case expecting `expect`; gives its name ("Case 4").
    std::string add(const std::string& text, const CaseExpectation& expect);
    // A suite kept in the window's session: not saved to its file yet where `modified`.
    void restore(CaseSuite suite, std::string path, bool modified);
    // The suite as it stands, with the window's expression and mode.
    CaseSuite current(const std::string& expression, const ModeSettings& mode) const;
    // "postcodes.json", "postcodes.json *", "Unsaved cases": for the list's heading.
    std::string title() const;

private:
    void changed();

    bool open_ = false;
    std::string path_;
    bool modified_ = false;
    CaseSuite suite_;  // its cases; its settings as last opened or saved
    CaseList cases_ = std::make_shared<const std::vector<TestCase>>();
};

// The Result of the window's newest state as a case's expectation: none
// (no `matches`) where it is no answer (an invalid expression, a stop).
CaseExpectation expectationOf(const Evaluation& evaluation, Mode mode);

}  // namespace tarnwick::app
