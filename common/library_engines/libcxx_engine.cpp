// libc++'s std::wregex behind the C interface of libcxx_engine_api.h. Built
// with clang++ -stdlib=libc++, libc++ linked in and hidden, so that it never
// meets the host's libstdc++.
//
// libc++ copies a text into a string of its own before it searches, so the
// metered iterator our own engine reads through would count nothing here.
// What it cannot avoid is its own backtracking: every path it tries is a
// state pushed onto a vector, in the look-aheads' nested matchers too. That
// vector's allocator is where the work is counted and bounded: one step per
// state made, the states alive at once against a second limit (each holds a
// copy of every group), the cancel flag asked every few hundred steps. A
// state the vector only moves into a larger buffer is no new state, and the
// old one it leaves is no state gone: moving a vector's states never stops
// the run.
//
// The state type is libc++'s own (std::__state), read as libc++ 14 defines
// it (<regex>, __match_at_start_ecma); another version is not counted on
// trust: the library is then not built, and the program says "libc++ not
// available".

#include <cstdint>
#include <exception>
#include <iterator>
#include <locale>
#include <new>
#include <regex>
#include <string>
#include <vector>

#include "libcxx_engine_api.h"

#if !defined(_LIBCPP_VERSION) || _LIBCPP_VERSION < 14000 || _LIBCPP_VERSION >= 15000
#error "the states are counted as libc++ 14 makes them"
#endif

namespace tarnwick_libcxx {

struct Stop {
    int status;
    int code;
};

// A buffer of states that the allocator gave out.
struct Buffer {
    const char* begin;
    const char* end;
    bool left = false;  // its states were moved to a larger buffer
};

struct Meter {
    const tarnwick_libcxx_request* request;
    std::uint64_t steps = 0;
    std::uint64_t live = 0;
    std::uint32_t untilAsk = askInterval;
    std::vector<Buffer> buffers;  // one per vector of states alive: the matcher's and each look-ahead's
    static constexpr std::uint32_t askInterval = 256;

    void made() {
        if (++steps > request->step_limit) throw Stop{TARNWICK_LIBCXX_STOPPED, 11};
        if (++live > request->live_limit) throw Stop{TARNWICK_LIBCXX_STOPPED, 12};
        if (--untilAsk == 0) {
            untilAsk = askInterval;
            if (request->cancelled != nullptr && request->cancelled(request->context) != 0) {
                throw Stop{TARNWICK_LIBCXX_CANCELLED, 0};
            }
        }
    }
    Buffer* bufferOf(const void* p) {
        const char* at = static_cast<const char*>(p);
        for (Buffer& buffer : buffers) {
            if (at >= buffer.begin && at < buffer.end) return &buffer;
        }
        return nullptr;
    }
    // A state made at `to` from the one at `from`: moved between two buffers, or new.
    bool moved(const void* from, const void* to) {
        Buffer* source = bufferOf(from);
        if (source == nullptr || source == bufferOf(to)) return false;
        source->left = true;
        return true;
    }
};

thread_local Meter* running = nullptr;

}  // namespace tarnwick_libcxx

_LIBCPP_BEGIN_NAMESPACE_STD

// The engine's states are made and dropped here, one by one.
template <>
class allocator<__state<wchar_t>> {
public:
    using value_type = __state<wchar_t>;
    using size_type = size_t;
    using difference_type = ptrdiff_t;
    using propagate_on_container_move_assignment = true_type;
    using is_always_equal = true_type;

    allocator() noexcept = default;
    template <class Other>
    allocator(const allocator<Other>&) noexcept {}

    value_type* allocate(size_t n) {
        auto* p = static_cast<value_type*>(::operator new(n * sizeof(value_type)));
        if (auto* meter = tarnwick_libcxx::running) {
            const char* begin = reinterpret_cast<const char*>(p);
            try {
                meter->buffers.push_back({begin, begin + n * sizeof(value_type)});
            } catch (...) {
                ::operator delete(p);
                throw;
            }
        }
        return p;
    }
    void deallocate(value_type* p, size_t) noexcept {
        if (auto* meter = tarnwick_libcxx::running) {
            for (auto buffer = meter->buffers.begin(); buffer != meter->buffers.end(); ++buffer) {
                if (buffer->begin == reinterpret_cast<const char*>(p)) {
                    meter->buffers.erase(buffer);
                    break;
                }
            }
        }
        ::operator delete(p);
    }

    // Counted before the state is made: a stop leaves nothing half made.
    template <class... Args>
    void construct(value_type* p, Args&&... args) {
        if (auto* meter = tarnwick_libcxx::running) {
            if (!movedHere(*meter, p, args...)) meter->made();
        }
        ::new (static_cast<void*>(p)) value_type(std::forward<Args>(args)...);
    }
    void destroy(value_type* p) noexcept {
        p->~value_type();
        if (auto* meter = tarnwick_libcxx::running) {
            const tarnwick_libcxx::Buffer* buffer = meter->bufferOf(p);
            if (buffer == nullptr || !buffer->left) --meter->live;
        }
    }

    friend bool operator==(const allocator&, const allocator&) noexcept { return true; }
    friend bool operator!=(const allocator&, const allocator&) noexcept { return false; }

private:
    // A state taken from another buffer of states: the vector growing.
    static bool movedHere(tarnwick_libcxx::Meter& meter, value_type* p, const value_type& from) {
        return meter.moved(&from, p);
    }
    template <class... Args>
    static bool movedHere(tarnwick_libcxx::Meter&, value_type*, const Args&...) {
        return false;
    }
};

_LIBCPP_END_NAMESPACE_STD

namespace tarnwick_libcxx {
namespace {

using Regex = std::basic_regex<wchar_t>;
using Match = std::match_results<const wchar_t*>;

// libc++ counts its codes from 1; the interface counts them as the standard lists them, from 0.
int codeOf(const std::regex_error& e) {
    const int code = static_cast<int>(e.code()) - 1;
    return code >= 0 && code <= 12 ? code : 13;
}

// The host's callbacks say whether it took what it was given; one that failed ends the run.
void report(const tarnwick_libcxx_request& request, const Match& match, const wchar_t* begin) {
    if (request.found == nullptr) return;
    std::vector<std::int64_t> spans;
    spans.reserve(match.size() * 2);
    for (const auto& group : match) {
        spans.push_back(group.matched ? group.first - begin : -1);
        spans.push_back(group.matched ? group.second - begin : -1);
    }
    if (request.found(request.context, spans.data(), match.size()) != 0) throw Stop{TARNWICK_LIBCXX_FAILED, 0};
}

std::regex_constants::syntax_option_type syntaxOf(int syntax) {
    using namespace std::regex_constants;
    syntax_option_type options = ECMAScript;
    if ((syntax & TARNWICK_LIBCXX_ICASE) != 0) options |= icase;
    if ((syntax & TARNWICK_LIBCXX_NOSUBS) != 0) options |= nosubs;
    if ((syntax & TARNWICK_LIBCXX_COLLATE) != 0) options |= collate;
    if ((syntax & TARNWICK_LIBCXX_OPTIMIZE) != 0) options |= optimize;
    if ((syntax & TARNWICK_LIBCXX_MULTILINE) != 0) options |= multiline;
    return options;
}

std::regex_constants::match_flag_type flagsOf(int flags) {
    using namespace std::regex_constants;
    match_flag_type match = match_default;
    if ((flags & TARNWICK_LIBCXX_NOT_BOL) != 0) match |= match_not_bol;
    if ((flags & TARNWICK_LIBCXX_NOT_EOL) != 0) match |= match_not_eol;
    if ((flags & TARNWICK_LIBCXX_NOT_BOW) != 0) match |= match_not_bow;
    if ((flags & TARNWICK_LIBCXX_NOT_EOW) != 0) match |= match_not_eow;
    if ((flags & TARNWICK_LIBCXX_ANY) != 0) match |= match_any;
    if ((flags & TARNWICK_LIBCXX_NOT_NULL) != 0) match |= match_not_null;
    if ((flags & TARNWICK_LIBCXX_CONTINUOUS) != 0) match |= match_continuous;
    if ((flags & TARNWICK_LIBCXX_PREV_AVAIL) != 0) match |= match_prev_avail;
    if ((flags & TARNWICK_LIBCXX_FORMAT_SED) != 0) match |= format_sed;
    if ((flags & TARNWICK_LIBCXX_FORMAT_NO_COPY) != 0) match |= format_no_copy;
    return match;
}

void run(const tarnwick_libcxx_request& request, const Regex& regex, Meter& meter, tarnwick_libcxx_answer& answer) {
    const wchar_t* begin = request.text;
    const wchar_t* end = begin + request.text_length;
    const auto flags = flagsOf(request.flags);
    using Iterator = std::regex_iterator<const wchar_t*>;
    switch (request.task) {
    case TARNWICK_LIBCXX_MATCH: {
        Match match;
        answer.count = std::regex_match(begin, end, match, regex, flags) ? 1 : 0;
        if (answer.count != 0) report(request, match, begin);
        break;
    }
    case TARNWICK_LIBCXX_SEARCH:
        for (Iterator match(begin, end, regex, flags), last; match != last; ++match) {
            ++answer.count;
            report(request, *match, begin);
        }
        break;
    default: {
        // The text from std::regex_replace itself (its copying of the text
        // between matches is its own); the replacements counted by its
        // iterator first. Each pass gets the whole limit: the library alone
        // makes only the second.
        const bool firstOnly = request.task == TARNWICK_LIBCXX_REPLACE_FIRST;
        for (Iterator match(begin, end, regex, flags), last; match != last; ++match) {
            ++answer.count;
            if (firstOnly) break;
        }
        answer.steps = meter.steps;
        meter.steps = 0;
        const std::wstring format(request.format, request.format_length);
        std::wstring replaced;
        std::regex_replace(std::back_inserter(replaced), begin, end, regex, format,
                           firstOnly ? flags | std::regex_constants::format_first_only : flags);
        if (request.replaced != nullptr && request.replaced(request.context, replaced.data(), replaced.size()) != 0) {
            throw Stop{TARNWICK_LIBCXX_FAILED, 0};
        }
        break;
    }
    }
    answer.status = answer.count > 0 ? TARNWICK_LIBCXX_MATCHED : TARNWICK_LIBCXX_NO_MATCH;
}

}  // namespace
}  // namespace tarnwick_libcxx

extern "C" {

__attribute__((visibility("default"))) int tarnwick_libcxx_abi(void) { return TARNWICK_LIBCXX_ABI; }

// Nothing is thrown past this function: every failure is a status.
__attribute__((visibility("default"))) void tarnwick_libcxx_run(const tarnwick_libcxx_request* request,
                                                                tarnwick_libcxx_answer* answer) {
    using namespace tarnwick_libcxx;
    if (answer == nullptr) return;
    *answer = {TARNWICK_LIBCXX_FAILED, 0, 0, 0};
    if (request == nullptr) return;
    Meter meter{request, 0, 0, Meter::askInterval, {}};
    struct Running {
        explicit Running(Meter* meter) { running = meter; }
        ~Running() { running = nullptr; }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
    } on(&meter);
    try {
        Regex regex;
        try {
            // A program that never sets a global locale has the classic one; so does its regex.
            regex.imbue(std::locale::classic());
            regex.assign(request->expression, request->expression + request->expression_length,
                         syntaxOf(request->syntax));
        } catch (const std::regex_error& e) {
            *answer = {TARNWICK_LIBCXX_INVALID, codeOf(e), meter.steps, 0};
            return;
        }
        try {
            run(*request, regex, meter, *answer);
        } catch (const std::regex_error& e) {
            *answer = {TARNWICK_LIBCXX_THROWN, codeOf(e), answer->steps + meter.steps, 0};
            return;
        }
    } catch (const Stop& stop) {
        *answer = {stop.status, stop.code, answer->steps + meter.steps, 0};
        return;
    } catch (...) {
        *answer = {TARNWICK_LIBCXX_FAILED, 0, answer->steps + meter.steps, 0};
        return;
    }
    answer->steps += meter.steps;
}

}  // extern "C"
