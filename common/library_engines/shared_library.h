#pragma once
// A library loaded at run time, one backend per platform.

#include <memory>
#include <string>

namespace tarnwick::common {

class SharedLibrary {
public:
    virtual ~SharedLibrary() = default;
    // The address of an exported function; null where the library has none of that name.
    virtual void* symbol(const char* name) const = 0;
};

// Loads the library at `path` (UTF-8); null, with `error` saying why, where it cannot.
std::unique_ptr<SharedLibrary> loadSharedLibrary(const std::string& path, std::string& error);

// Where the program's engine libraries are installed (UTF-8, no trailing
// separator): lib/tarnwick/engines beside the program's bin on Linux (a
// folder of its own: no library search path reaches it); empty where the
// platform has none (Windows: the program is one executable).
std::string engineLibraryFolder();

}  // namespace tarnwick::common
