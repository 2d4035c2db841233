#pragma once
// The look-alikes of Japanese text: where the character found at the furthest
// point has a twin the expression would have read there, both are named. A
// hint is given only for a twin checked to be accepted there.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nomatch/furthest_point.h"

namespace tarnwick {

enum class LookAlikeKind {
    fullwidthDigit,     // «３» and «3»
    fullwidthLatin,     // «Ａ» and «A», «（» and «(»
    ideographicSpace,   // «　» and « »
    halfwidthKatakana,  // «ｶ» and «カ» (and «ガ»)
    kanaKind,           // «か» and «カ»
    dash,               // «ー», «－», «‐», «―», «−» and «-»
    waveDash,           // «～» and «〜»
};

struct LookAlikeHint {
    LookAlikeKind kind;
    std::size_t at = 0;  // where it was found, as FurthestPoint::at
    wchar_t found = 0;
    wchar_t twin = 0;
};

// The hint in the user's language: "found «３» (a full-width digit): the expression takes «3» here".
std::string hintMessage(const LookAlikeHint& hint);

// The kind of look-alike `twin` is of `found` (one of twinsOf(found)).
std::optional<LookAlikeKind> lookAlikeKindOf(wchar_t found, wchar_t twin);

// Every look-alike of a character, to be tried in its place (FurthestPointFinder::find's `twins`).
std::vector<wchar_t> twinsOf(wchar_t found);

// The hints of a furthest point, from the twins it was checked to accept.
std::vector<LookAlikeHint> lookAlikeHints(const FurthestPoint& point);

// Every place of `text` whose character is a look-alike of the hint's kind, the
// same way round (every full-width digit where the hint found «３» for «3»),
// the hint's own place among them; at most `limit`.
std::vector<std::size_t> sameKindPlaces(std::wstring_view text, const LookAlikeHint& hint, std::size_t limit);

// "fullwidth-digit", "fullwidth-latin", "ideographic-space", "halfwidth-katakana", "kana-kind", "dash", "wave-dash".
const char* kindName(LookAlikeKind kind);

}  // namespace tarnwick

namespace tarnwick {

class FurthestPointFinder;

// For a search that found nothing: the first character of `text` that, read
// as one of its look-alikes (each kind in each direction tried over the whole
// text), lets the expression find a part it did not find; none where no twin
// does, or the automaton is not exact. Bounded as FurthestPointFinder::find,
// each kind with its own `stepLimit`.
std::optional<LookAlikeHint> searchLookAlike(const FurthestPointFinder& finder, std::wstring_view text,
                                             std::uint64_t stepLimit, const std::atomic<bool>* cancel = nullptr,
                                             const MatchFlags& flags = {});

}  // namespace tarnwick
