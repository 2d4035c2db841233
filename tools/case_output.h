#pragma once
// tarnwick-check --cases FILE: every case of a suite, one line each (or one
// JSON object each), a summary line, and on request a JUnit XML report that
// CI servers show.

#include <string>
#include <vector>

#include "compose/case_check.h"
#include "compose/case_suite.h"

namespace tarnwick::tools {

// "ok   name — got", "FAIL name: what it missed — got"; then "N cases: P passed, F failed". UTF-8.
std::string casesText(const CaseSuite& suite, const std::vector<CaseVerdict>& verdicts);
// One JSON object a line: {"name", "passed", "failures": [...], "got"}.
std::string casesJson(const CaseSuite& suite, const std::vector<CaseVerdict>& verdicts);
// A JUnit XML report: one <testsuite> named after `file`, one <testcase> per case.
std::string casesJunit(const std::string& file, const CaseSuite& suite, const std::vector<CaseVerdict>& verdicts,
                       double seconds);

}  // namespace tarnwick::tools
