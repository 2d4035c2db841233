/*
 * A tool window beside the dialog shows the kept cases: a heading, a list, and five buttons.
 * Button clicks and list choices are passed to the owner's Actions callbacks. rowCases_ maps each
 * list row to its case index, so a refill can keep the chosen case selected. The heading joins the
 * suite's title with the pass counts when there are any.
 */
#include "cases_window.h"

#include <utility>

#include "language/translation.h"
#include "tool_window.h"
#include "text/code_page.h"

namespace tarnwick::win32 {
namespace {

constexpr wchar_t className[] = L"TarnwickCases";

std::wstring wide(const std::string& utf8) { return codepage::decodeUtf8(utf8.data(), utf8.size()); }

HWND child(HWND parent, const wchar_t* kind, const std::string& text, DWORD style, int id) {
    HWND made = CreateWindowExW(0, kind, wide(text).c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    return made;
}

}  // namespace

CasesWindow::CasesWindow(HWND dialog, Actions actions) : actions_(std::move(actions)) {
    RECT owner{};
    GetWindowRect(dialog, &owner);
    // The window opens just right of the dialog, 360 pixels wide and as tall as the dialog.
    window_ = createToolWindow(className, procedure, wide(tr("Cases")), dialog,
                               RECT{owner.right, owner.top, owner.right + 360, owner.bottom}, this);
    child(window_, L"static", "", SS_LEFT | SS_NOPREFIX, casesHeading);
    child(window_, L"listbox", "", WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, casesList);
    child(window_, L"button", tr("New"), BS_PUSHBUTTON | WS_TABSTOP, casesNew);
    child(window_, L"button", tr("Open…"), BS_PUSHBUTTON | WS_TABSTOP, casesOpen);
    child(window_, L"button", tr("Save"), BS_PUSHBUTTON | WS_TABSTOP, casesSave);
    child(window_, L"button", tr("Save as…"), BS_PUSHBUTTON | WS_TABSTOP, casesSaveAs);
    child(window_, L"button", tr("Add the Text as a case"), BS_PUSHBUTTON | WS_TABSTOP, casesAdd);
    layOut();
}

CasesWindow::~CasesWindow() {
    if (window_ != nullptr) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

void CasesWindow::show() { ShowWindow(window_, SW_SHOWNOACTIVATE); }

// Heading on top, the buttons in a row at the bottom, the list between.
void CasesWindow::layOut() {
    RECT client{};
    GetClientRect(window_, &client);
    const int margin = 6;
    const int line = 18;
    const int button = 24;
    const int width = client.right - 2 * margin;
    MoveWindow(GetDlgItem(window_, casesHeading), margin, margin, width, line, TRUE);
    // Two rows of buttons sit at the bottom. For example, with a client height of 400 the first
    // row starts at 400 - 6 - 48 - 6 = 340.
    const int buttonsTop = client.bottom - margin - 2 * button - margin;
    MoveWindow(GetDlgItem(window_, casesList), margin, margin + line + margin, width,
               buttonsTop - (margin + line + 2 * margin), TRUE);
    // The four file buttons share the width less three gaps: a width of 348 gives (348 - 18) / 4 =
    // 82 each.
    const int quarter = (width - 3 * margin) / 4;
    int x = margin;
    for (int id : {casesNew, casesOpen, casesSave, casesSaveAs}) {
        MoveWindow(GetDlgItem(window_, id), x, buttonsTop, quarter, button, TRUE);
        x += quarter + margin;
    }
    MoveWindow(GetDlgItem(window_, casesAdd), margin, buttonsTop + button + margin, width, button, TRUE);
}

void CasesWindow::fill(const std::vector<std::pair<std::size_t, std::string>>& rows) {
    HWND list = GetDlgItem(window_, casesList);
    // The selection is remembered by case index, not by row, so it stays on the same case when the
    // rows change.
    const auto chosen = SendMessageW(list, LB_GETCURSEL, 0, 0);
    const std::optional<std::size_t> chosenCase =
        chosen >= 0 && static_cast<std::size_t>(chosen) < rowCases_.size() ? std::optional(rowCases_[chosen]) : std::nullopt;
    // Redraw is off while the list is rebuilt, then the list is repainted once.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    rowCases_.clear();
    for (const auto& [index, text] : rows) {
        const auto row = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(text).c_str()));
        rowCases_.push_back(index);
        if (chosenCase && *chosenCase == index) SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

void CasesWindow::showRows(const app::CasesShown& cases) {
    std::vector<std::pair<std::size_t, std::string>> rows;
    // ✓ marks a passed case and ✗ a failed one.
    for (const app::CaseRow& row : cases.rows) rows.emplace_back(row.index, (row.passed ? "✓  " : "✗  ") + row.name);
    fill(rows);
    counts_ = app::casesHeading(cases);
    refreshHeading();
}

void CasesWindow::showUnchecked(const std::vector<TestCase>& cases) {
    std::vector<std::pair<std::size_t, std::string>> rows;
    // Cases not checked yet get "…" and the heading shows no counts.
    for (std::size_t i = 0; i < cases.size(); ++i) rows.emplace_back(i, "…  " + cases[i].name);
    fill(rows);
    counts_.clear();
    refreshHeading();
}

void CasesWindow::setTitle(const std::string& title) {
    title_ = title;
    refreshHeading();
}

void CasesWindow::refreshHeading() {
    const std::string heading = trFormat("Cases: {1}", {title_});
    SetWindowTextW(GetDlgItem(window_, casesHeading), wide(counts_.empty() ? heading : heading + "   " + counts_).c_str());
}

LRESULT CALLBACK CasesWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = ownerOf<CasesWindow>(window, message, lParam);
    if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
        case WM_SIZE:
            // WM_SIZE can arrive while the window is still being created, before window_ is set.
            if (self->window_ != nullptr) self->layOut();
            return 0;
        case WM_CLOSE:
            ShowWindow(window, SW_HIDE);  // the suite stays open; the system menu shows it again
            return 0;
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            if (id == casesList) {
                // Only a change of selection chooses a case; other list notifications are ignored.
                if (HIWORD(wParam) != LBN_SELCHANGE) return 0;
                const auto row = SendMessageW(reinterpret_cast<HWND>(lParam), LB_GETCURSEL, 0, 0);
                if (row >= 0 && static_cast<std::size_t>(row) < self->rowCases_.size()) {
                    self->actions_.choose(self->rowCases_[static_cast<std::size_t>(row)]);
                }
                return 0;
            }
            if (HIWORD(wParam) != BN_CLICKED) return 0;
            switch (id) {
                case casesNew: self->actions_.startNew(); break;
                case casesOpen: self->actions_.open(); break;
                case casesSave: self->actions_.save(); break;
                case casesSaveAs: self->actions_.saveAs(); break;
                case casesAdd: self->actions_.add(); break;
                default: break;
            }
            return 0;
        }
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace tarnwick::win32
