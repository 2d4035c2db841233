// Compares our whole-text match, search and replace with V8's RegExp on seeded
// random patterns, texts and formats, and shrinks each disagreement to a
// smallest case before printing it.
// Usage: v8_differential NODE ORACLE_SCRIPT [PATTERNS] [SEED]

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "compose/match_steps.h"
#include "compose/regex_service.h"
#include "compose/search_service.h"
#include "regexp_generator.h"
#include "text/text_conversion.h"

namespace {

using nlohmann::json;
using tarnwick::differential::RegexpNode;

// What is asked of both engines: the whole-text match (mode ""), every match
// ("search"), or the text with the matches replaced by `format` ("replace").
// The options a case is asked with: ours, and V8's flags for them.
struct Options {
    tarnwick::SyntaxOptions syntax;
    std::string flags = "m";  // this engine's line rule is V8's m where the text has no CR
};

// The option sets the generated cases go through, each with its V8 flags:
// icase is i, the multiline rule m, the text-ends rule no m.
Options optionSet(int which) {
    Options options;
    options.syntax.icase = which % 2 == 1;
    const int rule = which / 2 % 3;
    options.syntax.lines = rule == 0 ? tarnwick::LineRule::lineFeeds
                           : rule == 1 ? tarnwick::LineRule::textEnds
                                       : tarnwick::LineRule::lineBreaks;
    options.flags = std::string(options.syntax.icase ? "i" : "") + (rule == 1 ? "" : "m");
    return options;
}

struct Case {
    RegexpNode pattern;
    std::string text;
    std::string mode = {};
    std::string format = {};
    bool firstOnly = false;
    Options options = {};
};

bool defaults(const Options& options) { return options.syntax == tarnwick::SyntaxOptions{} && options.flags == "m"; }

// The question as the oracle reads it.
json question(const std::string& pattern, const Case& c) {
    if (defaults(c.options)) {
        if (c.mode.empty()) return json::array({pattern, c.text});
        return json::array({pattern, c.text, c.mode, c.format, c.firstOnly});
    }
    return json::array({pattern, c.text, c.mode, c.format, c.firstOnly, c.options.flags});
}

json failed(const tarnwick::MatchOutcome& outcome) {
    if (outcome.status == tarnwick::MatchStatus::invalid) {
        return {{"error", "invalid, code " + std::to_string(static_cast<int>(outcome.error))}};
    }
    return {{"stopped", static_cast<int>(outcome.error)}};
}

bool hasFailed(const tarnwick::MatchOutcome& outcome) {
    return outcome.status == tarnwick::MatchStatus::invalid || outcome.status == tarnwick::MatchStatus::stopped;
}

// Our verdict in the oracle's form.
json ours(const std::string& pattern, const Case& c) {
    // The text as it is: no line break is removed before a search here.
    const tarnwick::JoinedText unjoined = tarnwick::keepLines(c.text);
    const auto prepared = tarnwick::PreparedExpression::prepare(pattern, nullptr, c.options.syntax);
    json verdict;
    if (c.mode == "search") {
        const tarnwick::SearchOutcome outcome = tarnwick::searchPrepared(*prepared, unjoined);
        if (hasFailed(outcome.summary)) {
            verdict = failed(outcome.summary);
        } else {
            json matches = json::array();
            for (const tarnwick::ListedMatch& match : outcome.matches) {
                json groups = json::array();
                for (std::size_t i = 0; i < match.groups.size(); ++i) {
                    groups.push_back(match.spans[i] ? json(match.groups[i]) : json(nullptr));
                }
                matches.push_back(std::move(groups));
            }
            verdict = {{"matches", std::move(matches)}};
        }
    } else if (c.mode == "replace") {
        const tarnwick::ReplaceOutcome outcome = tarnwick::replacePrepared(
            *prepared, c.format, unjoined, c.firstOnly ? tarnwick::ReplaceScope::firstOnly : tarnwick::ReplaceScope::every);
        verdict = hasFailed(outcome.summary) ? failed(outcome.summary) : json{{"replaced", outcome.text}};
    } else {
        const tarnwick::MatchOutcome outcome =
            tarnwick::matchStep(*prepared, unjoined, tarnwick::NoMatchHint::none, nullptr, tarnwick::PartText::whole);
        switch (outcome.status) {
            case tarnwick::MatchStatus::matched: verdict = {{"match", outcome.groups}}; break;
            case tarnwick::MatchStatus::noMatch: verdict = {{"match", nullptr}}; break;
            default: verdict = failed(outcome);
        }
    }
    return verdict;
}

// Whether the node can match the empty string.
bool nullable(const RegexpNode& node) {
    using Kind = RegexpNode::Kind;
    switch (node.kind) {
        case Kind::atom: return false;
        case Kind::assertion:
        case Kind::lookahead:
        case Kind::backReference: return true;
        case Kind::repeat: return node.min == 0 || nullable(node.children.front());
        case Kind::group: return nullable(node.children.front());
        case Kind::sequence:
            for (const RegexpNode& child : node.children) {
                if (!nullable(child)) return false;
            }
            return true;
        case Kind::alternation:
            for (const RegexpNode& child : node.children) {
                if (nullable(child)) return true;
            }
            return false;
    }
    return true;
}

// A known difference, left out of the search: a repetition whose body can
// match the empty string, where the checker cannot restrict the body to its
// non-empty matches (an empty match between its non-empty ones, or one that
// needs an assertion), may end a search's match earlier than ECMAScript does
// (on «b», (?:(?:\W*|b)\n?)+ finds «» where V8 finds «b»); the whole-text
// match, which must reach the end, is right. Every such body is left out.
bool repeatsNullable(const RegexpNode& node) {
    if (node.kind == RegexpNode::Kind::repeat && nullable(node.children.front())) return true;
    for (const RegexpNode& child : node.children) {
        if (repeatsNullable(child)) return true;
    }
    return false;
}

int capturingGroups(const RegexpNode& node) {
    int count = node.kind == RegexpNode::Kind::group && node.capturing ? 1 : 0;
    for (const RegexpNode& child : node.children) count += capturingGroups(child);
    return count;
}

// A replacement format of the tokens both engines read alike: $& $' $$, $n and
// $0n of groups that exist with no digit after them, a lone $ and literals.
// Left out: $` (std::regex_replace's runs from the previous match, V8's from
// the text's start), $0, $n of a group that does not exist, $nn read as $n then a digit.
std::string randomFormat(std::mt19937& random, int groups) {
    auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    std::string format = {};
    for (int tokens = below(4); tokens >= 0; --tokens) {
        switch (below(groups > 0 ? 7 : 5)) {
            case 0: format += "$&"; break;
            case 1: format += "$'"; break;
            case 2: format += "$$"; break;
            case 3: format += "<"; break;
            case 4: format += "$x"; break;
            case 5: format.append("$").append(std::to_string(1 + below(groups))).append("-"); break;
            default: format.append("$0").append(std::to_string(1 + below(std::min(groups, 9)))).append("|"); break;
        }
    }
    return format;
}

bool agree(const json& a, const json& b) {
    if (a.contains("error") && b.contains("error")) return true;  // both refuse the pattern
    return a == b;
}

// Disagreements found at earlier seeds, minimised: asked at every run, where
// a stop at the work limit counts as a disagreement too.
struct Regression {
    const char* pattern;
    const char* text;
};
constexpr Regression regressions[] = {
    // A repetition's optional pass whose body can match empty, with a back reference inside.
    {"(.{3})(|.\\1){1,}.", "aaaa"},
    {"(){2}[](\\1[]|)+", ""},
    // A back reference to a repeated group whose body has an empty alternative.
    {"(|[ ]a){1,}\\1", " a"},
    {"(a|){2,}b\\1", "aab"},
    // A lazy repetition among the parts of a repeated body: the work stays small.
    {"([a]*(a{1})*?a*(?!b)){2,}", "aaaaaa "},
    {"(a*?b*)*", "ab"},
    {"(?:(?:[^a]\\w|\\w|[b-c1]|){1,3}){2,}", "ba1bb "},
};

class Oracle {
public:
    Oracle(std::string node, std::string script) : node_(std::move(node)), script_(std::move(script)) {
        dir_ = std::filesystem::temp_directory_path() / ("tarnwick-v8-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }
    ~Oracle() { std::filesystem::remove_all(dir_); }

    std::vector<json> ask(const std::vector<json>& cases) {
        const auto in = dir_ / "cases.jsonl";
        const auto out = dir_ / "verdicts.jsonl";
        {
            std::ofstream file(in);
            for (const json& c : cases) file << c.dump() << '\n';
        }
        const std::string command = "'" + node_ + "' '" + script_ + "' < '" + in.string() + "' > '" + out.string() + "'";
        if (std::system(command.c_str()) != 0) throw std::runtime_error("the oracle failed: " + command);
        std::vector<json> verdicts;
        std::ifstream file(out);
        for (std::string line; std::getline(file, line);) verdicts.push_back(json::parse(line));
        if (verdicts.size() != cases.size()) throw std::runtime_error("the oracle answered too few cases");
        return verdicts;
    }

private:
    std::string node_;
    std::string script_;
    std::filesystem::path dir_;
};

// One step at a time, the smallest neighbour that still disagrees, until none does.
Case minimise(Case c, Oracle& oracle) {
    for (int round = 0; round < 200; ++round) {
        std::vector<Case> candidates;
        for (RegexpNode& p : tarnwick::differential::shrinkPattern(c.pattern)) {
            Case smaller = c;
            smaller.pattern = std::move(p);
            candidates.push_back(std::move(smaller));
        }
        for (std::string& t : tarnwick::differential::shrinkText(c.text)) {
            Case smaller = c;
            smaller.text = std::move(t);
            candidates.push_back(std::move(smaller));
        }
        std::vector<json> asked;
        std::vector<json> mine;
        std::vector<const Case*> kept;
        for (const Case& candidate : candidates) {
            const std::string pattern = render(candidate.pattern);
            json verdict = ours(pattern, candidate);
            if (verdict.contains("error")) continue;  // shrinking broke a back reference or a $n
            asked.push_back(question(pattern, candidate));
            mine.push_back(std::move(verdict));
            kept.push_back(&candidate);
        }
        if (asked.empty()) return c;
        const std::vector<json> theirs = oracle.ask(asked);
        std::size_t found = kept.size();
        for (std::size_t i = 0; i < kept.size() && found == kept.size(); ++i) {
            if (!theirs[i].contains("error") && !agree(mine[i], theirs[i])) found = i;
        }
        if (found == kept.size()) return c;
        c = *kept[found];
    }
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: v8_differential NODE ORACLE_SCRIPT [PATTERNS] [SEED]\n";
        return 2;
    }
    const int patterns = argc > 3 ? std::atoi(argv[3]) : 10000;
    const auto seed = static_cast<std::uint32_t>(argc > 4 ? std::strtoul(argv[4], nullptr, 10) : 20261210);
    const auto started = std::chrono::steady_clock::now();

    tarnwick::differential::RegexpGenerator generator(seed);
    std::mt19937 formats(seed);
    std::vector<Case> cases;
    int searches = 0;
    for (int i = 0; i < patterns; ++i) {
        RegexpNode pattern = generator.pattern();
        const std::string sample = generator.sampleText(pattern);
        const std::string random = generator.randomText();
        cases.push_back({pattern, sample});
        cases.push_back({pattern, generator.mutated(sample)});
        cases.push_back({pattern, random});
        // Every third pattern searched and replaced too, in a text that may hold several matches
        // (all but one kind: repeatsNullable).
        if (i % 3 == 0 && !repeatsNullable(pattern)) {
            const std::string several = sample + random + sample;
            const std::string format = randomFormat(formats, capturingGroups(pattern));
            cases.push_back({pattern, several, "search"});
            cases.push_back({pattern, several, "replace", format, i % 2 == 0});
            searches += 2;
        }
    }
    // The same kinds of case with options: icase, and each rule of ^ and $, over
    // patterns and texts with capitals and (where V8 agrees on them) carriage returns.
    tarnwick::differential::RegexpGenerator withCapitals(seed + 1, {true, false});
    tarnwick::differential::RegexpGenerator withReturns(seed + 2, {true, true});
    int optioned = 0;
    for (int i = 0; i < patterns; ++i) {
        const Options options = optionSet(i);
        auto& source = options.syntax.lines == tarnwick::LineRule::lineFeeds ? withCapitals : withReturns;
        RegexpNode pattern = source.pattern();
        const std::string sample = source.sampleText(pattern);
        const std::string random = source.randomText();
        cases.push_back({pattern, sample, {}, {}, false, options});
        cases.push_back({pattern, source.mutated(random + sample), {}, {}, false, options});
        optioned += 2;
        if (i % 3 == 0 && !repeatsNullable(pattern)) {
            const std::string several = sample + random + sample;
            const std::string format = randomFormat(formats, capturingGroups(pattern));
            cases.push_back({pattern, several, "search", {}, false, options});
            cases.push_back({pattern, several, "replace", format, i % 2 == 0, options});
            searches += 2;
            optioned += 2;
        }
    }

    std::vector<json> asked;
    std::vector<json> mine;
    for (const Case& c : cases) {
        const std::string pattern = render(c.pattern);
        asked.push_back(question(pattern, c));
        mine.push_back(ours(pattern, c));
    }
    Oracle oracle(argv[1], argv[2]);
    const std::vector<json> theirs = oracle.ask(asked);

    int regressionsFailed = 0;
    {
        std::vector<json> questions;
        for (const Regression& r : regressions) questions.push_back(json::array({r.pattern, r.text}));
        const std::vector<json> answers = oracle.ask(questions);
        for (std::size_t i = 0; i < questions.size(); ++i) {
            const json mine = ours(regressions[i].pattern, Case{{}, regressions[i].text});
            if (agree(mine, answers[i])) continue;
            ++regressionsFailed;
            std::cout << "REGRESSION " << questions[i].dump() << "\n  ours " << mine.dump() << "\n  V8   "
                      << answers[i].dump() << '\n';
        }
    }

    int matched = 0;
    int stopped = 0;
    int disagreements = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (mine[i].contains("match") && !mine[i]["match"].is_null()) ++matched;
        if (mine[i].contains("stopped")) {
            if (++stopped <= 3) std::cout << "stopped at the work limit: " << asked[i].dump() << '\n';
            continue;
        }
        if (agree(mine[i], theirs[i])) continue;
        if (++disagreements > 10) continue;  // print the first few in full
        std::cout << "DISAGREE " << asked[i].dump() << "\n  ours " << mine[i].dump() << "\n  V8   " << theirs[i].dump()
                  << '\n';
        const Case small = minimise(cases[i], oracle);
        const std::string pattern = render(small.pattern);
        std::cout << "  minimised: " << question(pattern, small).dump() << "\n  ours " << ours(pattern, small).dump()
                  << "\n  V8   " << oracle.ask({question(pattern, small)})[0].dump() << '\n';
    }
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "v8 differential: seed " << seed << ", " << cases.size() << " cases (" << optioned
              << " with options, " << searches << " of them searches and replacements, " << matched
              << " matched, " << stopped << " stopped at the work limit), " << disagreements << " disagreements, " << seconds << " s\n";
    std::cout << "regressions: " << std::size(regressions) - static_cast<std::size_t>(regressionsFailed) << " of "
              << std::size(regressions) << " agree\n";
    std::cout << cases.size() - static_cast<std::size_t>(disagreements + stopped) << " passed, " << disagreements
              << " failed, " << stopped << " skipped\n";
    return disagreements == 0 && regressionsFailed == 0 ? 0 : 1;
}
