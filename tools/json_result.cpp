/*
 * Builds the tool's JSON output for three modes: the whole-text match, the search and the replace.
 * Each function returns one compact object followed by a line feed. Every object starts from the
 * same status block, and the cost follows unless the expression was invalid. After that come the
 * mode's groups, listed matches or replaced text. Texts are converted from code page 932 to UTF-8,
 * or with cp932 are written as hex of their raw bytes. When library verdicts are passed,
 * addEngines adds one object per library, keyed by its name, and a per-mode callback fills in that
 * library's own findings.
 */
#include "json_result.h"

#include <nlohmann/json.hpp>

#include "hex_text.h"
#include "hint_json.h"
#include "nomatch/expected_words.h"
#include "text/text_conversion.h"
#include "language/translation.h"

namespace tarnwick::tools {
namespace {

// Maps each of the four statuses to the name scripts read; the empty string after the switch is
// reached only for a value outside those four enumerators.
const char* statusName(MatchStatus status) {
    switch (status) {
        case MatchStatus::matched: return "matched";
        case MatchStatus::noMatch: return "noMatch";
        case MatchStatus::invalid: return "invalid";
        case MatchStatus::stopped: return "stopped";
    }
    return "";
}

// A group or the partial match: its text (UTF-8, or hex of its code page 932 bytes) and span.
nlohmann::json part(const NarrowText& text, GroupSpan span, bool cp932) {
    nlohmann::json out;
    if (cp932) out["hex"] = toHex(text);
    else out["text"] = codePage932ToUtf8(text);
    out["start"] = span.start;
    out["end"] = span.end;
    return out;
}

// Status, the reason of an invalid or stopped expression, the cost: what every mode's object has.
void describeOutcome(nlohmann::json& out, const MatchOutcome& outcome) {
    out["status"] = statusName(outcome.status);
    // Only an invalid or stopped outcome carries an error: its numeric code, the position unless
    // it is noPosition, and the outcome's own reason, or the generic description of the code when
    // that reason is empty.
    if (outcome.status == MatchStatus::invalid || outcome.status == MatchStatus::stopped) {
        out["code"] = static_cast<int>(outcome.error);
        if (outcome.errorPosition != RegexError::noPosition) out["position"] = outcome.errorPosition;
        out["reason"] = outcome.reason.empty() ? std::string(describe(outcome.error)) : outcome.reason;
    }
}

void addCost(nlohmann::json& out, const MatchOutcome& outcome) {
    // Steps and ms are left out for an invalid expression only; a stopped match still reports what
    // it spent before stopping.
    if (outcome.status == MatchStatus::invalid) return;
    out["steps"] = outcome.cost.steps;
    out["ms"] = outcome.cost.milliseconds;
}

// One entry per group text, in order: an object from part where the group has a span, JSON null
// where it took no part. spans is read at the same index, so it must be at least as long as texts.
nlohmann::json groupsOf(const GroupList& texts, const std::vector<std::optional<GroupSpan>>& spans, bool cp932) {
    nlohmann::json groups = nlohmann::json::array();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        groups.push_back(spans[i] ? part(texts[i], *spans[i], cp932) : nlohmann::json(nullptr));
    }
    return groups;
}

// What a search's and a replace's objects begin with.
nlohmann::json modeObject(const char* mode, const MatchOutcome& summary, const std::string& explanation,
                          std::size_t count) {
    nlohmann::json out;
    out["mode"] = mode;
    describeOutcome(out, summary);
    out["explanation"] = explanation;
    // count is the total number of matches, which can exceed the matches listed; callers derive
    // truncated from that gap.
    out["count"] = count;
    return out;
}

// One library's answer, in the shape of the top level's object.
nlohmann::json engineObject(const LibraryVerdict& verdict) {
    const LibraryAnswer& answer = verdict.answer;
    nlohmann::json out;
    out["status"] = tarnwick::statusName(answer.status);
    // An unavailable library gets only its status and why; no code, steps or findings follow.
    if (answer.status == LibraryStatus::unavailable) {
        out["why"] = answer.why;
        return out;
    }
    // Invalid, thrown or stopped libraries get the error code and its generic description; unlike
    // describeOutcome there is no position and no reason of their own.
    if (answer.status == LibraryStatus::invalid || answer.status == LibraryStatus::thrown ||
        answer.status == LibraryStatus::stopped) {
        out["code"] = static_cast<int>(answer.error);
        out["reason"] = std::string(describe(answer.error));
    }
    // Steps and differs are written for every available library, and clause only where differs is
    // set.
    out["steps"] = answer.steps;
    out["differs"] = verdict.differs;
    if (verdict.differs) out["clause"] = verdict.clause;
    return out;
}

void addEngines(nlohmann::json& out, const std::vector<LibraryVerdict>* engines, bool cp932,
                void (*fill)(nlohmann::json&, const LibraryVerdict&, bool)) {
    // Null means --engines was not given, and the "engines" key is then absent altogether rather
    // than empty.
    if (engines == nullptr) return;
    nlohmann::json all = nlohmann::json::object();
    for (const LibraryVerdict& verdict : *engines) {
        nlohmann::json engine = engineObject(verdict);
        const LibraryStatus status = verdict.answer.status;
        // Only a library that matched or found no match has groups, matches or replaced text to
        // show, so fill runs for those alone. A repeated library name overwrites the earlier entry
        // under the same key.
        if (status == LibraryStatus::matched || status == LibraryStatus::noMatch) fill(engine, verdict, cp932);
        all[verdict.library] = std::move(engine);
    }
    out["engines"] = std::move(all);
}

void engineGroups(nlohmann::json& out, const LibraryVerdict& verdict, bool cp932) {
    out["groups"] = groupsOf(verdict.groups.groups, verdict.groups.spans, cp932);
}

void engineMatches(nlohmann::json& out, const LibraryVerdict& verdict, bool cp932) {
    out["count"] = verdict.answer.count;
    // truncated is true when fewer matches were listed than counted: count 250 with 100 listed
    // gives true, 3 with 3 gives false.
    out["truncated"] = verdict.matches.size() < verdict.answer.count;
    nlohmann::json matches = nlohmann::json::array();
    for (const ListedMatch& match : verdict.matches) {
        matches.push_back({{"groups", groupsOf(match.groups, match.spans, cp932)}});
    }
    out["matches"] = std::move(matches);
}

void engineReplaced(nlohmann::json& out, const LibraryVerdict& verdict, bool cp932) {
    out["count"] = verdict.answer.count;
    if (cp932) out["hex"] = toHex(verdict.replaced);
    else out["text"] = codePage932ToUtf8(verdict.replaced);
}

// A character of the text: UTF-8, or the hex digits of its code page 932 bytes.
nlohmann::json character(wchar_t c, bool cp932) {
    // The wide character goes back to its narrow bytes first, so a double-byte code page 932
    // character yields both of its bytes.
    const NarrowText bytes = toNarrowString(WideText(1, c));
    return cp932 ? nlohmann::json(toHex(bytes)) : nlohmann::json(codePage932ToUtf8(bytes));
}

// "furthest" where the point is known; "hints": its look-alikes, then the kana ranges.
void addWhyNoMatch(nlohmann::json& out, const MatchOutcome& outcome, bool cp932) {
    // With neither a furthest point nor a kana range, neither key is added, and look-alike hints
    // alone then go unreported.
    if (!outcome.furthest && outcome.kanaRanges.empty()) return;
    if (const auto& point = outcome.furthest) {
        nlohmann::json furthest;
        furthest["at"] = point->at;
        // The point's expected items are joined into one string; found is present only when the
        // point records a character.
        furthest["expected"] = joinExpected(point->expected);
        if (point->found) furthest["found"] = character(*point->found, cp932);
        out["furthest"] = std::move(furthest);
    }
    // In the hints array, the kana ranges come first and the look-alike hints follow.
    nlohmann::json all = nlohmann::json::array();
    for (const KanaRangeHint& range : outcome.kanaRanges) all.push_back(kanaRangeJson(range, outcome.expression));
    for (const LookAlikeHint& hint : outcome.hints) {
        // Each look-alike hint gives its kind, offset, the character found and its twin (both in
        // the text's encoding), and its message.
        all.push_back({{"kind", kindName(hint.kind)},
                       {"at", hint.at},
                       {"found", character(hint.found, cp932)},
                       {"twin", character(hint.twin, cp932)},
                       {"message", hintMessage(hint)}});
    }
    out["hints"] = std::move(all);
}

}  // namespace

std::string jsonSearch(const SearchOutcome& outcome, bool cp932, const std::vector<LibraryVerdict>* engines) {
    const InEnglish english;
    nlohmann::json out = modeObject("search", outcome.summary, explainSearch(outcome), outcome.count);
    // truncated compares the listed matches with count, as engineMatches does for each library.
    out["truncated"] = outcome.matches.size() < outcome.count;
    nlohmann::json matches = nlohmann::json::array();
    for (const ListedMatch& match : outcome.matches) {
        matches.push_back({{"groups", groupsOf(match.groups, match.spans, cp932)}});
    }
    out["matches"] = std::move(matches);
    addCost(out, outcome.summary);
    addEngines(out, engines, cp932, engineMatches);
    // dump() without an indent gives one line of JSON; the appended line feed ends it.
    return out.dump() + "\n";
}

std::string jsonReplace(const ReplaceOutcome& outcome, bool cp932, const std::vector<LibraryVerdict>* engines) {
    const InEnglish english;
    nlohmann::json out = modeObject("replace", outcome.summary, explainReplace(outcome), outcome.count);
    // The whole replaced text: UTF-8 text, or with cp932 the hex of its bytes.
    if (cp932) out["hex"] = toHex(outcome.text);
    else out["text"] = codePage932ToUtf8(outcome.text);
    addCost(out, outcome.summary);
    addEngines(out, engines, cp932, engineReplaced);
    return out.dump() + "\n";
}

std::string jsonResult(const ComposedResult* composed, bool cp932, const std::vector<LibraryVerdict>* engines) {
    const InEnglish english;  // scripts read it: the same in every language
    nlohmann::json out;
    // A null composed result yields only {"status":"bothEmpty"}, with no explanation, cost, groups
    // or engines.
    if (composed == nullptr) {
        out["status"] = "bothEmpty";
        return out.dump() + "\n";
    }
    const MatchOutcome& outcome = composed->outcome;
    describeOutcome(out, outcome);
    out["explanation"] = explainOutcome(outcome);
    addCost(out, outcome);
    // groups is always present, even for an invalid or unmatched outcome, and is [] when the
    // outcome lists none.
    out["groups"] = groupsOf(outcome.groups, outcome.spans, cp932);
    // partial appears only where the outcome holds a partial match.
    if (outcome.partial) out["partial"] = part(outcome.partial->text, outcome.partial->span, cp932);
    addWhyNoMatch(out, outcome, cp932);
    addEngines(out, engines, cp932, engineGroups);
    return out.dump() + "\n";
}

}  // namespace tarnwick::tools
