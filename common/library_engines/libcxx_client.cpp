/*
 * Runs a request through the libc++ std::regex engine in a separately loaded shared library and
 * turns its answer into a LibraryAnswer. The library is looked for once, on the first call to
 * engine(): candidates are tried in order until one exports both entry points and reports the
 * expected ABI, and the reason for the last failure is kept. askLibcxx packs the request into the
 * C structure, with syntax and flag bits and callbacks whose context is a Collected. It runs the
 * call, rethrows any exception a callback caught, maps the status, and clears what does not belong
 * to the task or to a failed run.
 */
#include "libcxx_client.h"

#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <string>

#include "language/translation.h"
#include "libcxx_engine_api.h"
#include "shared_library.h"

namespace tarnwick::common {
namespace {

using AbiFunction = int (*)();
using RunFunction = void (*)(const tarnwick_libcxx_request*, tarnwick_libcxx_answer*);

// library keeps the shared library loaded for as long as the Engine lives, so run stays callable.
// A null run means there is no engine, and why then says why.
struct Engine {
    std::unique_ptr<SharedLibrary> library;
    RunFunction run = nullptr;
    std::string why;  // why there is none
};

// The places tried, in order.
std::vector<std::string> candidates() {
    std::vector<std::string> places;
    // A variable that is set but empty counts as unset.
    if (const char* chosen = std::getenv("TARNWICK_LIBCXX_ENGINE"); chosen != nullptr && *chosen != '\0') {
        places.emplace_back(chosen);
        return places;  // a test's choice, or a user's: nothing else is tried
    }
    if (const std::string folder = engineLibraryFolder(); !folder.empty()) {
        places.push_back(folder + "/" + libcxxEngineFile);
    }
#if defined(TARNWICK_LIBCXX_BUILD_PATH)
    places.emplace_back(TARNWICK_LIBCXX_BUILD_PATH);
#endif
    return places;
}

Engine load() {
    Engine engine;
    const std::vector<std::string> places = candidates();
    if (places.empty()) {
        engine.why = tr("this build has no libc++ engine");
        return engine;
    }
    // Each failed place overwrites why, so where every place fails the reason reported is the last
    // place's.
    for (const std::string& place : places) {
        std::string error;
        std::unique_ptr<SharedLibrary> library = loadSharedLibrary(place, error);
        if (!library) {
            engine.why = error;
            continue;
        }
        const auto abi = reinterpret_cast<AbiFunction>(library->symbol("tarnwick_libcxx_abi"));
        const auto run = reinterpret_cast<RunFunction>(library->symbol("tarnwick_libcxx_run"));
        if (abi == nullptr || run == nullptr) {
            engine.why = trFormat("{1} is no libc++ engine library", {place});
            continue;
        }
        if (abi() != TARNWICK_LIBCXX_ABI) {
            engine.why = trFormat("{1} is of another version", {place});
            continue;
        }
        engine.library = std::move(library);
        engine.run = run;
        // Cleared so that a success after earlier failures carries no reason.
        engine.why.clear();
        return engine;
    }
    return engine;
}

const Engine& engine() {
    // A function-local static: load runs once, on first use, with initialization made thread-safe
    // by the language. Every later call shares its outcome, a failure included.
    static const Engine loaded = load();
    return loaded;
}

// What the library's callbacks fill in, and what went wrong in them: no
// exception crosses the library's frames, which another runtime built.
struct Collected {
    // Both pointers refer to askLibcxx's locals and are valid only during the run.
    const MatchLimits* limits;
    LibraryAnswer* answer;
    std::size_t textLength;
    // Counts every match the library reports, including those not stored.
    std::size_t reported = 0;
    std::exception_ptr failure;
};

// A span outside the text is a fault of the library's or ours, never a span.
GroupSpans spansOf(const std::int64_t* spans, std::size_t groups, std::size_t textLength) {
    GroupSpans result;
    result.reserve(groups);
    for (std::size_t i = 0; i < groups; ++i) {
        const std::int64_t begin = spans[2 * i];
        const std::int64_t end = spans[2 * i + 1];
        // A negative begin, or an end before its begin, marks a group that took no part: (-1, -1)
        // becomes nullopt. An end past the text length throws, and taking catches the exception.
        if (begin < 0 || end < begin) {
            result.push_back(std::nullopt);
            continue;
        }
        if (static_cast<std::uint64_t>(end) > textLength) throw SpanOutsideText();
        result.push_back(GroupSpan{static_cast<std::size_t>(begin), static_cast<std::size_t>(end)});
    }
    return result;
}

extern "C" int isCancelled(void* context) {
    const std::atomic<bool>* cancel = static_cast<Collected*>(context)->limits->cancel;
    // With no cancel flag, the run is never cancelled.
    return cancel != nullptr && cancel->load(std::memory_order_relaxed) ? 1 : 0;
}

// Each callback keeps what it could not take and says so: the run ends, and
// the failure is thrown again on this side.
template <class Take>
int taking(void* context, Take&& take) noexcept {
    // Nothing escapes this function: the exception is stored, and returning 1 tells the library to
    // stop.
    auto& collected = *static_cast<Collected*>(context);
    try {
        take(collected);
        return 0;
    } catch (...) {
        collected.failure = std::current_exception();
        return 1;
    }
}

extern "C" int onFound(void* context, const std::int64_t* spans, std::size_t groups) {
    return taking(context, [&](Collected& collected) {
        LibraryAnswer& answer = *collected.answer;
        const std::size_t length = collected.textLength;
        // Groups are taken only from the first match reported. For a match task that is the whole
        // answer; the spans of every match also go into matches, up to listedLibraryMatches.
        if (answer.groups.empty() && collected.reported == 0 && answer.matches.empty()) {
            answer.groups = spansOf(spans, groups, length);
        }
        if (collected.reported++ < listedLibraryMatches) answer.matches.push_back(spansOf(spans, groups, length));
    });
}

extern "C" int onReplaced(void* context, const wchar_t* text, std::size_t length) {
    // The text is copied, since the pointer belongs to the library.
    return taking(context, [&](Collected& collected) { collected.answer->replaced.assign(text, length); });
}

int syntaxBits(const SyntaxOptions& options) {
    int bits = 0;
    if (options.icase) bits |= TARNWICK_LIBCXX_ICASE;
    if (options.nosubs) bits |= TARNWICK_LIBCXX_NOSUBS;
    if (options.collate) bits |= TARNWICK_LIBCXX_COLLATE;
    if (options.optimize) bits |= TARNWICK_LIBCXX_OPTIMIZE;
    // Only lineBreaks sends the multiline bit; lineFeeds sends none.
    if (options.lines == LineRule::lineBreaks) bits |= TARNWICK_LIBCXX_MULTILINE;
    return bits;
}

// firstOnly has no bit here; it is carried by the replaceFirst task.
int flagBits(const MatchFlags& flags, const FormatFlags& format) {
    int bits = 0;
    if (flags.notBol) bits |= TARNWICK_LIBCXX_NOT_BOL;
    if (flags.notEol) bits |= TARNWICK_LIBCXX_NOT_EOL;
    if (flags.notBow) bits |= TARNWICK_LIBCXX_NOT_BOW;
    if (flags.notEow) bits |= TARNWICK_LIBCXX_NOT_EOW;
    if (flags.any) bits |= TARNWICK_LIBCXX_ANY;
    if (flags.notNull) bits |= TARNWICK_LIBCXX_NOT_NULL;
    if (flags.continuous) bits |= TARNWICK_LIBCXX_CONTINUOUS;
    if (flags.prevAvail) bits |= TARNWICK_LIBCXX_PREV_AVAIL;
    if (format.sed) bits |= TARNWICK_LIBCXX_FORMAT_SED;
    if (format.noCopy) bits |= TARNWICK_LIBCXX_FORMAT_NO_COPY;
    return bits;
}

int taskOf(LibraryTask task) {
    switch (task) {
    case LibraryTask::match: return TARNWICK_LIBCXX_MATCH;
    case LibraryTask::search: return TARNWICK_LIBCXX_SEARCH;
    case LibraryTask::replace: return TARNWICK_LIBCXX_REPLACE;
    case LibraryTask::replaceFirst: return TARNWICK_LIBCXX_REPLACE_FIRST;
    }
    // Not reached for the four tasks; it falls back to match.
    return TARNWICK_LIBCXX_MATCH;
}

// Each state libc++ makes copies every group and loop counter: it costs
// some sixteen of our engine's steps, and this many held at once take a few
// hundred megabytes.
constexpr std::uint64_t stepsPerState = 16;
// Passed as live_limit: the most states the library may hold at once.
constexpr std::uint64_t liveStatesLimit = 1'000'000;

// The library's parser recurses once per nesting of the expression.
constexpr std::size_t longExpression = 1024;

}  // namespace

LibraryAnswer askLibcxx(const LibraryRequest& request, const MatchLimits& limits) {
    LibraryAnswer answer;
    const Engine& loaded = engine();
    if (loaded.run == nullptr) {
        answer.why = loaded.why;
        return answer;
    }
    Collected collected{&limits, &answer, request.text.size(), 0, nullptr};
    tarnwick_libcxx_request call{};
    // A replace request with firstOnly becomes the replaceFirst task.
    call.task = taskOf(request.formatFlags.firstOnly && request.task == LibraryTask::replace ? LibraryTask::replaceFirst
                                                                                              : request.task);
    call.syntax = syntaxBits(request.syntax);
    call.flags = flagBits(request.flags, request.formatFlags);
    call.expression = request.expression.data();
    call.expression_length = request.expression.size();
    call.text = request.text.data();
    call.text_length = request.text.size();
    call.format = request.format.data();
    call.format_length = request.format.size();
    // The step budget is converted to states: 1,600,000 steps allow 100,000 states, and the count
    // the library returns is multiplied back by 16 into answer.steps.
    call.step_limit = limits.steps / stepsPerState;
    call.live_limit = liveStatesLimit;
    call.cancelled = isCancelled;
    call.found = onFound;
    call.replaced = onReplaced;
    call.context = &collected;
    tarnwick_libcxx_answer result{};
    const auto run = [&] { loaded.run(&call, &result); };
    // Expressions longer than 1024 characters run on the matching stack, because the library's
    // parser recurses once per nesting.
    if (request.expression.size() > longExpression) {
        onMatchingStack(run);
    } else {
        run();
    }
    // A callback's failure is rethrown before the result is read, so a partly filled answer is
    // never returned.
    if (collected.failure) std::rethrow_exception(collected.failure);
    answer.steps = result.steps * stepsPerState;
    answer.count = static_cast<std::size_t>(result.count);
    switch (result.status) {
    case TARNWICK_LIBCXX_MATCHED: answer.status = LibraryStatus::matched; break;
    case TARNWICK_LIBCXX_NO_MATCH: answer.status = LibraryStatus::noMatch; break;
    case TARNWICK_LIBCXX_INVALID: answer.status = LibraryStatus::invalid; break;
    case TARNWICK_LIBCXX_THROWN: answer.status = LibraryStatus::thrown; break;
    case TARNWICK_LIBCXX_STOPPED: answer.status = LibraryStatus::stopped; break;
    // Cancellation becomes MatchCancelled instead of an answer.
    case TARNWICK_LIBCXX_CANCELLED: throw MatchCancelled();
    default:
        // An unknown status discards everything collected and keeps only a reason.
        answer = {};
        answer.why = tr("the libc++ engine failed (out of memory?)");
        return answer;
    }
    // An invalid, thrown or stopped run keeps only its error code; the groups, matches, replaced
    // text and count are dropped.
    if (answer.status != LibraryStatus::matched && answer.status != LibraryStatus::noMatch) {
        answer.error = static_cast<PatternError>(result.code);
        answer.groups.clear();
        answer.matches.clear();
        answer.replaced.clear();
        answer.count = 0;
    }
    // A match task keeps only its groups; search and replace tasks keep matches and count.
    if (request.task != LibraryTask::match) answer.groups.clear();
    if (request.task == LibraryTask::match) {
        answer.matches.clear();
        answer.count = 0;  // counted for a search and a replacement only
    }
    return answer;
}

}  // namespace tarnwick::common
