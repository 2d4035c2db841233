// tarnwick-check: evaluates an expression against a text exactly as the
// window does and prints the Result text.

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "cases_command.h"
#include "command_line.h"
#include "compose/report_line.h"
#include "compose/result_compose.h"
#include "compose/search_service.h"
#include "cpp_program.h"
#include "growth/growth_analysis.h"
#include "expression_commands.h"
#include "growth_output.h"
#include "hint_json.h"
#include "json_result.h"
#include "option_arguments.h"
#include "language/translation.h"
#include "library_engines.h"
#include "pattern/cpp_literal.h"
#include "prepared/prepared_expression.h"
#include "text/text_conversion.h"
#include "user_language.h"
#include "version.h"

namespace {

// The statuses this file returns itself; invalidExpression takes the shared tools value, which the
// help footer lists as 2, so both agree.
enum ExitStatus { groupsListed = 0, emptyResult = 1, invalidExpression = tarnwick::tools::invalidExpression };

// The expression as an editor saves it: one trailing line break is not part of it.
std::optional<std::string> readExpressionFile(const std::string& path) {
    // A failed read gives no expression, and main then exits with the usage status.
    auto expression = tarnwick::tools::readInput("tarnwick-check", path);
    if (!expression) return std::nullopt;
    // Only one break is dropped: "a+\r\n\r\n" becomes "a+\r\n". CR LF is tested first so that its
    // CR is not left at the end.
    if (expression->ends_with("\r\n")) {
        expression->resize(expression->size() - 2);
    } else if (expression->ends_with('\n')) {
        expression->pop_back();
    }
    return expression;
}

// The exit status of a search or replace: 0 with a match, 1 without one.
int exitStatusOf(const tarnwick::MatchOutcome& summary) {
    // Invalid and stopped both map to the invalid-expression status; the fallback after the switch
    // covers only values outside the four.
    switch (summary.status) {
        case tarnwick::MatchStatus::matched: return static_cast<int>(groupsListed);
        case tarnwick::MatchStatus::noMatch: return static_cast<int>(emptyResult);
        case tarnwick::MatchStatus::invalid:
        case tarnwick::MatchStatus::stopped: return static_cast<int>(invalidExpression);
    }
    return static_cast<int>(emptyResult);
}

// What main decided for output, handed to each mode together with the options in effect.
struct Output {
    bool cp932;
    bool json;
    bool cpp;
    bool explain;
    bool engines;
    tarnwick::RegexOptions options;
};

// The object with "options" where any differs from the defaults.
std::string withOptions(const std::string& json, const Output& output, bool searching) {
    // With default options the object is returned untouched; otherwise it is parsed back, given
    // "options" and dumped again with one trailing line feed.
    if (output.options == tarnwick::RegexOptions{}) return json;
    nlohmann::json object = nlohmann::json::parse(json);
    object["options"] = tarnwick::tools::optionsJson(output.options, searching);
    return object.dump() + "\n";
}

// The options in effect where any differs from the defaults: " · icase · multiline".
std::string optionsClause(const Output& output, bool searching) {
    std::string clause;
    // Each word gets its own " · " prefix, so default options give an empty clause and the
    // explanation is unchanged.
    for (const std::string& word : tarnwick::optionWords(output.options, searching)) clause += " · " + word;
    return clause;
}

using Verdicts = std::optional<std::vector<tarnwick::LibraryVerdict>>;

// --engines: each library's answer in full, after the Result.
void writeEngines(const Verdicts& engines, const Output& output) {
    // Nothing is written without --engines, and with --json the verdicts are already inside the
    // object.
    if (!engines || output.json) return;
    const std::string text = "\n" + tarnwick::librariesInFull(*engines) + "\n";
    // The listing is UTF-8; with --cp932 it is converted so that it shares the Result's encoding.
    tarnwick::tools::writeOutput(output.cp932 ? tarnwick::utf8ToCodePage932(text) : text);
}

// The explanation with the libraries' difference, as the status line gives it.
std::string withClause(const std::string& explanation, const Verdicts& engines) {
    const std::string clause = engines ? tarnwick::differenceClause(*engines) : std::string();
    // An empty clause, which is always the case without --engines, leaves the explanation as it is
    // instead of adding a trailing space.
    return clause.empty() ? explanation : explanation + " " + clause;
}

// --search: every match listed, as the window's Search mode lists them.
int searchText(const tarnwick::PreparedExpression& expression, const tarnwick::JoinedText& joined,
               const Output& output) {
    const tarnwick::RegexOptions& options = output.options;
    // listedMatchesLimit caps the matches listed; jsonSearch compares that list with count to set
    // truncated.
    const tarnwick::SearchOutcome outcome =
        tarnwick::searchPrepared(expression, joined, nullptr, tarnwick::listedMatchesLimit, options.match);
    // The plain report line is written only when neither JSON nor C++ replaces the result.
    if (!output.json && !output.cpp) tarnwick::writeReportLine(outcome.summary);  // else it is in the object
    // The libraries are asked only with --engines, given the same wide expression, text, outcome
    // and options.
    const auto engines = output.engines ? std::optional(tarnwick::common::searchVerdicts(expression.wide(), joined,
                                                                                         outcome, nullptr, options))
                                        : std::nullopt;
    // --cpp and --json exclude each other at parsing, so exactly one of the three branches writes
    // the result.
    if (output.json) {
        tarnwick::tools::writeOutput(
            withOptions(tarnwick::tools::jsonSearch(outcome, output.cp932, engines ? &*engines : nullptr), output, true));
    } else if (output.cpp) {
        // The snippet is told that lines were kept whenever keepsLines says so for a search.
        tarnwick::tools::writeOutput(tarnwick::common::cppSearchSnippet(
            expression.wide(), tarnwick::WideText(joined.wide.view()), &outcome, options,
            tarnwick::keepsLines(options.lines, true)));
    } else {
        const tarnwick::NarrowText result = tarnwick::formatMatches(outcome);
        // formatMatches gives code page 932 bytes, which are converted to UTF-8 unless --cp932
        // asked for them raw.
        tarnwick::tools::writeOutput(output.cp932 ? result : tarnwick::codePage932ToUtf8(result));
    }
    writeEngines(engines, output);
    if (output.explain) {
        // The explanation goes to standard error, so standard output holds only the result itself.
        std::cerr << "tarnwick-check: " << withClause(tarnwick::explainSearch(outcome, optionsClause(output, true)), engines)
                  << '\n';
    }
    return exitStatusOf(outcome.summary);
}

// --replace FORMAT: the text with the matches replaced.
int replaceText(const tarnwick::PreparedExpression& expression, const std::string& format,
                const tarnwick::JoinedText& joined, const Output& output) {
    const tarnwick::RegexOptions& options = output.options;
    // The same firstOnly chooses the scope here and is passed to the libraries and the snippet, so
    // all three replace the same matches.
    const bool firstOnly = options.format.firstOnly;
    const tarnwick::ReplaceOutcome outcome = tarnwick::replacePrepared(
        expression, format, joined, firstOnly ? tarnwick::ReplaceScope::firstOnly : tarnwick::ReplaceScope::every,
        nullptr, options.format, options.match);
    if (!output.json && !output.cpp) tarnwick::writeReportLine(outcome.summary);
    // The format is widened once, for both the libraries and the snippet.
    const tarnwick::WideText wideFormat = tarnwick::toWideString(format);
    const auto engines = output.engines ? std::optional(tarnwick::common::replaceVerdicts(
                                              expression.wide(), wideFormat, joined, firstOnly, outcome, nullptr, options))
                                        : std::nullopt;
    if (output.json) {
        tarnwick::tools::writeOutput(
            withOptions(tarnwick::tools::jsonReplace(outcome, output.cp932, engines ? &*engines : nullptr), output, true));
    } else if (output.cpp) {
        tarnwick::tools::writeOutput(tarnwick::common::cppReplaceSnippet(
            expression.wide(), wideFormat, tarnwick::WideText(joined.wide.view()), firstOnly, &outcome, options,
            tarnwick::keepsLines(options.lines, true)));
    } else {
        // outcome.text is code page 932, converted like the search result.
        tarnwick::tools::writeOutput(output.cp932 ? outcome.text : tarnwick::codePage932ToUtf8(outcome.text));
    }
    writeEngines(engines, output);
    if (output.explain) {
        std::cerr << "tarnwick-check: "
                  << withClause(tarnwick::explainReplace(outcome, optionsClause(output, true)), engines) << '\n';
    }
    return exitStatusOf(outcome.summary);
}

}  // namespace

int main(int argc, char** argv) {
    using tarnwick::tr;
    // This runs before the App is built and before any tr call below.
    tarnwick::common::speakUserLanguage();
    CLI::App app{tr("Evaluates EXPRESSION against the text of FILE (standard input when absent) as the Tarnwick "
                    "window does, and writes the Result text (CR LF line ends)."),
                 "tarnwick-check"};
    tarnwick::tools::speakInHelp(app);
    std::string expression;
    std::string expressionFile;
    std::string path;
    bool cp932 = false;
    bool raw = false;
    bool explain = false;
    bool json = false;
    bool cpp = false;
    bool fromCpp = false;
    bool analyse = false;
    bool explainTree = false;
    bool search = false;
    std::string format;
    bool firstOnly = false;
    bool engines = false;
    tarnwick::tools::OptionArguments optionArguments;
    std::string casesFile;
    std::string junitFile;
    // The pointer is kept so main can tell that EXPRESSION was given even when it is an empty
    // string.
    auto* expressionOption = app.add_option("EXPRESSION", expression, tr("The regular expression (ECMAScript grammar)"));
    app.add_option("-e,--expression-file", expressionFile,
                   tr("Read the expression from this file (one trailing line break is dropped), for expressions longer "
                      "than a command line takes; FILE is then the only argument"));
    app.add_flag("--json", json,
                 tr("Print one JSON object instead of the Result text: status, code, position and reason of an "
                    "invalid expression, each group's text and span, and the match's steps and ms (see the README)"));
    app.add_flag("--explain", explain,
                 tr("Also say on standard error, in one sentence, why the Result is what it is (where an expression "
                    "is invalid, and why) and what the match cost (its time and the engine's steps)"));
    auto* cppFlag = app.add_flag("--cpp", cpp,
                 tr("Print, instead of the Result, a C++ program that compiles as it stands: the expression and the "
                    "text as wide string literals, std::wregex with the ECMAScript grammar and std::regex_match, with "
                    "the Result it gives here in a comment"));
    app.add_flag("--from-cpp", fromCpp,
                 tr("Read EXPRESSION (or the expression file) as a C++ string literal, as copied out of a program's "
                    "source: L\"\\\\d+\" gives \\d+"));
    // --cpp and --json exclude each other, so at most one of them replaces the Result.
    cppFlag->excludes(app.get_option("--json"));
    app.add_flag("--analyse", analyse,
                 tr("Read no text; say how the engine's work on the expression grows with the text, for a whole-text "
                    "match and for a search: linear, polynomial or exponential, with an attack text (prefix, pump "
                    "repeated n times, suffix), where in the expression it lies and the steps measured at each size"))
        ->excludes(cppFlag);
    app.add_flag("--explain-expression", explainTree,
                 tr("Read no text; print the expression's tree, each part with what it matches in words and what "
                    "GCC's libstdc++ and Clang's libc++ make of it otherwise (with --json: \"tree\", each node's "
                    "kind, start, end, text, sentence, notes and children); exit status 0, or 2 for an invalid "
                    "expression, whose tree stops at its error"))
        ->excludes(cppFlag)
        ->excludes(app.get_option("--analyse"));
    auto* searchFlag = app.add_flag(
        "--search", search,
        tr("List every match in the text from left to right, as a program's std::regex_iterator loop finds them, "
           "each with its groups (exit status 0 with a match, 1 without)"));
    auto* replaceOption = app.add_option(
        "--replace", format,
        tr("Write the text with every match replaced by FORMAT, as std::regex_replace does: $& the match, $1 to "
           "$99 a group, $` and $' the text before and after it, $$ a dollar sign"));
    replaceOption->type_name("FORMAT");
    // --first-only needs --replace; --search excludes --replace, and both exclude --analyse.
    app.add_flag("--first-only", firstOnly, tr("With --replace, replace the first match only"))->needs(replaceOption);
    searchFlag->excludes(replaceOption);
    searchFlag->excludes(app.get_option("--analyse"));
    replaceOption->excludes(app.get_option("--analyse"));
    app.add_flag("--engines", engines,
                 tr("Also ask GCC's libstdc++ and Clang's libc++ (where installed) for their own std::wregex answer "
                    "to the expression as typed, and list it after the Result (with --json: \"engines\"); the exit "
                    "status stays the Result's"))
        ->excludes(cppFlag)
        ->excludes(app.get_option("--analyse"));
    auto* casesOption = app.add_option(
        "--cases", casesFile,
        tr("Check every case of the suite in this file (see the README: \"Keep your cases\"), one line each and a "
           "summary; exit status 0 when every case passes, 1 when one fails, 3 when the file cannot be read"));
    casesOption->type_name("SUITE");
    app.add_option("--junit", junitFile, tr("With --cases, also write a JUnit XML report to this file"))
        ->type_name("REPORT")
        ->needs(casesOption);
    app.add_option("FILE", path, tr("The text; standard input when absent"));
    app.add_flag("--cp932", cp932, tr("Take and give raw code page 932 bytes instead of UTF-8"));
    app.add_flag("--raw", raw, tr("Pass the text's bytes unchanged instead of making each line break CR LF"));
    // The options a program passes are added after the tool's own, in their own help group.
    tarnwick::tools::addOptionArguments(app, optionArguments);
    app.set_version_flag("--version", tarnwick::versionNumber, tr("Display program version information and exit"));
    app.footer(tr("Exit status: 0 groups listed, 1 no match, 2 invalid expression, stopped match or a text too large "
                  "for the memory, 3 bad usage or unreadable input or unwritable output. With --analyse: 0 the "
                  "whole-text match grows linearly, 4 it grows super-linearly (polynomially or exponentially), 2 "
                  "invalid expression."));

    // The lambda computes the exit status; runTool is also given the usage and invalid-expression
    // statuses.
    return tarnwick::tools::runTool(app, argc, argv, [&] {
        // --cases is checked before every other mode, and EXPRESSION and FILE are then not read.
        if (!casesFile.empty()) return tarnwick::tools::runCasesCommand(casesFile, json, junitFile, engines);
        if (!expressionFile.empty()) {
            // With --expression-file the one argument is the text's file.
            if (!path.empty()) {
                std::cerr << "tarnwick-check: " << tr("with --expression-file give only the text's FILE (see --help)") << '\n';
                return tarnwick::tools::usageExitStatus;
            }
            path = expression;
            auto read = readExpressionFile(expressionFile);
            if (!read) return tarnwick::tools::usageExitStatus;
            expression = std::move(*read);
        } else if (expressionOption->count() == 0) {
            std::cerr << "tarnwick-check: " << tr("EXPRESSION or --expression-file is required (see --help)") << '\n';
            return tarnwick::tools::usageExitStatus;
        }
        // The options are checked before any mode, so an unknown match flag fails even for
        // --explain-expression and --analyse, which use only the syntax part.
        const auto options = tarnwick::tools::optionsOf(optionArguments, firstOnly);
        if (!options) return tarnwick::tools::usageExitStatus;
        // These two modes read no text and return before the input is read.
        if (explainTree) return tarnwick::tools::explainExpressionTree(expression, path, cp932, fromCpp, json, options->syntax);
        if (analyse) return tarnwick::tools::analyseExpression(expression, path, cp932, fromCpp, json, options->syntax);
        auto input = tarnwick::tools::readInput("tarnwick-check", path);
        if (!input) return tarnwick::tools::usageExitStatus;
        // The window's text never holds a zero byte, and the conversion ends there.
        if (const auto zero = input->find('\0'); zero != std::string::npos) {
            std::cerr << "tarnwick-check: "
                      << tarnwick::trFormat("the text holds a zero byte at offset {1}; it ends there", {std::to_string(zero)})
                      << '\n';
        }
        // From here the text and the expression are code page 932 bytes; with --cp932 they already
        // were.
        std::string text = cp932 ? std::move(*input) : tarnwick::utf8ToCodePage932(*input);
        if (!cp932) expression = tarnwick::utf8ToCodePage932(expression);
        // The literal is decoded after that conversion, through wide text, so the unescaped
        // expression ends up as code page 932 bytes again: L"\\d+" becomes \d+.
        if (fromCpp) {
            const auto read = tarnwick::fromCppLiteral(tarnwick::toWideString(expression));
            if (!read.text) {
                std::cerr << "tarnwick-check: " << read.reason << '\n';
                return tarnwick::tools::usageExitStatus;
            }
            expression = tarnwick::toNarrowString(*read.text);
        }
        // Each line break counts as the user wrote it; without --raw a lone LF is one the window would make CR LF.
        // The lines are joined for the whole-text match and kept for a search, unless the options say otherwise.
        const bool searching = search || replaceOption->count() > 0;
        const bool kept = tarnwick::keepsLines(options->lines, searching);
        // Shared ownership lets the composed result take the text while --cpp still reads it
        // through matched below.
        auto joined = std::make_shared<const tarnwick::JoinedText>(
            kept ? (raw ? tarnwick::keepLines(text) : tarnwick::keepUserLines(text))
                 : (raw ? tarnwick::joinLineBreaks(text) : tarnwick::joinUserLines(text)));
        const Output output{cp932, json, cpp, explain, engines, *options};
        // Parsed and checked once for every step below.
        const auto prepared = tarnwick::PreparedExpression::prepare(expression, nullptr, options->syntax);
        // --search is tried first, but the parser never lets it appear together with --replace.
        if (search) return searchText(*prepared, *joined, output);
        if (replaceOption->count() > 0) {
            // FORMAT is converted like the expression, since the replacement works on code page
            // 932 bytes.
            if (!cp932) format = tarnwick::utf8ToCodePage932(format);
            return replaceText(*prepared, format, *joined, output);
        }
        const std::shared_ptr<const tarnwick::JoinedText> matched = joined;  // for --cpp, without a copy of the text
        // Hints on why there is no match are sought only when --explain or --json will show them.
        auto composed = tarnwick::composePrepared(
            *prepared, std::move(joined), explain || json ? tarnwick::NoMatchHint::search : tarnwick::NoMatchHint::none,
            nullptr, tarnwick::PartText::whole, options->match);
        // The report line, where the Result is written; the object and the snippet have it in their own words.
        if (composed && !json && !cpp) tarnwick::writeReportLine(composed->outcome);
        // The libraries are asked only with --engines and a composed result; without one there is
        // nothing to compare.
        const Verdicts verdicts = engines && composed ? std::optional(tarnwick::common::matchVerdicts(
                                                            prepared->wide(), *matched, composed->outcome, nullptr,
                                                            *options))
                                                      : std::nullopt;
        // Even a missing composed result produces JSON, the bothEmpty object, since jsonResult
        // receives null.
        if (json) {
            tarnwick::tools::writeOutput(withOptions(
                tarnwick::tools::jsonResult(composed ? &*composed : nullptr, cp932, verdicts ? &*verdicts : nullptr),
                output, false));
        }
        if (cpp) {
            // The snippet is written even without a composed result, which is then passed as null.
            tarnwick::tools::writeOutput(tarnwick::common::cppSnippet(prepared->wide(),
                                                                      tarnwick::WideText(matched->wide.view()),
                                                                      composed ? &*composed : nullptr, true, *options, kept));
        }
        // Without a composed result the exit status is 1, after any JSON or snippet; the plain
        // Result, the engines and the explanation are skipped.
        if (!composed) return static_cast<int>(emptyResult);
        // The plain Result is written only when neither JSON nor C++ took its place.
        if (!json && !cpp) tarnwick::tools::writeOutput(cp932 ? composed->text : tarnwick::codePage932ToUtf8(composed->text));
        writeEngines(verdicts, output);
        // The sentence carries the options clause and, with --engines, the libraries' difference.
        if (explain) {
            std::cerr << "tarnwick-check: "
                      << withClause(tarnwick::explainWithCost(composed->outcome, optionsClause(output, false)), verdicts)
                      << '\n';
        }
        // The same mapping as exitStatusOf, applied to the composed outcome.
        switch (composed->outcome.status) {
            case tarnwick::MatchStatus::matched: return static_cast<int>(groupsListed);
            case tarnwick::MatchStatus::noMatch: return static_cast<int>(emptyResult);
            case tarnwick::MatchStatus::invalid:
            case tarnwick::MatchStatus::stopped: return static_cast<int>(invalidExpression);
        }
        return static_cast<int>(emptyResult);
    }, tarnwick::tools::usageExitStatus, static_cast<int>(invalidExpression));
}
