#pragma once
// A kana range's warning as the JSON output gives it, in --json and --analyse --json alike.

#include <nlohmann/json.hpp>

#include "nomatch/kana_ranges.h"
#include "text/text_conversion.h"

namespace tarnwick::tools {

// {"kind": "kana-range", "at", "end" (characters of the expression, from 0), "left", "message"}.
inline nlohmann::json kanaRangeJson(const KanaRangeHint& hint, const WideText& expression) {
    return {{"kind", "kana-range"},
            {"at", hint.at},
            {"end", hint.end},
            {"left", codePage932ToUtf8(toNarrowString(hint.left))},
            {"message", kanaRangeMessage(hint, expression)}};
}

}  // namespace tarnwick::tools
