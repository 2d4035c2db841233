#pragma once
// tarnwick-check --json: the evaluation as one JSON object.

#include <string>

#include "compose/result_compose.h"
#include "compose/search_service.h"

namespace tarnwick::tools {

// Spans count characters of the text as the user gave it. Group texts are
// UTF-8, or with `cp932` the hex digits of their bytes.
std::string jsonResult(const ComposedResult* composed, bool cp932);

// --search: {"mode": "search", "status", "count", "truncated", "matches": [{"groups": [...]}], ...}.
std::string jsonSearch(const SearchOutcome& outcome, bool cp932);
// --replace: {"mode": "replace", "status", "count", "text" (or "hex"), ...}.
std::string jsonReplace(const ReplaceOutcome& outcome, bool cp932);

}  // namespace tarnwick::tools
