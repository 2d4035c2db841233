/*
 * Writes "code:message" to standard output for invalid or stopped outcomes, and nothing for any
 * other status.
 */
#include "compose/report_line.h"

#include <iostream>

namespace tarnwick {

void writeReportLine(const MatchOutcome& outcome) {
    if (outcome.status != MatchStatus::invalid && outcome.status != MatchStatus::stopped) return;
    std::cout << static_cast<int>(outcome.error) << ':' << RegexError(outcome.error).what() << std::endl;
}

}  // namespace tarnwick
