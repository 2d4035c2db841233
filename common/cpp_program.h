#pragma once
// The expression and text as a C++ program that compiles as it stands, for
// carrying them into a program's source: tarnwick-check --cpp, and the
// windows' "Copy as C++ program" (app/mode_program.h).

#include <string>

#include "compose/result_compose.h"
#include "compose/search_service.h"
#include "pattern/regex_options.h"
#include "text/text_types.h"

namespace tarnwick::common {

// `composed` is what this checker made of them (no value: both were empty).
// Each program says in a comment what it gives here, where it is told (an outcome).
// With `options` the program passes them: the constructor's and each call's flags.
std::string cppSnippet(const WideText& expression, const WideText& joinedText, const ComposedResult* composed,
                       bool saysResult = true, const RegexOptions& options = {}, bool linesKept = false);

// A std::wsregex_iterator loop that prints each match as the search's Result does.
std::string cppSearchSnippet(const WideText& expression, const WideText& joinedText, const SearchOutcome* outcome,
                             const RegexOptions& options = {}, bool linesKept = false);

// A std::regex_replace call that prints the replaced text.
std::string cppReplaceSnippet(const WideText& expression, const WideText& format, const WideText& joinedText,
                              bool firstOnly, const ReplaceOutcome* outcome, const RegexOptions& options = {},
                              bool linesKept = false);

}  // namespace tarnwick::common
