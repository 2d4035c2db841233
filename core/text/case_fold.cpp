#include "text/case_fold.h"

namespace tarnwick {
namespace {

// Upper-case letters [first, last] and the distance to their lower case.
struct CaseRange {
    wchar_t first;
    wchar_t last;
    wchar_t toLower;
};

constexpr CaseRange cased[] = {
    {L'A', L'Z', 0x20},          // ASCII
    {L'\uFF21', L'\uFF3A', 0x20},  // full-width Latin
    {L'\u0391', L'\u03A1', 0x20},  // Greek Α-Ρ
    {L'\u03A3', L'\u03A9', 0x20},  // Greek Σ-Ω (U+03A2 is no letter)
    {L'\u0401', L'\u0401', 0x50},  // Ё
    {L'\u0410', L'\u042F', 0x20},  // Cyrillic
    {L'\u2160', L'\u216F', 0x10},  // Roman numerals
};

}  // namespace

wchar_t foldRareCase(wchar_t c) {
    for (const CaseRange& range : cased) {
        if (c >= range.first && c <= range.last) return static_cast<wchar_t>(c + range.toLower);
    }
    if (c == L'\u03C2') return L'\u03C3';  // final sigma
    return c;
}

wchar_t upperCase(wchar_t c) {
    for (const CaseRange& range : cased) {
        if (c >= range.first + range.toLower && c <= range.last + range.toLower) {
            return static_cast<wchar_t>(c - range.toLower);
        }
    }
    if (c == L'\u03C2') return L'\u03A3';
    return c;
}

}  // namespace tarnwick
