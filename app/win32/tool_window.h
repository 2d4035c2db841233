#pragma once
// What the dialog's second windows (Cases, Explanation) share: a window
// class of their own registered once, a tool window owned by the dialog, and
// the object each serves kept in its user data from its first message.

#include <windows.h>

#include <string>

namespace tarnwick::win32 {

// A tool window of class `className` (registered here on first use) at `place`, serving `self`.
inline HWND createToolWindow(const wchar_t* className, WNDPROC procedure, const std::wstring& title, HWND dialog,
                             const RECT& place, void* self) {
    WNDCLASSEXW kind{};
    kind.cbSize = sizeof kind;
    kind.lpfnWndProc = procedure;
    kind.hInstance = GetModuleHandleW(nullptr);
    kind.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    kind.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    kind.lpszClassName = className;
    RegisterClassExW(&kind);  // a second window of the class finds it registered
    return CreateWindowExW(WS_EX_TOOLWINDOW, className, title.c_str(),
                           WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, place.left, place.top,
                           place.right - place.left, place.bottom - place.top, dialog, nullptr,
                           GetModuleHandleW(nullptr), self);
}

// The object a tool window serves, once its creation has handed it over; null before.
template <class Owner>
Owner* ownerOf(HWND window, UINT message, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    return reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

}  // namespace tarnwick::win32
