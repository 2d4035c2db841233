/*
 * Builds the Cases list rows from the kept cases and their verdicts, failing rows first, and a
 * heading that counts passes and failures.
 */
#include "case_rows.h"

#include <algorithm>

#include "language/translation.h"
#include "text/number_text.h"

namespace tarnwick::app {

CasesShown casesShown(const std::vector<TestCase>& cases, std::vector<CaseVerdict> verdicts) {
    CasesShown shown;
    // Pairs cases and verdicts by index and stops at the shorter list, so surplus entries get no
    // row.
    for (std::size_t i = 0; i < cases.size() && i < verdicts.size(); ++i) {
        shown.rows.push_back({i, verdicts[i].passed, cases[i].name, caseSummary(cases[i], verdicts[i])});
        if (!verdicts[i].passed) ++shown.failed;
    }
    // Because the partition is stable, verdicts fail, pass, fail give rows 0, 2, 1.
    std::stable_partition(shown.rows.begin(), shown.rows.end(), [](const CaseRow& row) { return !row.passed; });
    shown.verdicts = std::move(verdicts);
    return shown;
}

std::string casesHeading(const CasesShown& shown) {
    return trFormat("✓ {1}  ✗ {2}", {withThousands(shown.rows.size() - shown.failed), withThousands(shown.failed)});
}

}  // namespace tarnwick::app
