#pragma once
// What a standard library's own std::wregex answers for the expression as a
// C++ program passes it: no rewriting, the ECMAScript grammar with the
// program's options and flags, the classic locale, the text as it is. Beside the Result, which the
// checker's rewriting makes the ECMAScript grammar's own, it shows what the
// user's program will see.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pattern/pattern_error.h"
#include "pattern/regex_options.h"
#include "text/engine_text.h"
#include "text/text_types.h"

namespace tarnwick {

enum class LibraryTask {
    match,         // std::regex_match on the whole text
    search,        // every match of a std::regex_iterator loop
    replace,       // std::regex_replace
    replaceFirst,  // std::regex_replace with format_first_only
};

// The text a library is asked about, laid out with a character before it
// (a program's match_prev_avail reads it): borrowed from a prepared text that
// outlives the request (no copy of a long text per library), or its own.
class RequestText {
public:
    RequestText() : RequestText(WideText()) {}
    RequestText(WideText own) : own_(std::make_shared<const EngineText>(own)), text_(own_.get()) {}
    RequestText(const EngineText& borrowed) : text_(&borrowed) {}
    const wchar_t* data() const { return text_->data(); }
    std::size_t size() const { return text_->size(); }
    std::wstring_view view() const { return text_->view(); }

private:
    std::shared_ptr<const EngineText> own_;
    const EngineText* text_;
};

struct LibraryRequest {
    WideText expression;
    RequestText text;
    LibraryTask task = LibraryTask::match;
    WideText format;  // replace only: the library's own format syntax
    // What the program passes: the constructor's options, each call's match
    // flags, the replacement's format flags (format_first_only is the task's).
    SyntaxOptions syntax = {};
    MatchFlags flags = {};
    FormatFlags formatFlags = {};
};

enum class LibraryStatus {
    matched,      // match: the whole text; search and replace: at least one match
    noMatch,
    invalid,      // the library's constructor threw; `error` is its code
    thrown,       // the match itself threw (the library's own complexity bound); `error` is its code
    stopped,      // our work or stack limit ended the run; `error` says which
    unavailable,  // this build or machine has no such library; `why` says so
};

// Each group's span in characters of the text, group 0 first; no value where it took no part.
using GroupSpans = std::vector<std::optional<GroupSpan>>;

// Codes count as PatternError does (the error enumeration's order from 0),
// whatever numbers the library itself gives them.
struct LibraryAnswer {
    LibraryStatus status = LibraryStatus::unavailable;
    PatternError error = PatternError::collate;
    std::string why;                  // unavailable: why, UTF-8
    GroupSpans groups;                // match: the match's groups
    std::vector<GroupSpans> matches;  // search: the first listedLibraryMatches of them
    std::size_t count = 0;            // search and replace: every match
    WideText replaced;                // replace: the text with them replaced
    std::uint64_t steps = 0;          // what the run cost, counted as that engine's meter counts
};

// Beyond this many matches a search's answer keeps only the count.
inline constexpr std::size_t listedLibraryMatches = 10'000;

}  // namespace tarnwick
