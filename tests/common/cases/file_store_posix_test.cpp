// Where only POSIX can stand in for the user's machine: a full disk (a file
// size limit), the file's permissions, the settings folder's variable.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "file_store.h"
#include "file_store_fixture.h"

namespace tarnwick::common {
namespace {

namespace fs = std::filesystem;

// The chmod between the two saves lets the test check that a replacement keeps the old file's
// mode, 0600, rather than taking a fresh default; the 17-byte payload has a NUL at index 6, so a
// save that stopped at the first NUL would leave only "second" and the comparison would fail.
TEST_F(FileStore, ASaveReplacesTheFileWholeAndKeepsItsPermissions) {
    const std::string file = path("suite.json");
    std::string error;
    ASSERT_TRUE(replaceFile(file, "first", error)) << error;
    chmod(file.c_str(), 0600);
    ASSERT_TRUE(replaceFile(file, std::string("second\0with a nul", 17), error)) << error;
    EXPECT_EQ(bytesOf(file), std::string("second\0with a nul", 17));
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    // Masking with 0777 keeps only the permission bits, dropping the file-type bits that st_mode
    // also carries.
    EXPECT_EQ(info.st_mode & 0777, 0600U);
    EXPECT_FALSE(fs::exists(file + ".new"));
}

TEST_F(FileStore, AFullDiskLeavesTheOldFile) {
    const std::string file = path("suite.json");
    std::string error;
    ASSERT_TRUE(replaceFile(file, "kept", error)) << error;
    // A file-size limit stands in for a full disk: the write fails part way.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The limit is set in a forked child so the test process keeps its own; with SIGXFSZ
        // ignored, a write past the limit fails with an error instead of killing the child.
        std::signal(SIGXFSZ, SIG_IGN);
        // 4096 bytes for both soft and hard limit, far below the 1 << 20 = 1,048,576 bytes the
        // save then tries to write.
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string why;
        const bool saved = replaceFile(file, std::string(1 << 20, 'x'), why);
        // _exit skips the exit handlers the child copied from the test process; the status codes
        // 0, 1 and 2 are decoded by the message at the waitpid side.
        _exit(saved ? 1 : why.empty() ? 2 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the save said it succeeded; 2: it failed without a reason";
    EXPECT_EQ(bytesOf(file), "kept");
    EXPECT_FALSE(fs::exists(file + ".new"));
}

// A nested path that does not yet exist is expected back unchanged and made as a folder; a path
// naming an ordinary file is expected to give "". The variable is unset at the end so no later
// test in this process sees it.
TEST_F(FileStore, TheSettingsFolderIsMadeWhereItIsNot) {
    const std::string chosen = path("deep/er/settings");
    setenv("TARNWICK_CONFIG_DIR", chosen.c_str(), 1);
    EXPECT_EQ(settingsFolder(), chosen);
    EXPECT_TRUE(fs::is_directory(chosen));
    const std::string blocked = path("a file");
    std::ofstream(blocked) << "not a folder";
    setenv("TARNWICK_CONFIG_DIR", blocked.c_str(), 1);
    EXPECT_EQ(settingsFolder(), "");
    unsetenv("TARNWICK_CONFIG_DIR");
}

}  // namespace
}  // namespace tarnwick::common
