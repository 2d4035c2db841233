#pragma once
// The dialog's Explanation window: the expression's parts as indented text,
// each with what it matches and what the standard libraries read otherwise,
// following every change of the expression. Opened from the system menu
// ("Explanation…"); the evaluator explains only while it is open.

#include <windows.h>

#include <functional>

#include "explain/expression_tree.h"

namespace tarnwick::win32 {

// The system menu's item that opens the window (WM_SYSCOMMAND: low four bits clear).
inline constexpr UINT explanationSystemCommand = 0x0310;
// The window's text, for the probe that reads it in the tests.
inline constexpr int explanationTextId = 1;

class ExplanationWindow {
public:
    // `shown` is told when the window opens or closes.
    ExplanationWindow(HWND dialog, std::function<void(bool)> shown);
    ~ExplanationWindow();
    ExplanationWindow(const ExplanationWindow&) = delete;
    ExplanationWindow& operator=(const ExplanationWindow&) = delete;

    void open();
    void show(const ExplainedNode& tree);

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void layOut();

    std::function<void(bool)> shown_;
    HWND window_ = nullptr;
};

}  // namespace tarnwick::win32
