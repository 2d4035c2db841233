// Any expression and text through the no-match explanation: where the
// automaton claims a point, the engine fails the whole text (and where it
// claims none for an exact expression, the engine matches); the point lies in
// the text, its found character is the text's there, and every hint's twin is
// read there; the part that matches lies in the text.
// Input: expression, 0xFF, text (code page 932 bytes).

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <string>

#include "compose/regex_service.h"
#include "nomatch/furthest_point.h"
#include "text/text_conversion.h"

#include "fuzz_input.h"

using namespace tarnwick::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietStandardOutput();
    const std::vector<std::string> parts = inputParts(data, size, 2);
    const std::string& expression = parts[0];
    const std::string& text = parts[1];

    const tarnwick::MatchOutcome outcome = tarnwick::matchGroups(expression, text);
    if (outcome.status == tarnwick::MatchStatus::invalid || outcome.status == tarnwick::MatchStatus::stopped) return 0;
    const tarnwick::WideText wide = tarnwick::toWideString(text);
    const tarnwick::FurthestPointFinder finder(tarnwick::toWideString(expression));
    if (outcome.status == tarnwick::MatchStatus::matched) {
        require(!outcome.furthest);
        return 0;
    }
    if (outcome.partial) require(outcome.partial->span.start < outcome.partial->span.end && outcome.partial->span.end <= wide.size());
    require(!outcome.furthest || finder.exact());  // none also where the work limit ended the search
    if (!outcome.furthest) return 0;
    const tarnwick::FurthestPoint& point = *outcome.furthest;
    require(point.at <= wide.size());
    require(point.found ? point.at < wide.size() && *point.found == wide[point.at] : point.at == wide.size());
    for (const tarnwick::LookAlikeHint& hint : outcome.hints) {
        require(hint.at < wide.size() && finder.acceptsAt(wide, hint.at, hint.twin));
    }
    tarnwick::explainOutcome(outcome);
    return 0;
}
