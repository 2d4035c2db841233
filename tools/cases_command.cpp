/*
 * Runs a suite file end to end: it reads the bytes, parses them as a suite, times the run of every
 * case on the steady clock, writes text or JSON, and can also replace a JUnit report file. A file
 * that cannot be read or parsed, or a report that cannot be written, ends with casesUnreadable.
 */
#include "cases_command.h"

#include <chrono>
#include <iostream>

#include "case_output.h"
#include "case_runner.h"
#include "command_line.h"
#include "file_store.h"
#include "language/translation.h"
#include "suite_file.h"

namespace tarnwick::tools {

int runCasesCommand(const std::string& file, bool json, const std::string& junit, bool engines) {
    std::string error;
    const auto bytes = common::readFile(file, error);
    if (!bytes) {
        std::cerr << "tarnwick-check: " << error << '\n';
        return casesUnreadable;
    }
    const common::SuiteRead read = common::readSuite(*bytes);
    if (!read.suite) {
        std::cerr << "tarnwick-check: " << file << ":" << read.line << ":" << read.column << ": " << read.reason << '\n';
        return casesUnreadable;
    }
    const auto started = std::chrono::steady_clock::now();
    const std::vector<CaseVerdict> verdicts = common::runCases(*read.suite, engines);
    // Only runCases is timed, and the seconds go only into the JUnit report.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    writeOutput(json ? casesJson(*read.suite, verdicts) : casesText(*read.suite, verdicts));
    if (!junit.empty() && !common::replaceFile(junit, casesJunit(file, *read.suite, verdicts, seconds), error)) {
        std::cerr << "tarnwick-check: " << error << '\n';
        return casesUnreadable;
    }
    // The verdicts and the report are written before this check, so a failing suite still prints
    // every case.
    for (const CaseVerdict& verdict : verdicts) {
        if (!verdict.passed) return 1;
    }
    return 0;
}

}  // namespace tarnwick::tools
