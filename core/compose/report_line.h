#pragma once
// The one line the regular-expression service writes: for an invalid
// expression or a stopped match, its code, a colon and the engine's message
// on standard output ("5:regular expression error"). regexGroups writes it;
// the windows and the tools write it where they show such an outcome.

#include "compose/match_outcome.h"

namespace tarnwick {

// Writes the line where `outcome` is invalid or stopped, and nothing otherwise.
void writeReportLine(const MatchOutcome& outcome);

}  // namespace tarnwick
