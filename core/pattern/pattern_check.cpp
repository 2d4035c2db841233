// The check is three stages, each in its own file: parse (pattern_parse.cpp),
// rewrite (pattern_rewrite.cpp) and print (pattern_print.cpp).

#include "pattern/pattern_check.h"

#include "pattern/pattern_stages.h"

namespace tarnwick {

CheckedPattern checkPattern(const WideText& pattern, const std::atomic<bool>* cancel) {
    return checkParsed(pattern::parsePattern(pattern), pattern.size(), cancel);
}

CheckedPattern checkParsed(const pattern::ParsedPattern& parsed, std::size_t length, const std::atomic<bool>* cancel) {
    using namespace pattern;
    const std::size_t longest = checkedLengthFactor * length + checkedLengthAllowance;
    return printForEngine(rewriteForEngine(parsed), longest, cancel);
}

}  // namespace tarnwick
