// Windows backend of file_store.h: the new file written and flushed beside
// the old one, then moved over it (MoveFileEx replaces it in one step).

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "file_store.h"
#include "language/translation.h"
#include "text/code_page.h"

namespace tarnwick::common {
namespace {

// Paths arrive as UTF-8, and the wide Windows calls need UTF-16.
std::wstring wide(const std::string& utf8) { return codepage::decodeUtf8(utf8.data(), utf8.size()); }

// The system's message for the code is trimmed of trailing CR, LF and periods so it fits after
// "cannot read X: "; with no message, the reason is empty.
std::string systemReason(DWORD code) {
    wchar_t* message = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   code, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    std::wstring text = message != nullptr ? message : L"";
    if (message != nullptr) LocalFree(message);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L'.')) text.pop_back();
    return codepage::encodeUtf8(text.data(), text.size());
}

}  // namespace

std::optional<std::string> readFile(const std::string& path, std::string& error) {
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    // Where the attributes cannot be read, CreateFileW below reports the reason.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        error = trFormat("cannot read {1}: it is a folder", {path});
        return std::nullopt;
    }
    // FILE_SHARE_READ lets others read the file while it is open here, but not write it.
    HANDLE file = CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = trFormat("cannot read {1}: {2}", {path, systemReason(GetLastError())});
        return std::nullopt;
    }
    std::string bytes;
    char buffer[65536];
    DWORD read = 0;
    bool ok = true;
    while ((ok = ReadFile(file, buffer, sizeof buffer, &read, nullptr) != 0) && read > 0) bytes.append(buffer, read);
    const DWORD code = GetLastError();
    CloseHandle(file);
    if (!ok) {
        error = trFormat("cannot read {1}: {2}", {path, systemReason(code)});
        return std::nullopt;
    }
    return bytes;
}

bool replaceFile(const std::string& path, const std::string& bytes, std::string& error) {
    const std::wstring target = wide(path);
    const std::wstring fresh = target + L".new";
    // Share mode 0 opens the file exclusively, and CREATE_ALWAYS truncates any .new file left by
    // an earlier failed save.
    HANDLE file = CreateFileW(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    const auto fail = [&](DWORD code) {
        error = trFormat("cannot save {1}: {2}", {path, systemReason(code)});
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        DeleteFileW(fresh.c_str());
        return false;
    };
    if (file == INVALID_HANDLE_VALUE) return fail(GetLastError());
    for (std::size_t written = 0; written < bytes.size();) {
        DWORD n = 0;
        // WriteFile's count is a DWORD, so writes go in chunks of at most 1 << 30 bytes: a 3 GiB
        // string takes three full chunks.
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1u << 30));
        // A write of zero bytes counts as a failure, so the loop cannot spin.
        if (!WriteFile(file, bytes.data() + written, chunk, &n, nullptr) || n == 0) return fail(GetLastError());
        written += n;
    }
    if (!FlushFileBuffers(file)) return fail(GetLastError());
    // The handle is closed and marked invalid before the move. The file is then not open during
    // the move, and fail does not close it a second time.
    CloseHandle(file);
    file = INVALID_HANDLE_VALUE;
    // MOVEFILE_WRITE_THROUGH makes the call return only after the move has been flushed.
    if (!MoveFileExW(fresh.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return fail(GetLastError());
    }
    return true;
}

std::string settingsFolder() {
    std::wstring folder;
    if (const wchar_t* chosen = _wgetenv(L"TARNWICK_CONFIG_DIR"); chosen != nullptr && *chosen != L'\0') {
        folder = chosen;
    } else if (const wchar_t* appData = _wgetenv(L"APPDATA"); appData != nullptr && *appData != L'\0') {
        folder = std::wstring(appData) + L"\\Tarnwick";
    } else {
        return {};
    }
    // Only the last folder is created, and CreateDirectoryW's result is ignored because an
    // existing folder fails too. The attribute check below decides.
    CreateDirectoryW(folder.c_str(), nullptr);
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return {};
    return codepage::encodeUtf8(folder.data(), folder.size());
}

}  // namespace tarnwick::common
