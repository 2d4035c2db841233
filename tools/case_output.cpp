/*
 * Renders the verdicts of a case suite in three forms: a text line per case with a plural summary,
 * one JSON object per line, and a JUnit XML document. Each renderer walks the verdicts by index
 * and takes the case name from suite.cases at the same index, so the verdicts must be in suite
 * order and no more than suite.cases. failedCount and joined serve both the text and the JUnit
 * form, so their counts and failure messages agree.
 */
#include "case_output.h"

#include <nlohmann/json.hpp>

#include <cstdio>

#include "language/translation.h"

namespace tarnwick::tools {
namespace {

// Counts the verdicts whose passed is false; the passed count is then the size minus this.
std::size_t failedCount(const std::vector<CaseVerdict>& verdicts) {
    std::size_t failed = 0;
    for (const CaseVerdict& verdict : verdicts) failed += verdict.passed ? 0 : 1;
    return failed;
}

// Puts "; " between parts: {"a","b"} gives "a; b", and no parts give an empty string. The
// separator depends on out being non-empty, so an empty first part drops it.
std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "" : "; ") + part;
    return out;
}

// Text in an XML attribute or element: the five special characters as
// entities, and the control characters XML 1.0 cannot hold as U+FFFD.
std::string xml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            case '\t': out += "&#9;"; break;
            case '\n': out += "&#10;"; break;
            case '\r': out += "&#13;"; break;
            default:
                // Any other byte below 0x20 becomes the UTF-8 bytes of U+FFFD. The unsigned cast
                // keeps bytes 0x80 and up out of this test, so multi-byte UTF-8 passes unchanged.
                if (static_cast<unsigned char>(c) < 0x20) out += "\xEF\xBF\xBD";
                else out += c;
        }
    }
    return out;
}

}  // namespace

std::string casesText(const CaseSuite& suite, const std::vector<CaseVerdict>& verdicts) {
    std::string out;
    for (std::size_t i = 0; i < verdicts.size(); ++i) {
        const CaseVerdict& verdict = verdicts[i];
        const std::string& name = suite.cases[i].name;
        // "ok" is padded to the width of "FAIL" so the names line up. A pass shows the got text
        // bare, while a failure wraps it in the translated "got {1}".
        if (verdict.passed) out += "ok   " + name + " — " + verdict.got + "\n";
        else out += "FAIL " + name + ": " + joined(verdict.failures) + " — " + trFormat("got {1}", {verdict.got}) + "\n";
    }
    const std::size_t failed = failedCount(verdicts);
    // plural(verdicts.size()) picks the singular or plural form. With 5 verdicts and 2 failed, the
    // English form reads "5 cases: 3 passed, 2 failed".
    out += trPlural("{1} case: {2} passed, {3} failed", "{1} cases: {2} passed, {3} failed", plural(verdicts.size()),
                    {std::to_string(verdicts.size()), std::to_string(verdicts.size() - failed), std::to_string(failed)}) +
           "\n";
    return out;
}

std::string casesJson(const CaseSuite& suite, const std::vector<CaseVerdict>& verdicts) {
    std::string out;
    for (std::size_t i = 0; i < verdicts.size(); ++i) {
        nlohmann::json one;
        one["name"] = suite.cases[i].name;
        one["passed"] = verdicts[i].passed;
        one["failures"] = verdicts[i].failures;
        one["got"] = verdicts[i].got;
        // dump() without an indent keeps each object on one line, so the output is one JSON object
        // per case per line.
        out += one.dump() + "\n";
    }
    return out;
}

std::string casesJunit(const std::string& file, const CaseSuite& suite, const std::vector<CaseVerdict>& verdicts,
                       double seconds) {
    const std::string count = std::to_string(verdicts.size());
    const std::string failed = std::to_string(failedCount(verdicts));
    // snprintf cuts the formatted seconds to fit these 32 bytes rather than writing past them.
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", seconds);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // The outer testsuites and the single testsuite carry the same totals because the report holds
    // one suite; a failed case counts only as a failure, never as an error.
    out += "<testsuites name=\"tarnwick\" tests=\"" + count + "\" failures=\"" + failed + "\" time=\"" + time + "\">\n";
    out += "  <testsuite name=\"" + xml(file) + "\" tests=\"" + count + "\" failures=\"" + failed + "\" errors=\"0\" time=\"" +
           time + "\">\n";
    for (std::size_t i = 0; i < verdicts.size(); ++i) {
        const CaseVerdict& verdict = verdicts[i];
        out += "    <testcase classname=\"" + xml(file) + "\" name=\"" + xml(suite.cases[i].name) + "\"";
        if (verdict.passed) {
            // A passing case is a self-closed testcase with no child element.
            out += "/>\n";
            continue;
        }
        const std::string message = joined(verdict.failures);
        // The message attribute holds only the joined failures; the element body adds the got
        // text.
        out += ">\n      <failure message=\"" + xml(message) + "\">" + xml(message + " — " + trFormat("got {1}", {verdict.got})) +
               "</failure>\n    </testcase>\n";
    }
    out += "  </testsuite>\n</testsuites>\n";
    return out;
}

}  // namespace tarnwick::tools
