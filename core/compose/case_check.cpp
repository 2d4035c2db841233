/*
 * Checks one kept case against a prepared expression. caseText converts the case's UTF-8 text to
 * code page 932 and joins or keeps its lines. checkCase then runs a match, search or replace by
 * the suite's mode, and each run fills one CaseVerdict: the status, the answer as an expectation
 * (expectationOf), a failure for each set expectation it misses, and the answer in brief. An
 * invalid expression or a stop ends the run at once, with its explanation as the only failure.
 * caseSummary folds a verdict into one status line.
 */
#include "compose/case_check.h"

#include <algorithm>

#include "compose/match_steps.h"
#include "compose/outcome_sentences.h"
#include "compose/search_service.h"
#include "language/translation.h"
#include "text/number_text.h"
#include "text/text_conversion.h"

namespace tarnwick {
namespace {

// Line breaks compare as LF: a box's text may hold either.
std::string withLineFeeds(std::string text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A CR is dropped only where an LF follows it, so "a\r\nb\r" becomes "a\nb\r": a lone CR
        // stays and still differs from an LF.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

std::string shown(const std::optional<std::string>& text) {
    // A group that took no part shows as the translated "none", not as an empty «».
    return text ? "«" + *text + "»" : std::string(tr("none"));
}

// The groups as an expectation: each group's text (UTF-8, line breaks as LF), none where it took no part.
std::vector<GroupExpectation> groupsOf(const GroupList& texts, const std::vector<std::optional<GroupSpan>>& spans) {
    std::vector<GroupExpectation> groups;
    // Stops at the shorter of the two lists. Every index still gets an entry, and its text stays
    // empty where the group has no span, so "took no part" is kept apart from "matched empty".
    for (std::size_t i = 0; i < spans.size() && i < texts.size(); ++i) {
        GroupExpectation& group = groups.emplace_back();
        group.group = i;
        if (spans[i]) group.text = withLineFeeds(codePage932ToUtf8(texts[i]));
    }
    return groups;
}

const GroupExpectation* groupIn(const std::vector<GroupExpectation>& groups, std::size_t group) {
    // Takes the first entry with that group number, or null where there is none.
    const auto found = std::find_if(groups.begin(), groups.end(), [&](const GroupExpectation& g) { return g.group == group; });
    return found == groups.end() ? nullptr : &*found;
}

// Each expected group against the group given; `match` says which listed match (0: the whole one).
void compareGroups(const std::vector<GroupExpectation>& expected, const std::vector<GroupExpectation>& given,
                   std::size_t match, std::vector<std::string>& failures) {
    for (const GroupExpectation& want : expected) {
        const GroupExpectation* got = groupIn(given, want.group);
        // A group missing from the answer counts as none, so an expectation of none passes for it.
        const std::optional<std::string> text = got != nullptr ? got->text : std::nullopt;
        if (text == want.text) continue;
        const std::string group = std::to_string(want.group);
        failures.push_back(match == 0 ? trFormat("group {1}: expected {2}, got {3}", {group, shown(want.text), shown(text)})
                                      : trFormat("match {1}, group {2}: expected {3}, got {4}",
                                                 {std::to_string(match), group, shown(want.text), shown(text)}));
    }
}

void compareMatches(const CaseExpectation& expected, bool matched, std::vector<std::string>& failures) {
    // An expectation the case leaves unset never fails.
    if (!expected.matches || *expected.matches == matched) return;
    failures.emplace_back(*expected.matches ? tr("expected a match, got none") : tr("expected no match, got one"));
}

void compareCount(const CaseExpectation& expected, std::size_t count, std::vector<std::string>& failures) {
    if (!expected.count || *expected.count == count) return;
    failures.push_back(trFormat("expected {1} matches, got {2}", {withThousands(*expected.count), withThousands(count)}));
}

// An invalid expression or a stop fails every case: a program would throw there.
bool failedOutright(const MatchOutcome& outcome, CaseVerdict& verdict) {
    // These are the two statuses that `answered` rejects, so a verdict cut short here also has an
    // empty `gives`.
    if (outcome.status != MatchStatus::invalid && outcome.status != MatchStatus::stopped) return false;
    verdict.got = explainOutcome(outcome);
    verdict.failures.emplace_back(verdict.got);
    return true;
}

bool answered(const MatchOutcome& outcome) {
    return outcome.status != MatchStatus::invalid && outcome.status != MatchStatus::stopped;
}

// A search keeps the groups of its first listed matches: enough to pin it down, short enough to read.
constexpr std::size_t keptListedMatches = 3;

void checkMatch(const PreparedExpression& expression, const CaseSuite& suite, const JoinedText& text,
                const CaseExpectation& expected, const std::atomic<bool>* cancel, CaseVerdict& verdict) {
    // The whole text is matched from its start with no hint, under the suite's match options.
    const MatchOutcome outcome =
        matchStep(expression, text, NoMatchHint::none, cancel, PartText::whole, suite.options.match);
    verdict.status = outcome.status;
    if (failedOutright(outcome, verdict)) return;
    const bool matched = outcome.status == MatchStatus::matched;
    verdict.gives = expectationOf(outcome);
    compareMatches(expected, matched, verdict.failures);
    if (!expected.groups.empty()) {
        if (matched) {
            compareGroups(expected.groups, verdict.gives.groups, 0, verdict.failures);
        } else if (!expected.matches || *expected.matches) {
            verdict.failures.emplace_back(tr("expected groups, got no match"));
        }
    }
    verdict.got = explainOutcome(outcome);
}

void checkSearch(const PreparedExpression& expression, const CaseSuite& suite, const JoinedText& text,
                 const CaseExpectation& expected, const std::atomic<bool>* cancel, CaseVerdict& verdict) {
    // outcome.count is every match, but outcome.matches holds only the ones searchPrepared lists
    // under listedMatchesLimit.
    const SearchOutcome outcome = searchPrepared(expression, text, cancel, listedMatchesLimit, suite.options.match);
    verdict.status = outcome.summary.status;
    if (failedOutright(outcome.summary, verdict)) return;
    verdict.gives = expectationOf(outcome);
    compareMatches(expected, outcome.count > 0, verdict.failures);
    compareCount(expected, outcome.count, verdict.failures);
    for (const ListedExpectation& want : expected.listed) {
        // Listed matches count from 1. Number 0, or one past the listed matches, fails with its
        // own line instead of indexing out of range.
        if (want.match == 0 || want.match > outcome.matches.size()) {
            verdict.failures.push_back(trFormat("match {1}: expected, got no such match", {std::to_string(want.match)}));
            continue;
        }
        const ListedMatch& match = outcome.matches[want.match - 1];
        // The answer's groups go through groupsOf here, so both sides compare as UTF-8 with LF
        // line breaks.
        compareGroups(want.groups, groupsOf(match.groups, match.spans), want.match, verdict.failures);
    }
    verdict.got = outcome.count == 0 ? std::string(tr("no match"))
                                     : trPlural("{1} match", "{1} matches", plural(outcome.count), {withThousands(outcome.count)});
}

void checkReplace(const PreparedExpression& expression, const CaseSuite& suite, const JoinedText& text,
                  const CaseExpectation& expected, const std::atomic<bool>* cancel, CaseVerdict& verdict) {
    // The replacement format is kept as UTF-8 in the suite and is converted to code page 932
    // before replacing every match.
    const ReplaceOutcome outcome = replacePrepared(expression, utf8ToCodePage932(suite.format), text, ReplaceScope::every,
                                                   cancel, suite.options.format, suite.options.match);
    verdict.status = outcome.summary.status;
    if (failedOutright(outcome.summary, verdict)) return;
    verdict.gives = expectationOf(outcome);
    // Once failedOutright returns false, the outcome was answered, so expectationOf set
    // `replaced`.
    const std::string& replaced = *verdict.gives.replaced;
    compareMatches(expected, outcome.count > 0, verdict.failures);
    compareCount(expected, outcome.count, verdict.failures);
    // Only the expected side is normalised here, since `replaced` already is. The message shows
    // both sides through shownPart in code page 932.
    if (expected.replaced && withLineFeeds(*expected.replaced) != replaced) {
        verdict.failures.push_back(
            trFormat("the replaced text: expected «{1}», got «{2}»", {shownPart(utf8ToCodePage932(*expected.replaced)),
                                                                      shownPart(outcome.text)}));
    }
    verdict.got = trPlural("{1} replacement", "{1} replacements", plural(outcome.count), {withThousands(outcome.count)});
}

}  // namespace

CaseExpectation expectationOf(const MatchOutcome& outcome) {
    CaseExpectation expect;
    // For an invalid expression or a stop, the expectation has no `matches`, count or groups.
    if (!answered(outcome)) return expect;
    expect.matches = outcome.status == MatchStatus::matched;
    if (*expect.matches) expect.groups = groupsOf(outcome.groups, outcome.spans);
    return expect;
}

CaseExpectation expectationOf(const SearchOutcome& outcome) {
    CaseExpectation expect;
    if (!answered(outcome.summary)) return expect;
    expect.matches = outcome.count > 0;
    expect.count = outcome.count;
    // Keeps at most the first three listed matches, numbered from 1. With five listed, entries 1,
    // 2 and 3 are kept.
    for (std::size_t n = 0; n < outcome.matches.size() && n < keptListedMatches; ++n) {
        expect.listed.push_back({n + 1, groupsOf(outcome.matches[n].groups, outcome.matches[n].spans)});
    }
    return expect;
}

CaseExpectation expectationOf(const ReplaceOutcome& outcome) {
    CaseExpectation expect;
    if (!answered(outcome.summary)) return expect;
    expect.matches = outcome.count > 0;
    expect.count = outcome.count;
    // The replaced text is stored as UTF-8 with LF line breaks, the form checkReplace compares
    // against.
    expect.replaced = withLineFeeds(codePage932ToUtf8(outcome.text));
    return expect;
}

JoinedText caseText(const CaseSuite& suite, const TestCase& testCase) {
    const NarrowText narrow = utf8ToCodePage932(testCase.text);
    // Whether lines are kept depends on the line option and on whether the suite's mode is
    // anything other than match. Otherwise the lines are joined.
    return keepsLines(suite.options.lines, suite.mode != SuiteMode::match) ? keepUserLines(narrow) : joinUserLines(narrow);
}

CaseVerdict checkCase(const PreparedExpression& expression, const CaseSuite& suite, const TestCase& testCase,
                      const std::atomic<bool>* cancel) {
    // This overload converts the text on each call. A caller that checks one case on every key
    // converts it once with caseText and calls the overload below.
    return checkCase(expression, suite, testCase, caseText(suite, testCase), cancel);
}

CaseVerdict checkCase(const PreparedExpression& expression, const CaseSuite& suite, const TestCase& testCase,
                      const JoinedText& text, const std::atomic<bool>* cancel) {
    CaseVerdict verdict;
    switch (suite.mode) {
        case SuiteMode::match: checkMatch(expression, suite, text, testCase.expect, cancel, verdict); break;
        case SuiteMode::search: checkSearch(expression, suite, text, testCase.expect, cancel, verdict); break;
        case SuiteMode::replace: checkReplace(expression, suite, text, testCase.expect, cancel, verdict); break;
    }
    // Agreement between the libraries is only carried over from the case here, never evaluated.
    verdict.gives.librariesAgree = testCase.expect.librariesAgree;
    // A case passes exactly when none of its set expectations failed, so a case that sets none
    // always passes unless the expression is invalid or stopped.
    verdict.passed = verdict.failures.empty();
    return verdict;
}

std::string caseSummary(const TestCase& testCase, const CaseVerdict& verdict) {
    if (verdict.passed) return trFormat("«{1}»: as expected — {2}", {testCase.name, verdict.got});
    std::string failures;
    // The failures are joined with "; " in the order found: matches, count, then groups or the
    // replaced text.
    for (const std::string& failure : verdict.failures) failures += (failures.empty() ? "" : "; ") + failure;
    return trFormat("«{1}»: {2} — got {3}", {testCase.name, failures, verdict.got});
}

}  // namespace tarnwick
