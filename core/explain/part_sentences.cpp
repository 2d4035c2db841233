// The explained parts' sentences. Each English sentence is the catalogue's key.

#include "explain/part_sentences.h"

#include <cstdio>

#include "language/translation.h"
#include "nomatch/expected_words.h"
#include "text/char_class.h"
#include "text/number_text.h"
#include "text/text_conversion.h"

namespace tarnwick::explain {
namespace {

// Order matters here. NUL, tab and the line breaks are named before the general control test,
// ASCII is settled before any wider range, and U+3000 is tested before the kana blocks. Anything
// unmatched is "a character".
const char* kindOf(wchar_t c) {
    if (c == L'\0') return tr("the NUL character");
    if (c == L'\t') return tr("a tab");
    if (c == L'\n') return tr("a line feed");
    if (c == L'\r') return tr("a carriage return");
    if (c < 0x20 || c == 0x7F) return tr("a control character");
    if (c == L' ') return tr("a space");
    if (c >= L'0' && c <= L'9') return tr("a digit");
    if ((c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z')) return tr("a letter");
    if (c < 0x80) return tr("a sign");
    if (c == 0x3000) return tr("the ideographic (full-width) space");
    if (c >= 0xFF10 && c <= 0xFF19) return tr("a full-width digit");
    if ((c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A)) return tr("a full-width letter");
    if (c >= 0xFF61 && c <= 0xFF9F) return tr("half-width katakana");
    if (c >= 0x3041 && c <= 0x309F) return tr("hiragana");
    if (c >= 0x30A0 && c <= 0x30FF) return tr("katakana");
    if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF)) return tr("a kanji");
    return tr("a character");
}

std::string codeOf(wchar_t c) {
    char code[16];
    // Four upper-case hex digits at least. 0x30AB gives "U+30AB" and 'A' gives "U+0041"; larger
    // values simply take more digits.
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    return code;
}

std::string count(std::uint64_t n) { return withThousands(n); }

}  // namespace

bool inCodePage932(wchar_t c) {
    // '?' is counted as in the code page without the round trip.
    if (c == L'?') return true;
    // A character is in the code page when converting it to code page 932 and back gives the same
    // character.
    const NarrowText narrow = toNarrowString(WideText(1, c));
    return toWideString(narrow) == WideText(1, c);
}

std::string describedCharacter(wchar_t c) {
    // Quotes the character, its code and its kind, as in «カ» (U+30AB, katakana) under the English
    // template.
    return trFormat("«{1}» ({2}, {3})", {shownCharacter(c), codeOf(c), kindOf(c)});
}

std::string repetitionSentence(std::uint64_t min, std::uint64_t max, bool lazy) {
    // UINT64_MAX stands for a repetition with no upper bound.
    constexpr std::uint64_t unbounded = UINT64_MAX;
    std::string times;
    // The named cases are tested first. An exact count returns its own sentence with no greedy or
    // lazy clause: {3,3} gives "exactly 3 times", while {2,5} greedy gives "from 2 to 5 times: as
    // many times as possible, giving back as needed".
    if (min == 0 && max == unbounded) times = tr("any number of times, none included");
    else if (min == 1 && max == unbounded) times = tr("once or more");
    else if (min == 0 && max == 1) times = tr("once or not at all");
    else if (max == unbounded) times = trPlural("at least {1} time", "at least {1} times", plural(min), {count(min)});
    else if (min == max) return trPlural("Repeats the part below exactly {1} time", "Repeats the part below exactly {1} times", plural(min), {count(min)});
    else times = trFormat("from {1} to {2} times", {count(min), count(max)});
    return lazy ? trFormat("Repeats the part below {1}: as few times as possible, more only as needed", {times})
                : trFormat("Repeats the part below {1}: as many times as possible, giving back as needed", {times});
}

// Letters other than d, D, w, W, s and S give "", so a class escape can have an empty sentence.
std::string classEscapeSentence(wchar_t letter) {
    switch (letter) {
        case L'd': return tr("A digit: 0–9 and the full-width digits ０–９ (the Japanese locale's digits)");
        case L'D': return tr("A character that is not a digit (neither 0–9 nor ０–９)");
        case L'w': return tr("A word character: letters, digits and _ as the Japanese locale counts them, kana and kanji included");
        case L'W': return tr("A character that is not a word character (\\w)");
        case L's': return tr("A space: space, tab, line breaks and the ideographic space «　»");
        case L'S': return tr("A character that is not a space (\\s)");
        default: return {};
    }
}

// "" here means no note, and the caller's note() drops it.
std::string classEscapeNote(wchar_t letter) {
    switch (letter) {
        case L'd':
        case L'D':
            return tr("libstdc++ and libc++ (in the C locale a program starts in) read \\d as 0–9 only: «３» is a digit here, not there");
        case L'w':
        case L'W':
            return tr("libstdc++ and libc++ (in the C locale) read \\w as ASCII letters, digits and _ only: «カ» is a word character here, not there");
        case L's':
        case L'S':
            return tr("libstdc++ and libc++ (in the C locale) do not count the ideographic space «　» as a space");
        default: return {};
    }
}

std::string namedClassSentence(std::wstring_view name) {
    // The class name is shown in UTF-8, going through code page 932 as the rest of the text does.
    const std::string shown = codePage932ToUtf8(toNarrowString(WideText(name)));
    const char* what = nullptr;
    // Any name not listed, "print" among them, falls to "printable characters".
    if (name == L"alpha") what = tr("letters, kana and kanji included");
    else if (name == L"alnum") what = tr("letters and digits, kana, kanji and full-width digits included");
    else if (name == L"digit" || name == L"d") what = tr("digits, full-width digits included");
    else if (name == L"space" || name == L"s") what = tr("spaces, line breaks and the ideographic space");
    else if (name == L"blank") what = tr("blanks: a space or a tab");
    else if (name == L"upper") what = tr("capital letters, full-width ones included");
    else if (name == L"lower") what = tr("small letters, full-width ones included");
    else if (name == L"punct") what = tr("punctuation and signs");
    else if (name == L"xdigit") what = tr("hexadecimal digits: 0–9, A–F, a–f");
    else if (name == L"cntrl") what = tr("control characters");
    else if (name == L"w") what = tr("word characters, as \\w reads them");
    else if (name == L"graph") what = tr("visible characters");
    else what = tr("printable characters, the space included");
    std::string examples;
    // When classNamed finds no class, no example passes the test, so the shorter sentence is used.
    const auto cls = classNamed(name);
    // Each sample character that isInClass puts in the class is quoted, separated by spaces and
    // kept in this order. The set mixes ASCII, full-width, kana, kanji, both spaces, tab and
    // punctuation.
    for (const wchar_t c : std::wstring_view(L"aAａＡ0０_カｶか漢 　\t、!")) {
        if (!cls || !isInClass(c, *cls)) continue;
        if (!examples.empty()) examples += " ";
        examples += shownCharacter(c);
    }
    if (examples.empty()) return trFormat("[[:{1}:]]: {2}, as the Japanese locale counts them", {shown, what});
    return trFormat("[[:{1}:]]: {2}, as the Japanese locale counts them; for example {3}", {shown, what, examples});
}

std::string assertionSentence(wchar_t assertion, LineRule lines) {
    switch (assertion) {
        case L'^':
            // The line rule decides the sentence: only the text's ends, the ends plus line feeds,
            // or the ends plus line feeds and carriage returns.
            return lines == LineRule::textEnds ? tr("The start of the text")
                   : lines == LineRule::lineFeeds ? tr("The start of the text or of a line (after a line feed)")
                                                 : tr("The start of the text or of a line (after a line feed or a carriage return)");
        case L'$':
            return lines == LineRule::textEnds ? tr("The end of the text")
                   : lines == LineRule::lineFeeds ? tr("The end of the text or of a line (before a line feed)")
                                                 : tr("The end of the text or of a line (before a line feed or a carriage return)");
        case L'b': return tr("A word boundary: between a word character and one that is not (or an end of the text)");
        // Any assertion letter other than ^, $ and b is explained as \B.
        default: return tr("Not a word boundary: between two word characters or two that are not");
    }
}

std::string assertionNote(wchar_t assertion, LineRule lines) {
    switch (assertion) {
        case L'^':
        case L'$':
            // For ^ and $, a note is given only under the line-feed rule; otherwise the empty text
            // means no note.
            return lines == LineRule::lineFeeds
                       ? tr("libstdc++ and libc++ stop ^ and $ at line feeds only when the program passes multiline")
                       : std::string();
        default:
            // Both \b and \B get the word-character note.
            return tr("Kanji and kana are word characters here, so «東京 駅» has boundaries around 東京; libstdc++ and libc++ (in the C locale) see none there");
    }
}

}  // namespace tarnwick::explain
