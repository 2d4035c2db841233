#pragma once
// The dialog's options, as items of an "Options" submenu of its system menu:
// what a program passes to its std::wregex and to each call, the line rule of
// ^ and $, and how the Text's lines reach it. The items are checked as chosen.

#include <windows.h>

#include "pattern/regex_options.h"

namespace tarnwick::win32 {

class OptionsMenu {
public:
    explicit OptionsMenu(HWND dialog);
    OptionsMenu(const OptionsMenu&) = delete;
    OptionsMenu& operator=(const OptionsMenu&) = delete;

    // Takes a WM_SYSCOMMAND that names one of its items; false for any other.
    bool choose(WPARAM command);
    const RegexOptions& options() const { return options_; }
    // The items checked as `options` has them (a suite's, the last session's).
    void setOptions(const RegexOptions& options) {
        options_ = options;
        showChecks();
    }

private:
    void showChecks();

    HMENU menu_;
    HMENU flagsMenu_;
    RegexOptions options_;
};

}  // namespace tarnwick::win32
