#pragma once
// A scratch folder per test, and a file's bytes as the store reads them.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "file_store.h"

namespace tarnwick::common {

class FileStore : public testing::Test {
protected:
    void SetUp() override {
        // The test's name and the clock: tests of two builds may run at once.
        const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
        folder_ = std::filesystem::temp_directory_path() /
                  ("tarnwick-store-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                   std::to_string(tick));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string path(const char* name) const { return (folder_ / name).string(); }

    static std::string bytesOf(const std::string& path) {
        std::string error;
        return readFile(path, error).value_or("<unreadable: " + error + ">");
    }

    std::filesystem::path folder_;
};

}  // namespace tarnwick::common
