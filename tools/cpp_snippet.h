#pragma once
// tarnwick-check --cpp: the expression and text as a C++ program that compiles
// as it stands, for carrying them into a program's source.

#include <string>

#include "compose/result_compose.h"
#include "compose/search_service.h"
#include "text/text_types.h"

namespace tarnwick::tools {

// `composed` is what this checker made of them (no value: both were empty).
std::string cppSnippet(const WideText& expression, const WideText& joinedText, const ComposedResult* composed);

// A std::wsregex_iterator loop that prints each match as the search's Result does.
std::string cppSearchSnippet(const WideText& expression, const WideText& joinedText, const SearchOutcome& outcome);

// A std::regex_replace call that prints the replaced text.
std::string cppReplaceSnippet(const WideText& expression, const WideText& format, const WideText& joinedText,
                              bool firstOnly, const ReplaceOutcome& outcome);

}  // namespace tarnwick::tools
