#include "match/engine_traits.h"

#include <array>
#include <cwctype>
#include <utility>

#include "text/char_class.h"
#include "text/engine_text.h"

namespace tarnwick {
namespace {

// One bit per CharClass (its value), then the classes that only the engine has.
constexpr std::uint32_t classBit(CharClass cls) { return 1u << static_cast<unsigned>(cls); }
enum ExtraClassBit : std::uint32_t {
    asciiWordBit = 1u << charClassCount,
    wordBit = asciiWordBit << 1,
    nonWordBit = asciiWordBit << 2,
    anyBit = asciiWordBit << 3,
};

// \b's word class; what a run's flags put before the text counts as its flags say (engine_text.h).
bool isAsciiWord(wchar_t c) {
    return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_' ||
           c == beforeWordAtLine || c == beforeWord;
}

bool isWord(wchar_t c) { return c == L'_' || isInClass(c, CharClass::alnum); }

// The engine asks this facet's narrow() whether a character is '\n' or
// '\r' (a line break for ^ and $ in its multiline mode), and its tolower()
// and toupper() where a range is read under icase. ECMAScript counts only CR,
// LF (and two separators that code page 932 lacks) as line terminators; each
// line rule keeps some of them, and the text's start (textStart) is one in
// every rule.
class RuleCtype : public std::ctype<wchar_t> {
public:
    RuleCtype(LineRule lines, bool icase) : lines_(lines), icase_(icase) {}
    bool foldsCase() const { return icase_; }

protected:
    char do_narrow(wchar_t c, char dfault) const override {
        if (c == textStart || c == beforeWordAtLine) return '\n';
        if (c == L'\n') return lines_ == LineRule::textEnds ? dfault : '\n';
        if (c == L'\r') return lines_ == LineRule::lineBreaks ? '\r' : dfault;
        return std::ctype<wchar_t>::do_narrow(c, dfault);
    }
    const wchar_t* do_narrow(const wchar_t* lo, const wchar_t* hi, char dfault, char* dest) const override {
        for (; lo != hi; ++lo, ++dest) *dest = do_narrow(*lo, dfault);
        return hi;
    }
    wchar_t do_tolower(wchar_t c) const override { return foldCase(c); }
    const wchar_t* do_tolower(wchar_t* lo, const wchar_t* hi) const override {
        for (; lo != hi; ++lo) *lo = foldCase(*lo);
        return hi;
    }
    wchar_t do_toupper(wchar_t c) const override { return upperCase(c); }
    const wchar_t* do_toupper(wchar_t* lo, const wchar_t* hi) const override {
        for (; lo != hi; ++lo) *lo = upperCase(*lo);
        return hi;
    }

private:
    LineRule lines_;
    bool icase_;
};

}  // namespace

const std::locale& EngineTraits::engineLocale(LineRule lines, bool icase) {
    static const std::array<std::locale, 6> locales = [] {
        std::array<std::locale, 6> made;
        for (std::size_t i = 0; i < made.size(); ++i) {
            made[i] = std::locale(std::locale::classic(), new RuleCtype(static_cast<LineRule>(i / 2), i % 2 == 1));
        }
        return made;
    }();
    return locales[static_cast<std::size_t>(lines) * 2 + (icase ? 1 : 0)];
}

EngineTraits::locale_type EngineTraits::imbue(const locale_type& locale) {
    const auto* rules = dynamic_cast<const RuleCtype*>(&std::use_facet<std::ctype<wchar_t>>(locale));
    icase_ = rules != nullptr && rules->foldsCase();
    return std::exchange(locale_, locale);
}

void EngineTraits::foldAll(string_type& text) {
    for (wchar_t& c : text) c = foldCase(c);
}

EngineTraits::EngineTraits() : locale_(engineLocale()) {}

EngineTraits::char_class_type EngineTraits::classByName(const string_type& raw, bool icase) {
    string_type name;
    for (wchar_t c : raw) name += static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    if (const auto cls = classNamed(name)) {
        // Under icase a case's class takes the other case too, as the standard's traits do.
        if (icase && (*cls == CharClass::lower || *cls == CharClass::upper)) {
            return classBit(CharClass::lower) | classBit(CharClass::upper);
        }
        return classBit(*cls);
    }
    // The engine's own \b asks for "w": the ASCII word class.
    if (name == wordClassNameInPatterns) return asciiWordBit;
    for (const auto& [n, bits] : {std::pair{wordClassName, wordBit}, {nonWordClassName, nonWordBit}, {anyClassName, anyBit}}) {
        if (name == n) return bits;
    }
    return 0;
}

bool EngineTraits::isctype(wchar_t c, char_class_type classes) const {
    if (classes == 0) return false;
    if ((classes & anyBit) != 0) return true;
    if ((classes & asciiWordBit) != 0 && isAsciiWord(c)) return true;
    if ((classes & wordBit) != 0 && isWord(c)) return true;
    if ((classes & nonWordBit) != 0 && !isWord(c)) return true;
    for (std::size_t i = 0; i < charClassCount; ++i) {
        const auto cls = static_cast<CharClass>(i);
        if ((classes & classBit(cls)) != 0 && isInClass(c, cls)) return true;
    }
    return false;
}

int EngineTraits::value(wchar_t c, int radix) const {
    int v = -1;
    if (c >= L'0' && c <= L'9') v = c - L'0';
    else if (c >= L'a' && c <= L'f') v = c - L'a' + 10;
    else if (c >= L'A' && c <= L'F') v = c - L'A' + 10;
    return v < radix ? v : -1;
}

}  // namespace tarnwick
