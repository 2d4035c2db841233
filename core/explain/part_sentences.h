#pragma once
// The sentences and notes of the explained expression's parts, in the
// user's language.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pattern/regex_options.h"

namespace tarnwick::explain {

// «カ» (U+30AB, katakana): the character, its code and its kind.
std::string describedCharacter(wchar_t c);
// Whether a text of code page 932 can hold `c`.
bool inCodePage932(wchar_t c);

std::string repetitionSentence(std::uint64_t min, std::uint64_t max, bool lazy);
// \d \D \s \S \w \W, and [^…] around one of them.
std::string classEscapeSentence(wchar_t letter);
// What the standard libraries read otherwise, or empty.
std::string classEscapeNote(wchar_t letter);
// [[:name:]] as the pattern names it.
std::string namedClassSentence(std::wstring_view name);
// ^ $ \b \B.
std::string assertionSentence(wchar_t assertion, LineRule lines);
std::string assertionNote(wchar_t assertion, LineRule lines);

}  // namespace tarnwick::explain
