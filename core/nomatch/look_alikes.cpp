/*
 * Pairs a character with the look-alikes Japanese text mixes up, sorts each pair into a
 * LookAlikeKind and words it as a hint. twinsOf gives the candidates the furthest-point finder
 * tries in place of the found character, and lookAlikeHints turns the twins it reports as accepted
 * into hints. sameKindPlaces then finds other places of the text with a look-alike of the same
 * kind and direction. The kana and sign tables are read in pairs, by index.
 */
#include "nomatch/look_alikes.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "language/translation.h"
#include "nomatch/expected_words.h"

namespace tarnwick {
namespace {

// Half-width katakana U+FF66 to U+FF9D and the full-width ones they stand for.
constexpr std::wstring_view halfwidthKana = L"ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝ";
// Read in step with halfwidthKana: each index holds the full-width form of the character at the
// same index there (ｶ and カ both at 16), so neither list may be reordered alone.
constexpr std::wstring_view fullwidthKana = L"ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン";
// The half-width signs and voiced marks: ｡ ｢ ｣ ､ ･ ﾞ ﾟ.
constexpr std::wstring_view halfwidthSigns = L"｡｢｣､･ﾞﾟ";
constexpr std::wstring_view fullwidthSigns = L"。「」、・゛゜";
// Any two of these are twins of each other; ー is also the full-width form of ｰ.
constexpr std::wstring_view dashes = L"ー－‐―−-";
constexpr wchar_t fullwidthTilde = L'\uFF5E';
constexpr wchar_t waveDash = L'\u301C';

// From ぁ to ゖ; adding 0x60 gives ァ to ヶ, exactly the range isKatakana tests.
bool isHiragana(wchar_t c) { return c >= L'\u3041' && c <= L'\u3096'; }
bool isKatakana(wchar_t c) { return c >= L'\u30A1' && c <= L'\u30F6'; }
// Subtracting 0xFEE0 maps this range onto '!' to '~' (Ａ U+FF21 → A U+0041).
bool isFullwidthAscii(wchar_t c) { return c >= L'\uFF01' && c <= L'\uFF5E'; }
bool isDigit(wchar_t c) { return (c >= L'0' && c <= L'9') || (c >= L'\uFF10' && c <= L'\uFF19'); }

// The kana a voiced mark makes of `c` (カ → ガ, ハ → バ and パ).
void addVoiced(wchar_t c, std::vector<wchar_t>& twins) {
    // Each of these is followed in Unicode by its voiced form, and ハ to ホ also by the semi-voiced
    // one (ハ U+30CF, バ U+30D0, パ U+30D1); ウ's voiced ヴ lies elsewhere.
    constexpr std::wstring_view voiceable = L"カキクケコサシスセソタチツテトハヒフヘホウ";
    if (voiceable.find(c) == std::wstring_view::npos) return;
    twins.push_back(c == L'ウ' ? L'ヴ' : static_cast<wchar_t>(c + 1));
    if (c >= L'ハ' && c <= L'ホ') twins.push_back(static_cast<wchar_t>(c + 2));
}

}  // namespace

// The kind of look-alike `twin` is of `found`, where it is one.
std::optional<LookAlikeKind> lookAlikeKindOf(wchar_t found, wchar_t twin) {
    // The narrowest kinds are tested first because the sets overlap: ～, － and ３ are all full-width
    // ASCII too, and would otherwise come out as fullwidthLatin.
    const auto either = [&](auto test) { return test(found) || test(twin); };
    if (either([](wchar_t c) { return c == fullwidthTilde; }) && either([](wchar_t c) { return c == waveDash; })) {
        return LookAlikeKind::waveDash;
    }
    if (dashes.find(found) != std::wstring_view::npos && dashes.find(twin) != std::wstring_view::npos) {
        return LookAlikeKind::dash;
    }
    if ((found == L'\u3000' && twin == L' ') || (found == L' ' && twin == L'\u3000')) return LookAlikeKind::ideographicSpace;
    if (isDigit(found) && isDigit(twin)) return LookAlikeKind::fullwidthDigit;
    if (either(isFullwidthAscii)) return LookAlikeKind::fullwidthLatin;
    if ((isHiragana(found) && isKatakana(twin)) || (isKatakana(found) && isHiragana(twin))) return LookAlikeKind::kanaKind;
    // Kana of either width, their voiced forms and the signs end here, so every path returns a
    // kind.
    return LookAlikeKind::halfwidthKatakana;
}

namespace {

// What the found character is, for the hint's sentence.
std::string nature(LookAlikeKind kind, wchar_t found) {
    char code[16];
    // The code point (e.g. "U+2015") is the only name the dashes and the wave dash get.
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(found));
    switch (kind) {
        // Above 0x7F, the text holds the full-width form and the expression reads the narrow one;
        // otherwise the reverse.
        case LookAlikeKind::fullwidthDigit: return found > 0x7F ? tr("a full-width digit") : tr("an ASCII digit");
        case LookAlikeKind::fullwidthLatin:
            return found > 0x7F ? tr("a full-width letter or sign") : tr("an ASCII letter or sign");
        case LookAlikeKind::ideographicSpace: return found > 0x7F ? tr("the ideographic space") : tr("an ASCII space");
        case LookAlikeKind::halfwidthKatakana:
            if (halfwidthSigns.find(found) != std::wstring_view::npos) return tr("a half-width sign");
            if (fullwidthSigns.find(found) != std::wstring_view::npos) return tr("a full-width sign");
            return found >= 0xFF61 ? tr("half-width katakana") : tr("full-width katakana");
        case LookAlikeKind::kanaKind: return isHiragana(found) ? tr("hiragana") : tr("katakana");
        case LookAlikeKind::dash: return trFormat("a dash, {1}", {code});
        case LookAlikeKind::waveDash: return code;
    }
    return code;
}

}  // namespace

std::vector<wchar_t> twinsOf(wchar_t c) {
    std::vector<wchar_t> twins;
    if (c == fullwidthTilde) twins.push_back(waveDash);
    if (c == waveDash) twins.push_back(fullwidthTilde);
    // A character can meet several rules: '-' gets the other dashes and, at 313, its full-width
    // form －, already a dash; the loop at the end drops such repeats.
    if (dashes.find(c) != std::wstring_view::npos) {
        for (wchar_t d : dashes) {
            if (d != c) twins.push_back(d);
        }
    }
    if (c == L'\u3000') twins.push_back(L' ');
    if (c == L' ') twins.push_back(L'\u3000');
    if (isFullwidthAscii(c)) twins.push_back(static_cast<wchar_t>(c - 0xFEE0));
    if (c >= L'!' && c <= L'~') twins.push_back(static_cast<wchar_t>(c + 0xFEE0));
    // A half-width kana gets its full-width form and that form's voiced ones: ｶ gives カ and ガ, ﾊ
    // gives ハ, バ and パ.
    if (const auto half = halfwidthKana.find(c); half != std::wstring_view::npos) {
        twins.push_back(fullwidthKana[half]);
        addVoiced(fullwidthKana[half], twins);
    }
    if (const auto full = fullwidthKana.find(c); full != std::wstring_view::npos) twins.push_back(halfwidthKana[full]);
    if (const auto sign = halfwidthSigns.find(c); sign != std::wstring_view::npos) twins.push_back(fullwidthSigns[sign]);
    if (const auto sign = fullwidthSigns.find(c); sign != std::wstring_view::npos) twins.push_back(halfwidthSigns[sign]);
    if (isHiragana(c)) twins.push_back(static_cast<wchar_t>(c + 0x60));
    if (isKatakana(c)) twins.push_back(static_cast<wchar_t>(c - 0x60));
    // Keeps the first of each twin, in the order the rules added them.
    std::vector<wchar_t> once;
    for (wchar_t t : twins) {
        if (std::find(once.begin(), once.end(), t) == once.end()) once.push_back(t);
    }
    return once;
}

std::vector<LookAlikeHint> lookAlikeHints(const FurthestPoint& point) {
    std::vector<LookAlikeHint> hints;
    // At the text's end no character is found, so there is no look-alike to name.
    if (!point.found) return hints;
    for (wchar_t twin : point.acceptedTwins) {
        LookAlikeHint hint;
        hint.kind = lookAlikeKindOf(*point.found, twin).value_or(LookAlikeKind::halfwidthKatakana);
        hint.at = point.at;
        hint.found = *point.found;
        hint.twin = twin;
        hints.push_back(hint);
    }
    return hints;
}

std::vector<std::size_t> sameKindPlaces(std::wstring_view text, const LookAlikeHint& hint, std::size_t limit) {
    // The hint's direction: for ３ found where 3 is read, the twin lies below, so only characters
    // with a same-kind twin below them are counted.
    const bool down = hint.twin < hint.found;
    std::unordered_map<wchar_t, bool> ofKind;  // each character's answer, worked out once
    const auto sameKind = [&](wchar_t c) {
        // try_emplace stores false on a character's first sight, so twinsOf runs once per distinct
        // character.
        const auto [entry, added] = ofKind.try_emplace(c, false);
        if (added) {
            for (const wchar_t twin : twinsOf(c)) {
                if ((twin < c) == down && lookAlikeKindOf(c, twin) == hint.kind) entry->second = true;
            }
        }
        return entry->second;
    };
    std::vector<std::size_t> places;
    for (std::size_t i = 0; i < text.size() && places.size() < limit; ++i) {
        if (sameKind(text[i])) places.push_back(i);
    }
    return places;
}

std::string hintMessage(const LookAlikeHint& hint) {
    return trFormat("found «{1}» ({2}): the expression takes «{3}» here",
                    {shownCharacter(hint.found), nature(hint.kind, hint.found), shownCharacter(hint.twin)});
}

// Fixed ASCII names, not translated; an unnamed value gives an empty string.
const char* kindName(LookAlikeKind kind) {
    switch (kind) {
        case LookAlikeKind::fullwidthDigit: return "fullwidth-digit";
        case LookAlikeKind::fullwidthLatin: return "fullwidth-latin";
        case LookAlikeKind::ideographicSpace: return "ideographic-space";
        case LookAlikeKind::halfwidthKatakana: return "halfwidth-katakana";
        case LookAlikeKind::kanaKind: return "kana-kind";
        case LookAlikeKind::dash: return "dash";
        case LookAlikeKind::waveDash: return "wave-dash";
    }
    return "";
}

}  // namespace tarnwick
