#pragma once
// What both windows do with the kept cases, whatever draws them: New, Open,
// Save, Save as and "Add the Text as a case", a case chosen from the list, the
// verdicts as they arrive, and the window's session at its start and close.
// The toolkit asks the user (file choosers, the question about unsaved
// cases) and fills its boxes and list (CasesWindowSide).

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "boxes_presenter.h"
#include "case_rows.h"
#include "kept_cases.h"
#include "window_session.h"

namespace tarnwick::app {

class CasesWindowSide {
public:
    virtual ~CasesWindowSide() = default;
    // The file chooser's answer; none where the user cancelled.
    virtual std::optional<std::string> chooseSuiteToOpen() = 0;
    virtual std::optional<std::string> chooseWhereToSave(const std::string& current) = 0;
    enum class Unsaved { save, leave, stay };
    virtual Unsaved askAboutUnsaved(const std::string& title) = 0;
    // A suite's or a session's expression, mode and options into the boxes (each a change as typed).
    virtual void takeSettings(const std::string& expression, const ModeSettings& mode) = 0;
    // A case's text into Text, or the session's.
    virtual void putText(const std::string& text) = 0;
    // The status line says what the window did with the cases, until the boxes change.
    virtual void sayAboutCases(const std::string& message) = 0;
    // The list: hidden where no suite is open; else its heading and each case not checked yet.
    virtual void showCasesList(bool open, const std::string& title, const std::vector<TestCase>& cases) = 0;
    virtual void showCasesTitle(const std::string& title) = 0;
    // The boxes as they are now.
    virtual std::string currentExpression() = 0;
    virtual std::string currentText() = 0;
    virtual ModeSettings currentMode() = 0;
};

class CasesController {
public:
    CasesController(CasesWindowSide& window, BoxesPresenter& presenter) : window_(window), presenter_(presenter) {}

    void startNew();
    void open();
    void save(bool choosePlace);
    void addText();
    // A row chosen in the list: the case's text into Text, its verdict into the status line.
    void choose(std::size_t index);
    // The Text changed (by choose() or by the user).
    void textChanged();
    // Whether the Text holds the chosen case's text as it was put there.
    bool showsCase() const { return caseInText_.has_value(); }
    // The verdicts have arrived (WindowBoxes::showCases); the list is the toolkit's to fill.
    void verdictsArrived(const CasesShown& cases);
    // The summary of a case in the last verdicts.
    std::optional<std::string> summaryOf(std::size_t index) const;

    // The last session into the boxes and the list (at the window's start).
    void restoreSession();
    // The window as it is, kept for the next start (at its close).
    void keepSession();

private:
    // Where the suite holds unsaved cases: whether the user lets them go (saved or left).
    bool mayLeave();
    void casesChanged();

    CasesWindowSide& window_;
    BoxesPresenter& presenter_;
    KeptCases kept_;
    CasesShown last_;
    std::optional<std::size_t> caseInText_;  // the chosen case whose text the Text box holds unchanged
    bool puttingCase_ = false;
};

}  // namespace tarnwick::app
