#pragma once
// Stage "explain": the expression read back to its user as a tree, one node
// per part of the parse tree, each with its place in the expression, one
// sentence in the user's language and the notes on what this engine and the
// standard libraries make of it. An invalid expression's tree stops at its
// error.

#include <cstddef>
#include <string>
#include <vector>

namespace tarnwick {

class PreparedExpression;

struct ExplainedNode {
    const char* kind = "";  // a fixed English name for scripts: "group", "repetition", …
    std::size_t start = 0;  // [start, end) in characters of the expression
    std::size_t end = 0;
    std::string text;       // the expression's characters there (UTF-8)
    std::string sentence;   // what it matches, in the user's language
    std::vector<std::string> notes;
    std::vector<ExplainedNode> children;
};

// The root spans the whole expression (kind "expression"); for an invalid
// one its last child is the error (kind "error"), after what parses before it.
ExplainedNode explainExpression(const PreparedExpression& expression);

// The tree as indented text: each node's text, then its sentence and notes.
std::string explainedText(const ExplainedNode& root);

// The deepest node whose span holds the character at `at` (the root when none does).
const ExplainedNode& nodeAt(const ExplainedNode& root, std::size_t at);

}  // namespace tarnwick
