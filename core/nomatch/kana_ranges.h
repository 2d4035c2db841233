#pragma once
// Look-alike warnings read from the expression itself: a kana range that
// leaves out kana of its own script («ぁ-ん» leaves out the long-vowel mark
// «ー»; «ァ-ン» leaves out «ヴ», «ヵ», «ヶ» and «ー»; «ゔ», «ゕ» and «ゖ» are not in
// code page 932, so no text holds them), and a
// katakana range in a class that leaves out half-width katakana a text holds.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/text_types.h"

namespace tarnwick {

namespace pattern {
struct ParsedPattern;
}

struct KanaRangeHint {
    std::size_t at = 0;   // the range's first character in the expression, counted from 0
    std::size_t end = 0;  // after its last
    WideText left;        // the characters it leaves out, those the text holds first
};

// The ranges of a valid `expression` that leave kana out; with `text`, also
// half-width katakana of the text that a katakana class leaves out. None for
// an expression the checker refuses.
std::vector<KanaRangeHint> kanaRangeHints(const WideText& expression, std::wstring_view text = {});
// The same from the expression's parsed tree.
std::vector<KanaRangeHint> kanaRangeHints(const pattern::ParsedPattern& parsed, const WideText& expression,
                                          std::wstring_view text = {});

// "«ぁ-ん» leaves out «ゔゕゖー»", in the user's language.
std::string kanaRangeMessage(const KanaRangeHint& hint, const WideText& expression);

}  // namespace tarnwick
