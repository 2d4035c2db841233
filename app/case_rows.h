#pragma once
// The Cases list as both windows show it: one row per kept case, failing
// cases first (each part in the suite's order), with the line the status
// shows when the row is chosen.

#include <cstddef>
#include <string>
#include <vector>

#include "compose/case_check.h"
#include "compose/case_suite.h"

namespace tarnwick::app {

struct CaseRow {
    std::size_t index = 0;  // the case's place in the suite
    bool passed = false;
    std::string name;     // UTF-8
    std::string summary;  // UTF-8: expected and got
    bool operator==(const CaseRow&) const = default;
};

struct CasesShown {
    std::vector<CaseRow> rows;
    std::size_t failed = 0;
    // The verdicts in the suite's order, for "Add the Text as a case" and tests.
    std::vector<CaseVerdict> verdicts;
};

CasesShown casesShown(const std::vector<TestCase>& cases, std::vector<CaseVerdict> verdicts);

// "✓ 12  ✗ 3": the list's heading.
std::string casesHeading(const CasesShown& shown);

}  // namespace tarnwick::app
