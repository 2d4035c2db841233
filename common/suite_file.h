#pragma once
// The kept cases' file: one suite as JSON (UTF-8), written so that a person
// can read, diff and write it by hand (README: "Keep your cases"). Reading
// never fails silently: a file that is no suite gives the line and column
// of the first fault and what is wrong there.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "compose/case_suite.h"

namespace tarnwick::common {

struct SuiteRead {
    std::optional<CaseSuite> suite;
    // Where the file is no suite: from 1; 0 where the fault has no place (an empty file).
    std::size_t line = 0;
    std::size_t column = 0;
    std::string reason;  // in the user's language
};

SuiteRead readSuite(std::string_view bytes);

// The suite as the file holds it, ending in a line break; readSuite gives it back the same.
std::string writeSuite(const CaseSuite& suite);

}  // namespace tarnwick::common
