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
Regex compileAsTyped(const WideText& expression) {
    Regex regex;
    regex.imbue(std::locale::classic());
    regex.assign(expression, std::regex_constants::ECMAScript);
    return regex;
}

GroupSpans spansOf(const Match& match, const wchar_t* begin) {
    GroupSpans spans;
    spans.reserve(match.size());
    for (const auto& group : match) {
        spans.push_back(group.matched ? std::optional(GroupSpan{static_cast<std::size_t>(group.first.base() - begin),
                                                                static_cast<std::size_t>(group.second.base() - begin)})
                                      : std::nullopt);
    }
    return spans;
}

// The text from std::regex_replace itself (its copying of the text between
// matches is its own); the replacements counted by its iterator.
void replaceAsLibraryDoes(const Regex& regex, const WideText& format, bool firstOnly, const MeteredIterator& first,
                          const MeteredIterator& last, const WorkMeter& meter, LibraryAnswer& answer) {
    using Iterator = std::regex_iterator<MeteredIterator>;
    for (Iterator match(first, last, regex), end; match != end && !meter.stopped; ++match) {
        ++answer.count;
        if (firstOnly) break;
    }
    if (meter.stopped) return;
    const auto flags = firstOnly ? std::regex_constants::format_first_only : std::regex_constants::format_default;
    std::regex_replace(std::back_inserter(answer.replaced), first, last, regex, format, flags);
}

void run(const LibraryRequest& request, const Regex& regex, WorkMeter& meter, LibraryAnswer& answer) {
    const wchar_t* begin = request.text.data();
    const MeteredIterator first(begin, &meter);
    const MeteredIterator last(begin + request.text.size(), &meter);
    switch (request.task) {
    case LibraryTask::match: {
        Match match;
        if (engineRun([&] { return std::regex_match(first, last, match, regex); }) && !meter.stopped) {
            answer.groups = spansOf(match, begin);
        }
        answer.status = answer.groups.empty() ? LibraryStatus::noMatch : LibraryStatus::matched;
        return;
    }
    case LibraryTask::search:
        engineRun([&] {
            using Iterator = std::regex_iterator<MeteredIterator>;
            for (Iterator match(first, last, regex), end; match != end && !meter.stopped; ++match) {
                if (answer.count++ < listedLibraryMatches) answer.matches.push_back(spansOf(*match, begin));
            }
            return true;
        });
        break;
    case LibraryTask::replace:
    case LibraryTask::replaceFirst:
        engineRun([&] {
            replaceAsLibraryDoes(regex, request.format, request.task == LibraryTask::replaceFirst, first, last, meter,
                                 answer);
            return true;
        });
        break;
    }
    answer.status = answer.count > 0 ? LibraryStatus::matched : LibraryStatus::noMatch;
}

}  // namespace

LibraryAnswer askLibstdcxx(const LibraryRequest& request, const MatchLimits& limits) {
    LibraryAnswer answer;
    try {
        answer.steps = runMetered(limits, charactersToMatch(request.expression.size(), request.text.size()),
                                  [&](WorkMeter& meter) {
                                      answer = {};
                                      Regex regex;
                                      try {
                                          regex = compileAsTyped(request.expression);
                                      } catch (const std::regex_error& e) {
                                          answer.status = LibraryStatus::invalid;
                                          answer.error = static_cast<PatternError>(e.code());
                                          return;
                                      }
                                      try {
                                          run(request, regex, meter, answer);
                                      } catch (const std::regex_error& e) {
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
        answer.steps = e.steps();
    }
    return answer;
}

}  // namespace tarnwick
