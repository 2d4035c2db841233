#pragma once
// The case of the letters code page 932 holds, as this engine folds them
// under icase: ASCII, the full-width Latin letters, Greek, Cyrillic and the
// Roman numerals; nothing else has a case here (kana have none, so «あ»,
// «ア» and «ｱ» stay three). Each letter folds to its lower case; «ς», which
// the code page lacks but an expression may name, folds to «σ», as
// ECMAScript's case folding does.

namespace tarnwick {

// The cased letters beyond ASCII (foldCase's few).
wchar_t foldRareCase(wchar_t c);

// The character icase compares: its lower case, or itself. Inline, with the
// text's usual characters first: the engine folds every character it reads.
inline wchar_t foldCase(wchar_t c) {
    if (c < L'A') return c;
    if (c <= L'Z') return static_cast<wchar_t>(c + 0x20);
    if (c < L'\u0391' || (c >= L'\u2180' && c < L'\uFF21')) return c;  // no case: ASCII's rest, kana, kanji, signs
    return foldRareCase(c);
}
// Its upper case, or itself.
wchar_t upperCase(wchar_t c);

}  // namespace tarnwick
