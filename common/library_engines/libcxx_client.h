#pragma once
// libc++'s answer beside the Result, from the engine library (libcxx_engine_api.h)
// where it is installed: $TARNWICK_LIBCXX_ENGINE where set, else beside the
// program (../lib/tarnwick/engines/), else in the build tree. Where it is missing or
// broken the answer is unavailable and says why; nothing is thrown but MatchCancelled.

#include "match/guarded_match.h"
#include "match/library_answer.h"

namespace tarnwick::common {

// The library's file name.
inline constexpr const char* libcxxEngineFile = "libtarnwick-libcxx.so";

// Loaded at the first call and kept. Throws MatchCancelled when `limits.cancel` is set meanwhile.
LibraryAnswer askLibcxx(const LibraryRequest& request, const MatchLimits& limits);

}  // namespace tarnwick::common
