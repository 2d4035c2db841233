#pragma once
// Private to the text stage: each platform's own conversion of code page 932
// (code_page_iconv.cpp, code_page_windows.cpp), with code_page.h's rules.
// code_page_memo.cpp puts each thread's memory of the characters it has met
// in front of it.

#include <cstddef>

#include "text/text_types.h"

namespace tarnwick::codepage {

WideText platformDecode932(const char* bytes, std::size_t length);
NarrowText platformEncode932(const wchar_t* chars, std::size_t length);

}  // namespace tarnwick::codepage
