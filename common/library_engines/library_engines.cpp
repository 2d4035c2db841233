/*
 * Asks both standard libraries the question the program's own matcher answered, and turns each
 * answer into a verdict against that Result. Each public verdict function builds one
 * LibraryRequest for its mode. verdicts then fetches both answers through askEachLibrary before
 * any comparison runs, under limits sized from the text and carrying the caller's cancel flag. The
 * comparing lambda captures that request by reference, so each comparison sees exactly what the
 * libraries were asked. The narrow overloads convert the expression and format to wide text and
 * defer to the wide overloads.
 */
#include "library_engines.h"

#include "libcxx_client.h"
#include "match/libstdcxx_engine.h"
#include "text/text_conversion.h"

namespace tarnwick::common {
namespace {

// The cancel flag is written after limitsFor and replaces whatever it put there. Both libraries
// run under limits derived from the text's length alone, not from the expression.
MatchLimits limitsOf(const LibraryRequest& request, const std::atomic<bool>* cancel) {
    MatchLimits limits = limitsFor(request.text.size());
    limits.cancel = cancel;
    return limits;
}

// All answers are gathered first and compared afterwards, so a MatchCancelled from askEachLibrary
// leaves no verdicts at all. Name and answer are moved into compare, giving one verdict per answer
// in askEachLibrary's order.
template <class Compare>
std::vector<LibraryVerdict> verdicts(const LibraryRequest& request, const std::atomic<bool>* cancel, Compare&& compare) {
    std::vector<LibraryVerdict> out;
    for (NamedAnswer& named : askEachLibrary(request, limitsOf(request, cancel))) {
        out.push_back(compare(std::move(named.library), std::move(named.answer)));
    }
    return out;
}

}  // namespace

// This order is also the order of the verdicts. A throw while libstdc++ is asked means libc++ is
// never asked.
std::vector<NamedAnswer> askEachLibrary(const LibraryRequest& request, const MatchLimits& limits) {
    std::vector<NamedAnswer> answers;
    answers.push_back({"libstdc++", askLibstdcxx(request, limits)});
    answers.push_back({"libc++", askLibcxx(request, limits)});
    return answers;
}

std::vector<LibraryVerdict> matchVerdicts(const WideText& expression, const JoinedText& joined,
                                          const MatchOutcome& result, const std::atomic<bool>* cancel,
                                          const RegexOptions& options) {
    // Match takes no format, hence the empty one.
    const LibraryRequest request = libraryRequest(expression, joined.wide, LibraryTask::match, {}, options);
    return verdicts(request, cancel, [&](std::string library, LibraryAnswer answer) {
        return compareMatch(std::move(library), std::move(answer), result, request, joined);
    });
}

std::vector<LibraryVerdict> searchVerdicts(const WideText& expression, const JoinedText& joined,
                                           const SearchOutcome& result, const std::atomic<bool>* cancel,
                                           const RegexOptions& options) {
    const LibraryRequest request = libraryRequest(expression, joined.wide, LibraryTask::search, {}, options);
    return verdicts(request, cancel, [&](std::string library, LibraryAnswer answer) {
        return compareSearch(std::move(library), std::move(answer), result, request, joined);
    });
}

std::vector<LibraryVerdict> replaceVerdicts(const WideText& expression, const WideText& format,
                                            const JoinedText& joined, bool firstOnly, const ReplaceOutcome& result,
                                            const std::atomic<bool>* cancel, const RegexOptions& options) {
    // firstOnly chooses the task, so the libraries are asked for format_first_only exactly when
    // the Result was.
    const LibraryRequest request = libraryRequest(
        expression, joined.wide, firstOnly ? LibraryTask::replaceFirst : LibraryTask::replace, format, options);
    return verdicts(request, cancel, [&](std::string library, LibraryAnswer answer) {
        return compareReplace(std::move(library), std::move(answer), result, &request);
    });
}

// The narrow overloads take no options, so the wide call runs with default RegexOptions.
std::vector<LibraryVerdict> matchVerdicts(const NarrowText& expression, const JoinedText& joined,
                                          const MatchOutcome& result, const std::atomic<bool>* cancel) {
    return matchVerdicts(toWideString(expression), joined, result, cancel);
}

std::vector<LibraryVerdict> searchVerdicts(const NarrowText& expression, const JoinedText& joined,
                                           const SearchOutcome& result, const std::atomic<bool>* cancel) {
    return searchVerdicts(toWideString(expression), joined, result, cancel);
}

std::vector<LibraryVerdict> replaceVerdicts(const NarrowText& expression, const NarrowText& format,
                                            const JoinedText& joined, bool firstOnly, const ReplaceOutcome& result,
                                            const std::atomic<bool>* cancel) {
    return replaceVerdicts(toWideString(expression), toWideString(format), joined, firstOnly, result, cancel);
}

}  // namespace tarnwick::common
