/* The plain C interface of the libc++ engine library: Clang's libc++ cannot
 * share a process's std with GCC's libstdc++, so its std::wregex is built
 * into a library of its own (libc++ linked in and hidden) and reached
 * through this interface alone. Characters are wchar_t of the platform. */
#ifndef TARNWICK_LIBCXX_ENGINE_API_H
#define TARNWICK_LIBCXX_ENGINE_API_H

#include <stddef.h>
#include <stdint.h>
#include <wchar.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Changes whenever the structures below do; a library of another version is not used. */
#define TARNWICK_LIBCXX_ABI 3

enum tarnwick_libcxx_task {
    TARNWICK_LIBCXX_MATCH = 0,         /* std::regex_match on the whole text */
    TARNWICK_LIBCXX_SEARCH = 1,        /* every match of a std::regex_iterator loop */
    TARNWICK_LIBCXX_REPLACE = 2,       /* std::regex_replace */
    TARNWICK_LIBCXX_REPLACE_FIRST = 3  /* the same with format_first_only */
};

enum tarnwick_libcxx_status {
    TARNWICK_LIBCXX_MATCHED = 0,
    TARNWICK_LIBCXX_NO_MATCH = 1,
    TARNWICK_LIBCXX_INVALID = 2,   /* the constructor threw; code says what */
    TARNWICK_LIBCXX_THROWN = 3,    /* the match threw (libc++'s own complexity bound); code says what */
    TARNWICK_LIBCXX_STOPPED = 4,   /* step_limit (code 11) or live_limit (code 12) reached */
    TARNWICK_LIBCXX_CANCELLED = 5, /* cancelled() said so */
    TARNWICK_LIBCXX_FAILED = 6     /* anything else, out of memory included, or a callback failed */
};

/* The program's options, one bit each (not libc++'s own values). */
enum tarnwick_libcxx_syntax {
    TARNWICK_LIBCXX_ICASE = 1,
    TARNWICK_LIBCXX_NOSUBS = 2,
    TARNWICK_LIBCXX_COLLATE = 4,
    TARNWICK_LIBCXX_OPTIMIZE = 8,
    TARNWICK_LIBCXX_MULTILINE = 16
};
enum tarnwick_libcxx_flags {
    TARNWICK_LIBCXX_NOT_BOL = 1,
    TARNWICK_LIBCXX_NOT_EOL = 2,
    TARNWICK_LIBCXX_NOT_BOW = 4,
    TARNWICK_LIBCXX_NOT_EOW = 8,
    TARNWICK_LIBCXX_ANY = 16,
    TARNWICK_LIBCXX_NOT_NULL = 32,
    TARNWICK_LIBCXX_CONTINUOUS = 64,
    TARNWICK_LIBCXX_PREV_AVAIL = 128,
    TARNWICK_LIBCXX_FORMAT_SED = 256,
    TARNWICK_LIBCXX_FORMAT_NO_COPY = 512
};

typedef struct tarnwick_libcxx_request {
    int task; /* enum tarnwick_libcxx_task */
    int syntax; /* enum tarnwick_libcxx_syntax, or'ed */
    int flags;  /* enum tarnwick_libcxx_flags, or'ed; with match_prev_avail, text[-1] is read */
    const wchar_t* expression;
    size_t expression_length;
    const wchar_t* text;
    size_t text_length;
    const wchar_t* format; /* replace only */
    size_t format_length;
    /* The engine's states: how many it may try in all, how many it may hold at once. */
    uint64_t step_limit;
    uint64_t live_limit;
    /* Asked every few hundred steps; nonzero ends the run as cancelled. May be null. */
    int (*cancelled)(void* context);
    /* Match and search: each match's groups, group 0 first, as begin and end
     * in characters of the text, -1 for a group that took no part. */
    int (*found)(void* context, const int64_t* spans, size_t groups);
    /* Replace: the replaced text, once. */
    int (*replaced)(void* context, const wchar_t* text, size_t length);
    /* The callbacks throw nothing; one that fails (the host ran out of
     * memory) returns nonzero, and the run ends as failed. */
    void* context;
} tarnwick_libcxx_request;

typedef struct tarnwick_libcxx_answer {
    int status; /* enum tarnwick_libcxx_status */
    /* Invalid, thrown and stopped: the error's place in the standard's
     * enumeration counted from 0 (error_collate 0 ... error_stack 12; 13 for
     * libc++'s own codes), not libc++'s numbers, which count from 1. */
    int code;
    uint64_t steps;
    uint64_t count; /* search and replace: the matches */
} tarnwick_libcxx_answer;

int tarnwick_libcxx_abi(void);
void tarnwick_libcxx_run(const tarnwick_libcxx_request* request, tarnwick_libcxx_answer* answer);

#ifdef __cplusplus
}
#endif

#endif
