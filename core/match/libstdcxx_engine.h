#pragma once
// GCC's libstdc++ std::wregex, in process, as a program gets it: the plain
// regex traits under the classic locale, the expression as typed. Run under
// the same guards as our own engine: metered, cancellable, on a stack with
// room for its recursion.

#include "match/guarded_match.h"
#include "match/library_answer.h"

namespace tarnwick {

// A stop at a limit is an answer (stopped); a cancel throws MatchCancelled.
LibraryAnswer askLibstdcxx(const LibraryRequest& request, const MatchLimits& limits);

}  // namespace tarnwick
