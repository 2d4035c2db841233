#pragma once
// The standard libraries asked beside the Result, in the order they are shown:
// GCC's libstdc++ in process, Clang's libc++ from its own library; each
// answer compared with the Result of the same mode.

#include <atomic>
#include <string>
#include <vector>

#include "compose/library_comparison.h"
#include "match/guarded_match.h"
#include "match/library_answer.h"

namespace tarnwick::common {

struct NamedAnswer {
    std::string library;  // "libstdc++", "libc++"
    LibraryAnswer answer;
};

// Each library's answer, one after the other within `limits` each. Throws
// MatchCancelled when `limits.cancel` is set meanwhile.
std::vector<NamedAnswer> askEachLibrary(const LibraryRequest& request, const MatchLimits& limits);

// Each library asked what the Result answered, and compared with it; the
// expression as typed, the text borrowed from the prepared one (neither is
// converted again), with the program's options and flags. Throw
// MatchCancelled as askEachLibrary does.
std::vector<LibraryVerdict> matchVerdicts(const WideText& expression, const JoinedText& joined,
                                          const MatchOutcome& result, const std::atomic<bool>* cancel = nullptr,
                                          const RegexOptions& options = {});
std::vector<LibraryVerdict> searchVerdicts(const WideText& expression, const JoinedText& joined,
                                           const SearchOutcome& result, const std::atomic<bool>* cancel = nullptr,
                                           const RegexOptions& options = {});
std::vector<LibraryVerdict> replaceVerdicts(const WideText& expression, const WideText& format,
                                            const JoinedText& joined, bool firstOnly, const ReplaceOutcome& result,
                                            const std::atomic<bool>* cancel = nullptr,
                                            const RegexOptions& options = {});

// The same with the expression and format in code page 932.
std::vector<LibraryVerdict> matchVerdicts(const NarrowText& expression, const JoinedText& joined,
                                          const MatchOutcome& result, const std::atomic<bool>* cancel = nullptr);
std::vector<LibraryVerdict> searchVerdicts(const NarrowText& expression, const JoinedText& joined,
                                           const SearchOutcome& result, const std::atomic<bool>* cancel = nullptr);
std::vector<LibraryVerdict> replaceVerdicts(const NarrowText& expression, const NarrowText& format,
                                            const JoinedText& joined, bool firstOnly, const ReplaceOutcome& result,
                                            const std::atomic<bool>* cancel = nullptr);

}  // namespace tarnwick::common
