#pragma once
// tarnwick-check --json: the evaluation as one JSON object.

#include <string>

#include <vector>

#include "compose/library_comparison.h"
#include "compose/result_compose.h"
#include "compose/search_service.h"

namespace tarnwick::tools {

// Spans count characters of the text as the user gave it. Group texts are
// UTF-8, or with `cp932` the hex digits of their bytes.
// With `engines` (--engines) the object gains "engines": {"libstdc++": {…}, "libc++": {…}},
// each in the top level's shape, or {"status": "unavailable", "why"}.
std::string jsonResult(const ComposedResult* composed, bool cp932, const std::vector<LibraryVerdict>* engines = nullptr);

// --search: {"mode": "search", "status", "count", "truncated", "matches": [{"groups": [...]}], ...}.
std::string jsonSearch(const SearchOutcome& outcome, bool cp932, const std::vector<LibraryVerdict>* engines = nullptr);
// --replace: {"mode": "replace", "status", "count", "text" (or "hex"), ...}.
std::string jsonReplace(const ReplaceOutcome& outcome, bool cp932,
                        const std::vector<LibraryVerdict>* engines = nullptr);

}  // namespace tarnwick::tools
