#pragma once
// The text the benchmarks type into the window: Japanese and ASCII lines with
// CR LF ends, cut to `bytes` of code page 932.

#include <cstddef>

#include "text/text_conversion.h"
#include "text/text_types.h"

namespace tarnwick::bench {

inline NarrowText windowText(std::size_t bytes) {
    const NarrowText line = utf8ToCodePage932("東京都千代田区1-2-3 Tarnwick テスト行 12345。\r\n");
    NarrowText text;
    while (text.size() + line.size() <= bytes) text += line;
    text.append(bytes - text.size(), 'x');
    return text;
}

}  // namespace tarnwick::bench
