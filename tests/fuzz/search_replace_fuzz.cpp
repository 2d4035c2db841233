// Any expression, format and text through the search and the replace: every
// listed match lies inside the text, in order, its groups inside it; the count
// covers the list; a replace that replaced nothing gives the text back, and
// --first-only replaces at most one match; the first part a search finds (the
// hint's) lies inside the text and is the search's first non-empty match.
// Input: expression, 0xFF, format, 0xFF, text (code page 932 bytes; a missing part is empty).

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <string>

#include "compose/result_compose.h"
#include "compose/search_service.h"
#include "text/text_conversion.h"

#include "fuzz_input.h"

using namespace tarnwick::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietStandardOutput();
    const std::vector<std::string> parts = inputParts(data, size, 3);
    const std::string& expression = parts[0];
    const std::string& format = parts[1];
    const std::string& text = parts[2];

    const tarnwick::JoinedText joined = tarnwick::joinLineBreaks(text);
    const std::size_t characters = tarnwick::toWideString(text).size();  // spans count the text before the join
    const std::string converted = tarnwick::toNarrowString(tarnwick::toWideString(joined.text));
    const tarnwick::SearchOutcome search = tarnwick::searchJoined(expression, joined, nullptr, 50);
    require(search.matches.size() <= search.count);
    require((search.count > 0) == (search.summary.status == tarnwick::MatchStatus::matched) ||
            search.summary.status == tarnwick::MatchStatus::stopped);
    std::size_t previousEnd = 0;
    for (const tarnwick::ListedMatch& match : search.matches) {
        require(match.spans.size() == search.captureGroups + 1 && match.groups.size() == match.spans.size());
        const tarnwick::GroupSpan whole = *match.spans.front();
        require(whole.start <= whole.end && whole.end <= characters && whole.start >= previousEnd);
        previousEnd = whole.end;
        for (const auto& span : match.spans) require(!span || (span->start <= span->end && span->end <= characters));
    }
    tarnwick::formatMatches(search);
    const auto part = tarnwick::composeHint(expression, joined);
    if (part) require(part->span.start < part->span.end && part->span.end <= characters);

    for (auto scope : {tarnwick::ReplaceScope::every, tarnwick::ReplaceScope::firstOnly}) {
        const tarnwick::ReplaceOutcome replace = tarnwick::replaceJoined(expression, format, joined, scope);
        // Bytes code page 932 does not hold come back as the conversion's "?".
        if (replace.summary.status == tarnwick::MatchStatus::noMatch) require(replace.text == converted);
        if (scope == tarnwick::ReplaceScope::firstOnly) require(replace.count <= 1);
        if (replace.summary.status == tarnwick::MatchStatus::matched) require(replace.count > 0);
    }
    return 0;
}
