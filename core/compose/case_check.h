#pragma once
// A kept case checked against an expression: the case's text evaluated as the
// window evaluates its Text (its lines joined or kept as the mode and the
// options say, each lone LF as the CR LF the window makes of it), and each
// expectation compared with what the evaluation gives. Line breaks compare as
// LF in the replaced text. The libraries' agreement is the caller's to ask
// (common/); here only whether the case asks it.

#include <atomic>
#include <string>
#include <vector>

#include "compose/case_suite.h"
#include "compose/match_outcome.h"
#include "compose/search_service.h"
#include "prepared/prepared_expression.h"
#include "text/text_join.h"

namespace tarnwick {

// What one case gave, and whether that is what it expects.
struct CaseVerdict {
    bool passed = false;
    std::vector<std::string> failures;  // each expectation missed, in the user's language
    std::string got;       // the answer in brief: "match: group 1 «03»", "3 matches", "no match"
    CaseExpectation gives; // the answer as an expectation: what "Add the Text as a case" keeps
    MatchStatus status = MatchStatus::noMatch;  // of the whole match, or of the search
};

// The case's text as the suite's mode and options evaluate it: converted
// once, where one text is checked on every key.
JoinedText caseText(const CaseSuite& suite, const TestCase& testCase);

// `expression` is prepared with the suite's syntax options; `text` is
// caseText's. Throws MatchCancelled when `cancel` is set meanwhile.
CaseVerdict checkCase(const PreparedExpression& expression, const CaseSuite& suite, const TestCase& testCase,
                      const JoinedText& text, const std::atomic<bool>* cancel = nullptr);
CaseVerdict checkCase(const PreparedExpression& expression, const CaseSuite& suite, const TestCase& testCase,
                      const std::atomic<bool>* cancel = nullptr);

// An answer as a case's expectation: what "Add the Text as a case" keeps of
// the Result. None of it (no `matches`) for an invalid expression or a stop.
CaseExpectation expectationOf(const MatchOutcome& outcome);
CaseExpectation expectationOf(const SearchOutcome& outcome);
CaseExpectation expectationOf(const ReplaceOutcome& outcome);

// "expected … — got …": the status line's words for a case.
std::string caseSummary(const TestCase& testCase, const CaseVerdict& verdict);

}  // namespace tarnwick
