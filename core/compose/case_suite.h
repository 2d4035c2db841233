#pragma once
// Kept cases: texts an expression must match or must not, with the groups,
// the matches and the replaced text each must give; a suite is one
// expression with its mode, format and options, and its cases. The types
// every reader shares: the check (case_check.h), the file (common/), the
// windows and tarnwick-check --cases.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "pattern/regex_options.h"

namespace tarnwick {

enum class SuiteMode { match, search, replace };

// One group's expected text (UTF-8), or none: the group took no part.
struct GroupExpectation {
    std::size_t group = 0;
    std::optional<std::string> text;
    bool operator==(const GroupExpectation&) const = default;
};

// In a search: the groups of its `match`th match (counted from 1).
struct ListedExpectation {
    std::size_t match = 1;
    std::vector<GroupExpectation> groups;
    bool operator==(const ListedExpectation&) const = default;
};

// What a case expects; each part that has a value is checked, the rest not.
struct CaseExpectation {
    std::optional<bool> matches;        // the whole text (Match), at least one match (Search, Replace)
    std::vector<GroupExpectation> groups;   // Match: the whole match's groups
    std::optional<std::size_t> count;       // Search, Replace: every match
    std::vector<ListedExpectation> listed;  // Search: a listed match's groups
    std::optional<std::string> replaced;    // Replace: the text with them replaced (UTF-8)
    bool librariesAgree = false;            // libstdc++ and libc++ answer as the Result does
    bool operator==(const CaseExpectation&) const = default;
};

struct TestCase {
    std::string name;  // UTF-8
    std::string text;  // UTF-8, its line breaks as written (LF or CR LF)
    CaseExpectation expect;
    bool operator==(const TestCase&) const = default;
};

struct CaseSuite {
    std::string expression;  // UTF-8
    SuiteMode mode = SuiteMode::match;
    std::string format;  // UTF-8; Replace only
    RegexOptions options;
    std::vector<TestCase> cases;
    bool operator==(const CaseSuite&) const = default;
};

}  // namespace tarnwick
