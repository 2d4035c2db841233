#pragma once
// Private to the match stage: the engine's regex type, with its traits.

#include <regex>

#include "match/engine_traits.h"
#include "text/text_types.h"

namespace tarnwick {

class EngineRegex : public std::basic_regex<wchar_t, EngineTraits> {
public:
    // The canonical pattern; throws RegexError for the engine's own limits.
    explicit EngineRegex(const WideText& canonical);
};

}  // namespace tarnwick
