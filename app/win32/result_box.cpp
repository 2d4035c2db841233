/*
 * Makes copying from the Result box hand out the whole Result rather than the box's shown text,
 * which may have its long lines cut, until the user types into the box. showResultBox records the
 * Result and its view in one file-level state and writes the box. It raises a writing flag
 * meanwhile, so resultBoxChanged marks only the user's own edits. attachResultBox must run first,
 * so that copy keys, WM_COPY and the context menu pass through resultBoxProc, which removes itself
 * on WM_NCDESTROY.
 */
#include "result_box.h"

#include <commctrl.h>

#include "text/code_page.h"
#include "language/translation.h"

namespace tarnwick::win32 {
namespace {

// A context-menu item's label in the user's language, & before its access key.
std::wstring menuLabel(const char* english) {
    const std::string label = tr(english);
    return codepage::decodeUtf8(label.data(), label.size());
}

// SetWindowSubclass and RemoveWindowSubclass must both pass this id with resultBoxProc.
constexpr UINT_PTR subclassId = 1;
// Offset from WM_APP, so Copy Result's id cannot equal any edit message that the other items use
// as their ids.
constexpr UINT copyResultCommand = 1;

// A single state for the file: showResultBox fills it, and both copy paths read it.
struct Shown {
    std::string result;  // the whole Result, UTF-8
    app::ShownResult view;
    bool writing = false;  // the program is writing the box
    bool edited = false;   // the user has typed into it since
} shown;

void putOnClipboard(HWND owner, const std::string& utf8) {
    const std::wstring text = codepage::decodeUtf8(utf8.data(), utf8.size());
    // Counts the terminating null that CF_UNICODETEXT needs; 3 characters take 8 bytes.
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == nullptr) return;
    void* target = GlobalLock(memory);
    CopyMemory(target, text.c_str(), bytes);
    GlobalUnlock(memory);
    if (!OpenClipboard(owner)) {
        GlobalFree(memory);
        return;
    }
    EmptyClipboard();
    // On success the clipboard owns the memory, so it is freed here only on failure.
    if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) GlobalFree(memory);
    CloseClipboard();
}

// The selection, in characters of the shown text (code page 932 has no character beyond UTF-16's first plane).
GroupSpan selection(HWND box) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

void showContextMenu(HWND box, LPARAM at) {
    // Passing through short keeps coordinates on monitors left of or above the primary one
    // negative.
    POINT point{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
    // A menu opened from the keyboard comes with -1 and opens 8 pixels inside the box's top-left
    // corner.
    if (at == static_cast<LPARAM>(-1)) {  // from the keyboard: at the box
        RECT r{};
        GetWindowRect(box, &r);
        point = {r.left + 8, r.top + 8};
    }
    const GroupSpan selected = selection(box);
    HMENU menu = CreatePopupMenu();
    const UINT ifSelected = selected.start != selected.end ? MF_ENABLED : MF_GRAYED;
    AppendMenuW(menu, MF_STRING | (SendMessageW(box, EM_CANUNDO, 0, 0) ? MF_ENABLED : MF_GRAYED), WM_UNDO, menuLabel("&Undo").c_str());
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING | ifSelected, WM_CUT, menuLabel("Cu&t").c_str());
    AppendMenuW(menu, MF_STRING | ifSelected, WM_COPY, menuLabel("&Copy").c_str());
    AppendMenuW(menu, MF_STRING | (IsClipboardFormatAvailable(CF_UNICODETEXT) ? MF_ENABLED : MF_GRAYED), WM_PASTE, menuLabel("&Paste").c_str());
    AppendMenuW(menu, MF_STRING | ifSelected, WM_CLEAR, menuLabel("&Delete").c_str());
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    // EM_SETSEL serves as Select All's id; it needs 0 and -1, so it is sent apart below.
    AppendMenuW(menu, MF_STRING, EM_SETSEL, menuLabel("Select &All").c_str());
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, WM_APP + copyResultCommand, menuLabel("Copy &Result").c_str());
    // TPM_RETURNCMD returns the chosen id instead of posting it, or 0 when the menu is dismissed.
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, point.x, point.y, 0, box, nullptr));
    DestroyMenu(menu);
    if (chosen == 0) return;
    if (chosen == WM_APP + copyResultCommand) {
        // Once the user has typed, the box's own text is what gets copied, taken to UTF-8 and
        // back.
        if (shown.edited) {
            const int length = GetWindowTextLengthW(box);
            // One more for the null GetWindowTextW writes, then cut to the count it returns.
            std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
            text.resize(static_cast<std::size_t>(GetWindowTextW(box, text.data(), length + 1)));
            putOnClipboard(box, codepage::encodeUtf8(text.data(), text.size()));
        } else {
            putOnClipboard(box, shown.result);
        }
    } else if (chosen == EM_SETSEL) {
        SendMessageW(box, EM_SETSEL, 0, -1);
    } else {
        // The other ids are edit messages, sent back to the box; WM_COPY passes through
        // resultBoxProc again.
        SendMessageW(box, chosen, 0, 0);
    }
}

LRESULT CALLBACK resultBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    switch (message) {
        case WM_COPY:
            if (shown.edited) break;  // the box's own copy: its text is the user's now
            // Unedited: the clipboard gets app::resultText's answer for the selection in the shown
            // view and the whole Result.
            putOnClipboard(box, app::resultText(shown.view, shown.result, selection(box)));
            return 0;
        case WM_KEYDOWN:
            // The control copies Ctrl+C and Ctrl+Insert itself, without WM_COPY.
            if (GetKeyState(VK_CONTROL) < 0 && (wParam == 'C' || wParam == VK_INSERT)) {
                SendMessageW(box, WM_COPY, 0, 0);
                return 0;
            }
            if (GetKeyState(VK_CONTROL) < 0 && wParam == 'A') {
                SendMessageW(box, EM_SETSEL, 0, -1);
                return 0;
            }
            break;
        case WM_CHAR:
            if (wParam == 1 || wParam == 3) return 0;  // Ctrl+A and Ctrl+C, handled as keys above
            break;
        case WM_CONTEXTMENU:
            showContextMenu(box, lParam);
            return 0;
        case WM_NCDESTROY:
            RemoveWindowSubclass(box, resultBoxProc, subclassId);
            break;
        default:
            break;
    }
    return DefSubclassProc(box, message, wParam, lParam);
}

}  // namespace

void attachResultBox(HWND box) { SetWindowSubclass(box, resultBoxProc, subclassId, 0); }

void showResultBox(HWND box, const std::string& result, const app::ShownResult& view) {
    shown.result = result;
    shown.view = view;
    // A resultBoxChanged call made during SetWindowTextW leaves the box unedited.
    shown.writing = true;
    const std::wstring text = codepage::decodeUtf8(view.text.data(), view.text.size());
    SetWindowTextW(box, text.c_str());
    shown.writing = false;
    shown.edited = false;
}

void resultBoxChanged() {
    // Only a change the program did not make counts as the user's edit.
    if (!shown.writing) shown.edited = true;
}

}  // namespace tarnwick::win32
