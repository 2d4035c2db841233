#include "main_dialog.h"

#include <commctrl.h>

#include <memory>
#include <string>

#include "boxes_presenter.h"
#include "case_files.h"
#include "cases_controller.h"
#include "cases_window.h"
#include "explanation_window.h"
#include "language/translation.h"
#include "mode_switch.h"
#include "options_menu.h"
#include "text/code_page.h"
#include "resource_ids.h"
#include "result_box.h"
#include "status_line.h"
#include "version_box.h"

namespace tarnwick::win32 {
namespace {

// The evaluator's word that outcomes wait, posted from its worker.
constexpr UINT outcomesArrived = WM_APP + 1;
// The submission runs on a timer: WM_TIMER comes after every key and paint
// already queued, so the keys of a burst are drawn first and become one state.
constexpr UINT_PTR submissionTimer = 1;
constexpr UINT_PTR evaluatingTimer = 2;

// A box's whole text, read in UTF-16 whatever the system's code page (on a
// Western system or with the UTF-8 code page the ANSI text would have lost
// every Japanese character), as UTF-8 for the evaluator.
std::string readBox(HWND box) {
    const int length = GetWindowTextLengthW(box);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int read = GetWindowTextW(box, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(read > 0 ? read : 0));
    return codepage::encodeUtf8(text.data(), text.size());
}

std::wstring wide(const std::string& utf8) { return codepage::decodeUtf8(utf8.data(), utf8.size()); }

// A box's lines as an edit control holds them: each line break CR LF.
std::wstring withReturns(const std::string& utf8) {
    std::wstring text;
    for (wchar_t c : wide(utf8)) {
        if (c == L'\n' && (text.empty() || text.back() != L'\r')) text += L'\r';
        text += c;
    }
    return text;
}

// The dialog as the road from the boxes to the screen sees it: its loop
// (timers and a posted message) and its boxes; and as the kept cases see it.
class Dialog final : public app::WindowLoop, public app::WindowBoxes, public app::CasesWindowSide {
public:
    explicit Dialog(HWND dialog)
        : dialog_(dialog),
          expressionBox_(GetDlgItem(dialog, IDC_EXPRESSION)),
          textBox_(GetDlgItem(dialog, IDC_TEXT)),
          resultBox_(GetDlgItem(dialog, IDC_RESULT)),
          statusLine_(createStatusLine(dialog, resultBox_, IDC_STATUS)),
          modes_(dialog, expressionBox_, textBox_, IDC_FORMAT), options_(dialog) {
        // An edit control holds 30,000 characters unless told otherwise; a longer
        // paste would be cut and the Result would describe the cut text.
        for (HWND box : {expressionBox_, textBox_}) SendMessageW(box, EM_SETLIMITTEXT, 0, 0);
        attachResultBox(resultBox_);
        presenter_ = std::make_unique<app::BoxesPresenter>(*this, *this, app::BoxLines::crLf);
        cases_ = std::make_unique<app::CasesController>(*this, *presenter_);
        casesWindow_ = std::make_unique<CasesWindow>(
            dialog, CasesWindow::Actions{[this] { cases_->startNew(); }, [this] { cases_->open(); },
                                         [this] { cases_->save(false); }, [this] { cases_->save(true); },
                                         [this] { cases_->addText(); },
                                         [this](std::size_t index) { cases_->choose(index); }});
        AppendMenuW(GetSystemMenu(dialog, FALSE), MF_STRING, casesSystemCommand, wide(tr("Cases…")).c_str());
        explanationWindow_ = std::make_unique<ExplanationWindow>(dialog, [this](bool shown) { presenter_->explain(shown); });
        AppendMenuW(GetSystemMenu(dialog, FALSE), MF_STRING, explanationSystemCommand, wide(tr("Explanation…")).c_str());
    }
    ~Dialog() override {
        cases_.reset();
        presenter_.reset();
    }
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    app::BoxesPresenter& presenter() { return *presenter_; }
    app::CasesController& cases() { return *cases_; }
    void showCasesWindow() { casesWindow_->show(); }
    void showExplanationWindow() { explanationWindow_->open(); }
    void showExplanation(const ExplainedNode& tree) override { explanationWindow_->show(tree); }
    // A box changed: the window's message about the cases gives way to the evaluation's.
    void boxesChanged() { casesMessage_ = false; }
    HWND expressionBox() const { return expressionBox_; }

    void scheduleSubmission() override { SetTimer(dialog_, submissionTimer, USER_TIMER_MINIMUM, nullptr); }
    void wake() override { PostMessageW(dialog_, outcomesArrived, 0, 0); }
    void startTimer(int milliseconds) override {
        SetTimer(dialog_, evaluatingTimer, static_cast<UINT>(milliseconds), nullptr);
    }
    void stopTimer() override { KillTimer(dialog_, evaluatingTimer); }
    // A posted word still queued finds no dialog object (mainDialogProc checks).
    void disarm() override {
        KillTimer(dialog_, submissionTimer);
        KillTimer(dialog_, evaluatingTimer);
    }
    std::string expressionText() override { return readBox(expressionBox_); }
    std::string textText() override { return readBox(textBox_); }
    app::ModeSettings modeSettings() override {
        return {modes_.mode(), readBox(modes_.formatBox()), options_.options()};
    }

    void setMode(app::Mode mode) {
        if (!modes_.setMode(mode)) return;
        casesMessage_ = false;
        presenter_->modeChanged();
    }
    void formatChanged() {
        if (modes_.mode() == app::Mode::replace) presenter_->modeChanged();
    }
    // A WM_SYSCOMMAND of the Options submenu; false for any other.
    bool chooseOption(WPARAM command) {
        if (!options_.choose(command)) return false;
        casesMessage_ = false;
        presenter_->modeChanged();
        return true;
    }

    void showResult(const std::string& result, const app::ShownResult& shown) override {
        showResultBox(resultBox_, result, shown);
    }
    void showStatus(const std::string& status) override {
        status_ = status;
        if (!casesMessage_) showStatusLine(statusLine_, status);
    }
    // The libraries' answers in full under the sentence, in its tooltip.
    void showLibraries(const std::string& inFull) override {
        if (!casesMessage_) showStatusLine(statusLine_, status_, inFull);
    }
    void showCases(const app::CasesShown& cases) override {
        casesWindow_->showRows(cases);
        cases_->verdictsArrived(cases);
    }

    // The kept cases' questions and the boxes they fill (cases_controller.h).
    std::optional<std::string> chooseSuiteToOpen() override { return chooseSuiteFile(dialog_, false, {}); }
    std::optional<std::string> chooseWhereToSave(const std::string& current) override {
        return chooseSuiteFile(dialog_, true, current);
    }
    Unsaved askAboutUnsaved(const std::string& title) override { return askAboutUnsavedCases(dialog_, title); }
    void takeSettings(const std::string& expression, const app::ModeSettings& mode) override {
        options_.setOptions(mode.options);
        SetWindowTextW(modes_.formatBox(), wide(mode.format).c_str());
        modes_.setMode(mode.mode);
        presenter_->modeChanged();
        SetWindowTextW(expressionBox_, wide(expression).c_str());
    }
    void putText(const std::string& text) override { SetWindowTextW(textBox_, withReturns(text).c_str()); }
    void sayAboutCases(const std::string& message) override {
        showStatusLine(statusLine_, message);
        casesMessage_ = true;
    }
    void showCasesList(bool open, const std::string& title, const std::vector<TestCase>& cases) override {
        if (!open) {
            ShowWindow(casesWindow_->handle(), SW_HIDE);
            return;
        }
        casesWindow_->setTitle(title);
        casesWindow_->showUnchecked(cases);
        casesWindow_->show();
    }
    void showCasesTitle(const std::string& title) override { casesWindow_->setTitle(title); }
    std::string currentExpression() override { return expressionText(); }
    std::string currentText() override { return textText(); }
    app::ModeSettings currentMode() override { return modeSettings(); }

private:
    HWND dialog_;
    HWND expressionBox_;
    HWND textBox_;
    HWND resultBox_;
    HWND statusLine_;
    std::string status_;  // the evaluation's sentence, for the tooltip under which the libraries answer
    bool casesMessage_ = false;  // the status line says what the window did with the cases
    ModeSwitch modes_;
    OptionsMenu options_;
    std::unique_ptr<app::BoxesPresenter> presenter_;  // its evaluator's worker posts to the dialog
    std::unique_ptr<app::CasesController> cases_;
    std::unique_ptr<CasesWindow> casesWindow_;
    std::unique_ptr<ExplanationWindow> explanationWindow_;
};

// Kept for the life of the dialog.
std::unique_ptr<Dialog> dialogObject;

void initialise(HWND dialog) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_MAIN));
    SendMessageW(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    dialogObject = std::make_unique<Dialog>(dialog);
    dialogObject->cases().restoreSession();
    SetFocus(dialogObject->expressionBox());
}

INT_PTR command(HWND dialog, WORD id, WORD notification) {
    switch (id) {
        case IDC_EXPRESSION:
            if (notification != EN_CHANGE) return TRUE;
            dialogObject->boxesChanged();
            dialogObject->presenter().expressionChanged();
            return TRUE;
        case IDC_TEXT:
            if (notification != EN_CHANGE) return TRUE;
            dialogObject->boxesChanged();
            dialogObject->cases().textChanged();
            dialogObject->presenter().textChanged();
            return TRUE;
        case IDC_FORMAT:
            if (notification != EN_CHANGE) return TRUE;
            dialogObject->boxesChanged();
            dialogObject->formatChanged();
            return TRUE;
        case IDC_RESULT:
            if (notification == EN_CHANGE) resultBoxChanged();
            return TRUE;
        case IDCANCEL:
            // Escape or the close box: the next start finds the window as it was.
            dialogObject->cases().keepSession();
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        case IDM_VERSION:
            showVersionInfo();
            return TRUE;
        default:
            if (const auto mode = ModeSwitch::ofCommand(id)) {
                dialogObject->setMode(*mode);
                return TRUE;
            }
            return FALSE;  // IDOK too: Enter in Expression or Text does nothing
    }
}

INT_PTR timer(HWND dialog, UINT_PTR id) {
    if (id == submissionTimer) {
        KillTimer(dialog, submissionTimer);
        dialogObject->presenter().submit();
    } else if (id == evaluatingTimer) {
        KillTimer(dialog, evaluatingTimer);
        dialogObject->presenter().timerFired();
    }
    return TRUE;
}

}  // namespace

INT_PTR CALLBACK mainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            initialise(dialog);
            return FALSE;  // the focus stays where it was put
        case WM_COMMAND:
            if (!dialogObject) return FALSE;
            return command(dialog, LOWORD(wParam), HIWORD(wParam));
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == casesSystemCommand && dialogObject) {
                dialogObject->showCasesWindow();
                return TRUE;
            }
            if ((wParam & 0xFFF0) == explanationSystemCommand && dialogObject) {
                dialogObject->showExplanationWindow();
                return TRUE;
            }
            if (const auto mode = ModeSwitch::ofSystemCommand(wParam); mode && dialogObject) {
                dialogObject->setMode(*mode);
                return TRUE;
            }
            return dialogObject && dialogObject->chooseOption(wParam) ? TRUE : FALSE;
        case WM_TIMER:
            if (!dialogObject) return FALSE;
            return timer(dialog, static_cast<UINT_PTR>(wParam));
        case outcomesArrived:
            if (dialogObject) dialogObject->presenter().deliver();
            return TRUE;
        case WM_DESTROY:
            dialogObject.reset();  // its evaluator's worker ends with the dialog
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace tarnwick::win32
