#pragma once
// What our evaluation is measured against besides the plain pipeline:
// PCRE2-16 with its JIT, for the record.

#include <string>

#include "plain_pipeline.h"
#include "text/text_types.h"

namespace tarnwick::bench {

// The Result text by PCRE2-16 with JIT, matching the whole joined text.
class Pcre2Pipeline {
public:
    explicit Pcre2Pipeline(const std::string& utf8Expression);
    ~Pcre2Pipeline();
    Pcre2Pipeline(const Pcre2Pipeline&) = delete;
    Pcre2Pipeline& operator=(const Pcre2Pipeline&) = delete;

    NarrowText evaluate(const NarrowText& text) const;

private:
    struct Handles;
    Handles* handles_;
};

}  // namespace tarnwick::bench
