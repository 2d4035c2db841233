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
// options, and `texts` each case's caseText, where the caller has them.
// Throws MatchCancelled when `cancel` is set.
std::vector<CaseVerdict> runCases(const CaseSuite& suite, bool askLibraries,
                                  const std::atomic<bool>* cancel = nullptr,
                                  const PreparedExpression* prepared = nullptr,
                                  const std::vector<JoinedText>* texts = nullptr);
// The same with the cases apart from the suite's settings (whose own cases are not read).
std::vector<CaseVerdict> runCases(const CaseSuite& settings, const std::vector<TestCase>& cases, bool askLibraries,
                                  const std::atomic<bool>* cancel, const PreparedExpression* prepared,
                                  const std::vector<JoinedText>* texts);

}  // namespace tarnwick::common
