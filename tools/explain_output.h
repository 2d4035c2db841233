#pragma once
// tarnwick-check --explain-expression: the expression's tree as indented
// text or as one JSON object.

#include <nlohmann/json.hpp>

#include "explain/expression_tree.h"

namespace tarnwick::tools {

// {"kind", "start", "end", "text", "sentence", "notes", "children"}; start and end count characters from 0.
nlohmann::json explainedJson(const ExplainedNode& node);

}  // namespace tarnwick::tools
