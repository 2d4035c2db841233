// Saving never loses the old file: a save that fails (a full disk, a folder
// in the way) leaves the old bytes whole and no half-written file behind.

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

namespace tarnwick::common {
namespace {

namespace fs = std::filesystem;

class FileStore : public testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("tarnwick-store-" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string path(const char* name) const { return (folder_ / name).string(); }

    static std::string bytesOf(const std::string& path) {
        std::string error;
        return readFile(path, error).value_or("<unreadable: " + error + ">");
    }

    fs::path folder_;
};

TEST_F(FileStore, ASaveReplacesTheFileWholeAndKeepsItsPermissions) {
    const std::string file = path("suite.json");
    std::string error;
    ASSERT_TRUE(replaceFile(file, "first", error)) << error;
    chmod(file.c_str(), 0600);
    ASSERT_TRUE(replaceFile(file, std::string("second\0with a nul", 17), error)) << error;
    EXPECT_EQ(bytesOf(file), std::string("second\0with a nul", 17));
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600U);
    EXPECT_FALSE(fs::exists(file + ".new"));
}

TEST_F(FileStore, ASaveThatCannotBeWrittenLeavesTheOldFile) {
    const std::string file = path("suite.json");
    std::string error;
    ASSERT_TRUE(replaceFile(file, "the afternoon's work", error)) << error;
    fs::create_directory(file + ".new");  // nothing can be written where the new file goes
    fs::create_directory(path("in the way"));
    EXPECT_FALSE(replaceFile(file, "lost?", error));
    EXPECT_NE(error.find("suite.json"), std::string::npos) << error;
    EXPECT_EQ(bytesOf(file), "the afternoon's work");
    EXPECT_FALSE(replaceFile(path("in the way"), "x", error));
    EXPECT_TRUE(fs::is_directory(path("in the way")));
}

TEST_F(FileStore, AFullDiskLeavesTheOldFile) {
    const std::string file = path("suite.json");
    std::string error;
    ASSERT_TRUE(replaceFile(file, "kept", error)) << error;
    // A file-size limit stands in for a full disk: the write fails part way.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string why;
        const bool saved = replaceFile(file, std::string(1 << 20, 'x'), why);
        _exit(saved ? 1 : why.empty() ? 2 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the save said it succeeded; 2: it failed without a reason";
    EXPECT_EQ(bytesOf(file), "kept");
    EXPECT_FALSE(fs::exists(file + ".new"));
}

TEST_F(FileStore, ReadingSaysWhyItCannot) {
    std::string error;
    EXPECT_FALSE(readFile(path("missing.json"), error).has_value());
    EXPECT_NE(error.find("missing.json"), std::string::npos) << error;
    EXPECT_FALSE(readFile(folder_.string(), error).has_value());
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
}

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
