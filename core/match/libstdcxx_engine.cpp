/*
 * Compiles the expression with std::wregex as typed (ECMAScript plus the request's options,
 * classic locale) and runs the request's task over MeteredIterator positions, so the library's
 * copies and comparisons of positions count against the work meter. askLibstdcxx wraps the whole
 * run in runMetered. A constructor error becomes invalid, a regex_error from matching becomes
 * thrown, and a RegexError from the metered run becomes stopped. run picks regex_match, a
 * regex_iterator loop or replaceAsLibraryDoes, and spansOf turns each group into character offsets
 * from the text's start.
 */
#include "match/libstdcxx_engine.h"

#include <iterator>
#include <locale>
#include <regex>

#include "match/metered_run.h"

namespace tarnwick {
namespace {

using Regex = std::basic_regex<wchar_t>;
using Match = std::match_results<MeteredIterator>;

// A program that never sets a global locale has the classic one; so does its regex.
Regex compileAsTyped(const WideText& expression, const SyntaxOptions& options) {
    using namespace std::regex_constants;
    // ECMAScript is always set; each option that is on adds its own flag, and lineBreaks adds
    // multiline.
    syntax_option_type syntax = ECMAScript;
    if (options.icase) syntax |= icase;
    if (options.nosubs) syntax |= nosubs;
    if (options.collate) syntax |= collate;
    if (options.optimize) syntax |= optimize;
    if (options.lines == LineRule::lineBreaks) syntax |= multiline;
    Regex regex;
    // The locale is set before assign: imbue on a basic_regex leaves it matching nothing, so
    // imbuing after assign would drop the compiled expression.
    regex.imbue(std::locale::classic());
    // Throws std::regex_error on a bad expression, which askLibstdcxx reports as invalid.
    regex.assign(expression, syntax);
    return regex;
}

std::regex_constants::match_flag_type libraryFlags(const MatchFlags& flags) {
    using namespace std::regex_constants;
    // With no flag set the result is plain match_default.
    match_flag_type library = match_default;
    if (flags.notBol) library |= match_not_bol;
    if (flags.notEol) library |= match_not_eol;
    if (flags.notBow) library |= match_not_bow;
    if (flags.notEow) library |= match_not_eow;
    if (flags.any) library |= match_any;
    if (flags.notNull) library |= match_not_null;
    if (flags.continuous) library |= match_continuous;
    if (flags.prevAvail) library |= match_prev_avail;
    return library;
}

std::regex_constants::match_flag_type formatFlags(const FormatFlags& flags, bool firstOnly) {
    using namespace std::regex_constants;
    match_flag_type format = format_default;
    if (flags.sed) format |= format_sed;
    if (flags.noCopy) format |= format_no_copy;
    // format_first_only comes from either the request's own format flags or the replaceFirst task.
    if (flags.firstOnly || firstOnly) format |= format_first_only;
    return format;
}

GroupSpans spansOf(const Match& match, const wchar_t* begin) {
    GroupSpans spans;
    spans.reserve(match.size());
    for (const auto& group : match) {
        // Offsets come from the pointer under each iterator, e.g. group "bc" in text "abc" gives
        // {1, 3}; a group that took no part keeps its slot as nullopt, so the spans line up with
        // group numbers.
        spans.push_back(group.matched ? std::optional(GroupSpan{static_cast<std::size_t>(group.first.base() - begin),
                                                                static_cast<std::size_t>(group.second.base() - begin)})
                                      : std::nullopt);
    }
    return spans;
}

// The text from std::regex_replace itself (its copying of the text between
// matches is its own); the replacements counted by its iterator first. Each
// pass has the whole limit: the library alone makes only the second.
void replaceAsLibraryDoes(const Regex& regex, const LibraryRequest& request, const MeteredIterator& first,
                          const MeteredIterator& last, WorkMeter& meter, LibraryAnswer& answer) {
    using Iterator = std::regex_iterator<MeteredIterator>;
    const auto flags = libraryFlags(request.flags);
    const auto format = formatFlags(request.formatFlags, request.task == LibraryTask::replaceFirst);
    for (Iterator match(first, last, regex, flags), end; match != end && !meter.stopped; ++match) {
        ++answer.count;
        // With format_first_only the count stops at 1, as regex_replace then replaces only one
        // match.
        if ((format & std::regex_constants::format_first_only) != 0) break;
    }
    // A stop in the counting pass skips the replacement and leaves answer.steps unset.
    if (meter.stopped) return;
    answer.steps = meter.stepsTaken();
    // The second pass gets the whole limit again; the first pass's steps stay in answer.steps, and
    // runMetered's result for this pass is added to them.
    meter.restart(meter.stepLimit);
    std::regex_replace(std::back_inserter(answer.replaced), first, last, regex, request.format, flags | format);
}

void run(const LibraryRequest& request, const Regex& regex, WorkMeter& meter, LibraryAnswer& answer) {
    const wchar_t* begin = request.text.data();
    const MeteredIterator first(begin, &meter);
    const MeteredIterator last(begin + request.text.size(), &meter);
    const auto flags = libraryFlags(request.flags);
    switch (request.task) {
    case LibraryTask::match: {
        Match match;
        if (engineRun([&] { return std::regex_match(first, last, match, regex, flags); }) && !meter.stopped) {
            answer.groups = spansOf(match, begin);
        }
        // A successful regex_match always has group 0, so empty groups means no match or a stopped
        // one.
        answer.status = answer.groups.empty() ? LibraryStatus::noMatch : LibraryStatus::matched;
        return;
    }
    case LibraryTask::search:
        engineRun([&] {
            using Iterator = std::regex_iterator<MeteredIterator>;
            for (Iterator match(first, last, regex, flags), end; match != end && !meter.stopped; ++match) {
                // count keeps growing past the cap: with 10,001 matches, count is 10,001 and
                // matches holds 10,000 entries.
                if (answer.count++ < listedLibraryMatches) answer.matches.push_back(spansOf(*match, begin));
            }
            return true;
        });
        break;
    case LibraryTask::replace:
    case LibraryTask::replaceFirst:
        engineRun([&] {
            replaceAsLibraryDoes(regex, request, first, last, meter, answer);
            return true;
        });
        break;
    }
    // For search and both replace tasks, any counted match makes the status matched.
    answer.status = answer.count > 0 ? LibraryStatus::matched : LibraryStatus::noMatch;
}

}  // namespace

LibraryAnswer askLibstdcxx(const LibraryRequest& request, const MatchLimits& limits) {
    LibraryAnswer answer;
    try {
        // A replacement's first pass has put its steps into the answer already.
        answer.steps += runMetered(limits, charactersToMatch(request.expression.size(), request.text.size()),
                                  [&](WorkMeter& meter) {
                                      answer = {};
                                      Regex regex;
                                      try {
                                          regex = compileAsTyped(request.expression, request.syntax);
                                      } catch (const std::regex_error& e) {
                                          answer.status = LibraryStatus::invalid;
                                          // The library's code is cast straight into PatternError,
                                          // which counts codes in the error enumeration's order
                                          // from 0.
                                          answer.error = static_cast<PatternError>(e.code());
                                          return;
                                      }
                                      try {
                                          run(request, regex, meter, answer);
                                      } catch (const std::regex_error& e) {
                                          // Matches or counts found before the throw are dropped;
                                          // only the status and code remain.
                                          answer = {};
                                          answer.status = LibraryStatus::thrown;
                                          answer.error = static_cast<PatternError>(e.code());
                                      }
                                  });
    } catch (const RegexError& e) {
        // A stop: what was found before it is no answer.
        answer = {};
        answer.status = LibraryStatus::stopped;
        answer.error = e.code();
        // The steps come from the error, so the answer still shows what the stopped run cost.
        answer.steps = e.steps();
    }
    return answer;
}

}  // namespace tarnwick
