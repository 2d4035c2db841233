// Any bytes as a kept-cases file: a suite, or one reason with its place;
// never a crash. A suite read is written and read back the same, and written
// the same again.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "suite_file.h"

#include "fuzz_input.h"

using namespace tarnwick;
using namespace tarnwick::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietStandardOutput();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const common::SuiteRead read = common::readSuite(bytes);
    if (!read.suite) {
        require(!read.reason.empty());
        require(read.line >= 1 && read.column >= 1);
        return 0;
    }
    require(read.reason.empty());
    const std::string written = common::writeSuite(*read.suite);
    const common::SuiteRead again = common::readSuite(written);
    require(again.suite.has_value());
    require(*again.suite == *read.suite);
    require(common::writeSuite(*again.suite) == written);
    return 0;
}
