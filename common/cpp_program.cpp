/*
 * Builds the source of a standalone C++ program that runs the same expression and text through
 * std::wregex, in three shapes: a std::regex_match call, a std::wsregex_iterator loop, and a
 * std::regex_replace call. Each shape starts with opening, which writes the includes, the
 * pattern's constructor with the flags from syntaxFlags, and the text as a literal. Where an
 * outcome is given, a comment follows saying what this checker got, with failed choosing between
 * the failure and the count. The call itself comes last, with callFlags and printing code. Every
 * string goes through toCppLiteral, so the program's source stays ASCII.
 */
#include "cpp_program.h"

#include "pattern/cpp_literal.h"
#include "text/text_conversion.h"

#include <string_view>
#include <vector>

namespace tarnwick::common {
namespace {

// A group's text in a comment: as a literal, so the snippet stays ASCII, and cut when long.
std::string groupInComment(const NarrowText& group) {
    // The cut is in wide characters, so a code page 932 character is never split: a 75-character
    // group shows as the literal of its first 60 followed by " ...".
    constexpr std::size_t longest = 60;
    WideText text = toWideString(group);
    const bool cut = text.size() > longest;
    if (cut) text.resize(longest);
    return toCppLiteral(text) + (cut ? " ..." : "");
}

std::string resultComment(const ComposedResult* composed) {
    // A null composed is the case where expression and text were both empty. For invalid and
    // stopped runs, the error enum is printed as its number.
    if (!composed) return "    // Here: both empty, no Result.\n";
    const MatchOutcome& outcome = composed->outcome;
    const std::string code = std::to_string(static_cast<int>(outcome.error));
    switch (outcome.status) {
        case MatchStatus::matched: {
            std::string comment = "    // Here it matches:\n";
            for (std::size_t i = 0; i < outcome.groups.size(); ++i) {
                comment += "    //   group[" + std::to_string(i) + "] " + groupInComment(outcome.groups[i]) + "\n";
            }
            return comment;
        }
        case MatchStatus::noMatch: return "    // Here: no match, an empty Result.\n";
        case MatchStatus::invalid:
            return "    // Here: invalid expression (" + code + "); the std::wregex constructor throws std::regex_error.\n";
        case MatchStatus::stopped:
            return "    // Here: stopped (" + code + ") at the checker's limit; a plain engine may take very long\n"
                   "    // or overflow its stack.\n";
    }
    // Reached only for a status outside the four cases; no comment is then written.
    return {};
}

}  // namespace

namespace {

// The constructor's options as the program spells them. This engine's own
// line rule (^ and $ at line feeds) is what multiline gives where the text
// holds no CR; it is asked for where the expression has ^ or $.
std::string syntaxFlags(const WideText& expression, const SyntaxOptions& options, bool& lineFeedNote) {
    std::string flags = "std::regex_constants::ECMAScript";
    if (options.icase) flags += " | std::regex_constants::icase";
    if (options.nosubs) flags += " | std::regex_constants::nosubs";
    if (options.collate) flags += " | std::regex_constants::collate";
    if (options.optimize) flags += " | std::regex_constants::optimize";
    // Any ^ or $ character anywhere in the expression counts here.
    const bool anchors = expression.find_first_of(L"^$") != WideText::npos;
    // multiline is added for the lineBreaks rule, or for lineFeeds when the expression has
    // anchors. In the second case lineFeedNote also tells opening to explain why.
    lineFeedNote = anchors && options.lines == LineRule::lineFeeds;
    if (options.lines == LineRule::lineBreaks || lineFeedNote) flags += " | std::regex_constants::multiline";
    return flags;
}

// The match and format flags of each call, after a comma; empty for none.
std::string callFlags(const MatchFlags& match, const FormatFlags* format = nullptr, bool firstOnly = false) {
    std::vector<std::string> names;
    // matchFlagNames gives bare names; each gets the "std::regex_constants::match_" prefix.
    for (std::string_view name : matchFlagNames(match)) names.push_back("std::regex_constants::match_" + std::string(name));
    if (format != nullptr) {
        if (format->sed) names.emplace_back("std::regex_constants::format_sed");
        if (format->noCopy) names.emplace_back("std::regex_constants::format_no_copy");
        // firstOnly from either the format flags or the caller's argument adds format_first_only,
        // and only once.
        if (format->firstOnly || firstOnly) names.emplace_back("std::regex_constants::format_first_only");
    }
    std::string flags;
    // The first name is preceded by a comma and a new indented line, the rest by " | ": notBol and
    // any give ",\n        std::regex_constants::match_not_bol | std::regex_constants::match_any".
    // With no flags the string is empty, and the call closes right after its last argument.
    for (const std::string& name : names) flags += (flags.empty() ? ",\n        " : " | ") + name;
    return flags;
}

// The includes, the pattern and the text: what each mode's program begins with.
std::string opening(const WideText& expression, const WideText& text, const RegexOptions& options, bool linesKept) {
    // Filled in by syntaxFlags, which has to run before the note is written below.
    bool lineFeedNote = false;
    const std::string flags = syntaxFlags(expression, options.syntax, lineFeedNote);
    std::string snippet =
        "// The expression and text of tarnwick-check, as std::wregex reads them.\n"
        "#include <clocale>\n#include <cstdio>\n#include <regex>\n#include <string>\n\n"
        "int main() {\n";
    if (lineFeedNote) {
        snippet +=
            "    // ^ and $ match at line feeds here as well; libstdc++ and libc++ need\n"
            "    // std::regex_constants::multiline (C++17) for that, and some libraries read them so without it.\n";
    }
    snippet += "    const std::wregex pattern(" + toCppLiteral(expression) + ",\n                              " + flags + ");\n";
    // linesKept changes only the trailing comment, not the text.
    snippet += "    const std::wstring text = " + toCppLiteral(text) + (linesKept ? ";  // its lines kept\n" : ";  // its lines joined\n");
    return snippet;
}

std::string failureComment(const MatchOutcome& outcome) {
    const std::string code = std::to_string(static_cast<int>(outcome.error));
    if (outcome.status == MatchStatus::invalid) {
        return "    // Here: invalid expression (" + code + "); the std::wregex constructor throws std::regex_error.\n";
    }
    return "    // Here: stopped (" + code + ") at the checker's limit; a plain engine may take very long\n"
           "    // or overflow its stack.\n";
}

bool failed(const MatchOutcome& outcome) {
    return outcome.status == MatchStatus::invalid || outcome.status == MatchStatus::stopped;
}

}  // namespace

std::string cppSnippet(const WideText& expression, const WideText& joinedText, const ComposedResult* composed,
                       bool saysResult, const RegexOptions& options, bool linesKept) {
    std::string snippet = opening(expression, joinedText, options, linesKept);
    snippet += "    std::wsmatch match;\n";
    // With saysResult false there is no outcome comment, even where composed is given.
    if (saysResult) snippet += resultComment(composed);
    // The program exits with 1 when regex_match fails. setlocale comes before printf, so that %ls
    // can print characters outside ASCII.
    snippet +=
        "    if (!std::regex_match(text, match, pattern" + callFlags(options.match) + ")) return 1;\n"
        "    std::setlocale(LC_ALL, \"\");\n"
        "    for (std::size_t i = 0; i < match.size(); ++i) std::printf(\"group[%zu] [%ls]\\n\", i, match.str(i).c_str());\n"
        "}\n";
    return snippet;
}

std::string cppSearchSnippet(const WideText& expression, const WideText& joinedText, const SearchOutcome* outcome,
                             const RegexOptions& options, bool linesKept) {
    std::string snippet = opening(expression, joinedText, options, linesKept);
    // A null outcome writes no comment; a failed one writes the failure comment instead of a
    // count.
    if (outcome != nullptr && failed(outcome->summary)) {
        snippet += failureComment(outcome->summary);
    } else if (outcome != nullptr) {
        // For example, a count of 1 gives "Here: 1 match."; a count of 3 with lines joined gives
        // "Here: 3 matches; characters are counted in the joined text."
        snippet += "    // Here: " + std::to_string(outcome->count) + (outcome->count == 1 ? " match" : " matches") +
                   (linesKept ? ".\n" : "; characters are counted in the joined text.\n");
    }
    // Printed positions are 1-based. A match at position 4 with length 3 prints "characters 5-7";
    // an empty match at 4 prints "empty, before character 5". The program returns n == 0, which is
    // 1 when nothing matched.
    snippet +=
        "    std::setlocale(LC_ALL, \"\");\n"
        "    int n = 0;\n"
        "    for (std::wsregex_iterator it(text.begin(), text.end(), pattern" + callFlags(options.match) + "), end; it != end; ++it) {\n"
        "        const std::wsmatch& match = *it;\n"
        "        const long start = match.position(0), length = match.length(0);\n"
        "        if (length == 0) std::printf(\"match[%d] empty, before character %ld\\n\", ++n, start + 1);\n"
        "        else if (length == 1) std::printf(\"match[%d] character %ld\\n\", ++n, start + 1);\n"
        "        else std::printf(\"match[%d] characters %ld-%ld\\n\", ++n, start + 1, start + length);\n"
        "        for (std::size_t i = 0; i < match.size(); ++i) std::printf(\"group[%zu] [%ls]\\n\", i, match.str(i).c_str());\n"
        "    }\n"
        "    return n == 0;\n"
        "}\n";
    return snippet;
}

std::string cppReplaceSnippet(const WideText& expression, const WideText& format, const WideText& joinedText,
                              bool firstOnly, const ReplaceOutcome* outcome, const RegexOptions& options,
                              bool linesKept) {
    std::string snippet = opening(expression, joinedText, options, linesKept);
    if (outcome != nullptr && failed(outcome->summary)) {
        snippet += failureComment(outcome->summary);
    } else if (outcome != nullptr) {
        const std::string count = std::to_string(outcome->count);
        snippet += "    // Here: " + count + (outcome->count == 1 ? " replacement" : " replacements") + ".\n";
    }
    // This is the one call whose flags include the format flags and the caller's firstOnly.
    snippet += "    const std::wstring replaced = std::regex_replace(text, pattern, std::wstring(" + toCppLiteral(format) + ")";
    snippet += callFlags(options.match, &options.format, firstOnly);
    snippet +=
        ");\n"
        "    std::setlocale(LC_ALL, \"\");\n"
        "    std::printf(\"%ls\", replaced.c_str());\n"
        "}\n";
    return snippet;
}

}  // namespace tarnwick::common
