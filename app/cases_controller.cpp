/*
 * Handles the kept cases for a window. Every change to the suite goes through casesChanged, which
 * forgets the chosen case and the last verdicts, redraws the list and hands the cases to the
 * BoxesPresenter for checking. Actions that replace the suite ask mayLeave first. choose and
 * textChanged together track whether the Text still holds a chosen case, and sessions are restored
 * at start and kept at close.
 */
#include "cases_controller.h"

#include <iostream>

#include "language/translation.h"

namespace tarnwick::app {

bool CasesController::mayLeave() {
    if (!kept_.isOpen() || !kept_.modified()) return true;
    switch (window_.askAboutUnsaved(kept_.title())) {
        case CasesWindowSide::Unsaved::leave: return true;
        case CasesWindowSide::Unsaved::stay: return false;
        case CasesWindowSide::Unsaved::save: break;
    }
    // A save whose chooser was cancelled, or that failed, leaves the suite modified, so the user
    // stays.
    save(false);
    return !kept_.modified();
}

void CasesController::casesChanged() {
    caseInText_.reset();
    last_ = {};
    // With no suite open, an empty list is passed rather than dereferencing cases().
    window_.showCasesList(kept_.isOpen(), kept_.title(), kept_.isOpen() ? *kept_.cases() : std::vector<TestCase>{});
    presenter_.casesChanged(kept_.cases());
}

void CasesController::startNew() {
    if (!mayLeave()) return;
    kept_.startNew();
    casesChanged();
    window_.sayAboutCases(tr("A new suite of cases: add the Text as a case, then save it"));
}

void CasesController::open() {
    if (!mayLeave()) return;
    const std::optional<std::string> path = window_.chooseSuiteToOpen();
    if (!path) return;
    std::string error;
    const std::optional<CaseSuite> suite = kept_.openFile(*path, error);
    // A failed open leaves kept_ and the boxes as they were.
    if (!suite) {
        window_.sayAboutCases(error);  // the suite open so far stays
        return;
    }
    window_.takeSettings(suite->expression, modeOf(*suite));
    casesChanged();
}

void CasesController::save(bool choosePlace) {
    // Saving with no suite open first starts an empty one, so there is something to save.
    if (!kept_.isOpen()) kept_.startNew();
    std::string path;
    // The chooser appears only on Save as or when there is no path yet; otherwise path stays empty
    // when passed to kept_.save.
    if (choosePlace || kept_.path().empty()) {
        const std::optional<std::string> chosen = window_.chooseWhereToSave(kept_.path());
        if (!chosen) return;
        path = *chosen;
    }
    std::string error;
    if (!kept_.save(window_.currentExpression(), window_.currentMode(), error, path)) {
        window_.sayAboutCases(error);
        return;
    }
    window_.showCasesTitle(kept_.title());
    window_.sayAboutCases(trFormat("Saved the cases to {1}", {kept_.path()}));
}

void CasesController::addText() {
    const std::shared_ptr<const Evaluation> result = presenter_.newestResult();
    // There is no result while a submission is pending or the shown Result is older than the
    // evaluator's newest state, so a case never keeps an outdated expectation.
    if (!result) {
        window_.sayAboutCases(tr("The Result is not out yet: add the Text as a case once it is"));
        return;
    }
    const CaseExpectation expect = expectationOf(*result, window_.currentMode().mode);
    if (!expect.matches) {
        window_.sayAboutCases(trFormat("The Result is no answer to keep: {1}", {result->status}));
        return;
    }
    const std::string name = kept_.add(window_.currentText(), expect);
    casesChanged();
    window_.sayAboutCases(trFormat("«{1}» added: it expects what the Result shows now", {name}));
}

void CasesController::choose(std::size_t index) {
    const TestCase* chosen = kept_.caseAt(index);
    if (chosen == nullptr) return;
    // Guards textChanged, in case the toolkit reports the change from within putText, so that it
    // does not clear the case being chosen.
    puttingCase_ = true;
    window_.putText(chosen->text);
    puttingCase_ = false;
    caseInText_ = index;
    if (const auto summary = summaryOf(index)) window_.sayAboutCases(*summary);
}

void CasesController::textChanged() {
    if (!puttingCase_) caseInText_.reset();  // the Text is the user's again
}

void CasesController::verdictsArrived(const CasesShown& cases) {
    last_ = cases;
    if (!caseInText_) return;
    // New verdicts refresh the chosen case's line in the status.
    if (const auto summary = summaryOf(*caseInText_)) window_.sayAboutCases(*summary);
}

std::optional<std::string> CasesController::summaryOf(std::size_t index) const {
    // Searched by index, because the rows are reordered with failures first.
    for (const CaseRow& row : last_.rows) {
        if (row.index == index) return row.summary;
    }
    return std::nullopt;
}

void CasesController::restoreSession() {
    const std::optional<WindowSession> session = lastSession();
    if (!session) return;
    window_.takeSettings(session->expression, session->mode);
    window_.putText(session->text);
    // Unsaved cases come from the session; otherwise the suite file is reopened; with neither, the
    // list is left untouched.
    if (session->unsavedSuite) {
        kept_.restore(*session->unsavedSuite, session->suitePath, true);
    } else if (!session->suitePath.empty()) {
        std::string error;
        // The boxes are the session's, newer than the file's settings; only its cases are taken.
        if (!kept_.openFile(session->suitePath, error)) {
            window_.sayAboutCases(error);
            return;
        }
    } else {
        return;
    }
    casesChanged();
}

void CasesController::keepSession() {
    WindowSession session;
    session.expression = window_.currentExpression();
    session.text = window_.currentText();
    session.mode = window_.currentMode();
    if (kept_.isOpen()) {
        session.suitePath = kept_.path();
        // Cases not in their file yet (or with no file at all) go with the session.
        if (kept_.modified() || kept_.path().empty()) session.unsavedSuite = kept_.current(session.expression, session.mode);
    }
    std::string error;
    // A failure is only written to standard error; the window still closes.
    if (!app::keepSession(session, error)) std::cerr << "tarnwick: " << error << '\n';
}

}  // namespace tarnwick::app
