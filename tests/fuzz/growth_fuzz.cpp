// Any expression of up to 1,000 characters through the growth analysis: it
// ends (within libFuzzer's per-input timeout, 60 s in `make fuzz`; about
// 0.1 s is usual), and a super-linear verdict's attack is made of characters
// code page 932 holds, without a zero, CR or LF (the boxes' joined text holds
// none), with a pump that is not empty, and the repetitions it names lie
// within the expression.

#include <cstddef>
#include <cstdint>
#include <string>

#include "growth/growth_analysis.h"
#include "pattern/pattern_error.h"
#include "text/text_conversion.h"

#include "fuzz_input.h"

using namespace tarnwick::fuzz;

namespace {

bool typeable(const tarnwick::WideText& text) {
    for (wchar_t c : text) {
        if (c == L'\0' || c == L'\r' || c == L'\n') return false;
    }
    return tarnwick::toWideString(tarnwick::toNarrowString(text)) == text;
}

void checkVerdict(const tarnwick::GrowthVerdict& verdict, std::size_t expressionLength) {
    if (!verdict.superLinear()) return;
    require(!verdict.attack.pump.empty());
    require(typeable(verdict.attack.prefix) && typeable(verdict.attack.pump) && typeable(verdict.attack.suffix));
    require(verdict.atStart <= verdict.atEnd && verdict.atEnd <= expressionLength);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1000) return -1;  // longer expressions are not what this target is about
    std::string expression(reinterpret_cast<const char*>(data), size);
    expression = expression.substr(0, expression.find('\0'));
    try {
        const tarnwick::WideText wide = tarnwick::toWideString(expression);
        const tarnwick::GrowthAnalysis analysis = tarnwick::analyseGrowth(wide);
        checkVerdict(analysis.whole, wide.size());
        checkVerdict(analysis.search, wide.size());
    } catch (const tarnwick::RegexError&) {
        // An invalid expression has no growth.
    }
    return 0;
}
