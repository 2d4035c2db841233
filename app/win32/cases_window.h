#pragma once
// The dialog's second window: the kept cases. A list with ✓ or ✗ and each
// case's name, failing cases first, under a heading with the suite's file and
// the counts, and the buttons New, Open…, Save, Save as… and "Add the Text as
// a case". Opened from the dialog's system menu ("Cases…") and whenever a
// suite is open; closing it only hides it.

#include <windows.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "case_rows.h"

namespace tarnwick::win32 {

// The system menu's item that shows the window (WM_SYSCOMMAND: low four bits clear, below the options' ids).
inline constexpr UINT casesSystemCommand = 0x0300;

// The window's controls, for the probe that drives it in the tests.
enum CasesControl : int {
    casesList = 1, casesHeading, casesNew, casesOpen, casesSave, casesSaveAs, casesAdd
};

class CasesWindow {
public:
    struct Actions {
        std::function<void()> startNew, open, save, saveAs, add;
        std::function<void(std::size_t)> choose;
    };
    CasesWindow(HWND dialog, Actions actions);
    ~CasesWindow();
    CasesWindow(const CasesWindow&) = delete;
    CasesWindow& operator=(const CasesWindow&) = delete;

    HWND handle() const { return window_; }
    void show();
    void showRows(const app::CasesShown& cases);
    void showUnchecked(const std::vector<TestCase>& cases);
    void setTitle(const std::string& title);

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void layOut();
    void refreshHeading();
    void fill(const std::vector<std::pair<std::size_t, std::string>>& rows);

    Actions actions_;
    HWND window_ = nullptr;
    std::vector<std::size_t> rowCases_;  // each row's case in the suite
    std::string title_;
    std::string counts_;
};

}  // namespace tarnwick::win32
