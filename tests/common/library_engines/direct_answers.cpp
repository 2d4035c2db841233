/*
 * Answers each regex request by calling a library directly and compares those answers with
 * Tarnwick's Results. libstdc++'s std::wregex runs in this process. For libc++, every request is
 * hex-encoded onto one line of a temporary file, and that file is fed to one run of an external
 * program. Its answer lines are parsed back into LibraryAnswer values in request order.
 * failuresAgree settles failures before any groups, matches, counts or replaced text are compared.
 */
#include "direct_answers.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <locale>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "text/text_conversion.h"

namespace tarnwick::testing {
namespace {

// Turns each group into offsets from begin, with nullopt for a group that took no part; for
// "a(b)?" matching L"a" this gives {0,1} then nullopt.
GroupSpans spansOf(const std::wcmatch& match, const wchar_t* begin) {
    GroupSpans spans;
    for (const auto& group : match) {
        spans.push_back(group.matched ? std::optional(GroupSpan{static_cast<std::size_t>(group.first - begin),
                                                                static_cast<std::size_t>(group.second - begin)})
                                      : std::nullopt);
    }
    return spans;
}

// Writes eight lowercase hex digits per character, so L"ab" becomes "0000006100000062". An empty
// text becomes "-" so each field stays one whitespace-free token.
std::string hex(std::wstring_view text) {
    if (text.empty()) return "-";
    std::string out;
    char digits[9];
    for (wchar_t c : text) {
        std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(c));
        out += digits;
    }
    return out;
}

WideText fromHex(const std::string& text) {
    WideText out;
    if (text == "-") return out;
    for (std::size_t i = 0; i + 8 <= text.size(); i += 8) out += static_cast<wchar_t>(std::stoul(text.substr(i, 8), nullptr, 16));
    return out;
}

// These letters must be the ones libcxx_direct tests for each task.
char taskLetter(LibraryTask task) {
    switch (task) {
    case LibraryTask::match: return 'M';
    case LibraryTask::search: return 'S';
    case LibraryTask::replace: return 'R';
    case LibraryTask::replaceFirst: return 'F';
    }
    return 'M';
}

// "b,e" or "-1,-1".
std::optional<GroupSpan> spanOf(const std::string& field) {
    // Splits at the comma, so "3,5" gives {3,5}; a negative begin, as in "-1,-1", marks a group
    // that took no part.
    const auto comma = field.find(',');
    const long begin = std::stol(field.substr(0, comma));
    const long end = std::stol(field.substr(comma + 1));
    if (begin < 0) return std::nullopt;
    return GroupSpan{static_cast<std::size_t>(begin), static_cast<std::size_t>(end)};
}

// Parses one of libcxx_direct's answer lines, keyed by its first token. For "S 2 ; 0,1 ; 2,3" the
// count is 2, and each ";" opens a new match list, here two lists of one span each. For S and R
// the status comes from the count alone. An unknown first token throws, quoting the whole line.
LibraryAnswer parsed(const std::string& line) {
    std::istringstream fields(line);
    std::string kind;
    fields >> kind;
    LibraryAnswer answer;
    int code = 0;
    if (kind == "I" || kind == "T") {
        fields >> code;
        answer.status = kind == "I" ? LibraryStatus::invalid : LibraryStatus::thrown;
        answer.error = static_cast<PatternError>(code);
    } else if (kind == "N") {
        answer.status = LibraryStatus::noMatch;
    } else if (kind == "M") {
        answer.status = LibraryStatus::matched;
        for (std::string field; fields >> field;) answer.groups.push_back(spanOf(field));
    } else if (kind == "S") {
        fields >> answer.count;
        for (std::string field; fields >> field;) {
            if (field == ";") answer.matches.emplace_back();
            else answer.matches.back().push_back(spanOf(field));
        }
        answer.status = answer.count > 0 ? LibraryStatus::matched : LibraryStatus::noMatch;
    } else if (kind == "R") {
        std::string text;
        fields >> answer.count >> text;
        answer.replaced = fromHex(text);
        answer.status = answer.count > 0 ? LibraryStatus::matched : LibraryStatus::noMatch;
    } else {
        throw std::runtime_error("libcxx_direct said: " + line);
    }
    return answer;
}

}  // namespace

LibraryAnswer directLibstdcxx(const LibraryRequest& request) {
    LibraryAnswer answer;
    std::wregex regex;
    try {
        // These are the same flags libcxx_direct sets from its syntax bits, with the classic
        // locale in both, so both libraries get the same question.
        auto syntax = std::regex_constants::ECMAScript;
        if (request.syntax.icase) syntax |= std::regex_constants::icase;
        if (request.syntax.lines == LineRule::lineBreaks) syntax |= std::regex_constants::multiline;
        // Imbuing leaves the regex empty, so it must come before assign.
        regex.imbue(std::locale::classic());
        regex.assign(request.expression, syntax);
    } catch (const std::regex_error& e) {
        answer.status = LibraryStatus::invalid;
        answer.error = static_cast<PatternError>(e.code());
        return answer;
    }
    const wchar_t* begin = request.text.data();
    const wchar_t* end = begin + request.text.size();
    std::wcmatch match;
    switch (request.task) {
    case LibraryTask::match:
        // regex_match fills at least group 0 when it succeeds, so non-empty groups mean a match.
        if (std::regex_match(begin, end, match, regex)) answer.groups = spansOf(match, begin);
        answer.status = answer.groups.empty() ? LibraryStatus::noMatch : LibraryStatus::matched;
        return answer;
    case LibraryTask::search:
        for (std::wcregex_iterator it(begin, end, regex), last; it != last; ++it) {
            ++answer.count;
            answer.matches.push_back(spansOf(*it, begin));
        }
        break;
    case LibraryTask::replace:
    case LibraryTask::replaceFirst: {
        const bool first = request.task == LibraryTask::replaceFirst;
        // For replaceFirst the count stops after one match: "a" over "aaa" counts 3 for replace
        // and 1 for replaceFirst. regex_replace then builds the text in a separate pass.
        for (std::wcregex_iterator it(begin, end, regex), last; it != last && !(first && answer.count == 1); ++it) {
            ++answer.count;
        }
        std::regex_replace(std::back_inserter(answer.replaced), begin, end, regex, request.format,
                           first ? std::regex_constants::format_first_only : std::regex_constants::format_default);
        break;
    }
    }
    answer.status = answer.count > 0 ? LibraryStatus::matched : LibraryStatus::noMatch;
    return answer;
}

// Runs program once, with the file as standard input, and parses each newline-ended output line as
// the answer to the request in the same position. If the number of answers differs from the number
// of requests, it throws.
std::vector<LibraryAnswer> directLibcxx(const std::string& program, const std::vector<LibraryRequest>& requests) {
    char name[] = "/tmp/tarnwick-libcxx-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) throw std::runtime_error("no temporary file");
    {
        std::ofstream cases(name);
        for (const LibraryRequest& request : requests) {
            // Bit 1 is icase and bit 2 is multiline, as libcxx_direct decodes them, so icase with
            // line breaks gives 3.
            const int syntax = (request.syntax.icase ? 1 : 0) | (request.syntax.lines == LineRule::lineBreaks ? 2 : 0);
            cases << taskLetter(request.task) << ' ' << hex(request.expression) << ' ' << hex(request.text.view()) << ' '
                  << hex(request.format) << ' ' << syntax << '\n';
        }
    }
    std::vector<LibraryAnswer> answers;
    // If popen fails no line is read, so the size check below throws.
    FILE* run = popen((program + " < " + name).c_str(), "r");
    std::string line;
    for (int c; run != nullptr && (c = std::fgetc(run)) != EOF;) {
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        answers.push_back(parsed(line));
        line.clear();
    }
    if (run != nullptr) pclose(run);
    std::remove(name);
    if (answers.size() != requests.size()) throw std::runtime_error("libcxx_direct answered too few cases");
    return answers;
}

// Failed answers compare only their error code, and answers that ran compare every result field
// but not the code.
bool sameAnswer(const LibraryAnswer& a, const LibraryAnswer& b) {
    if (a.status != b.status) return false;
    const bool failed = a.status == LibraryStatus::invalid || a.status == LibraryStatus::thrown ||
                        a.status == LibraryStatus::stopped;
    if (failed) return a.error == b.error;
    return a.groups == b.groups && a.matches == b.matches && a.count == b.count && a.replaced == b.replaced;
}

namespace {

// Validity and stops: whether both failed alike, or both ran.
std::optional<bool> failuresAgree(const LibraryAnswer& answer, const MatchOutcome& summary) {
    // Returns a verdict when failure alone settles agreement, and nullopt when both ran and agree
    // on match or not. An invalid Result needs an invalid answer with the same code, and a stopped
    // answer needs a stopped Result.
    const bool theirsRan = answer.status == LibraryStatus::matched || answer.status == LibraryStatus::noMatch;
    const bool oursRan = summary.status == MatchStatus::matched || summary.status == MatchStatus::noMatch;
    if (summary.status == MatchStatus::invalid) return answer.status == LibraryStatus::invalid && answer.error == summary.error;
    if (answer.status == LibraryStatus::stopped) return summary.status == MatchStatus::stopped;
    if (!theirsRan) return false;
    if (!oursRan) return false;
    if ((answer.status == LibraryStatus::matched) != (summary.status == MatchStatus::matched)) return false;
    return std::nullopt;  // both ran alike: the groups decide
}

}  // namespace

bool agreesWithResult(const LibraryAnswer& answer, const MatchOutcome& result) {
    if (const auto agree = failuresAgree(answer, result)) return *agree;
    // When neither side matched, no groups are compared.
    return answer.status == LibraryStatus::noMatch || answer.groups == result.spans;
}

bool agreesWithResult(const LibraryAnswer& answer, const SearchOutcome& result) {
    if (const auto agree = failuresAgree(answer, result.summary)) return *agree;
    // Counts must agree before each pair of matches both lists hold is compared in order.
    if (answer.count != result.count) return false;
    for (std::size_t k = 0; k < std::min(answer.matches.size(), result.matches.size()); ++k) {
        if (answer.matches[k] != result.matches[k].spans) return false;
    }
    return true;
}

bool agreesWithResult(const LibraryAnswer& answer, const ReplaceOutcome& result) {
    if (const auto agree = failuresAgree(answer, result.summary)) return *agree;
    // The Result's text is widened so it compares character by character.
    return answer.count == result.count && answer.replaced == toWideString(result.text);
}

std::string describeAnswer(const LibraryAnswer& answer) {
    std::ostringstream out;
    // Enums print as numbers; matches and replaced text print only as sizes.
    out << "status " << static_cast<int>(answer.status) << " code " << static_cast<int>(answer.error) << " groups";
    for (const auto& span : answer.groups) {
        if (span) out << ' ' << span->start << '-' << span->end;
        else out << " none";
    }
    out << " count " << answer.count << " matches " << answer.matches.size() << " replaced " << answer.replaced.size();
    return out.str();
}

}  // namespace tarnwick::testing
