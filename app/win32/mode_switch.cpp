/*
 * Gives the dialog three modes: radio items on its system menu, Alt+1 to Alt+3 in its edit boxes,
 * and a Format label and box that appear beside Expression only in Replace. The constructor adds
 * the menu items and subclasses Expression, Text and the new Format box. It creates the label and
 * box hidden and records Expression's template rectangle. ofCommand and ofSystemCommand turn the
 * posted key ids and the menu ids back into modes for the dialog to pass to setMode. setMode
 * checks the radio item and computes the layout from the recorded rectangle, so repeated switches
 * never shrink Expression further.
 */
#include "mode_switch.h"

#include <commctrl.h>

#include <string>

#include "language/translation.h"
#include "text/code_page.h"

namespace tarnwick::win32 {
namespace {

// WM_COMMAND ids of the keys, and WM_SYSCOMMAND ids of the menu items: below
// 0xF000 with the low four bits clear, as the system's own commands leave them.
constexpr WORD keyCommandBase = 40010;
// Match, Search and Replace get 0x0100, 0x0110 and 0x0120; the keys get 40010, 40011 and 40012.
constexpr UINT menuCommandBase = 0x0100;
constexpr UINT_PTR keysSubclassId = 2;

// This order indexes both id ranges, and indexOf inverts it.
constexpr app::Mode modes[] = {app::Mode::match, app::Mode::search, app::Mode::replace};

// Any mode that is neither match nor search counts as the third, index 2.
int indexOf(app::Mode mode) { return mode == app::Mode::match ? 0 : mode == app::Mode::search ? 1 : 2; }

bool isModeKey(UINT message, WPARAM key) {
    // The virtual-key codes of the digit keys equal the characters '1' to '3', so one test serves
    // both WM_SYSKEYDOWN and WM_SYSCHAR.
    return (message == WM_SYSKEYDOWN || message == WM_SYSCHAR) && key >= '1' && key <= '3';
}

// Alt+1 to Alt+3 in a box: a mode, never the dialog's mnemonic search (which would beep).
LRESULT CALLBACK modeKeysProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR dialog) {
    // The dialog manager asks with WM_GETDLGCODE and the pending MSG in lParam. Adding
    // DLGC_WANTMESSAGE keeps an Alt+digit in the box instead of letting the dialog treat it as a
    // mnemonic.
    if (message == WM_GETDLGCODE && lParam != 0) {
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        if (isModeKey(msg->message, msg->wParam)) return DefSubclassProc(box, message, wParam, lParam) | DLGC_WANTMESSAGE;
    } else if (isModeKey(message, wParam)) {
        // Swallowing the character stops the beep; the key-down alone has already posted the
        // command.
        if (message == WM_SYSCHAR) return 0;  // the menu's mnemonic search would beep
        // Alt+2 gives wParam '2' and so id 40011, which ofCommand maps to Search. Posting lets the
        // mode change run after the key has been handled.
        PostMessageW(reinterpret_cast<HWND>(dialog), WM_COMMAND,
                     MAKEWPARAM(keyCommandBase + static_cast<WORD>(wParam - '1'), 0), 0);
        // The default handling sees a key with Alt, so that Alt's release does not open the menu.
    } else if (message == WM_NCDESTROY) {
        // The subclass is removed as the box goes away, keyed by the same procedure and id that
        // installed it.
        RemoveWindowSubclass(box, modeKeysProc, keysSubclassId);
    }
    return DefSubclassProc(box, message, wParam, lParam);
}

std::wstring wide(const std::string& utf8) { return codepage::decodeUtf8(utf8.data(), utf8.size()); }

RECT inDialog(HWND dialog, HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    // Both corners of the screen rectangle are mapped, so the result is in the dialog's client
    // pixels.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

}  // namespace

ModeSwitch::ModeSwitch(HWND dialog, HWND expressionBox, HWND textBox, int formatId)
    : dialog_(dialog), expressionBox_(expressionBox), expressionRect_(inDialog(dialog, expressionBox)) {
    HMENU menu = GetSystemMenu(dialog, FALSE);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    // The tab right-aligns the shortcut in the menu.
    const std::string names[] = {std::string(tr("Match")) + "\tAlt+1", std::string(tr("Search")) + "\tAlt+2",
                                 std::string(tr("Replace")) + "\tAlt+3"};
    for (int i = 0; i < 3; ++i) {
        AppendMenuW(menu, MF_STRING, menuCommandBase + 0x10 * static_cast<UINT>(i), wide(names[i]).c_str());
    }
    // Match starts checked, matching mode_'s initial value.
    CheckMenuRadioItem(menu, menuCommandBase, menuCommandBase + 0x20, menuCommandBase, MF_BYCOMMAND);
    for (HWND box : {expressionBox, textBox}) {
        SetWindowSubclass(box, modeKeysProc, keysSubclassId, reinterpret_cast<DWORD_PTR>(dialog));
    }
    // The label above it, as Expression's stands above Expression.
    RECT label{0, 0, 0, 9};
    // Converts 9 dialog units of height to pixels; the label is placed that far above Expression's
    // top.
    MapDialogRect(dialog, &label);
    const auto font = static_cast<WPARAM>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    // Without WS_VISIBLE and with zero width, the label stays hidden until placeExpression gives
    // it its real place.
    formatLabel_ = CreateWindowExW(0, L"STATIC", wide(tr("Format")).c_str(), WS_CHILD | SS_LEFT | SS_NOPREFIX, 0,
                                   expressionRect_.top - label.bottom, 0, label.bottom, dialog, nullptr, instance, nullptr);
    formatBox_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 0, 0, dialog,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(formatId)), instance, nullptr);
    // A limit of 0 lifts the edit control's default limit.
    SendMessageW(formatBox_, EM_SETLIMITTEXT, 0, 0);
    // The tokens of a format, greyed while the box is empty.
    SendMessageW(formatBox_, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(L"$1 $& $$"));
    // The Format box gets the same Alt+digit handling as the two boxes.
    SetWindowSubclass(formatBox_, modeKeysProc, keysSubclassId, reinterpret_cast<DWORD_PTR>(dialog));
    // Controls made with CreateWindowExW do not take the dialog's font on their own.
    for (HWND control : {formatLabel_, formatBox_}) SendMessageW(control, WM_SETFONT, font, FALSE);
    // Tab goes from Expression to Format.
    SetWindowPos(formatBox_, expressionBox, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

std::optional<app::Mode> ModeSwitch::ofCommand(WORD id) {
    // Only the three key ids are accepted; an id k above the base selects modes[k].
    if (id < keyCommandBase || id > keyCommandBase + 2) return std::nullopt;
    return modes[id - keyCommandBase];
}

std::optional<app::Mode> ModeSwitch::ofSystemCommand(WPARAM command) {
    // The system uses the low four bits of a WM_SYSCOMMAND, so they are masked before comparing.
    const auto id = static_cast<UINT>(command & 0xFFF0);
    // For example, 0x0115 masks to 0x0110, which is index 1, Search.
    if (id < menuCommandBase || id > menuCommandBase + 0x20) return std::nullopt;
    return modes[(id - menuCommandBase) / 0x10];
}

void ModeSwitch::placeExpression(bool beside) {
    const int width = expressionRect_.right - expressionRect_.left;
    const int height = expressionRect_.bottom - expressionRect_.top;
    RECT gap{0, 0, 4, 0};
    MapDialogRect(dialog_, &gap);
    // For example, a width of 400 pixels with a 6-pixel gap gives half = 197. Format then starts
    // 203 pixels in and is 197 pixels wide.
    const int half = (width - gap.right) / 2;
    SetWindowPos(expressionBox_, nullptr, expressionRect_.left, expressionRect_.top, beside ? half : width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    const int right = expressionRect_.left + half + gap.right;
    RECT label{};
    GetWindowRect(formatLabel_, &label);
    // The label keeps the height it was created with and sits that far above Expression, over the
    // Format box.
    SetWindowPos(formatLabel_, nullptr, right, expressionRect_.top - (label.bottom - label.top), width - half - gap.right,
                 label.bottom - label.top, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(formatBox_, nullptr, right, expressionRect_.top, width - half - gap.right, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // SW_SHOWNA shows the controls without taking activation from the dialog.
    ShowWindow(formatLabel_, beside ? SW_SHOWNA : SW_HIDE);
    ShowWindow(formatBox_, beside ? SW_SHOWNA : SW_HIDE);
}

bool ModeSwitch::setMode(app::Mode mode) {
    // Returning false lets callers skip re-evaluating when the mode has not changed.
    if (mode == mode_) return false;
    mode_ = mode;
    CheckMenuRadioItem(GetSystemMenu(dialog_, FALSE), menuCommandBase, menuCommandBase + 0x20,
                       menuCommandBase + 0x10 * static_cast<UINT>(indexOf(mode)), MF_BYCOMMAND);
    placeExpression(mode == app::Mode::replace);
    // Moves the focus out of a Format box that is about to be hidden, so it is not left in an
    // invisible control.
    if (mode != app::Mode::replace && GetFocus() == formatBox_) SetFocus(expressionBox_);
    return true;
}

}  // namespace tarnwick::win32
