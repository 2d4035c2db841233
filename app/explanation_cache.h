#pragma once
// The explained expression the evaluator hands to a window that shows it:
// made once for each prepared expression, and once more when its growth
// becomes known (the part that grows carries the warning).

#include <memory>

#include "explain/expression_tree.h"
#include "prepared/prepared_expression.h"

namespace tarnwick::app {

class ExplanationCache {
public:
    std::shared_ptr<const ExplainedNode> of(const std::shared_ptr<const PreparedExpression>& prepared) {
        const bool growthKnown = prepared->growthIfKnown().has_value();
        if (prepared != from_ || growthKnown != withGrowth_ || !made_) {
            made_ = std::make_shared<const ExplainedNode>(explainExpression(*prepared));
            from_ = prepared;
            withGrowth_ = growthKnown;
        }
        return made_;
    }

private:
    std::shared_ptr<const PreparedExpression> from_;
    bool withGrowth_ = false;
    std::shared_ptr<const ExplainedNode> made_;
};

}  // namespace tarnwick::app
