/*
 * Loads libraries with LoadLibraryW, taking the UTF-8 path as UTF-16. WindowsLibrary owns the
 * module and frees it once, in its destructor. There is no engine folder on this platform, so
 * engineLibraryFolder returns empty text.
 */
#include <windows.h>

#include <string>

#include "shared_library.h"

namespace tarnwick::common {
namespace {

class WindowsLibrary final : public SharedLibrary {
public:
    explicit WindowsLibrary(HMODULE module) : module_(module) {}
    ~WindowsLibrary() override { FreeLibrary(module_); }
    WindowsLibrary(const WindowsLibrary&) = delete;
    WindowsLibrary& operator=(const WindowsLibrary&) = delete;
    void* symbol(const char* name) const override {
        return reinterpret_cast<void*>(GetProcAddress(module_, name));
    }

private:
    HMODULE module_;
};

std::wstring wide(const std::string& utf8) {
    // Two calls: the first measures the UTF-16 length, and the second fills a string of that size.
    // Where the first returns 0, the result is empty.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), length);
    return text;
}

}  // namespace

std::unique_ptr<SharedLibrary> loadSharedLibrary(const std::string& path, std::string& error) {
    const HMODULE module = LoadLibraryW(wide(path).c_str());
    if (module == nullptr) {
        // The reason is the raw GetLastError number followed by the path.
        error = "error " + std::to_string(GetLastError()) + " loading " + path;
        return nullptr;
    }
    return std::make_unique<WindowsLibrary>(module);
}

std::string engineLibraryFolder() { return {}; }

}  // namespace tarnwick::common
