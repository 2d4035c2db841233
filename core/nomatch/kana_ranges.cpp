#include "nomatch/kana_ranges.h"

#include <algorithm>

#include "language/translation.h"
#include "nomatch/expected_words.h"
#include "pattern/class_membership.h"
#include "pattern/pattern_error.h"
#include "pattern/pattern_stages.h"
#include "text/text_conversion.h"

namespace tarnwick {
namespace {

// Kana of a script that its usual ranges leave out, the long-vowel mark with them
// (those code page 932 cannot hold are dropped where they are named).
constexpr std::wstring_view hiraganaOften = L"ゔゕゖー";
constexpr std::wstring_view katakanaOften = L"ヴヵヶー";

bool isHiragana(wchar_t c) { return c >= L'\u3041' && c <= L'\u309F'; }
bool isKatakana(wchar_t c) { return c >= L'\u30A0' && c <= L'\u30FF'; }
bool isHalfwidthKatakana(wchar_t c) { return c >= L'\uFF66' && c <= L'\uFF9F'; }

// Only what a code page 932 text can hold is worth naming («ゔ», «ゕ» and «ゖ» are not).
bool inCodePage(wchar_t c) { return toWideString(toNarrowString(WideText(1, c))) == WideText(1, c); }

void checkClass(const pattern::Node& node, const WideText& expression, std::wstring_view text,
                std::vector<KanaRangeHint>& hints) {
    if (node.negated) return;
    for (const pattern::ClassItem& item : node.items) {
        if (item.kind != pattern::ClassItem::Kind::range) continue;
        const bool hiragana = isHiragana(item.first) && isHiragana(item.last);
        const bool katakana = isKatakana(item.first) && isKatakana(item.last);
        if (!hiragana && !katakana) continue;
        KanaRangeHint hint;
        // Where the range stands: its first character from the class's start.
        const std::size_t from = expression.find(item.first, node.position);
        hint.at = from == WideText::npos ? node.position : from;
        const std::size_t to = expression.find(item.last, hint.at);
        hint.end = to == WideText::npos ? hint.at + 1 : to + 1;
        // Half-width katakana of the text first: those are what made it fail.
        if (katakana) {
            for (wchar_t c : text) {
                if (isHalfwidthKatakana(c) && !pattern::classHolds(node, c) && hint.left.find(c) == WideText::npos) {
                    hint.left += c;
                }
            }
        }
        for (wchar_t c : hiragana ? hiraganaOften : katakanaOften) {
            if (!pattern::classHolds(node, c) && inCodePage(c)) hint.left += c;
        }
        if (!hint.left.empty()) hints.push_back(std::move(hint));
    }
}

}  // namespace

std::vector<KanaRangeHint> kanaRangeHints(const WideText& expression, std::wstring_view text) {
    try {
        return kanaRangeHints(pattern::parsePattern(expression), expression, text);
    } catch (const RegexError&) {
        return {};  // an invalid expression has its own sentence
    }
}

std::vector<KanaRangeHint> kanaRangeHints(const pattern::ParsedPattern& parsed, const WideText& expression,
                                          std::wstring_view text) {
    std::vector<KanaRangeHint> hints;
    for (const pattern::Node& node : parsed.tree.nodes) {
        if (node.kind == pattern::NodeKind::characterClass) checkClass(node, expression, text, hints);
    }
    return hints;
}

std::string kanaRangeMessage(const KanaRangeHint& hint, const WideText& expression) {
    std::string range;
    for (std::size_t i = hint.at; i < hint.end && i < expression.size(); ++i) range += shownCharacter(expression[i]);
    std::string left;
    for (wchar_t c : hint.left) left += shownCharacter(c);
    return trFormat("«{1}» leaves out «{2}»", {range, left});
}

}  // namespace tarnwick
