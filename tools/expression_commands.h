#pragma once
// The commands of tarnwick-check that read no text: --explain-expression and --analyse.

#include <string>

#include "pattern/regex_options.h"

namespace tarnwick::tools {

inline constexpr int invalidExpression = 2;
inline constexpr int superLinearGrowth = 4;

// The expression's tree, each part in words; 0 for a valid expression, 2 for an invalid one.
int explainExpressionTree(const std::string& expression, const std::string& path, bool cp932, bool fromCpp, bool json,
                          const SyntaxOptions& options);
// How the engine's work grows: 0 linear, 4 super-linear, 2 invalid.
int analyseExpression(const std::string& expression, const std::string& path, bool cp932, bool fromCpp, bool json,
                      const SyntaxOptions& options);

}  // namespace tarnwick::tools
