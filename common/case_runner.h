#pragma once
// Every case of a suite against its expression, prepared once: the check of
// core/compose/case_check.h, and for a case that asks it, both libraries
// asked the same question (a case fails where one answers otherwise).

#include <atomic>
#include <vector>

#include "compose/case_check.h"
#include "compose/case_suite.h"
#include "prepared/prepared_expression.h"

namespace tarnwick::common {

// With `askLibraries` false, a case's librariesAgree is not checked (no
// library is run). `prepared`: the suite's expression with its syntax
// options, where the caller has it. Throws MatchCancelled when `cancel` is set.
std::vector<CaseVerdict> runCases(const CaseSuite& suite, bool askLibraries,
                                  const std::atomic<bool>* cancel = nullptr,
                                  const PreparedExpression* prepared = nullptr);

}  // namespace tarnwick::common
