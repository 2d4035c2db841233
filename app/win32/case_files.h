#pragma once
// The questions the kept cases ask a Windows user: which file to open or to
// save to (the common dialogs), and what to do with cases not saved yet.

#include <windows.h>

#include <optional>
#include <string>

#include "cases_controller.h"

namespace tarnwick::win32 {

// The file chosen (UTF-8); none where the user cancelled. `current`: the suite's file, where it has one.
std::optional<std::string> chooseSuiteFile(HWND owner, bool toSave, const std::string& current);

app::CasesWindowSide::Unsaved askAboutUnsavedCases(HWND owner, const std::string& title);

}  // namespace tarnwick::win32
