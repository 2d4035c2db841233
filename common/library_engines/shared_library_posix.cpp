/*
 * Loads the engine libraries with dlopen and finds their install folder from the running
 * executable's own path. PosixLibrary owns one handle: symbol looks names up through it and the
 * destructor closes it, so addresses it returned must not be used once it is gone. Copies are
 * deleted so that the handle is closed once.
 */
#include <dlfcn.h>
#include <unistd.h>

#include <vector>

#include "shared_library.h"

namespace tarnwick::common {
namespace {

class PosixLibrary final : public SharedLibrary {
public:
    explicit PosixLibrary(void* handle) : handle_(handle) {}
    ~PosixLibrary() override { dlclose(handle_); }
    PosixLibrary(const PosixLibrary&) = delete;
    PosixLibrary& operator=(const PosixLibrary&) = delete;
    void* symbol(const char* name) const override { return dlsym(handle_, name); }

private:
    void* handle_;
};

}  // namespace

std::unique_ptr<SharedLibrary> loadSharedLibrary(const std::string& path, std::string& error) {
    // RTLD_LOCAL: its symbols stay its own.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        // dlerror can return null; the path then stands as the reason.
        error = why != nullptr ? why : path;
        return nullptr;
    }
    return std::make_unique<PosixLibrary>(handle);
}

std::string engineLibraryFolder() {
    std::vector<char> buffer(4096);
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink adds no terminator. A result that fills the whole buffer may be cut short, so it is
    // treated as a failure and gives an empty folder.
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return {};
    const std::string path(buffer.data(), static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash) + "/../lib/tarnwick/engines";
}

}  // namespace tarnwick::common
