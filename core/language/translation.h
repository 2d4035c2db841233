#pragma once
// The program's own sentences in the user's language. Each English sentence
// is its own key in the catalogue: xgettext finds them as the arguments of
// tr, trFormat and catalogued. Without a catalogue, or where it has no
// translation, the English stands.

#include <climits>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tarnwick {

// Gives the translation of `english`, or null where there is none.
using Catalogue = const char* (*)(const char* english);

// Gives the form of the translation of a sentence with a count that the
// catalogue's plural rule picks for `n`, or null where there is none.
using PluralCatalogue = const char* (*)(const char* singular, const char* plural, unsigned long n);

// Set by the program once it knows the user's language; null: English.
void useCatalogue(Catalogue catalogue, PluralCatalogue plurals = nullptr);

const char* tr(const char* english);

// The translation with its {1}, {2}, … replaced by `values` (a translation
// may put them in another order).
std::string trFormat(const char* english, std::initializer_list<std::string_view> values);

// A sentence with a count, in the form the user's language gives `n`
// (English: `singular` for 1, else `plural`), with its {1}, {2}, … replaced
// by `values` as trFormat does.
std::string trPlural(const char* singular, const char* plural, unsigned long n,
                     std::initializer_list<std::string_view> values);

// A count as trPlural takes it (an unsigned long may be 32 bits wide; no
// count shown comes near that).
inline unsigned long plural(std::uint64_t n) {
    return n > ULONG_MAX ? ULONG_MAX : static_cast<unsigned long>(n);
}

// Marks a sentence that is kept in English for output that scripts read (an
// error's reason in JSON) and translated with tr where it is shown.
constexpr const char* catalogued(const char* english) { return english; }

// While one lives, tr gives the English on this thread: for output that
// scripts read, the same in every language.
class InEnglish {
public:
    InEnglish();
    ~InEnglish();
    InEnglish(const InEnglish&) = delete;
    InEnglish& operator=(const InEnglish&) = delete;

private:
    bool before_;
};

}  // namespace tarnwick
