// Any expression and text through the whole-text match, as the boxes give
// them: a match's groups lie inside the text as given, group 0 spans all of
// it and no group ends before it starts; a stop is said as one (code 11 or 12)
// with no groups; a no match has none.
// Input: expression, 0xFF, text (code page 932 bytes).

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <string>

#include "compose/result_compose.h"
#include "text/text_conversion.h"

#include "fuzz_input.h"

using namespace tarnwick::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietStandardOutput();
    const std::vector<std::string> parts = inputParts(data, size, 2);
    const std::string& expression = parts[0];
    const std::string& text = parts[1];

    // The hint's spans are furthest_point_fuzz's: with its search every runaway here would cost twice.
    const auto composed = tarnwick::composeOutcome(expression, text, tarnwick::NoMatchHint::none);
    if (!composed) {
        require(expression.empty() && text.empty());
        return 0;
    }
    const tarnwick::MatchOutcome& outcome = composed->outcome;
    const std::size_t characters = tarnwick::toWideString(text).size();
    switch (outcome.status) {
        case tarnwick::MatchStatus::matched:
            require(!outcome.spans.empty() && outcome.spans.size() == outcome.groups.size());
            require(outcome.spans.front() && outcome.spans.front()->start == 0 && outcome.spans.front()->end == characters);
            for (const auto& span : outcome.spans) require(!span || (span->start <= span->end && span->end <= characters));
            break;
        case tarnwick::MatchStatus::stopped:
            require(outcome.error == tarnwick::PatternError::complexity || outcome.error == tarnwick::PatternError::stack);
            require(outcome.groups.empty());
            break;
        case tarnwick::MatchStatus::noMatch:
        case tarnwick::MatchStatus::invalid: require(outcome.groups.empty()); break;
    }
    tarnwick::explainOutcome(outcome);
    return 0;
}
