/*
 * Converts the text to wide characters and removes every CR LF with std::regex_replace. It then
 * matches the whole joined text with std::regex_match and converts each group back. On no match
 * the group list stays empty before formatting.
 */
#include "plain_pipeline.h"

#include <regex>

#include "compose/result_compose.h"
#include "text/text_conversion.h"

namespace tarnwick::bench {

NarrowText plainPipeline(const NarrowText& expression, const NarrowText& text) {
    const std::wregex lineEnd(L"\r\n");
    const std::wstring joined = std::regex_replace(toWideString(text), lineEnd, L"");
    const std::wregex pattern(toWideString(expression));
    std::wsmatch match;
    GroupList groups;
    if (std::regex_match(joined, match, pattern)) {
        for (const auto& group : match) groups.push_back(toNarrowString(group.str()));
    }
    return formatGroups(groups);
}

}  // namespace tarnwick::bench
