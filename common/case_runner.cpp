/*
 * Runs each test case of a suite against one prepared expression and gives one verdict per case,
 * in the cases' order. runCases prepares the expression from the suite only where the caller
 * passed none, first converting the suite's UTF-8 text to code page 932; the shorter overload
 * hands the suite's own cases to the longer one. Each case's text comes from the caller's list
 * where that list has an entry at the case's index, and from caseText otherwise. After checkCase,
 * a case that expects the libraries to agree is run again through librariesDiffer, and any clause
 * it returns turns the verdict into a failure.
 */
#include "case_runner.h"

#include "compose/match_steps.h"
#include "compose/search_service.h"
#include "language/translation.h"
#include "library_engines.h"
#include "text/text_conversion.h"

namespace tarnwick::common {
namespace {

// The libraries asked as the case's evaluation was; the clause where one answers otherwise.
std::string librariesDiffer(const PreparedExpression& expression, const CaseSuite& suite, const JoinedText& text,
                            const std::atomic<bool>* cancel) {
    // Each mode first runs this checker's own step (matchStep, searchPrepared or replacePrepared),
    // then passes that outcome with the wide expression to the mode's verdicts function, which
    // gives one LibraryVerdict per library asked.
    std::vector<LibraryVerdict> verdicts;
    switch (suite.mode) {
        case SuiteMode::match: {
            const MatchOutcome result =
                matchStep(expression, text, NoMatchHint::none, cancel, PartText::whole, suite.options.match);
            verdicts = matchVerdicts(expression.wide(), text, result, cancel, suite.options);
            break;
        }
        case SuiteMode::search: {
            const SearchOutcome result = searchPrepared(expression, text, cancel, listedMatchesLimit, suite.options.match);
            verdicts = searchVerdicts(expression.wide(), text, result, cancel, suite.options);
            break;
        }
        case SuiteMode::replace: {
            const ReplaceOutcome result = replacePrepared(expression, utf8ToCodePage932(suite.format), text,
                                                          ReplaceScope::every, cancel, suite.options.format,
                                                          suite.options.match);
            // The format is converted the same way as for replacePrepared, then widened, so the
            // libraries get the same format text as this checker.
            verdicts = replaceVerdicts(expression.wide(), toWideString(utf8ToCodePage932(suite.format)), text,
                                       suite.options.format.firstOnly, result, cancel, suite.options);
            break;
        }
    }
    // Only differing verdicts contribute, joined by "; ": two differing libraries with clauses A
    // and B give "A; B". An empty result means every library agreed.
    std::string clause;
    for (const LibraryVerdict& verdict : verdicts) {
        if (verdict.differs) clause += (clause.empty() ? "" : "; ") + verdict.clause;
    }
    return clause;
}

}  // namespace

std::vector<CaseVerdict> runCases(const CaseSuite& suite, bool askLibraries, const std::atomic<bool>* cancel,
                                  const PreparedExpression* prepared, const std::vector<JoinedText>* texts) {
    return runCases(suite, suite.cases, askLibraries, cancel, prepared, texts);
}

std::vector<CaseVerdict> runCases(const CaseSuite& suite, const std::vector<TestCase>& cases, bool askLibraries,
                                  const std::atomic<bool>* cancel, const PreparedExpression* prepared,
                                  const std::vector<JoinedText>* texts) {
    // Holds an expression prepared here, so that the raw pointer taken from it stays valid for the
    // whole loop. It stays null where the caller passed one.
    std::shared_ptr<const PreparedExpression> own;
    if (prepared == nullptr) {
        own = PreparedExpression::prepare(utf8ToCodePage932(suite.expression), cancel, suite.options.syntax);
        prepared = own.get();
    }
    std::vector<CaseVerdict> verdicts;
    verdicts.reserve(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const TestCase& testCase = cases[i];
        // The text is built only where the caller has none for index i: with 3 texts and 5 cases,
        // cases 3 and 4 get caseText. Where the caller's text is used, an empty JoinedText skips
        // the conversion.
        const JoinedText converted = texts != nullptr && i < texts->size() ? JoinedText{} : caseText(suite, testCase);
        const JoinedText& text = texts != nullptr && i < texts->size() ? (*texts)[i] : converted;
        CaseVerdict verdict = checkCase(*prepared, suite, testCase, text, cancel);
        // An invalid expression is never sent to the libraries. A differing clause is appended to
        // checkCase's own failures, which stay as they were.
        if (askLibraries && testCase.expect.librariesAgree && prepared->valid()) {
            const std::string clause = librariesDiffer(*prepared, suite, text, cancel);
            if (!clause.empty()) {
                verdict.failures.push_back(trFormat("the libraries answer otherwise: {1}", {clause}));
                verdict.passed = false;
            }
        }
        verdicts.push_back(std::move(verdict));
    }
    return verdicts;
}

}  // namespace tarnwick::common
