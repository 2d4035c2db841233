/*
 * Asks the Windows user for a suite file through the common Open and Save dialogs, and whether to
 * save unsaved cases, converting between UTF-8 and the wide strings the API takes.
 */
#include "case_files.h"

#include <commdlg.h>

#include <vector>

#include "language/translation.h"
#include "text/code_page.h"

namespace tarnwick::win32 {
namespace {

std::wstring wide(const std::string& utf8) { return codepage::decodeUtf8(utf8.data(), utf8.size()); }

}  // namespace

std::optional<std::string> chooseSuiteFile(HWND owner, bool toSave, const std::string& current) {
    // The buffer is zero-filled, and the starting name is copied into at most its size minus one,
    // so the name always stays terminated.
    std::vector<wchar_t> file(32768, L'\0');  // the longest path Windows takes
    // Saving with no file yet suggests "cases.json"; opening with no file starts empty.
    const std::wstring start = current.empty() ? std::wstring(toSave ? L"cases.json" : L"") : wide(current);
    start.copy(file.data(), std::min(start.size(), file.size() - 1));
    // "Cases (*.json)\0*.json\0\0": the filter's name and its pattern, each ended by a zero.
    std::wstring filter = wide(tr("Cases (*.json)"));
    filter.push_back(L'\0');
    filter += L"*.json";
    filter.push_back(L'\0');
    filter.push_back(L'\0');
    const std::wstring title = wide(toSave ? tr("Save cases") : tr("Open cases"));
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrTitle = title.c_str();
    dialog.lpstrDefExt = L"json";
    // Saving asks before it overwrites a file; opening requires an existing path and file. The
    // current directory is left unchanged.
    dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | (toSave ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
    if (!(toSave ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog))) return std::nullopt;
    // The chosen path runs up to the buffer's first zero.
    const std::wstring chosen(file.data());
    return codepage::encodeUtf8(chosen.data(), chosen.size());
}

app::CasesWindowSide::Unsaved askAboutUnsavedCases(HWND owner, const std::string& title) {
    const std::wstring question =
        wide(trFormat("The cases in «{1}» are not saved.", {title}) + "\n\n" + tr("Save them first?"));
    // Any answer other than Yes or No, such as Cancel or closing the box, keeps the user where
    // they are.
    switch (MessageBoxW(owner, question.c_str(), L"Tarnwick", MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDYES: return app::CasesWindowSide::Unsaved::save;
        case IDNO: return app::CasesWindowSide::Unsaved::leave;
        default: return app::CasesWindowSide::Unsaved::stay;
    }
}

}  // namespace tarnwick::win32
