// Saving never loses the old file: a save that fails (a folder in the way)
// leaves the old bytes whole and no half-written file behind.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "file_store.h"
#include "file_store_fixture.h"

namespace tarnwick::common {
namespace {

namespace fs = std::filesystem;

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

TEST_F(FileStore, ReadingSaysWhyItCannot) {
    std::string error;
    EXPECT_FALSE(readFile(path("missing.json"), error).has_value());
    EXPECT_NE(error.find("missing.json"), std::string::npos) << error;
    EXPECT_FALSE(readFile(folder_.string(), error).has_value());
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace tarnwick::common
