#pragma once
// The case of the letters code page 932 holds, as this engine folds them
// under icase: ASCII, the full-width Latin letters, Greek, Cyrillic and the
// Roman numerals; nothing else has a case here (kana have none, so «あ»,
// «ア» and «ｱ» stay three). Each letter folds to its lower case; «ς», which
// the code page lacks but an expression may name, folds to «σ», as
// ECMAScript's case folding does.

namespace tarnwick {

// The character icase compares: its lower case, or itself.
wchar_t foldCase(wchar_t c);
// Its upper case, or itself.
wchar_t upperCase(wchar_t c);

}  // namespace tarnwick
