#pragma once
// The dialog's three modes with its template as it always was: Match, Search
// and Replace as radio items of the window's system menu and as Alt+1, Alt+2
// and Alt+3 in the Expression and Text boxes; in Replace a Format box beside
// Expression, which then gives it the right half of its width.

#include <windows.h>

#include <optional>

#include "evaluation_mode.h"

namespace tarnwick::win32 {

class ModeSwitch {
public:
    // Adds the menu items, the keys and the (hidden) Format box with this id.
    ModeSwitch(HWND dialog, HWND expressionBox, HWND textBox, int formatId);
    ModeSwitch(const ModeSwitch&) = delete;
    ModeSwitch& operator=(const ModeSwitch&) = delete;

    // The mode a WM_COMMAND id (the keys) or a WM_SYSCOMMAND (the menu) names, if it is one of ours.
    static std::optional<app::Mode> ofCommand(WORD id);
    static std::optional<app::Mode> ofSystemCommand(WPARAM command);

    // Shows the mode: its menu item checked, the Format box in Replace only. False if it was the mode already.
    bool setMode(app::Mode mode);
    app::Mode mode() const { return mode_; }
    HWND formatBox() const { return formatBox_; }

private:
    void placeExpression(bool beside);

    HWND dialog_;
    HWND expressionBox_;
    HWND formatLabel_;
    HWND formatBox_;
    RECT expressionRect_{};  // as the template places it, in the dialog's client pixels
    app::Mode mode_ = app::Mode::match;
};

}  // namespace tarnwick::win32
