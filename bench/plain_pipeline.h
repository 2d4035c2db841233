#pragma once
// What our evaluation is measured against: the plain pipeline of the design
// (conversion, std::regex_replace join, std::regex_match, conversion back,
// no checker and no guards).

#include "text/text_types.h"

namespace tarnwick::bench {

// The Result text the plain pipeline gives; it crashes where the engine's
// recursion outgrows the stack, so run it with runOnLargeStack (large_stack.h).
NarrowText plainPipeline(const NarrowText& expression, const NarrowText& text);

}  // namespace tarnwick::bench
