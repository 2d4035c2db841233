// POSIX backend of file_store.h: the new file written and synced beside the
// old one, then renamed over it (rename is atomic in one file system).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "file_store.h"
#include "language/translation.h"

namespace tarnwick::common {

// stat comes first, so a missing path reports the system's reason and a folder is refused before
// anything is opened.
std::optional<std::string> readFile(const std::string& path, std::string& error) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        error = trFormat("cannot read {1}: {2}", {path, std::strerror(errno)});
        return std::nullopt;
    }
    if (S_ISDIR(info.st_mode)) {
        error = trFormat("cannot read {1}: it is a folder", {path});
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    // A complete copy leaves the stream at end of file. Any other failed state, including a file
    // that never opened, is reported without a system reason.
    if (!file.good() && !file.eof()) {
        error = trFormat("cannot read {1}", {path});
        return std::nullopt;
    }
    return bytes.str();
}

bool replaceFile(const std::string& path, const std::string& bytes, std::string& error) {
    // The new file sits beside the target, so the rename below stays within one file system.
    const std::string fresh = path + ".new";
    // The old file's permissions stay: a suite kept private stays private.
    struct stat old {};
    // 07777 keeps every permission bit of the old file, special bits included. A file that does
    // not exist yet gets 0644.
    const mode_t mode = stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    const int fd = open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    // On any failure the descriptor is closed if it was opened and the partial .new file is
    // removed; the target is never touched before the rename.
    const auto fail = [&](int code) {
        error = trFormat("cannot save {1}: {2}", {path, std::strerror(code)});
        if (fd >= 0) close(fd);
        unlink(fresh.c_str());
        return false;
    };
    if (fd < 0) return fail(errno);
    // fchmod sets the mode again, because the umask may have narrowed the mode that open applied.
    if (fchmod(fd, mode) != 0) return fail(errno);
    // Short writes continue from where they stopped, and EINTR is retried. A write of zero bytes
    // counts as ENOSPC, so the loop cannot spin.
    for (std::size_t written = 0; written < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail(n < 0 ? errno : ENOSPC);
        written += static_cast<std::size_t>(n);
    }
    // fsync runs before the rename, so the renamed file's contents are on disk.
    if (fsync(fd) != 0) return fail(errno);
    // fail is not used after close, since it would close the descriptor a second time.
    if (close(fd) != 0) {
        const int code = errno;
        unlink(fresh.c_str());
        error = trFormat("cannot save {1}: {2}", {path, std::strerror(code)});
        return false;
    }
    if (rename(fresh.c_str(), path.c_str()) != 0) {
        const int code = errno;
        unlink(fresh.c_str());
        error = trFormat("cannot save {1}: {2}", {path, std::strerror(code)});
        return false;
    }
    return true;
}

std::string settingsFolder() {
    std::string folder;
    if (const char* chosen = std::getenv("TARNWICK_CONFIG_DIR"); chosen != nullptr && *chosen != '\0') {
        folder = chosen;
    } else if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/') {
        folder = std::string(xdg) + "/tarnwick";
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        folder = std::string(home) + "/.config/tarnwick";
    } else {
        return {};
    }
    // Each missing folder on the way.
    for (std::size_t slash = folder.find('/', 1); ; slash = folder.find('/', slash + 1)) {
        mkdir(folder.substr(0, slash).c_str(), 0700);
        if (slash == std::string::npos) break;
    }
    struct stat info {};
    // Success is judged by this final stat, not by the mkdir results.
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? folder : std::string();
}

}  // namespace tarnwick::common
