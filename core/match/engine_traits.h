#pragma once
// The character rules that the engine applies, as a regex traits class for
// std::basic_regex:
// - classes are Unicode-aware ([[:alpha:]] and \d see kana, kanji and
//   fullwidth forms), through class names that only the checker emits;
// - the word class that \b and \B consult is ASCII [0-9A-Za-z_];
// - under icase, characters compare as case_fold.h folds them, and
//   [[:lower:]] and [[:upper:]] each take both cases;
// - which characters end a line for ^ and $ is the line rule's (the engine
//   runs in its multiline mode, and the locale's ctype says which
//   characters are line breaks: the text's start always, the line feed
//   where the rule has it, the carriage return for the multiline rule);
// - no collation: characters compare by code unit, with collate too.

#include <cstdint>
#include <iterator>
#include <locale>
#include <string>
#include <utility>

#include "pattern/regex_options.h"
#include "text/case_fold.h"
#include "text/char_class.h"

namespace tarnwick {

class EngineTraits {
public:
    using char_type = wchar_t;
    using string_type = std::wstring;
    using locale_type = std::locale;
    using char_class_type = std::uint32_t;

    EngineTraits();

    static std::size_t length(const wchar_t* s) { return std::char_traits<wchar_t>::length(s); }
    wchar_t translate(wchar_t c) const { return c; }
    wchar_t translate_nocase(wchar_t c) const { return foldCase(c); }

    // Under icase folded: the engine compares a back reference's text through it.
    template <class It>
    string_type transform(It first, It last) const {
        string_type text(first, last);
        if (icase_) foldAll(text);
        return text;
    }
    template <class It>
    string_type transform_primary(It first, It last) const {
        return string_type(first, last);
    }
    // A collating element is a single character.
    template <class It>
    string_type lookup_collatename(It first, It last) const {
        string_type name(first, last);
        return name.size() == 1 ? name : string_type();
    }
    template <class It>
    char_class_type lookup_classname(It first, It last, bool icase = false) const {
        return classByName(string_type(first, last), icase);
    }

    bool isctype(wchar_t c, char_class_type classes) const;
    int value(wchar_t c, int radix) const;

    // Only the engine's own locales (engineLocale) are offered; each says whether it folds case.
    locale_type imbue(const locale_type& locale);
    locale_type getloc() const { return locale_; }

    // The locale to compile with for a line rule, so that the pattern scanner sees the same rules;
    // with `icase`, the one whose traits fold a back reference's text too.
    static const std::locale& engineLocale(LineRule lines = LineRule::lineFeeds, bool icase = false);

private:
    static char_class_type classByName(const string_type& name, bool icase);
    static void foldAll(string_type& text);
    std::locale locale_;
    bool icase_ = false;
};

}  // namespace tarnwick
