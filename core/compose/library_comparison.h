#pragma once
// What the standard libraries answer beside the Result: each library's answer
// compared with the Result (validity and error code, match or not, every
// group's span; a search's every match, a replacement's text), and said in
// one short clause where it differs, in full where the user asks.

#include <string>
#include <vector>

#include "compose/search_service.h"
#include "match/library_answer.h"
#include "text/text_join.h"
#include "text/text_types.h"

namespace tarnwick {

// The question each library is asked: the expression as typed, the joined text as matched,
// with the program's options and flags. The text is borrowed: `text` must outlive the request.
LibraryRequest libraryRequest(const WideText& expression, const EngineText& text, LibraryTask task,
                              const WideText& format = {}, const RegexOptions& options = {});
// The same with a copy of the text, for a question asked on its own.
LibraryRequest libraryRequest(const NarrowText& expression, const JoinedText& joined, LibraryTask task,
                              const NarrowText& format = {});

struct LibraryVerdict {
    std::string library;   // "libstdc++", "libc++"
    LibraryAnswer answer;  // spans in characters of the joined text
    bool differs = false;  // from the Result; never for an unavailable library
    std::string clause;    // where it differs: "libstdc++: group 1 = «a» (here none)"
    std::string answerText;  // the answer in full, one line per group or match (UTF-8, LF)
    // The answer as the Result's own are given: group texts, spans in characters of the text before the join.
    ListedMatch groups;               // match
    std::vector<ListedMatch> matches;  // search, the first listedLibraryMatches
    NarrowText replaced;               // replace
};

// The Result as a verdict's clause compares with it; one per mode.
// `request` is what the library was asked (libraryRequest).
LibraryVerdict compareMatch(std::string library, LibraryAnswer answer, const MatchOutcome& result,
                            const LibraryRequest& request, const JoinedText& joined);
LibraryVerdict compareSearch(std::string library, LibraryAnswer answer, const SearchOutcome& result,
                             const LibraryRequest& request, const JoinedText& joined);
LibraryVerdict compareReplace(std::string library, LibraryAnswer answer, const ReplaceOutcome& result,
                              const LibraryRequest* request = nullptr);

// The clause the status line adds after the Result's sentence: empty where
// every library agrees, else "— libstdc++: …; libc++ rejects it (error 4)".
std::string differenceClause(const std::vector<LibraryVerdict>& verdicts);

// Every library's answer in full, for a tooltip or a view of its own.
std::string librariesInFull(const std::vector<LibraryVerdict>& verdicts);

// "matched", "noMatch", "invalid", "thrown", "stopped", "unavailable": as the JSON output names a status.
const char* statusName(LibraryStatus status);

}  // namespace tarnwick
