#pragma once
// Private to the match stage: the engine's regex type, with its traits.

#include <regex>

#include "match/engine_traits.h"
#include "pattern/regex_options.h"
#include "text/text_types.h"

namespace tarnwick {

class EngineRegex : public std::basic_regex<wchar_t, EngineTraits> {
public:
    // The canonical pattern with the program's syntax options (nosubs is the
    // Result's to apply: the canonical pattern's own groups are needed);
    // throws RegexError for the engine's own limits.
    EngineRegex(const WideText& canonical, const SyntaxOptions& options);
};

}  // namespace tarnwick
