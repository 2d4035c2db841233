/*
 * Converts an explained expression tree to JSON recursively; each node's children become a nested
 * array in the same order, empty for a leaf.
 */
#include "explain_output.h"

namespace tarnwick::tools {

nlohmann::json explainedJson(const ExplainedNode& node) {
    nlohmann::json out{{"kind", node.kind},   {"start", node.start},       {"end", node.end},
                       {"text", node.text},   {"sentence", node.sentence}, {"notes", node.notes},
                       {"children", nlohmann::json::array()}};
    for (const ExplainedNode& child : node.children) out["children"].push_back(explainedJson(child));
    return out;
}

}  // namespace tarnwick::tools
