/*
 * Builds a tool window under the dialog that holds one read-only, multiline edit control and puts
 * an explained expression tree into it as text. The constructor places the window directly below
 * the owner with the owner's width and 320 pixels of height, then creates the edit control and
 * sizes it to fill the client area. WM_SIZE keeps that fill. open shows the window and reports
 * true to the `shown` callback; closing it only hides it and reports false, so the window lives
 * until the destructor.
 */
#include "explanation_window.h"

#include <string>
#include <utility>

#include "language/translation.h"
#include "tool_window.h"
#include "text/code_page.h"

namespace tarnwick::win32 {
namespace {

constexpr wchar_t className[] = L"TarnwickExplanation";

// UTF-8 lines as an edit control shows them: each line break CR LF.
std::wstring editText(const std::string& utf8) {
    std::wstring out;
    for (const wchar_t c : codepage::decodeUtf8(utf8.data(), utf8.size())) {
        if (c == L'\n') out += L'\r';
        out += c;
    }
    return out;
}

}  // namespace

ExplanationWindow::ExplanationWindow(HWND dialog, std::function<void(bool)> shown) : shown_(std::move(shown)) {
    RECT owner{};
    GetWindowRect(dialog, &owner);
    // The rectangle runs from the owner's bottom edge down 320 pixels, between the owner's left
    // and right edges.
    window_ = createToolWindow(className, procedure, editText(tr("Explanation")), dialog,
                               RECT{owner.left, owner.bottom, owner.right, owner.bottom + 320}, this);
    HWND text = CreateWindowExW(WS_EX_CLIENTEDGE, L"edit", L"",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY |
                                    ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                                0, 0, 0, 0, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(explanationTextId)),
                                GetModuleHandleW(nullptr), nullptr);
    // Without WM_SETFONT the edit control would draw in the system font rather than the dialog's
    // GUI font.
    SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    // The edit control was created with zero size, so it must be laid out once here before any
    // WM_SIZE.
    layOut();
}

ExplanationWindow::~ExplanationWindow() {
    if (window_ != nullptr) {
        // The user-data slot is zeroed before DestroyWindow, while the object it refers to is
        // being torn down.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

void ExplanationWindow::open() {
    // SW_SHOWNOACTIVATE leaves the focus in the dialog, so typing carries on in its boxes.
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    shown_(true);
}

void ExplanationWindow::show(const ExplainedNode& tree) {
    // Each call replaces the whole text, so the window always holds only the latest tree.
    SetWindowTextW(GetDlgItem(window_, explanationTextId), editText(explainedText(tree)).c_str());
}

void ExplanationWindow::layOut() {
    RECT client{};
    GetClientRect(window_, &client);
    MoveWindow(GetDlgItem(window_, explanationTextId), 0, 0, client.right, client.bottom, TRUE);
}

LRESULT CALLBACK ExplanationWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = ownerOf<ExplanationWindow>(window, message, lParam);
    if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
        case WM_SIZE:
            // window_ is still null while createToolWindow is running, and a WM_SIZE sent during
            // creation must not lay out a missing window.
            if (self->window_ != nullptr) self->layOut();
            return 0;
        case WM_CLOSE:
            ShowWindow(window, SW_HIDE);  // the system menu opens it again
            self->shown_(false);
            return 0;
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace tarnwick::win32
