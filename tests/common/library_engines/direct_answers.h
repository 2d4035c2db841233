#pragma once
// Each library's answer from a direct call, as a program makes it: libstdc++
// here in process, libc++ in libcxx_direct (built with clang++ -stdlib=libc++).
// The judges of what Tarnwick reports for them.

#include <string>
#include <vector>

#include "compose/search_service.h"
#include "match/library_answer.h"

namespace tarnwick::testing {

// std::wregex as typed (ECMAScript with the request's icase and multiline,
// classic locale), unmetered: for short texts.
LibraryAnswer directLibstdcxx(const LibraryRequest& request);

// Every request answered by one run of the libc++ program at `program`.
std::vector<LibraryAnswer> directLibcxx(const std::string& program, const std::vector<LibraryRequest>& requests);

// Whether two answers say the same: status, code, every group, every match, the replaced text.
bool sameAnswer(const LibraryAnswer& a, const LibraryAnswer& b);

// Whether a library's answer says what the Result says, judged here on its
// own: validity and code, match or not, every group, match and replaced text.
// Spans count characters of a text without line breaks.
bool agreesWithResult(const LibraryAnswer& answer, const MatchOutcome& result);
bool agreesWithResult(const LibraryAnswer& answer, const SearchOutcome& result);
bool agreesWithResult(const LibraryAnswer& answer, const ReplaceOutcome& result);

// An answer in one line, for a failure's message.
std::string describeAnswer(const LibraryAnswer& answer);

}  // namespace tarnwick::testing
